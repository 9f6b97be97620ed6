// The operations in use, private names, and what is told through the operations alone.
#include "platform/qmFileOps.h"

#include "platform/qmFileOpsSystem.h"

#include <atomic>
#include <cerrno>
#include <random>

namespace lc {

namespace {

TqmSystemFileOps gSystem;
std::atomic<IFileOps*> gOps{&gSystem};

} // namespace

TqmFileTime FileSystemNow(const std::string& folder) {
    TqmFileTime now = CoarseNow();
    IFileOps& ops = FileOps();
    std::string named;
    int fd = ops.CreateNameless(folder, 0600);
    if (fd < 0) {
        named = PrivateName(folder, ".tmp");
        fd = ops.CreateExclusive(named, 0600);
    }
    if (fd < 0)
        return now;
    // A file system whose stamps are coarse gives a later change a stamp the same or later
    // than this one; one that gives fine stamps to a file whose time was just read raises
    // its floor for every later change to this one.
    TqmFileStatus st;
    if (ops.Fstat(fd, st) == 0 && ops.ChangeMode(fd, 0600) == 0 && ops.Fstat(fd, st) == 0)
        now = st.Changed;
    ops.Close(fd);
    if (!named.empty())
        ops.Unlink(named);
    return now;
}

bool OpenForWriting(const std::string& path) {
    IFileOps& ops = FileOps();
    const TqmHandle fd = ops.OpenRead(path, TqmOpenFlags::NonBlock);
    if (fd < 0)
        return false;
    const bool writing = HoldAgainstWriters(fd) == -EAGAIN;
    ops.Close(fd);
    return writing;
}

IFileOps& FileOps() {
    return *gOps.load(std::memory_order_acquire);
}

TqmFileOpsScope::TqmFileOpsScope(IFileOps& ops) : FPrevious(gOps.exchange(&ops)) {}

TqmFileOpsScope::~TqmFileOpsScope() {
    gOps.store(FPrevious);
}

constexpr std::string_view kPrivateStart = ".lumetra-";
constexpr std::string_view kPrivateDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kPrivateLength = 12;

// Names only need to be unguessable enough that nobody plants them ahead (the exclusive
// create refuses a planted one anyway): a generator seeded once per thread from the system
// saves a system call per file.
std::string PrivateName(const std::string& folder, std::string_view ending) {
    thread_local std::mt19937_64 generator{SystemSeed()};
    std::string name = folder + std::string(kPrivateStart);
    for (size_t i = 0; i < kPrivateLength; ++i)
        name += kPrivateDigits[generator() % kPrivateDigits.size()];
    name += ending;
    return name;
}

bool IsPrivateName(std::string_view name) {
    if (!name.starts_with(kPrivateStart) || name.size() < kPrivateStart.size() + kPrivateLength)
        return false;
    const std::string_view random = name.substr(kPrivateStart.size(), kPrivateLength);
    return random.find_first_not_of(kPrivateDigits) == std::string_view::npos;
}

} // namespace lc
