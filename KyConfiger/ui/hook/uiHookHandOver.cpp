#include "hook/uiHookHandOver.h"

#include <QThread>

THookHandOver::THookHandOver()
    : FMainThread(std::make_unique<QObject>()), FIdThreadComponentDataEvent([this] { DataEventThreadProc(); })
{
}

THookHandOver::~THookHandOver()
{
    Close();
    FGlobalEvent.set();
    FIdThreadComponentDataEvent.join();
}

bool THookHandOver::Run(const std::function<void()>& call)
{
    if (QThread::currentThread() == FMainThread->thread()) {
        call();
        return true;
    }
    TPendingBlock block{&call};
    std::unique_lock lock(FLock);
    if (FClosed)
        return false;
    ++FCallersInside;
    FRecordDataToProcessList.push_back(&block);
    FGlobalDataEvent.set();
    FChanged.wait(lock, [&block] { return block.done; });
    --FCallersInside;
    FChanged.notify_all();
    return block.ran;
}

void THookHandOver::Close()
{
    std::unique_lock lock(FLock);
    FClosed = true;
    for (TPendingBlock* block : FRecordDataToProcessList)
        block->done = true;
    FRecordDataToProcessList.clear();
    FChanged.notify_all();
    FChanged.wait(lock, [this] { return FCallersInside == 0; });
}

int THookHandOver::CallersWaiting()
{
    std::lock_guard lock(FLock);
    return FCallersInside;
}

void THookHandOver::DataEventThreadProc()
{
    for (;;) {
        if (platform::waitForAny({&FGlobalEvent, &FGlobalDataEvent}) == 0)
            return;
        // Reset before posting: a call pending after the reset sets the event again, and one that
        // came before it is taken by the run posted here.
        FGlobalDataEvent.reset();
        QMetaObject::invokeMethod(FMainThread.get(), [this] { ProcessDataEvent(); }, Qt::QueuedConnection);
    }
}

void THookHandOver::ProcessDataEvent()
{
    std::vector<TPendingBlock*> pending;
    {
        std::lock_guard lock(FLock);
        pending.swap(FRecordDataToProcessList);
    }
    for (TPendingBlock* block : pending) {
        (*block->call)();
        std::lock_guard lock(FLock);
        block->ran = true;
        block->done = true;
        FChanged.notify_all();
    }
}
