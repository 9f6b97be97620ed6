// The one rule for what a run takes from a folder tree.
#include "batch/qmSourceRule.h"

#include "batch/qmBatch.h"
#include "match/qmFileFilter.h"
#include "match/qmWildcard.h"
#include "platform/qmFileSystem.h"
#include "project/qmOptionList.h"
#include "project/qmProject.h"

#include <utility>

namespace lc {

TqmSourceRule::TqmSourceRule(std::string mask, std::string extra, bool takeHidden)
    : FMask(std::move(mask)), FExtra(std::move(extra)), FTakeHidden(takeHidden) {}

TqmSourceRule TqmSourceRule::OfProject(std::string mask) {
    if (!Project)
        return {std::move(mask), {}, true};
    return {std::move(mask), Project->GetOption("RegExt"),
            !ReadBool(Project->GetOption("SkipHidden"), false)};
}

void TqmSourceRule::KeepOut(const std::string& target, const std::string& root) {
    FKeptOut.reset();
    if (target.empty())
        return;
    const std::optional<TqmFileId> folder = FileIdentity(target);
    const std::optional<TqmFileId> top = FileIdentity(root.empty() ? std::string(".") : root);
    if (folder && top && *folder != *top)
        FKeptOut = folder;
}

bool TqmSourceRule::KeepsOut(const std::string& folder) const {
    if (!FKeptOut)
        return false;
    const std::optional<TqmFileId> id = FileIdentity(folder);
    return id && *id == *FKeptOut;
}

bool TqmSourceRule::TakesName(std::string_view name, bool hidden) const {
    if (name.empty() || (hidden && !FTakeHidden))
        return false;
    if (SkipTildeFiles && name.starts_with("~$"))
        return false;
    // A run's private files (texts in the making, sources moved aside) are its own, put back
    // under their names when they were left behind, never documents of their own.
    return !IsPrivateName(name) && NameMatchesMask(name, FMask);
}

bool TqmSourceRule::Takes(std::string_view path, std::string_view name, bool hidden,
                          std::string* failure) const {
    return TakesName(name, hidden) && AcceptsPath(Matcher, path, FMask, FExtra, failure);
}

} // namespace lc
