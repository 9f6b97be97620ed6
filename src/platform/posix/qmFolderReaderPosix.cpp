// Reading a folder's entries with readdir, links followed by their kind.
#include "platform/posix/qmPosixStatus.h"
#include "platform/qmFolderReader.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace lc {

namespace {
// Walks a folder through one readdir stream, opened by the constructor and closed by the
// destructor. An entry's kind comes from d_type where that settles it, else from fstatat. Failures
// are kept in FError, after which Next returns false.
DIR* Stream(void* dir) {
    return static_cast<DIR*>(dir);
}
} // namespace

TqmFolderReader::TqmFolderReader(const std::string& folder)
    : FDir(::opendir(folder.empty() ? "." : folder.c_str())) {
    if (!FDir) {
        FError = errno;
        return;
    }
    struct stat self {};
    // Asks the open stream, not the path, so the identity is that of the folder being read.
    if (::fstat(::dirfd(Stream(FDir)), &self) != 0)
        FError = errno;
    else
        FId = IdOf(self);
}

TqmFolderReader::~TqmFolderReader() {
    if (FDir)
        ::closedir(Stream(FDir));
}

bool TqmFolderReader::Next(TqmFolderEntry& entry) {
    if (!FDir || FError)
        return false;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared first, tells
        // them apart.
        errno = 0;
        const dirent* found = ::readdir(Stream(FDir));
        if (!found) {
            FError = errno;
            return false;
        }
        const std::string_view name = found->d_name;
        if (name == "." || name == "..")
            continue;
        entry.Name = name;
        entry.Hidden = name[0] == '.';
        entry.Linked.reset();
        if (found->d_type == DT_REG) {
            entry.Type = TqmEntryType::File;
        } else if (found->d_type == DT_DIR) {
            entry.Type = TqmEntryType::Folder;
        } else if (found->d_type != DT_LNK && found->d_type != DT_UNKNOWN) {
            entry.Type = TqmEntryType::Other;
        } else {
            // Flags of 0 follow links: a link to a regular file counts as File, a dangling one as
            // Other with Linked empty.
            struct stat st {};
            if (::fstatat(::dirfd(Stream(FDir)), found->d_name, &st, 0) != 0) {
                entry.Type = TqmEntryType::Other;
            } else {
                entry.Linked = IdOf(st);
                entry.Type = S_ISREG(st.st_mode)   ? TqmEntryType::File
                             : S_ISDIR(st.st_mode) ? TqmEntryType::Folder
                                                   : TqmEntryType::Other;
            }
        }
        return true;
    }
}

} // namespace lc
