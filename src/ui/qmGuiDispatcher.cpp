// Carries calls from worker threads to the GUI thread and waits for them there.
#include "ui/qmGuiDispatcher.h"

#include <QThread>

namespace lc {

TqmGuiDispatcher::TqmGuiDispatcher(QObject* parent) : QObject(parent) {}

TqmGuiDispatcher::~TqmGuiDispatcher() {
    Close();
}

bool TqmGuiDispatcher::RunOnMainThread(const std::function<void()>& call) {
    if (QThread::currentThread() == thread()) {
        call();
        return true;
    }
    auto job = std::make_shared<TqmCall>();
    job->Call = call;
    if (!Enqueue(job))
        return false;
    std::unique_lock guard(job->Lock);
    job->Finished.wait(guard, [&job] { return job->Done; });
    return job->Ran;
}

bool TqmGuiDispatcher::Post(std::function<void()> call) {
    auto job = std::make_shared<TqmCall>();
    job->Call = std::move(call);
    return Enqueue(job);
}

bool TqmGuiDispatcher::Enqueue(const std::shared_ptr<TqmCall>& job) {
    {
        std::lock_guard guard(FLock);
        if (FClosed)
            return false;
        FQueue.push_back(job);
    }
    FQueued.notify_one();
    // The wake-up only asks the GUI thread to look at the queue; when the event loop is gone
    // the call is still served by Pump() or cancelled by Close().
    QMetaObject::invokeMethod(this, &TqmGuiDispatcher::Pump, Qt::QueuedConnection);
    return true;
}

void TqmGuiDispatcher::Finish(TqmCall& call, bool ran) {
    {
        std::lock_guard guard(call.Lock);
        call.Done = true;
        call.Ran = ran;
    }
    call.Finished.notify_all();
}

void TqmGuiDispatcher::Pump() {
    for (;;) {
        std::shared_ptr<TqmCall> job;
        {
            std::lock_guard guard(FLock);
            if (FQueue.empty())
                return;
            job = FQueue.front();
            FQueue.pop_front();
        }
        bool ran = true;
        try {
            job->Call();
        } catch (...) {
            // The worker only needs to know that the GUI thread is done with the call; the
            // handlers report their own errors.
            ran = false;
        }
        Finish(*job, ran);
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
    std::deque<std::shared_ptr<TqmCall>> cancelled;
    {
        std::lock_guard guard(FLock);
        FClosed = true;
        cancelled.swap(FQueue);
    }
    FQueued.notify_all();
    for (const auto& job : cancelled)
        Finish(*job, false);
}

} // namespace lc
