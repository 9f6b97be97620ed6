// The product's converter: one RTF document (or plain-text file) to a text file.
#pragma once

#include "batch/qmConvertor.h"
#include "platform/qmTempFile.h"
#include "rtf/qmTextShape.h"

namespace lc {

// Every member of the product's converter chain is one of these.
class TqmKorvane : public TqmConvertor {
public:
    // How the target files are written; set before the chain runs.
    rtf::TqmTextFormat Format;

protected:
    // Names the target, writes the document's text in the system code page to a private
    // file beside it, puts that in place whole, tidies up the source, and records success or
    // the error's message in the item and the batch. A source that changed while it was read
    // fails. One whose text does not hold all it had (content after the document's end, a
    // document cut before its closing brace, bytes that are no text), or one that changed
    // after it was read, is converted but never deleted or renamed.
    void ConvertNode(TqmBatch& batch, TqmNode& node) override;

private:
    // For a skipped item whose `standing` text is still beside its source: when that text
    // holds what the source converts to (`text`, just written), it counts as converted and
    // its source goes as any converted source's; else the item stays skipped. `claim`: the
    // source's claimed descriptor, closed here (-1: none).
    void FinishStanding(TqmBatch& batch, TqmNode& node, TqmTempFile& text,
                        const std::string& standing, const std::string& keep,
                        const TqmFileStatus& converted, TqmHandle claim);
    // Whether texts in `folder` are read back before their sources go (FlushNeedsProof).
    bool NeedsProof(const std::string& folder);
    std::string FProofFolder;
    bool FProofNeeded = false;
};

} // namespace lc
