// The product's converter: one RTF document (or plain-text file) into one text file.
#include "batch/qmKorvane.h"

#include "platform/qmFileSystem.h"
#include "rtf/qmFileTextSink.h"
#include "rtf/qmRtfConvert.h"

#include <cerrno>
#include <fstream>

namespace lc {

namespace {

// The source stream, opened before the target is touched so that a missing source never
// leaves an empty target behind.
std::ifstream OpenSource(const std::string& path) {
    if (DirectoryExists(path))
        throw EFileError("Cannot open file \"" + path + "\". " + SystemReason(EISDIR),
                         SystemReason(EISDIR));
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int err = errno ? errno : ENOENT;
        throw EFileError("Cannot open file \"" + path + "\". " + SystemReason(err),
                         SystemReason(err));
    }
    return in;
}

} // namespace

void TqmKorvane::ConvertNode(TqmBatch& batch, TqmNode& node) {
    const std::string target = MakeTargetName(batch, node);
    if (target.empty())
        return; // skipped: the naming has set the item's status
    try {
        std::ifstream source = OpenSource(node.FileName);
        rtf::TqmFileTextSink sink(target);
        rtf::ConvertDocument(source, sink);
        sink.Close();
    } catch (const std::exception& e) {
        // The source stays untouched: post-processing runs only after the text was written.
        batch.SetNodeResult(node, 2, e.what());
        batch.AddError(e.what());
        return;
    }
    PostProcess(node, target);
    batch.SetNodeResult(node, 1, target);
    batch.AddSuccess();
}

} // namespace lc
