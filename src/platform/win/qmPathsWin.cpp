// The program's folder and its side files on Windows: beside the program, as the program has
// always kept them there, and under %LOCALAPPDATA% when its folder cannot be written.
#include "platform/qmPaths.h"
#include "platform/qmText.h"
#include "platform/win/qmWinFiles.h"

#include <aclapi.h>
#include <sddl.h>
#include <vector>
#include <windows.h>

namespace lc {

namespace {

std::string Narrow(const std::wstring& wide) {
    return Utf8Of(wide.data(), wide.size());
}

std::wstring Variable(const wchar_t* name) {
    const DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0)
        return {};
    std::wstring value(n, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), n));
    return value;
}

// Whether a file can be made in the folder: the one answer that access lists, read-only
// attributes and locked media all give alike. The probe goes again when it is closed.
bool FolderWritable(const std::string& folder) {
    std::string probe = folder.empty() ? ".\\" : folder;
    if (probe.back() != '\\' && probe.back() != '/')
        probe += '\\';
    probe += ".lumetra-probe-" + std::to_string(::GetCurrentProcessId()) + "-" +
             std::to_string(::GetTickCount64());
    const HANDLE h = ::CreateFileW(
        WidePath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

// The token's information of `kind` (TokenUser, TokenOwner) for this process.
std::vector<char> TokenInformation(TOKEN_INFORMATION_CLASS kind) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<char> info(size);
    if (size == 0 || !::GetTokenInformation(token, kind, info.data(), size, &size))
        info.clear();
    ::CloseHandle(token);
    return info;
}

// Whether the folder's owner is this user (or the owner this user's new files get, which for
// an administrator is the Administrators group).
bool OwnedByUs(PSID owner) {
    const std::vector<char> user = TokenInformation(TokenUser);
    const std::vector<char> own = TokenInformation(TokenOwner);
    return (!user.empty() &&
            ::EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid)) ||
           (!own.empty() &&
            ::EqualSid(owner, reinterpret_cast<const TOKEN_OWNER*>(own.data())->Owner));
}

// Whether everyone, every user or every signed-in user may add files to the folder.
bool OthersMayWrite(PACL acl) {
    for (const wchar_t* group : {L"S-1-1-0", L"S-1-5-32-545", L"S-1-5-11"}) {
        PSID sid = nullptr;
        if (!::ConvertStringSidToSidW(group, &sid))
            continue;
        TRUSTEEW trustee{};
        ::BuildTrusteeWithSidW(&trustee, sid);
        ACCESS_MASK rights = 0;
        const bool granted =
            ::GetEffectiveRightsFromAclW(acl, &trustee, &rights) == ERROR_SUCCESS &&
            (rights & FILE_ADD_FILE) != 0;
        ::LocalFree(sid);
        if (granted)
            return true;
    }
    return false;
}

} // namespace

std::string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return OrdinaryPath(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string FallbackFolder() {
    std::wstring base = Variable(L"LOCALAPPDATA");
    if (base.empty()) {
        base.resize(MAX_PATH + 1);
        base.resize(::GetTempPathW(MAX_PATH + 1, base.data()));
    }
    while (!base.empty() && (base.back() == L'\\' || base.back() == L'/'))
        base.pop_back();
    return Narrow(base) + "\\Lumetra Converter\\";
}

std::string StateFolder() {
    // Windows keeps one per-user folder for what Linux splits into state and configuration.
    return FallbackFolder();
}

bool IsInstalledProgram(const std::string&) {
    // An installed program keeps its side files beside itself on Windows too (its installer
    // puts it in a folder of the user's own); only an unwritable folder sends them elsewhere.
    return false;
}

std::string BesideProgram(const std::string& path, TqmSideKind) {
    if (FolderWritable(ExtractFilePath(path)))
        return path;
    return FallbackFolder() + ExtractFileName(path);
}

std::string SideFolderProblem(const std::string& folder) {
    std::string path = folder.empty() ? "." : folder;
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    const char* why = nullptr;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        why = "is a symbolic link";
    } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = "is not a folder";
    } else {
        PSID owner = nullptr;
        PACL acl = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // A file system that keeps no security (FAT) says nothing here, and nothing is told.
        if (::GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT,
                                    OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                    nullptr, &acl, nullptr, &descriptor) == ERROR_SUCCESS) {
            if (owner && !OwnedByUs(owner))
                why = "belongs to another user";
            else if (acl && OthersMayWrite(acl))
                why = "may be written by other users";
            ::LocalFree(descriptor);
        }
    }
    return why ? "the folder \"" + path + "\" " + why : std::string();
}

} // namespace lc
