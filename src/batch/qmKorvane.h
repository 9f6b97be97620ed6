// The product's converter: one RTF document (or plain-text file) into one text file.
#pragma once

#include "batch/qmConvertor.h"

namespace lc {

class TqmKorvane : public TqmConvertor {
protected:
    // Names the target, streams the source through the RTF reader into the target file in the
    // system code page, post-processes, and records success or the failure message. Each call
    // uses its own reader, so members convert in parallel without sharing anything.
    void ConvertNode(TqmBatch& batch, TqmNode& node) override;
};

} // namespace lc
