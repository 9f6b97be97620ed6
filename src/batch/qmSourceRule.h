// Which files of a searched or watched tree are a run's documents, and which folders of it are
// walked: the same for the batch's search and for the hot folder, so that a rule fixed for one
// holds for the other.
#pragma once

#include "platform/qmFileOps.h"

#include <optional>
#include <string>
#include <string_view>

namespace lc {

class TqmSourceRule {
public:
    // `mask` is the file mask ("*.rtf"), `extra` the RegExt filter (may be empty).
    TqmSourceRule(std::string mask, std::string extra, bool takeHidden);
    // The rule of the project's options (RegExt, SkipHidden) for `mask`.
    static TqmSourceRule OfProject(std::string mask);

    // Keeps the walk out of `target` (links followed) unless it is `root` itself: a run whose
    // target lies in its source would otherwise take its own texts as documents. Looked up
    // anew on every call, since the target folder may be made only after the walk began.
    void KeepOut(const std::string& target, const std::string& root);

    // Whether the file `name` (the last part of `path`) is a document: not `hidden` unless
    // hidden files are taken, no "~$" owner file when those are passed over, no private file
    // of a run (a text in the making, a source moved aside), the mask on the
    // name, then the mask and the filter on the whole path. When the filter cannot test the
    // path, false with the reason in `failure` (see AcceptsPath).
    // `hidden` as the folder reader tells it (on Windows also by the hidden attribute), or by
    // HiddenName where no reader tells it.
    bool Takes(std::string_view path, std::string_view name, bool hidden,
               std::string* failure) const;
    // The part of Takes that needs the name only, for a search that lists a folder before it
    // hands its files on through the batch's filter.
    bool TakesName(std::string_view name, bool hidden) const;
    // Whether a subfolder is walked at all: hidden folders never are, whatever SkipHidden
    // says.
    static bool Enters(bool hidden) { return !hidden; }
    // Whether a name that no folder reader told of (an event's) is hidden: a leading dot.
    static bool HiddenName(std::string_view name) { return !name.empty() && name[0] == '.'; }
    // Whether the folder with this identity is the target folder kept out.
    bool KeepsOut(const TqmFileId& folder) const { return FKeptOut && *FKeptOut == folder; }
    bool KeepsOut(const std::string& folder) const;

    const std::string& Mask() const { return FMask; }
    const std::string& Extra() const { return FExtra; }
    bool TakesHidden() const { return FTakeHidden; }

private:
    std::string FMask;
    std::string FExtra;
    bool FTakeHidden;
    std::optional<TqmFileId> FKeptOut;
};

} // namespace lc
