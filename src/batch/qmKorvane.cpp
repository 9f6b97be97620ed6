// The product's converter: reading the source, writing its text, recording the outcome.
#include "batch/qmKorvane.h"

#include "batch/qmSourceFile.h"
#include "platform/qmFileSystem.h"
#include "platform/qmTempFile.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "rtf/qmFileTextSink.h"
#include "rtf/qmRtfConvert.h"

#include <optional>
#include <string>

namespace lc {

namespace {

const char* const kTrailingContent = "content after the end of the document was not converted";
const char* const kNotText = "not an RTF document and not plain text";
const char* const kUnterminated = "the document ends before its last closing brace";
// Follows kTakenByAnotherRun for a source that went before its turn and left its text.
const char* const kGoneWithItsText = ": it was gone before its turn, and its text is there";

// What a converted source's text lacks of it, whatever the options: the reason its source must
// stay although the options ask to delete or rename it, and a warning on its row.
const char* KeepReason(const rtf::TqmConvertResult& result) {
    return result.NotAllCarried     ? kNotText
           : result.Unterminated    ? kUnterminated
           : result.TrailingContent ? kTrailingContent
                                    : "";
}

} // namespace

bool TqmKorvane::NeedsProof(const std::string& folder) {
    // Items come folder by folder: each target folder's file system is asked once.
    if (folder != FProofFolder) {
        FProofFolder = folder;
        FProofNeeded = FlushNeedsProof(folder);
    }
    return FProofNeeded;
}

void TqmKorvane::FinishStanding(TqmBatch& batch, TqmNode& node, TqmTempFile& text,
                                const std::string& standing, const std::string& keep,
                                const TqmFileStatus& converted, TqmHandle claim) {
    // The text under its final name was put there whole; its source goes only when it holds
    // exactly what converting the source gives now, after the checks of any other source.
    TqmTextDigest now;
    TqmTextDigest there;
    const TqmHandle fd = FileOps().OpenRead(standing, TqmOpenFlags::NoFollow);
    const bool same =
        fd >= 0 && DigestOf(text.Fd(), now) == 0 && DigestOf(fd, there) == 0 && now == there;
    if (fd >= 0)
        FileOps().Close(fd);
    if (!same) {
        if (claim >= 0)
            FileOps().Close(claim);
        return; // skipped, as the rule says
    }
    batch.SetNodeResult(node, 1, standing);
    batch.SetNodeWarning(node, keep);
    batch.AddSuccess();
    std::optional<TqmTextDigest> proof;
    if (NeedsProof(ExtractFilePath(standing)))
        proof = now;
    TidyWithGroup(node, standing, keep, converted, text.Id().Volume, proof, claim);
}

void TqmKorvane::ConvertNode(TqmBatch& batch, TqmNode& node) {
    try {
        // The source is opened first: one that cannot be read must leave no target folder.
        std::optional<TqmSourceFile> opened;
        try {
            opened.emplace(node.FileName);
        } catch (const EFileError&) {
            if (!GoneWithItsText(batch, node))
                throw;
            batch.SetNodeResult(node, 1, {});
            batch.SetNodeWarning(node, std::string(kTakenByAnotherRun) + kGoneWithItsText);
            return;
        }
        TqmSourceFile& source = *opened;
        // Claimed from before its conversion until it has gone, so that two runs at once never
        // both convert it (a second text beside the first), nor take it from each other.
        if (!source.Claim()) {
            batch.SetNodeResult(node, 1, {});
            batch.SetNodeWarning(node, kTakenByAnotherRun);
            return;
        }
        std::string target = MakeTargetName(batch, node);
        // A skipped source with a text is converted again only to tell whether that text is
        // its own, which an earlier run placed but ended before the source went.
        std::string standing;
        if (target.empty() && (standing = StandingText(batch, node)).empty())
            return;
        if (!standing.empty())
            target = standing;
        // A new text may be read by whoever may read its document, and by nobody else.
        TqmTempFile text(ExtractFilePath(target), target, source.Mode() & 0777);
        rtf::TqmFileTextSink sink(text.Fd(), target, rtf::FormatCharset(Format));
        rtf::TqmShapedSink shaped(sink, Format);
        const rtf::TqmConvertResult result = rtf::ConvertDocument(source.Stream(), shaped);
        shaped.Finish();
        sink.Close();
        if (!source.Unchanged())
            throw EFileError("The file \"" + node.FileName +
                                 "\" changed while it was converted; it was kept and no text "
                                 "was written. Convert it again once it is complete.",
                             {});
        const bool tidies = TidiesSources();
        // One look at the open text serves both its source's settling and the run's memory
        // of what it placed; a path walk after placing it would find the same file.
        const TqmFileId written = tidies || ReplacesTexts() ? text.Id() : TqmFileId{};
        // Taken while its bytes are still at hand, to be read back once it was flushed.
        std::optional<TqmTextDigest> proof;
        std::string unproved;
        if (tidies && NeedsProof(ExtractFilePath(target))) {
            TqmTextDigest digest;
            if (const int err = DigestOf(text.Fd(), digest); err < 0)
                unproved = "its text could not be read back: " + SystemReason(-err);
            else
                proof = digest;
        }
        if (!standing.empty()) {
            FinishStanding(batch, node, text, standing, KeepReason(result), source.Opened(),
                           tidies ? source.Release() : -1);
            return;
        }
        text.Close();
        const std::string placed = PlaceTarget(batch, text, written, target, node.FileName);
        if (placed.empty()) {
            batch.SetNodeResult(node, 1, {});
            return;
        }
        batch.SetNodeResult(node, 1, placed);
        batch.SetNodeWarning(node, KeepReason(result));
        if (OnTextPlaced)
            OnTextPlaced(batch, node);
        if (Project->KeepFileTime())
            CopyFileTimes(source.Opened(), placed); // unchanged since, as asked above
        batch.AddSuccess();
        // A source is removed or renamed only once its text is on the disk for good, which
        // its group settles; whether it is still the file that was read is asked then.
        if (tidies)
            TidyWithGroup(node, placed, unproved.empty() ? KeepReason(result) : unproved,
                          source.Opened(), written.Volume, proof, source.Release());
    } catch (const std::exception& e) {
        // No tidying up after a failure: a source is never lost without its text written.
        batch.SetNodeResult(node, 2, e.what());
        batch.AddError(e.what());
    }
}

} // namespace lc
