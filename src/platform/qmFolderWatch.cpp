// The folder watch over inotify, signalfd and eventfd, all waited on by one poll.
#include "platform/qmFolderWatch.h"

#include "platform/qmFileSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace lc {

namespace {

// Writes are reported apart from the close after writing, so that a file is taken only once
// its writer is done; folders made inside are reported too, and the folder's own end.
constexpr uint32_t kWatchMask = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_TO |
                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Takes a positive errno. The system's reason goes into the exception twice, inside the full
// sentence and by itself.
[[noreturn]] void Fail(const std::string& what, int err) {
    throw EFileError("Cannot " + what + ". " + SystemReason(err), SystemReason(err));
}

// The constructor both blocks this set and hands it to signalfd. The two must agree: a signal that
// is read there but not blocked would still take its usual effect on the process.
sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// The kernel can set several bits at once, so the order of the tests decides. A new subfolder
// comes as IN_CREATE with IN_ISDIR and must be caught before the plain IN_CREATE test, which would
// call it FileMade. Overflow, IN_IGNORED and IN_UNMOUNT arrive without being asked for in
// kWatchMask.
TqmWatchEvent::TKind KindOf(uint32_t mask) {
    using K = TqmWatchEvent::TKind;
    if (mask & IN_Q_OVERFLOW)
        return K::Overflow;
    if (mask & IN_IGNORED)
        return K::WatchEnded;
    if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
        return K::FolderGone;
    if ((mask & IN_ISDIR) && (mask & (IN_CREATE | IN_MOVED_TO)))
        return K::FolderAdded;
    if (mask & IN_MOVED_TO)
        return K::FileMovedIn;
    if (mask & IN_CLOSE_WRITE)
        return K::FileClosed;
    if (mask & IN_CREATE)
        return K::FileMade;
    // Of the bits asked for, only IN_MODIFY is left here.
    return K::FileChanging;
}

// Takes one buffer of records per call; what does not fit stays queued, and the next poll reports
// it at once. The buffer is aligned because the records are read in place.
void ReadEvents(int notify, std::vector<TqmWatchEvent>& events) {
    alignas(inotify_event) char buffer[64 * 1024];
    const ssize_t n = ::read(notify, buffer, sizeof buffer);
    if (n < 0) {
        if (errno == EAGAIN || errno == EINTR)
            return;
        Fail("read folder events", errno);
    }
    for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        // Records differ in length: len counts the name with its padding of NULs. For "a.txt" it
        // is 16, so with the header of 16 bytes the next record starts 32 further on.
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        TqmWatchEvent event;
        event.Kind = KindOf(e->mask);
        event.Watch = e->wd;
        // The folder's own events carry no name bytes at all, so Name stays empty.
        if (e->len > 0)
            event.Name = e->name;
        events.push_back(std::move(event));
    }
}

TqmWaitResult::TAsk AskOf(uint32_t signal) {
    return signal == SIGHUP ? TqmWaitResult::TAsk::ReopenLog : TqmWaitResult::TAsk::End;
}

} // namespace

// Descriptors start at -1 so that the destructor closes just those that were made. The signal mask
// belongs to a thread, so the watch must be destroyed in the thread that made it.
struct TqmFolderWatch::TState {
    int Notify = -1;
    int Signals = -1;
    int WakeUp = -1;
    sigset_t OldMask{}; // the thread's signal mask before

    // Closes every descriptor and restores the signal mask.
    ~TState() {
        for (const int fd : {Notify, Signals, WakeUp})
            if (fd >= 0)
                ::close(fd);
        ::pthread_sigmask(SIG_SETMASK, &OldMask, nullptr);
    }
};

