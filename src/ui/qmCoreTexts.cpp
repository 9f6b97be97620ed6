// The core's failure and warning texts in the window's language.
#include "ui/qmCoreTexts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <vector>

namespace lc {
namespace {

// The core's words, "%1" for a path or name and "%2" for a reason, which is itself one of these
// texts or the system's. The core keeps its texts English for logs and scripts; only the window
// shows them translated.
constexpr const char* kContext = "lc::CoreText";
constexpr const char* kTexts[] = {
    QT_TRANSLATE_NOOP("lc::CoreText", "Cannot open file \"%1\". %2"),
    QT_TRANSLATE_NOOP("lc::CoreText", "Cannot create file \"%1\". %2"),
    QT_TRANSLATE_NOOP("lc::CoreText", "Cannot read file \"%1\". %2"),
    QT_TRANSLATE_NOOP("lc::CoreText", "Cannot write file \"%1\". %2"),
    QT_TRANSLATE_NOOP("lc::CoreText", "Cannot open folder \"%1\". %2"),
    QT_TRANSLATE_NOOP("lc::CoreText", "Cannot create folder \"%1\". %2"),
    QT_TRANSLATE_NOOP("lc::CoreText", "Failed to Save Stream \"%1\". %2"),
    QT_TRANSLATE_NOOP("lc::CoreText", "It is a link."),
    QT_TRANSLATE_NOOP("lc::CoreText", "It is not a regular file."),
    QT_TRANSLATE_NOOP("lc::CoreText", "Unknown error"),
    QT_TRANSLATE_NOOP("lc::CoreText", "not an RTF document and not plain text"),
    QT_TRANSLATE_NOOP("lc::CoreText", "the document ends before its last closing brace"),
    QT_TRANSLATE_NOOP("lc::CoreText", "content after the end of the document was not converted"),
    QT_TRANSLATE_NOOP("lc::CoreText", "it changed after it was converted"),
    QT_TRANSLATE_NOOP("lc::CoreText", "another file took its name after it was converted"),
    QT_TRANSLATE_NOOP("lc::CoreText", "it was still open for writing by another program"),
    QT_TRANSLATE_NOOP("lc::CoreText",
                      "it was removed by another program before this run removed it"),
    QT_TRANSLATE_NOOP("lc::CoreText", "it lies outside the source folder (reached through a link)"),
    QT_TRANSLATE_NOOP("lc::CoreText", "the run ended before it could be deleted or renamed"),
    QT_TRANSLATE_NOOP("lc::CoreText",
                      "its text read back from the file system differs from what was written"),
    QT_TRANSLATE_NOOP("lc::CoreText", "it could not be deleted: %2"),
    QT_TRANSLATE_NOOP("lc::CoreText", "it could not be renamed to \"%1\": %2"),
    QT_TRANSLATE_NOOP("lc::CoreText", "its text could not be made durable: %2"),
};

struct TqmPattern {
    const char* English;
    QRegularExpression Match; // its words around the path and the reason
    bool HasPath;
    bool HasReason;
};

std::vector<TqmPattern> MakePatterns() {
    static const QRegularExpression placeholder(QStringLiteral("%([12])"));
    std::vector<TqmPattern> patterns;
    for (const char* english : kTexts) {
        const QString text = QString::fromUtf8(english);
        // A path may hold the words that follow it: it ends at their last occurrence (greedy).
        QString expression;
        qsizetype done = 0;
        for (const QRegularExpressionMatch& at : placeholder.globalMatch(text)) {
            expression += QRegularExpression::escape(text.mid(done, at.capturedStart() - done));
            expression += at.captured(1) == QLatin1String("1") ? QStringLiteral("(?<path>.*)")
                                                               : QStringLiteral("(?<reason>.*)");
            done = at.capturedEnd();
        }
        expression += QRegularExpression::escape(text.mid(done));
        patterns.push_back({english,
                            QRegularExpression(QRegularExpression::anchoredPattern(expression),
                                               QRegularExpression::DotMatchesEverythingOption),
                            text.contains(QLatin1String("%1")),
                            text.contains(QLatin1String("%2"))});
    }
    return patterns;
}

} // namespace

QString CoreText(std::string_view text) {
    static const std::vector<TqmPattern> patterns = MakePatterns();
    QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (const TqmPattern& pattern : patterns) {
        const QRegularExpressionMatch match = pattern.Match.match(message);
        if (!match.hasMatch())
            continue;
        const QString translated = QCoreApplication::translate(kContext, pattern.English);
        const QString reason =
            pattern.HasReason ? CoreText(match.captured(u"reason").toStdString()) : QString();
        // Filled in one pass, so that a path holding "%2" stays as it is.
        if (pattern.HasPath)
            return translated.arg(match.captured(u"path"), reason);
        return pattern.HasReason ? translated.arg(reason) : translated;
    }
    return message;
}

} // namespace lc
