// The product's converter: reading the source, writing its text, recording the outcome.
#include "batch/qmKorvane.h"

#include "batch/qmSourceFile.h"
#include "platform/qmFileSystem.h"
#include "platform/qmTempFile.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "rtf/qmFileTextSink.h"
#include "rtf/qmRtfConvert.h"

namespace lc {

namespace {

const char* const kTrailingContent = "content after the end of the document was not converted";
const char* const kChangedLater = "it changed after it was converted";

} // namespace

void TqmKorvane::ConvertNode(TqmBatch& batch, TqmNode& node) {
    try {
        // The source is opened first: one that cannot be read must leave no target folder.
        TqmSourceFile source(node.FileName);
        const std::string target = MakeTargetName(batch, node);
        if (target.empty())
            return;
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
        // A source is removed or renamed only once its text is on the disk for good.
        const bool durable = TidiesSources();
        if (durable)
            text.Sync();
        text.Close();
        const std::string placed = PlaceTarget(batch, text, target);
        if (placed.empty()) {
            batch.SetNodeResult(node, 1, {});
            return;
        }
        if (durable)
            SyncFolder(ExtractFilePath(placed));
        // Asked again only where a source is to go: a writer may have come back meanwhile.
        const std::string keep = !durable                 ? std::string()
                                 : result.TrailingContent ? kTrailingContent
                                 : source.Unchanged()     ? std::string()
                                                          : kChangedLater;
        batch.SetNodeResult(node, 1, placed);
        if (OnTextPlaced)
            OnTextPlaced(batch, node);
        std::string kept = PostProcess(batch, node, placed, keep);
        if (!kept.empty())
            batch.SetNodeResult(node, 1, placed, std::move(kept));
        batch.AddSuccess();
    } catch (const std::exception& e) {
        // No tidying up after a failure: a source is never lost without its text written.
        batch.SetNodeResult(node, 2, e.what());
        batch.AddError(e.what());
    }
}

} // namespace lc
