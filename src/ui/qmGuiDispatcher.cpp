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
    {
        std::lock_guard guard(FLock);
        if (FClosed)
            return false;
        FQueue.push_back(job);
    }
    // The wake-up only asks the GUI thread to look at the queue; when the event loop is gone
    // the call is still served by Pump() or cancelled by Close().
    QMetaObject::invokeMethod(this, &TqmGuiDispatcher::Pump, Qt::QueuedConnection);
    std::unique_lock guard(FLock);
    FDone.wait(guard, [&job] { return job->Done; });
    return job->Ran;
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
        {
            std::lock_guard guard(FLock);
            job->Done = true;
            job->Ran = ran;
        }
        FDone.notify_all();
    }
}

void TqmGuiDispatcher::Close() {
    {
        std::lock_guard guard(FLock);
        FClosed = true;
        for (const auto& job : FQueue)
            job->Done = true;
        FQueue.clear();
    }
    FDone.notify_all();
}

} // namespace lc
