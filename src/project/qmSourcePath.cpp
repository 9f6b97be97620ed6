// What a Source names: a folder stands for every file of the product's mask in it.
#include "project/qmSourcePath.h"

#include "platform/qmFileSystem.h"
#include "platform/qmPaths.h"
#include "platform/qmText.h"

namespace lc {

std::string SourceWithMask(const std::string& source, const std::string& mask) {
    if (source.empty() || mask.empty() || !DirectoryExists(source))
        return source;
    return IsPathDelimiter(source.back()) ? source + mask : source + kPathDelimiter + mask;
}

} // namespace lc
