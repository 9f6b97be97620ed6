// The converter chain: worker threads that drain a batch, name targets and tidy up after them.
#pragma once

#include "batch/qmBatch.h"
#include "batch/qmSettler.h"
#include "platform/qmTempFile.h"

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lc {

class IMainThreadDispatcher;
class TqmConvertor;
class TqmTempFile;
struct TqmChainGate;

// Releases a whole chain: asks every member to end, joins their threads and destroys them.
// Members never wait for the thread that releases them (an OnFinish given a dispatcher is
// queued, not waited for), so the chain may be released from inside such an OnFinish; an
// OnFinish not yet carried out when the release begins is dropped, and members that end
// after it raise none. Never release the chain from inside OnNodeDone, nor from an OnFinish
// raised without a dispatcher (it runs on the member's own thread).
struct TqmChainRelease {
    void operator()(TqmConvertor* head) const;
};

// The owner's handle of a chain. The head owns every member and each member owns its thread;
// keep the batch alive until the handle has been released.
using TqmConvertorChain = std::unique_ptr<TqmConvertor, TqmChainRelease>;

// Builds the chain for a run: sets the batch's target folder, then makes ThreadsCount members
// (at least one) through Project->ConverterClass, but no more than `mostMembers` when that is
// above 0 (the items of a batch that is complete before it starts: a thread for one file costs
// more than it gives). No thread runs yet. Throws std::logic_error when there is no project or
// no converter class.
TqmConvertorChain CreateConvertors(TqmBatch& batch, std::string_view target,
                                   TqmNodeEvent onNodeDone, int mostMembers = 0);

// Gives `target` the access and modification times of `source`, to the nanosecond. Linux
// cannot set a file's creation (birth) time, so that one stays. False when nothing was set.
bool CopyFileTimes(const std::string& source, const std::string& target);
// The same with the times of `source` as they were when it was looked at.
bool CopyFileTimes(const TqmFileStatus& source, const std::string& target);

// One member of a converter chain; the concrete conversion overrides ConvertNode.
class TqmConvertor : public TqmWorkBase {
public:
    TqmConvertor();
    ~TqmConvertor() override;
    TqmConvertor(const TqmConvertor&) = delete;
    TqmConvertor& operator=(const TqmConvertor&) = delete;

    // Raised after each item, with no lock held, in the order this member converted them: on
    // its thread, or, while items of its whose sources go are waiting for their group, on the
    // chain's settling thread.
    TqmNodeEvent OnNodeDone;
    // Raised on this member's thread when an item's text is in place (Status 1, Message the
    // target) and before its source is deleted or renamed, so that a record can be made
    // first; an error it throws fails the item and keeps the source. Where sources are
    // deleted or renamed, OnNodeDone follows only once that was done for the item's group.
    TqmNodeEvent OnTextPlaced;
    TqmConvertor* NextConvertor = nullptr; // not owned; none for the last member
    // ThreadsCount at the head, one less at each following member.
    int ChainLength = 0;

    // Starts the thread of this member and of every member after it, once.
    void ResumeChain();
    // Sets the end-of-thread event of this member and every member after it. With a
    // dispatcher the ending thread queues the event for the main thread and ends; without one
    // it runs on the ending thread. Set it before ResumeChain.
    void SetOnFinish(const TqmEvent& handler, IMainThreadDispatcher* dispatcher = nullptr);
    // Sets OnTextPlaced of this member and every member after it. Set it before ResumeChain.
    void SetOnTextPlaced(const TqmNodeEvent& handler);
    // Waits until the thread of this member and of every member after it has ended. Only for
    // owners that set no OnFinish with a dispatcher, since a member may wait for them.
    void WaitChain();
    // From now on no member of the chain deletes or renames a source, also not one of an item
    // already converted: each is kept, saying so. Safe from any thread.
    void HoldSources();
    // Asks every member from this one on to end after its current item, the last member
    // first; does not wait. Harmless on members that have already ended.
    void StopChain();

    // The target path of an item, its folder created; empty when the item is skipped (its
    // Status is then 1). A folder that cannot be created is recorded in the batch. Whether an
    // existing file of that name is replaced or the text goes beside it is settled when the
    // text is put in place (PlaceTarget).
    std::string MakeTargetName(TqmBatch& batch, TqmNode& node);
    // Puts the finished, closed text in place under `target` as IsOverwrite says, and returns
    // where it went; empty when the item is skipped after all (the name was taken meanwhile).
    // `written` is the text's Id(), asked while it was open; only needed where ReplacesTexts().
    // No text of this batch is ever replaced, nor one its run placed for a source other than
    // `source` (the item's file): a name an earlier item took, or any name taken when files
    // are not to be replaced, sends the text beside it, to the first free one of
    // "-<code>-<name>", "-<code>-2-<name>", "-<code>-3-<name>", ...
    std::string PlaceTarget(TqmBatch& batch, TqmTempFile& text, const TqmFileId& written,
                            const std::string& target, const std::string& source = {});
    // Where the item's text would go if it were converted now, by the same rules and claims
    // as MakeTargetName and PlaceTarget, creating nothing; empty when it would be skipped.
    // For a listing of what a run would do: each item asked in list order, once.
    std::string PlanTarget(TqmBatch& batch, const TqmNode& node);
    // Whether the item is skipped by rule: its target exists and none is replaced, or the
    // batch does only new work and the target is no older than the source.
    static bool Skips(const TqmBatch& batch, const TqmNode& node, const std::string& target);
    // The text a skipped item already has, when the options ask its source to go: a run that
    // ended before its sources went leaves texts whose sources are still there. Empty when
    // there is none or nothing is to go.
    std::string StandingText(TqmBatch& batch, const TqmNode& node);
    // Whether the item's source is gone while its text is there: another run converted it
    // and removed it meanwhile.
    bool GoneWithItsText(TqmBatch& batch, const TqmNode& node);
    // After a successful conversion: file times, then TidySource.
    std::string PostProcess(TqmBatch& batch, const TqmNode& node, const std::string& target,
                            const std::string& keep = {}, const TqmFileStatus* converted = nullptr);
    // Deletes, else renames the source, as the options ask, and only the file `converted`
    // describes (the file as it was read; when none is given, the file there now). Returns
    // why the source was kept although the options asked to delete or rename it (`keep` when
    // given, or a source reached through a link to outside the source folder, one that changed
    // or was replaced after it was read, or a failed deletion or rename); empty otherwise. The
    // source is left alone unless `target` exists as a file other than the source itself.
    std::string TidySource(TqmBatch& batch, const TqmNode& node, const std::string& target,
                           const std::string& keep = {}, const TqmFileStatus* converted = nullptr);
    // TidySource's decision without the deletion or rename itself, for the file `converted`
    // describes: why the source stays, or (when that is empty and Dispose is set) that it goes,
    // renamed to RenameTo when that is not empty.
    struct TqmTidyPlan {
        std::string Kept;
        bool Dispose = false;
        std::string RenameTo;
    };
    TqmTidyPlan PlanTidy(TqmBatch& batch, const TqmNode& node, const std::string& target,
                         const std::string& keep, const TqmFileStatus& converted);
    // Whether the options ask to delete or rename sources after their conversion.
    static bool TidiesSources();
    // Whether the options let a text replace an older file that has its name.
    static bool ReplacesTexts();

protected:
    // Converts one item, naming its target and recording the result; nothing in the base.
    virtual void ConvertNode(TqmBatch& batch, TqmNode& node);
    // The concrete class's last word on a target path.
    virtual std::string AdjustTargetName(const std::string& path);
    // Whether the converted item carries macros.
    virtual bool HasMacros();
    void ProcessNode() override;
    void BeforeNextNode() override;
    void AfterLastNode() override;
    // Leaves the tidying up of an item's source (TidySource) and its OnNodeDone to the chain's
    // settler: the texts of a group are made durable together, with one flush of each file
    // system they are on (`device`), before any of the group's sources goes; a text with a
    // `proof` is flushed by itself and read back too (FlushNeedsProof). `claim`, the source's
    // claimed descriptor (-1: none), is closed once the item is told.
    void TidyWithGroup(TqmNode& node, const std::string& target, const std::string& keep,
                       const TqmFileStatus& converted, std::uint64_t device,
                       const std::optional<TqmTextDigest>& proof = {}, TqmHandle claim = -1);

private:
    friend TqmConvertorChain CreateConvertors(TqmBatch&, std::string_view, TqmNodeEvent, int);
    friend struct TqmChainRelease;

    void Resume();
    // Everything the thread does with this member; false when no OnFinish is to be raised.
    bool Work(std::stop_token stop, TqmEvent& finish, IMainThreadDispatcher*& dispatcher);
    // The member's end: picks up the OnFinish to hand over.
    bool EndWork(TqmEvent& finish, IMainThreadDispatcher*& dispatcher);
    void ReleaseChain();
    // The item's target path by its name alone: folder, subfolders kept, extension.
    std::string TargetPath(TqmBatch& batch, const TqmNode& node);
    // Claims `target` and has `place` try it (`replace`: an existing file may be replaced),
    // then the names beside it; the name placed, or empty when the item is skipped.
    std::string
    ChooseTarget(TqmBatch& batch, const std::string& target,
                 const std::function<bool(const std::string& name, bool replace)>& place);
    // Whether the file, links followed, lies in the batch's source folder.
    bool InsideSourceFolder(TqmBatch& batch, const std::string& file);
    // Records what became of an item's source (`failed`, else `kept`) and raises OnNodeDone.
    void Told(TqmNode& node, const std::string& target, const std::string& kept,
              const std::string& failed);

    TqmSettler* FSettler = nullptr; // the chain's, once this member has queued an item
    TqmSettlingOwner FSettling;
    TqmNode* FTold = nullptr;   // the item in hand, when its settling tells of it
    std::string FCheckedFolder; // the folder InsideSourceFolder resolved last, and its answer
    bool FFolderInside = false;

    std::shared_ptr<TqmChainGate> FGate; // shared by the members of one chain
    bool FStarted = false;
    TqmEvent FOnFinish;                                    // guarded by the gate
    IMainThreadDispatcher* FDispatcher = nullptr;          // guarded by the gate
    std::vector<std::unique_ptr<TqmConvertor>> FFollowers; // at the head only
    std::jthread FThread;
};

} // namespace lc