TqmFolderWatch::TqmFolderWatch(std::size_t) : FState(std::make_unique<TState>()) {
    const sigset_t ending = EndingSignals();
    // Blocking comes before signalfd: a signal that arrives between the two stays pending and is
    // read later, instead of ending the process.
    if (const int err = ::pthread_sigmask(SIG_BLOCK, &ending, &FState->OldMask); err != 0)
        Fail("block the signals that end a watch", err);
    FState->Signals = ::signalfd(-1, &ending, SFD_CLOEXEC | SFD_NONBLOCK);
    FState->Notify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    FState->WakeUp = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FState->Signals < 0 || FState->Notify < 0 || FState->WakeUp < 0) {
        // Saved first, since closing the descriptors in reset may overwrite errno.
        const int err = errno;
        FState.reset();
        Fail("watch folders", err);
    }
}

TqmFolderWatch::~TqmFolderWatch() = default;

int TqmFolderWatch::Add(const std::string& folder) {
    const int watch = ::inotify_add_watch(FState->Notify, folder.c_str(), kWatchMask);
    // Watch numbers are positive, so the sign alone tells a failure: ENOSPC comes back as -28.
    return watch >= 0 ? watch : -errno;
}

void TqmFolderWatch::Remove(int watch) {
    ::inotify_rm_watch(FState->Notify, watch);
}

TqmWaitResult TqmFolderWatch::Wait(int timeoutMs, std::vector<TqmWatchEvent>& events) {
    pollfd fds[3] = {
        {FState->Notify, POLLIN, 0}, {FState->Signals, POLLIN, 0}, {FState->WakeUp, POLLIN, 0}};
    TqmWaitResult result;
    const int ready = ::poll(fds, 3, timeoutMs < 0 ? -1 : timeoutMs);
    if (ready < 0) {
        // An interrupted wait looks to the caller like a timeout, though it may end earlier than
        // `timeoutMs`.
        if (errno == EINTR)
            return result;
        Fail("wait for events", errno);
    }
    if (fds[0].revents & POLLIN)
        ReadEvents(FState->Notify, events);
    if (fds[1].revents & POLLIN) {
        // One signal is read per call. If SIGTERM and SIGHUP are both pending, the second makes
        // the next Wait return at once.
        signalfd_siginfo info{};
        if (::read(FState->Signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            result.Asked = AskOf(info.ssi_signo);
    }
    if (fds[2].revents & POLLIN) {
        // Reading sets the counter back to zero, so three calls of Wake before this point give one
        // Woken.
        uint64_t count = 0;
        result.Woken =
            ::read(FState->WakeUp, &count, sizeof count) == static_cast<ssize_t>(sizeof count);
    }
    return result;
}

void TqmFolderWatch::Wake() {
    // An eventfd takes a value of eight bytes and adds it to its counter.
    const uint64_t one = 1;
    // A full counter already wakes the waiter; nothing more to say.
    [[maybe_unused]] const ssize_t n = ::write(FState->WakeUp, &one, sizeof one);
}

bool OnNetworkFileSystem(const std::string& folder) {
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0)
        return false;
    // The magic numbers of linux/magic.h and of the file systems that keep theirs private.
    constexpr unsigned long kRemote[] = {0x6969,     0x517B,     0xFF534D42, 0xFE534D42,
                                         0x01021997, 0x00C36400, 0x5346414F, 0x65735546};
    // f_type is signed where long has 32 bits; the cast lets values with the top bit set, such as
    // 0xFF534D42, still match.
    for (const unsigned long magic : kRemote)
        if (static_cast<unsigned long>(fs.f_type) == magic)
            return true;
    return false;
}

std::string WatchErrorText(int error) {
    if (error == -ENOSPC)
        return "the per-user limit of inotify watches is reached (raise the kernel setting "
               "fs.inotify.max_user_watches, e.g. sysctl fs.inotify.max_user_watches=524288)";
    if (error == -EMFILE)
        return "the per-user limit of inotify instances is reached (raise the kernel setting "
               "fs.inotify.max_user_instances)";
    // SystemReason takes a positive errno, hence the sign change.
    return SystemReason(-error);
}

} // namespace lc
