// What a folder reader is whatever the system reads folders with.
#include "platform/qmFolderReader.h"

namespace lc {

TqmFolderReader TqmFolderReader::Failed(int err) {
    TqmFolderReader reader;
    reader.FError = err;
    return reader;
}

TqmFolderReader::TqmFolderReader(TqmFolderReader&& other) noexcept
    : FDir(other.FDir), FError(other.FError), FId(other.FId) {
    // Leaves a single owner, so the stream is closed once; Next on the emptied reader returns
    // false.
    other.FDir = nullptr;
}

} // namespace lc
