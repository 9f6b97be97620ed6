// Carries a call over to the main thread and waits until it has run there.
#pragma once

#include <functional>

namespace lc {

// The window implements this with a blocking queued call into its event loop; the console run
// never needs one. Implementations must not deadlock when the main thread is itself waiting
// for the caller to end: they return false when the call could not be carried out.
class IMainThreadDispatcher {
public:
    virtual ~IMainThreadDispatcher() = default;
    virtual bool RunOnMainThread(const std::function<void()>& call) = 0;
    // Queues the call for the main thread and returns at once, so that the caller never
    // waits for a main thread that may be waiting for it; false when the main thread takes no
    // more calls.
    virtual bool Post(std::function<void()> call) = 0;
};

} // namespace lc
