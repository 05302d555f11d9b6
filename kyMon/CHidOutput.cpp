/*
 * Runs one worker thread that drains the report queue into the virtual HID device and reopens the
 * device as needed, while send only queues and can be called from any thread. queueMutex_ guards
 * the queue and the stop and drop flags. The destructor stops and joins the worker before it
 * closes the handles.
 */
#include "CHidOutput.h"

#include "debugLog.h"
#include "threadTuning.h"

CHidOutput::CHidOutput(platform::HidController& controller, SendProbe sent)
    : handles_(controller), sent_(std::move(sent)), worker_([this] { runWorker(); }) {}

CHidOutput::~CHidOutput()
{
    {
        std::lock_guard lock(queueMutex_);
        // The flag is set under the lock so the waiting worker sees it when woken; join then keeps
        // any write from overlapping the closing of the handles.
        stopDraining_ = true;
    }
    queueCond_.notify_all();
    worker_.join();
    closeHidDeviceHandles(handles_);
    deviceOpen_ = 0;
    queue_.clear();
}

void CHidOutput::send(const ActionReport& report)
{
    // The probe sees every report, including those the full queue drops.
    if (sent_)
        sent_(report);
    bool queued = false;
    bool firstDrop = false;
    {
        std::lock_guard lock(queueMutex_);
        queued = queue_.push(report);
        firstDrop = !queued && !dropping_;
        // dropping_ stays set until takeNext clears it, so the log line appears once for each run
        // of drops.
        dropping_ = !queued || dropping_;
    }
    if (!queued) {
        if (firstDrop)
            platform::debugLog("CHidOutput::send queue full, presses are dropped until the device takes reports\n");
        return;
    }
    queueCond_.notify_one();
}

size_t CHidOutput::queuedReports() const
{
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

void CHidOutput::writeRaw(const HidReportBytes& report)
{
    if (!openKeyboardVendorInterface(handles_))
        return;
    // Nothing is read back; a failed write is not reported to anyone.
    writeVendorReport(handles_, report);
    closeVendorHandle(handles_);
}

void CHidOutput::openDevice()
{
    closeHidDeviceHandles(handles_);
    deviceOpen_ = openVirtualHidDevice(handles_);
}

void CHidOutput::runWorker()
{
    platform::nameThread("kymon-output");
    platform::raiseThreadPriority();
    openDevice();
    ActionReport report;
    while (takeNext(report)) {
        if (!isDeviceOpen())
            openDevice();
        // A report that cannot be written is dropped, and the device is opened again for the next one.
        if (isDeviceOpen() && !writeReport(report))
            openDevice();
    }
}

bool CHidOutput::takeNext(ActionReport& report)
{
    std::unique_lock lock(queueMutex_);
    queueCond_.wait(lock, [this] { return stopDraining_ || !queue_.empty(); });
    // Stopping takes priority over queued reports, so those are discarded unwritten.
    if (stopDraining_)
        return false;
    // Taking a report means the device is draining again, so the next drop is logged anew.
    dropping_ = false;
    return queue_.pop(report);
}

bool CHidOutput::writeReport(const ActionReport& report)
{
    const HidReportBytes& b = report.bytes;
    switch (report.type()) {
    case kActionMouse:
        return writeMouseReport(handles_, b[3], b[4], b[5], b[6]) == 1;
    case kActionKeyboard:
        // Byte 4 is skipped: the six key usages sit at bytes 5..10, where ActionReport::keyboard
        // writes them.
        return writeKeyboardReport(handles_, b[3], {b[5], b[6], b[7], b[8], b[9], b[10]}) == 1;
    case kActionMouseType6:
        return writeMouseReportType6(handles_, b[3], b[4], b[5], b[6]) == 1;
    case kActionConsumer:
        // The usage is rebuilt low byte first: bytes 0x34 and 0x12 give 0x1234.
        return writeConsumerReport(handles_, static_cast<uint16_t>(b[3] | (b[4] << 8))) == 1;
    default:
        return false;
    }
}
