#pragma once

#include <memory>
#include <mutex>

namespace lc {

// A value published whole to threads that read it while it may be replaced: a reader holds
// the copy it took for as long as it uses it. Guarded by a mutex rather than
// std::atomic<std::shared_ptr>: the standard library we build with releases that one's
// internal lock without ordering after a load, a race ThreadSanitizer rightly reports.
template <class T> class TqmSnapshot {
public:
    TqmSnapshot() = default;
    explicit TqmSnapshot(std::shared_ptr<const T> value) : FValue(std::move(value)) {}
    TqmSnapshot(const TqmSnapshot&) = delete;
    TqmSnapshot& operator=(const TqmSnapshot&) = delete;

    std::shared_ptr<const T> Load() const {
        const std::lock_guard guard(FLock);
        return FValue;
    }
    void Store(std::shared_ptr<const T> value) {
        const std::lock_guard guard(FLock);
        FValue.swap(value);
        // The old value, if this held its last reference, is freed outside the lock.
    }

private:
    mutable std::mutex FLock;
    std::shared_ptr<const T> FValue;
};

} // namespace lc
