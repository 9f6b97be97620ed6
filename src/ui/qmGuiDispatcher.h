// Carries calls from worker threads to the GUI thread and waits for them there.
#pragma once

#include "platform/qmDispatcher.h"

#include <QObject>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace lc {

// A call from another thread is queued and the GUI thread is woken through its event loop;
// the caller waits until the call has run. Close() cancels the queued calls and every later
// one (they return false), so that a GUI thread that is going away never leaves a worker
// waiting. Pump() runs the queued calls at once; WaitAndPump() first sleeps until there is one,
// for a GUI thread that waits for workers without its event loop.
class TqmGuiDispatcher final : public QObject, public IMainThreadDispatcher {
    Q_OBJECT
public:
    explicit TqmGuiDispatcher(QObject* parent = nullptr);
    ~TqmGuiDispatcher() override;

    bool RunOnMainThread(const std::function<void()>& call) override;
    bool Post(std::function<void()> call) override;
    void Pump();
    // Waits until a call is queued, then runs every queued call. False, without waiting, once
    // closed: no call will come any more.
    bool WaitAndPump();
    void Close();

private:
    // One waiting caller. It waits on the call's own lock, so that once the call is done the
    // caller touches nothing of the dispatcher any more.
    struct TqmCall {
        std::function<void()> Call;
        std::mutex Lock;
        std::condition_variable Finished;
        bool Done = false;
        bool Ran = false;
    };
    static void Finish(TqmCall& call, bool ran);
    // Queues the call and wakes the GUI thread; false once closed.
    bool Enqueue(const std::shared_ptr<TqmCall>& job);

    std::mutex FLock; // guards the two fields below
    std::deque<std::shared_ptr<TqmCall>> FQueue;
    bool FClosed = false;
    std::condition_variable FQueued; // a call was queued, or the dispatcher closed
};

} // namespace lc
