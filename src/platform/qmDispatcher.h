// Carries a call over to the main thread.
#pragma once

#include <functional>

namespace lc {

// The window implements this with a queued call into its event loop; the console run never
// needs one. Nothing waits for the call: a main thread that is itself waiting for the caller
// to end cannot deadlock with it.
class IMainThreadDispatcher {
public:
    virtual ~IMainThreadDispatcher() = default;
    // Queues the call for the main thread and returns at once, so that the caller never
    // waits for a main thread that may be waiting for it; false when the main thread takes no
    // more calls.
    virtual bool Post(std::function<void()> call) = 0;
};

} // namespace lc
