#pragma once
// Queues the reports of key actions and macro playback and writes them, in order, from one worker
// thread to the virtual HID device; also writes single reports to the keyboard's vendor interface.
//
// While the virtual device is closed, each report makes the worker try to open it once; a report that
// cannot be written is dropped. So the queue never grows while no device is there, and output starts
// with the first report after the device appears. A device whose writes stall fills the queue up to
// its bound (ReportQueue), and no release is lost meanwhile.

#include "ActionReport.h"
#include "ReportQueue.h"
#include "hidDeviceAccess.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class CHidOutput {
public:
    // Called on the sending thread with each report handed to send, as it is queued; measurements and
    // tests use it.
    using SendProbe = std::function<void(const ActionReport&)>;

    // Starts the worker, which opens the virtual device through `controller`; the controller must
    // outlive this object.
    explicit CHidOutput(platform::HidController& controller, SendProbe sent = {});
    // Ends the worker at once (reports still queued are not written), then closes the device.
    ~CHidOutput();
    CHidOutput(const CHidOutput&) = delete;
    CHidOutput& operator=(const CHidOutput&) = delete;

    // Queues a copy of the report; never waits for the device. Any thread.
    void send(const ActionReport& report);
    // Reports waiting for the worker.
    size_t queuedReports() const;
    // Writes one report to the keyboard's vendor interface (the wired keyboard before the receiver),
    // opened for this write only. Nothing happens without a keyboard. The caller's thread; one caller
    // at a time.
    void writeRaw(const HidReportBytes& report);

    bool isDeviceOpen() const { return deviceOpen_.load() == 1; }

private:
    void runWorker();
    bool takeNext(ActionReport& report);
    // Writes one report by its type; an unknown type counts as a failed write.
    bool writeReport(const ActionReport& report);
    void openDevice();

    std::atomic<int32_t> deviceOpen_{0};
    HidDeviceHandles handles_;
    bool stopDraining_ = false; // guarded by queueMutex_
    bool dropping_ = false;     // guarded by queueMutex_: reports were dropped since the worker last took one
    const SendProbe sent_;
    mutable std::mutex queueMutex_;
    std::condition_variable queueCond_;
    ReportQueue queue_;
    std::thread worker_; // last: starts once everything above exists
};
