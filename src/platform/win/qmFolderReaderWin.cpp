// Reading a folder's entries with FindFirstFileExW, links followed by their kind.
#include "platform/qmFolderReader.h"
#include "platform/win/qmWinFiles.h"

#include <cerrno>
#include <memory>

namespace lc {

namespace {

struct TqmSearch {
    HANDLE Find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW Found{};
    bool Pending = false; // Found holds an entry not yet handed out
    std::string Folder;   // ending with a delimiter, to name an entry's path
    std::string Name;
};

TqmSearch* Search(void* dir) {
    return static_cast<TqmSearch*>(dir);
}

} // namespace

TqmFolderReader::TqmFolderReader(const std::string& folder) {
    auto search = std::make_unique<TqmSearch>();
    std::string named = folder.empty() ? "." : folder;
    // Told apart before the search, which names a missing folder and a file alike; asked
    // without a closing delimiter, which would make a file's name a missing folder's (but of
    // a drive's root, "C:\\", which needs it).
    while (named.size() > 1 && (named.back() == '\\' || named.back() == '/') &&
           named[named.size() - 2] != ':')
        named.pop_back();
    search->Folder = named + (named.back() == '\\' || named.back() == '/' ? "" : "\\");
    const DWORD attributes = ::GetFileAttributesW(WidePath(named).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        FError = -LastError();
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        FError = ENOTDIR;
        return;
    }
    TqmFileStatus self;
    if (const int err = StatusAt(search->Folder, false, self); err < 0) {
        FError = -err;
        return;
    }
    FId = self.Id;
    search->Find =
        ::FindFirstFileExW(WidePath(search->Folder + '*').c_str(), FindExInfoBasic, &search->Found,
                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search->Find == INVALID_HANDLE_VALUE) {
        // A drive's root has no "." or "..": empty, it has nothing to find.
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
            FError = -LastError();
            return;
        }
    } else {
        search->Pending = true;
    }
    FDir = search.release();
}

TqmFolderReader::~TqmFolderReader() {
    if (TqmSearch* search = Search(FDir)) {
        if (search->Find != INVALID_HANDLE_VALUE)
            ::FindClose(search->Find);
        delete search;
    }
}

bool TqmFolderReader::Next(TqmFolderEntry& entry) {
    TqmSearch* search = Search(FDir);
    if (!search || FError || search->Find == INVALID_HANDLE_VALUE)
        return false;
    for (;;) {
        if (!search->Pending && !::FindNextFileW(search->Find, &search->Found)) {
            if (::GetLastError() != ERROR_NO_MORE_FILES)
                FError = -LastError();
            return false;
        }
        search->Pending = false;
        const std::wstring_view wide = search->Found.cFileName;
        if (wide == L"." || wide == L"..")
            continue;
        search->Name = Utf8Of(wide.data(), wide.size());
        const DWORD attributes = search->Found.dwFileAttributes;
        entry.Name = search->Name;
        entry.Hidden = search->Name[0] == '.' || (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        entry.Linked.reset();
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            TqmFileStatus st;
            if (StatusAt(search->Folder + search->Name, false, st) != 0) {
                entry.Type = TqmEntryType::Other;
            } else {
                entry.Linked = st.Id;
                entry.Type = st.Kind == TqmFileKind::Regular  ? TqmEntryType::File
                             : st.Kind == TqmFileKind::Folder ? TqmEntryType::Folder
                                                              : TqmEntryType::Other;
            }
        } else {
            entry.Type = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TqmEntryType::Folder
                                                                      : TqmEntryType::File;
        }
        return true;
    }
}

} // namespace lc
