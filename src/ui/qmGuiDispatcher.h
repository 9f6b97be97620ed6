// Carries calls from worker threads to the GUI thread.
#pragma once

#include "platform/qmDispatcher.h"

#include <QObject>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace lc {

// A call from another thread is queued and the GUI thread is woken through its event loop.
// Close() drops the queued calls and refuses every later one (Post returns false), so that a
// GUI thread that is going away runs none of them. Pump() runs the queued calls at once;
// WaitAndPump() first sleeps until there is one, for a GUI thread that waits for workers
// without its event loop.
class TqmGuiDispatcher final : public QObject, public IMainThreadDispatcher {
    Q_OBJECT
public:
    explicit TqmGuiDispatcher(QObject* parent = nullptr);
    ~TqmGuiDispatcher() override;

    bool Post(std::function<void()> call) override;
    void Pump();
    // Waits until a call is queued, then runs every queued call. False, without waiting, once
    // closed: no call will come any more.
    bool WaitAndPump();
    void Close();

private:
    std::mutex FLock; // guards the two fields below
    std::deque<std::function<void()>> FQueue;
    bool FClosed = false;
    std::condition_variable FQueued; // a call was queued, or the dispatcher closed
};

} // namespace lc
