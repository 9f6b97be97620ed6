// Usage counters kept beside the program, the links the program opens, and the error report.
#pragma once

#include "project/qmOptionList.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lc {

// Where the product's web site and support mail live; both can be set from the environment
// (LUMETRA_SITE, LUMETRA_SUPPORT_MAIL) so that a deployment can point them elsewhere.
struct TqmInfoSettings {
    std::string SiteAddress = "http://www.example.com"; // no trailing slash
    std::string SupportMail = "support@example.com";
    static TqmInfoSettings FromEnvironment();
};

class TqmInfo {
public:
    // Reads the counters from the store beside `exePath` and counts one program start, which
    // the next write of the store (or the end) takes along.
    TqmInfo(std::string exePath, TqmInfoSettings settings = TqmInfoSettings::FromEnvironment());
    // Writes the store once more, when it does not already hold the counters.
    ~TqmInfo();
    TqmInfo(const TqmInfo&) = delete;
    TqmInfo& operator=(const TqmInfo&) = delete;

    // Value > 0 sets the counter, otherwise Delta is added; the store is written when the
    // counter's text changed. A store that cannot be written leaves the counters in memory.
    void AddCounter(const std::string& name, int value, int delta);
    // AddCounter without writing the store: a run that ends with ReportRun writes it once.
    void SetCounter(const std::string& name, int value, int delta);
    // Builds the link for key/query/extra and hands it to the link opener.
    void OpenWebLink(const std::string& key, const std::string& query, const std::string& extra);
    // Where links go (the web pages, the support mail, the help file's path): the system's
    // opener (OpenWithShell) until a front end sets its own, and again once it sets none.
    void SetLinkOpener(std::function<void(const std::string&)> opener);
    std::string BuildWebLink(const std::string& key, const std::string& query,
                             const std::string& extra) const;
    // The help file: the program's name with ".chm" beside it, else with ".pdf" beside it, else
    // that PDF in share/doc/<program>/ of the installation; the PDF beside it when none exists.
    std::string HelpFilePath() const;
    // Counts an unhandled error and opens the error-report page with its message.
    void HandleException(const std::string& message);
    // End of a run: counters A, S, F and, when errors were recorded, the error-report page
    // with the distinct error messages, as many as fit in a link of kMaxReportLink bytes.
    // `repeating`: a round of a repeating run, which opens the page only when its messages
    // differ from those of the run reported before it. Without `openPage` only the counters
    // change: someone at the window decides whether the messages leave the machine.
    void ReportRun(int nodeCount, int successCount, int errorCount,
                   const std::vector<std::string>& errors, bool repeating = false,
                   bool openPage = true);
    // The error-report page with `errors`, as the end of a run opens it.
    void OpenErrorReport(const std::vector<std::string>& errors);
    // The address OpenErrorReport opens, for someone to read before it is sent.
    std::string ErrorReportLink(const std::vector<std::string>& errors) const;
    // Hands `link` to the link opener as it is.
    void OpenLink(const std::string& link);

    const std::string& CounterStorePath() const { return FStorePath; }
    std::string CounterString() const;
    const TqmOptionList& Counters() const { return FCounters; }
    int32_t InstallStamp = -1;

private:
    void LoadCounters();
    void SaveCounters();

    std::string FExePath;
    TqmInfoSettings FSettings;
    // Resolved once: where the program lives does not change while it runs.
    std::string FStorePath;
    TqmOptionList FCounters;
    // What this process changed since the store was last written: added to what the store
    // holds when it is written, since other runs may have written it meanwhile.
    struct TqmCountChange {
        std::optional<int> Value; // set to this, then Delta added
        int Delta = 0;
    };
    std::vector<std::pair<std::string, TqmCountChange>> FChanges; // in the order first changed
    // The store's text as this process last read or wrote it; a save that would write the
    // same again is left out, since a one-document run used to write the store five times.
    std::string FStoredText;
    // Why the store's folder is not used (SideFolderProblem); empty when it is.
    std::string FStoreProblem;
    std::vector<std::string> FLastErrors; // the previous run's messages, sorted
    std::function<void(const std::string&)> FLinkOpener;
};

// The longest error-report link. The whole link is one argument of the opener, and the system
// refuses to start a program with an argument past its limit (128 KiB on Linux).
constexpr size_t kMaxReportLink = 8192;

// The error-report link's list value: the messages, each without its quotes and encoded, joined
// by ','; the messages that do not fit in `room` bytes are left out from the first one that does
// not, and a last item "… and N more" counts them.
std::string ReportErrorList(const std::vector<std::string>& errors, size_t room);

// Percent-encodes what could change a link's structure in a value that comes from outside:
// '&', '#', '%', '+', '=', '?', control characters and every byte outside ASCII (as UTF-8).
std::string EncodeLinkValue(const std::string& text);
// Items joined by ','; an item holding a blank, a control character, ',' or '"' is quoted with
// its inner quotes doubled.
std::string CommaText(const std::vector<std::string>& items);

// The one product information object; set by start-up, null before and after.
extern TqmInfo* ProductInfo;

} // namespace lc
