// The system's status records in the layer's own terms; for the POSIX half of the layer only.
#pragma once

#include "platform/qmFileOps.h"

#include <sys/stat.h>
#include <time.h>

namespace lc {

// Translates stat and timespec values into the layer's own types, StatusOf building a whole record
// from the smaller helpers. TimespecOf goes the other way, for times handed back to the system.
inline TqmFileId IdOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

inline TqmFileTime TimeOf(const timespec& t) {
    return {static_cast<std::int64_t>(t.tv_sec), static_cast<std::int32_t>(t.tv_nsec)};
}

inline timespec TimespecOf(TqmFileTime t) {
    timespec out{};
    out.tv_sec = static_cast<time_t>(t.Sec);
    out.tv_nsec = t.Nsec;
    return out;
}

inline TqmFileKind KindOf(mode_t mode) {
    return S_ISREG(mode)   ? TqmFileKind::Regular
           : S_ISDIR(mode) ? TqmFileKind::Folder
           : S_ISLNK(mode) ? TqmFileKind::Link
                           : TqmFileKind::Other;
}

inline TqmFileStatus StatusOf(const struct stat& st) {
    TqmFileStatus status;
    status.Id = IdOf(st);
    // st_size is signed; a negative one would turn into a huge unsigned number, so it becomes 0.
    status.Size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    status.Kind = KindOf(st.st_mode);
    // Keeps the permission, set-id and sticky bits and drops the file type: 0100644 becomes 0644.
    status.Mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    status.Modified = TimeOf(st.st_mtim);
    status.Changed = TimeOf(st.st_ctim);
    status.Accessed = TimeOf(st.st_atim);
    status.Links = static_cast<std::uint64_t>(st.st_nlink);
    return status;
}

} // namespace lc
