// Usage counters, link building and the end-of-run report.
#include "info/qmInfo.h"

#include "platform/qmEnvironment.h"
#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmLineLog.h"
#include "platform/qmOpener.h"
#include "platform/qmPaths.h"
#include "platform/qmText.h"
#include "project/qmFileUtils.h"
#include "project/qmProject.h"

#include <algorithm>
#include <cstdio>

namespace lc {

TqmInfo* ProductInfo = nullptr;

namespace {

// A regular file its owner may not write to; a link is no store of ours and is replaced.
bool ReadOnlyFile(const std::string& path) {
    TqmFileStatus st;
    return FileOps().Lstat(path, st) == 0 && st.Kind == TqmFileKind::Regular &&
           (st.Mode & 0200) == 0;
}

} // namespace

TqmInfoSettings TqmInfoSettings::FromEnvironment() {
    TqmInfoSettings s;
    if (std::string site = EnvironmentValue("LUMETRA_SITE"); !site.empty())
        s.SiteAddress = std::move(site);
    if (std::string mail = EnvironmentValue("LUMETRA_SUPPORT_MAIL"); !mail.empty())
        s.SupportMail = std::move(mail);
    return s;
}

TqmInfo::TqmInfo(std::string exePath, TqmInfoSettings settings)
    : FExePath(std::move(exePath)), FSettings(std::move(settings)),
      FStorePath(BesideProgram(ChangeFileExt(FExePath, ".ext"), TqmSideKind::State)) {
    std::string folder = ExtractFilePath(FExePath);
    if (folder.size() > 1 && folder.back() == kPathDelimiter)
        folder.pop_back();
    InstallStamp = TqmFileUtils::GetFileDosTime(folder, true, true);
    FStoreProblem = SideFolderProblem(ExtractFilePath(FStorePath));
    if (!FStoreProblem.empty())
        std::fprintf(stderr, "lumetra-converter: usage counters are not kept, since %s.\n",
                     EscapeControls(FStoreProblem).c_str());
    LoadCounters();
    SetCounter("R", 0, 1);
}

TqmInfo::~TqmInfo() {
    SaveCounters();
}

void TqmInfo::LoadCounters() {
    FCounters.Clear();
    FStoredText.clear();
    if (!FStoreProblem.empty())
        return;
    try {
        if (EntryExists(FStorePath)) {
            FCounters.SetText(
                Utf16ToUtf8(TqmFileUtils::ReadText(FStorePath, 2, kSideFileLimit, false)));
            FStoredText = FCounters.Text();
        }
    } catch (const EFileRefused& e) {
        // A pipe would hold the program and a huge store every run; neither is ours.
        std::fprintf(stderr, "lumetra-converter: usage counters are not read: %s\n",
                     EscapeControls(e.what()).c_str());
        FCounters.Clear();
    } catch (...) {
        // An unreadable store starts the counters afresh; nothing to report.
        FCounters.Clear();
    }
}

void TqmInfo::SaveCounters() {
    if (FChanges.empty())
        return;
    const std::string& path = FStorePath;
    // A store its owner made read-only stays as it is.
    if (!FStoreProblem.empty() || ReadOnlyFile(path))
        return;
    // Read again and written under the folder's lock: two runs that end at once both count.
    const TqmFolderLock lock(ExtractFilePath(path));
    LoadCounters();
    for (const auto& [name, change] : FChanges) {
        const int base = change.Value ? *change.Value : ReadInt(FCounters.Get(name), 0);
        FCounters.Set(name, std::to_string(static_cast<int>(static_cast<unsigned>(base) +
                                                            static_cast<unsigned>(change.Delta))));
    }
    std::string text = FCounters.Text();
    if (text == FStoredText) {
        FChanges.clear();
        return;
    }
    try {
        // Makes the state folder of an installed program when it does not exist yet; never
        // writes through a link at the path, nor in place.
        TqmFileUtils::WriteText(path, Utf8ToUtf16(text), 2, false);
        FStoredText = std::move(text);
        FChanges.clear();
    } catch (...) {
        // Nowhere to write (read-only program and config folders): the counters live on in
        // memory for this run.
    }
}

void TqmInfo::AddCounter(const std::string& name, int value, int delta) {
    SetCounter(name, value, delta);
    SaveCounters();
}

void TqmInfo::SetCounter(const std::string& name, int value, int delta) {
    const std::string current = FCounters.Get(name);
    const int set = value;
    if (value <= 0)
        value = static_cast<int>(static_cast<unsigned>(ReadInt(current, 0)) +
                                 static_cast<unsigned>(delta));
    if (std::string text = std::to_string(value); current != text) {
        FCounters.Set(name, text);
        auto at = std::find_if(FChanges.begin(), FChanges.end(),
                               [&](const auto& named) { return named.first == name; });
        if (at == FChanges.end())
            at = FChanges.insert(at, {name, {}});
        TqmCountChange& change = at->second;
        if (set > 0)
            change = {set, 0};
        else
            change.Delta = static_cast<int>(static_cast<unsigned>(change.Delta) +
                                            static_cast<unsigned>(delta));
    }
}

std::string TqmInfo::CounterString() const {
    std::string s;
    for (const std::string& line : FCounters.Lines()) {
        if (line.empty() || line[0] < 'A' || line[0] > 'Z')
            continue;
        const size_t eq = line.find('=');
        s += static_cast<char>(line[0] + 32);
        s += eq == std::string::npos ? std::string() : line.substr(eq + 1);
    }
    return s;
}

namespace {

void AddParam(std::string& params, const char* name, const std::string& value) {
    if (value.empty())
        return;
    if (!params.empty())
        params += '&';
    params += name;
    params += '=';
    params += ReplaceAll(value, "\"", "");
}

std::string ProfileField(std::string TqmProject::*field) {
    return Project ? Project->*field : std::string();
}

} // namespace

std::string TqmInfo::BuildWebLink(const std::string& key, const std::string& query,
                                  const std::string& extra) const {
    if (key == "supports") {
        std::string title = ProfileField(&TqmProject::Title);
        if (const size_t amp = title.find('&'); amp != std::string::npos)
            title.replace(amp, 1, "And");
        return "mailto:" + FSettings.SupportMail + "?subject=Support required for " + title + " " +
               ProfileField(&TqmProject::Version) + " - " + std::to_string(InstallStamp);
    }
    if (key == "h")
        return HelpFilePath();
    std::string link = FSettings.SiteAddress;
    if (!key.empty())
        link += "/en/" + ProfileField(&TqmProject::ProductCode) + "/" + key + ".htm";
    else if (!query.empty())
        link += "/net/";
    std::string params;
    AddParam(params, "a", query);
    AddParam(params, "p", ProfileField(&TqmProject::ProductCode));
    AddParam(params, "v", ProfileField(&TqmProject::Version));
    AddParam(params, "c", CounterString());
    AddParam(params, "i", std::to_string(InstallStamp));
    if (!extra.empty())
        params += "&" + EncodeLinkValue(extra);
    return link + "?" + params;
}

std::string TqmInfo::HelpFilePath() const {
    std::string chm = ChangeFileExt(FExePath, ".chm");
    if (FileExists(chm))
        return chm;
    const std::string pdf = ChangeFileExt(FExePath, ".pdf");
    // Installed, the manual lives with the package's documentation, not beside the program.
    const std::string installed = ExtractFilePath(FExePath) + "../share/doc/" +
                                  ChangeFileExt(ExtractFileName(FExePath), "") + "/" +
                                  ExtractFileName(pdf);
    return !FileExists(pdf) && FileExists(installed) ? installed : pdf;
}

void TqmInfo::OpenWebLink(const std::string& key, const std::string& query,
                          const std::string& extra) {
    OpenLink(BuildWebLink(key, query, extra));
}

void TqmInfo::OpenLink(const std::string& link) {
    if (FLinkOpener)
        FLinkOpener(link);
    else
        OpenWithShell(link);
}

void TqmInfo::SetLinkOpener(std::function<void(const std::string&)> opener) {
    FLinkOpener = std::move(opener);
}

void TqmInfo::HandleException(const std::string& message) {
    try {
        AddCounter("E", 0, 1);
    } catch (...) {
        // Counting must not stop the report of the error itself.
    }
    OpenWebLink("", "err&e=" + EncodeLinkValue(ReplaceAll(message, "\"", "")), "");
}

void TqmInfo::ReportRun(int nodeCount, int successCount, int errorCount,
                        const std::vector<std::string>& errors, bool repeating, bool openPage) {
    SetCounter("A", 0, nodeCount);
    SetCounter("S", 0, successCount);
    SetCounter("F", 0, errorCount);
    SaveCounters();
    // Several converters finish in any order, so the same failures may come in another order.
    std::vector<std::string> sorted = errors;
    std::sort(sorted.begin(), sorted.end());
    const bool news = sorted != FLastErrors;
    FLastErrors = std::move(sorted);
    // Sources kept against the options come in the list without being failures. A run that
    // repeats every few seconds would otherwise open the page every round.
    if ((errorCount <= 0 && errors.empty()) || (repeating && !news) || !openPage)
        return;
    OpenErrorReport(errors);
}

void TqmInfo::OpenErrorReport(const std::vector<std::string>& errors) {
    OpenLink(ErrorReportLink(errors));
}

std::string TqmInfo::ErrorReportLink(const std::vector<std::string>& errors) const {
    const std::string frame = BuildWebLink("", "err&e=", "");
    const size_t room = kMaxReportLink > frame.size() ? kMaxReportLink - frame.size() : 0;
    return BuildWebLink("", "err&e=" + ReportErrorList(errors, room), "");
}

std::string ReportErrorList(const std::vector<std::string>& errors, size_t room) {
    const auto more = [](size_t count) {
        return EncodeLinkValue("\xE2\x80\xA6 and " + std::to_string(count) + " more");
    };
    // Room for the note at its longest, so that whatever is kept leaves space for it.
    const size_t noteRoom = more(errors.size()).size() + 1;
    std::string list;
    size_t kept = 0;
    for (; kept < errors.size(); ++kept) {
        // The quotes that the comma text adds would be dropped by the link anyway; dropping
        // them before the encoding keeps the items readable as "a,b" rather than as %22
        // escapes.
        const std::string item = EncodeLinkValue(ReplaceAll(errors[kept], "\"", ""));
        const bool last = kept + 1 == errors.size();
        if (list.size() + (kept ? 1 : 0) + item.size() + (last ? 0 : noteRoom) > room)
            break;
        if (kept)
            list += ',';
        list += item;
    }
    if (kept < errors.size()) {
        if (kept)
            list += ',';
        list += more(errors.size() - kept);
    }
    return list;
}

std::string EncodeLinkValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string r;
    r.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool structural =
            c == '&' || c == '#' || c == '%' || c == '+' || c == '=' || c == '?';
        if (c < 0x20 || c >= 0x7F || structural) {
            r += '%';
            r += kHex[c >> 4];
            r += kHex[c & 15];
        } else {
            r += ch;
        }
    }
    return r;
}

std::string CommaText(const std::vector<std::string>& items) {
    if (items.size() == 1 && items[0].empty())
        return "\"\"";
    std::string r;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            r += ',';
        const std::string& s = items[i];
        bool quote = false;
        for (const char ch : s)
            if (static_cast<unsigned char>(ch) <= ' ' || ch == ',' || ch == '"')
                quote = true;
        if (!quote) {
            r += s;
            continue;
        }
        r += '"';
        r += ReplaceAll(s, "\"", "\"\"");
        r += '"';
    }
    return r;
}

} // namespace lc
