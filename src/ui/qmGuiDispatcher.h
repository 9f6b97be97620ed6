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
// waiting. Pump() runs the queued calls at once, for a GUI thread that waits for workers.
class TqmGuiDispatcher final : public QObject, public IMainThreadDispatcher {
    Q_OBJECT
public:
    explicit TqmGuiDispatcher(QObject* parent = nullptr);
    ~TqmGuiDispatcher() override;

    bool RunOnMainThread(const std::function<void()>& call) override;
    void Pump();
    void Close();

private:
    struct TqmCall {
        std::function<void()> Call;
        bool Done = false;
        bool Ran = false;
    };

    std::mutex FLock;
    std::condition_variable FDone;
    std::deque<std::shared_ptr<TqmCall>> FQueue;
    bool FClosed = false;
};

} // namespace lc
