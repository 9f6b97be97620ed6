// The product's converter: reading the source, writing its text, recording the outcome.
#include "batch/qmKorvane.h"

#include "platform/qmFileSystem.h"
#include "rtf/qmFileTextSink.h"
#include "rtf/qmRtfConvert.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace lc {

namespace {

[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
    throw EFileError("Cannot open file \"" + path + "\". " + reason, reason);
}

// Only regular files are opened: a pipe would block the open, a device never end.
void CheckRegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        CannotOpen(path, SystemReason(errno));
    if (S_ISDIR(st.st_mode))
        CannotOpen(path, SystemReason(EISDIR));
    if (!S_ISREG(st.st_mode))
        CannotOpen(path, "Not a regular file");
}

} // namespace

void TqmKorvane::ConvertNode(TqmBatch& batch, TqmNode& node) {
    const std::string target = MakeTargetName(batch, node);
    if (target.empty())
        return;
    try {
        ConvertFile(node.FileName, target);
        PostProcess(node, target);
        batch.SetNodeResult(node, 1, target);
        batch.AddSuccess();
    } catch (const std::exception& e) {
        // No tidying up after a failure: a source is never lost without its text written.
        batch.SetNodeResult(node, 2, e.what());
        batch.AddError(e.what());
    }
}

void TqmKorvane::ConvertFile(const std::string& source, const std::string& target) const {
    CheckRegularFile(source);
    std::ifstream file;
    errno = 0;
    file.open(source, std::ios::binary);
    if (!file.is_open())
        CannotOpen(source, SystemReason(errno));
    // A target that is the source itself would be emptied before it is read: read it first.
    std::istringstream whole;
    std::istream* in = &file;
    if (SameFile(source, target)) {
        whole.str(std::string(std::istreambuf_iterator<char>(file), {}));
        if (file.bad())
            throw rtf::ELoadError();
        in = &whole;
    }
    rtf::TqmFileTextSink sink(target, rtf::FormatCharset(Format));
    rtf::TqmShapedSink shaped(sink, Format);
    rtf::ConvertDocument(*in, shaped);
    shaped.Finish();
    sink.Close();
}

} // namespace lc
