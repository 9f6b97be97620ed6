// What the window remembers between starts, kept as Name=Value lines in the state folder.
#include "ui/qmWindowState.h"

#include "platform/qmCodePage.h"
#include "platform/qmFileSystem.h"
#include "platform/qmPaths.h"
#include "platform/qmTempFile.h"
#include "platform/qmText.h"

#include <QStringDecoder>

namespace lc {
namespace {

// The file is UTF-8 without a byte-order mark, so that paths the locale's code page cannot hold
// come back intact and other tools read it as plain text. A file of an older version begins
// with a mark, and one edited by hand may be in the locale's code page: both are decoded as any
// text file is.
std::string DecodeState(const std::string& bytes) {
    for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
        if (bytes.starts_with(mark))
            return DecodeTextFile(bytes);
    // The decoder decodes only once its result is taken.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded =
        utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return utf8.hasError() ? DecodeTextFile(bytes) : bytes;
}

} // namespace

TqmWindowState::TqmWindowState(std::string path) : FPath(std::move(path)) {}

void TqmWindowState::Load() {
    FValues.Clear();
    FStoredText.clear();
    // A file larger than the side-file limit was not written by us, and is refused unread.
    try {
        FValues.SetText(DecodeState(ReadFileBytes(FPath, kSideFileLimit, false)));
    } catch (const EFileError&) {
        // Forgetting the last folders costs the user a click; refusing to start would not do.
        return;
    }
    FStoredText = FValues.Text();
}

void TqmWindowState::Save() {
    const std::string text = FValues.Text();
    if (text == FStoredText)
        return;
    const std::string folder = ExtractFilePath(FPath);
    ForceDirectories(folder);
    // The paths of the user's documents are nobody else's business.
    TqmTempFile file(folder, FPath, 0600);
    file.Write(text);
    file.Close();
    file.PlaceReplacing(FPath);
    FStoredText = text;
}

std::string TqmWindowState::Get(const std::string& name) const {
    return FValues.Get(name);
}

void TqmWindowState::Set(const std::string& name, const std::string& value) {
    const bool fitsLine = value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
    FValues.Set(name, fitsLine ? value : std::string());
}

std::string WindowStatePath() {
    return StateFolder() + "window-state";
}

} // namespace lc
