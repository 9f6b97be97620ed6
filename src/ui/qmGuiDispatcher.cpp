// Carries calls from worker threads to the GUI thread.
#include "ui/qmGuiDispatcher.h"

namespace lc {

TqmGuiDispatcher::TqmGuiDispatcher(QObject* parent) : QObject(parent) {}

TqmGuiDispatcher::~TqmGuiDispatcher() {
    Close();
}

bool TqmGuiDispatcher::Post(std::function<void()> call) {
    {
        std::lock_guard guard(FLock);
        if (FClosed)
            return false;
        FQueue.push_back(std::move(call));
    }
    FQueued.notify_one();
    // The wake-up only asks the GUI thread to look at the queue; when the event loop is gone
    // the call is still served by Pump() or dropped by Close().
    QMetaObject::invokeMethod(this, &TqmGuiDispatcher::Pump, Qt::QueuedConnection);
    return true;
}

void TqmGuiDispatcher::Pump() {
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard guard(FLock);
            if (FQueue.empty())
                return;
            call = std::move(FQueue.front());
            FQueue.pop_front();
        }
        try {
            call();
        } catch (...) {
            // The handlers report their own errors; one that throws must not end the others.
        }
    }
}

bool TqmGuiDispatcher::WaitAndPump() {
    {
        std::unique_lock guard(FLock);
        FQueued.wait(guard, [this] { return FClosed || !FQueue.empty(); });
        if (FClosed)
            return false;
    }
    Pump();
    return true;
}

void TqmGuiDispatcher::Close() {
    // Dropped outside the lock: what the calls hold may take the lock's users with it.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard guard(FLock);
        FClosed = true;
        dropped.swap(FQueue);
    }
    FQueued.notify_all();
}

} // namespace lc
