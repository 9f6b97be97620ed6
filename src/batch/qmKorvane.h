// The product's converter: one RTF document (or plain-text file) to a text file.
#pragma once

#include "batch/qmConvertor.h"
#include "rtf/qmTextShape.h"

#include <string>

namespace lc {

// Every member of the product's converter chain is one of these.
class TqmKorvane : public TqmConvertor {
public:
    // How the target files are written; set before the chain runs.
    rtf::TqmTextFormat Format;

protected:
    // Names the target, writes the document's text there in the system code page, tidies up
    // the source, and records success or the error's message in the item and the batch.
    void ConvertNode(TqmBatch& batch, TqmNode& node) override;

private:
    // Throws EFileError for a source that cannot be opened or a target that cannot be
    // created, "Failed to Load Stream" / "Failed to Save Stream" for read and write errors.
    void ConvertFile(const std::string& source, const std::string& target) const;
};

} // namespace lc
