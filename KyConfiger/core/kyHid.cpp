// The keyboard link's devices, timers and callbacks. The commands are in kyHidCommands.cpp.

#include "kyHid.h"

#include "debugLog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

using platform::debugLog;
using platform::HidCollectionInfo;

namespace {

// The application object whose messages the links pump; shared by all links.
QPointer<QCoreApplication>& sharedApp()
{
    // A function-local static, so every link sees the same pointer. QPointer turns null when the
    // application object is destroyed, and ProcessMessages then stops pumping.
    static QPointer<QCoreApplication> app;
    return app;
}

// Enough threads that tasks waiting for a gate or a turn never keep a ready one from running.
constexpr int kRequestThreads = 64;

} // namespace

TKyHID::TKyHID(QObject* AOwner, THidControllerFactory makeController, TKyHidTimings timings)
    : QObject(AOwner), FTimings(timings), FMakeController(std::move(makeController))
{
    // Only the detect timer starts at once. Its first timeout creates the controller deviceDetect
    // ms after construction, 500 by default. The other timers start when arrivals, removals or
    // replies call for them.
    FDeviceDetectTimer = MakeTimer(FTimings.deviceDetect, true);
    FDeviceDetectWirelessTimer = MakeTimer(FTimings.wirelessFirst, false);
    FDeviceRemoveTimer = MakeTimer(FTimings.deviceRemove, false);
    FDeviceArrvialTimer = MakeTimer(FTimings.deviceArrival, false);
    FBattyDetectTimer = MakeTimer(FTimings.battyFirst, false);

    connect(FDeviceDetectTimer, &QTimer::timeout, this, &TKyHID::OnDetectTimer);
    connect(FDeviceDetectWirelessTimer, &QTimer::timeout, this, &TKyHID::OnWirelessTimer);
    // The remove and arrival timers act as single-shot timers: each stops itself before raising
    // the status callback. Restarting one while it runs pushes its callback back by a full
    // interval.
    connect(FDeviceRemoveTimer, &QTimer::timeout, this, [this] {
        FDeviceRemoveTimer->stop();
        RaiseDeviceStatus();
    });
    connect(FDeviceArrvialTimer, &QTimer::timeout, this, [this] {
        FDeviceArrvialTimer->stop();
        RaiseDeviceStatus();
    });
    connect(FBattyDetectTimer, &QTimer::timeout, this, &TKyHID::OnBattyTimer);

    FPool.setMaxThreadCount(kRequestThreads);
}

TKyHID::~TKyHID()
{
    // Requests still waiting for a gate or a turn are dropped; those writing finish before anything goes.
    FClosing = true;
    // Cancelling the gates makes tasks waiting in WaitForGate return Cancelled and drop their
    // request, so waitForDone only waits for writes already under way. This order is needed
    // because the device set and the controller must outlive every pool task.
    for (TKySyncEvent* gate : {&FSyncEvent, &FGetDataEvent, &FMacroSyncFinishEvent, &FLightSyncFinishEvent})
        gate->Cancel();
    FPool.waitForDone();
    // The entries, and with them the HidDevice objects built on the controller, go before the
    // controller is reset.
    FKyActiveDeviceInfoSet.clear();
    FHID.reset();
    for (QTimer* timer : {FDeviceDetectTimer, FDeviceDetectWirelessTimer, FBattyDetectTimer, FDeviceRemoveTimer,
                          FDeviceArrvialTimer})
        timer->stop();
}

QTimer* TKyHID::MakeTimer(int interval, bool enabled)
{
    // Parented to the link, so Qt deletes it along with the link.
    auto* timer = new QTimer(this);
    timer->setInterval(interval);
    if (enabled)
        timer->start();
    return timer;
}

// ---- callbacks and message pumping ----

void TKyHID::setDeviceStatusCallBack(TKYDeviceStatusCallBack deviceStatusCallback)
{
    FDeviceStatusCallBack = std::move(deviceStatusCallback);
}

void TKyHID::SetBattyDataCallback(TKYBattyCallBack callBack)
{
    FBattyCallBack = std::move(callBack);
}

void TKyHID::SetApp(QCoreApplication* app, TProcessStatusCallback statusCallback)
{
    // This replaces the application object for every link. The progress callback belongs to this
    // link alone and is guarded because chunk tasks read it from pool threads.
    sharedApp() = app;
    std::lock_guard lock(FStatusCallbackMutex);
    FStatusCallback = std::move(statusCallback);
}

void TKyHID::ProcessMessages()
{
    // Events are pumped only while an application object was set and still exists.
    if (sharedApp())
        QCoreApplication::processEvents();
}

void TKyHID::RaiseDeviceStatus()
{
    if (FDeviceStatusCallBack)
        FDeviceStatusCallBack(FKyActiveDeviceInfoSet);
}

// ---- the device set ----

int TKyHID::GetWorkingPID()
{
    // When no device has been chosen, the first entry's sub-product id is chosen here. With an
    // empty set it stays 0.
    if (FActiveDevicePID == 0 && !FKyActiveDeviceInfoSet.empty())
        FActiveDevicePID = FKyActiveDeviceInfoSet.front().SubPID;
    return FActiveDevicePID;
}

std::shared_ptr<platform::HidDevice> TKyHID::GetActiveDevice()
{
    // The same lazy choice as GetWorkingPID, returning the first entry's device directly.
    if (FActiveDevicePID == 0 && !FKyActiveDeviceInfoSet.empty()) {
        FActiveDevicePID = FKyActiveDeviceInfoSet.front().SubPID;
        return FKyActiveDeviceInfoSet.front().HIDDEV;
    }
    // For the same sub-product id, a wired entry (IsWireless 0) is preferred over a receiver
    // entry. For example, the wired keyboard and a receiver can both carry 0x5B12, and the wired
    // one wins. The result is nullptr once the chosen id has left the set.
    for (int wireless : {0, 1})
        for (const TKyActiveDeviceInfo& entry : FKyActiveDeviceInfoSet)
            if (entry.SubPID == FActiveDevicePID && entry.IsWireless == wireless)
                return entry.HIDDEV;
    return nullptr;
}

std::shared_ptr<platform::HidDevice> TKyHID::GetReceiverDevice() const
{
    // With no device chosen, this is the first receiver-side entry; otherwise it must be an entry
    // with the chosen id.
    for (const TKyActiveDeviceInfo& entry : FKyActiveDeviceInfoSet)
        if (entry.IsWireless == 1 && (FActiveDevicePID == 0 || entry.SubPID == FActiveDevicePID))
            return entry.HIDDEV;
    return nullptr;
}

void TKyHID::SetActiveDevice(int SubPID)
{
    // Ids not in the set are ignored, so the active id only ever becomes that of an attached
    // device.
    const bool known = std::any_of(FKyActiveDeviceInfoSet.begin(), FKyActiveDeviceInfoSet.end(),
                                   [&](const TKyActiveDeviceInfo& entry) { return entry.SubPID == SubPID; });
    if (known)
        FActiveDevicePID = SubPID;
}

// ---- controller, arrival and removal ----

void TKyHID::OnDetectTimer()
{
    // The controller is created only once, and the timer stops after its first timeout.
    if (!FHID)
        CreateHidController();
    FDeviceDetectTimer->stop();
}

void TKyHID::CreateHidController()
{
    // An injected factory, for example one from a test, takes precedence over the system
    // controller.
    FHID = FMakeController ? FMakeController() : platform::createHidapiController();
    platform::HidEvents events;
    events.arrival = [this](const HidCollectionInfo& c) { HandleDeviceArrival(c); };
    events.removal = [this](const HidCollectionInfo& c) { HandleDeviceRemoval(c); };
    events.inputReport = [this](const HidCollectionInfo& c, const platform::HidInputReport& r) { OnDeviceData(c, r); };
    // Queued on the link: events still posted when the link goes are dropped with it.
    FHID->watch(std::move(events), [this](std::function<void()> event) {
        // Every controller event is posted to the link's thread, so arrival, removal and input
        // handlers all run on the main thread.
        QMetaObject::invokeMethod(this, std::move(event), Qt::QueuedConnection);
    });
}

bool TKyHID::MatchSupportedDevice(const HidCollectionInfo& collection) const
{
    debugLog("MatchSupportedDevice %s %s", collection.path.c_str(), collection.description.c_str());
    return FindSupportedDevice(collection) != nullptr;
}

std::shared_ptr<platform::HidDevice> TKyHID::DeviceOf(const HidCollectionInfo& collection) const
{
    for (const TKyActiveDeviceInfo& entry : FKyActiveDeviceInfoSet)
        if (entry.HIDDEV && entry.HIDDEV->info().sameCollection(collection))
            return entry.HIDDEV;
    return nullptr;
}

// Takes the first supported collection that is not taken yet; a taken collection stays taken until
// it is removed.
std::shared_ptr<platform::HidDevice> TKyHID::CheckOutSupportedDevice()
{
    // All collections are rescanned, so the one taken can be any supported collection not yet
    // taken, and need not be the one that arrived.
    for (const HidCollectionInfo& candidate : FHID->enumerate()) {
        if (DeviceOf(candidate))
            continue;
        if (MatchSupportedDevice(candidate)) {
            // Reading starts before the device is handed back, so its replies reach OnDeviceData.
            FHID->startReading(candidate);
            return std::make_shared<platform::HidDevice>(*FHID, candidate);
        }
    }
    return nullptr;
}

void TKyHID::HandleDeviceArrival(const HidCollectionInfo& collection)
{
    debugLog("HandleDeviceArrival %s %s", collection.path.c_str(), collection.description.c_str());
    const std::shared_ptr<platform::HidDevice> device = CheckOutSupportedDevice();
    if (!device)
        return;
    // Never null here, because CheckOutSupportedDevice only returns collections that
    // FindSupportedDevice matched.
    const TKySupportedDevice* row = FindSupportedDevice(device->info());
    const TKyDevicePicture picture = DevicePictureOf(row->SubPID);
    // The wired keyboard is ready (Status 1) at once. A receiver stays not ready (0) until its
    // sub-product-id list marks it.
    FKyActiveDeviceInfoSet.push_back({device, row->SubPID, row->IsWireless, row->IsWireless == 0 ? 1 : 0,
                                      picture.pic, picture.picPath, picture.HiDPIPicPath});

    // The loop walks every entry, so one arrival can restart the timers on behalf of earlier
    // entries. Each restart sets the battery timer back to battyFirst.
    for (const TKyActiveDeviceInfo& entry : FKyActiveDeviceInfoSet) {
        if (entry.Status == 1 && entry.IsWireless == 0) {
            // The delayed status callback is scheduled only when a callback is set.
            if (FDeviceStatusCallBack)
                FDeviceArrvialTimer->start();
            FBattyDetectTimer->start(FTimings.battyFirst);
        } else if (entry.Status == 0 && entry.IsWireless == 1) {
            // A running wireless poll is left alone, so its repeat interval is kept and not reset.
            if (!FDeviceDetectWirelessTimer->isActive())
                FDeviceDetectWirelessTimer->start();
            FBattyDetectTimer->start(FTimings.battyFirst);
        }
    }
}

// Every entry that holds the collection goes: its own and those its sub-product-id list added.
void TKyHID::DeleteDeviceEntries(const HidCollectionInfo& collection)
{
    // Matching on the collection removes the receiver's own entry and every entry its list added,
    // since they all hold the same device.
    std::erase_if(FKyActiveDeviceInfoSet, [&](const TKyActiveDeviceInfo& entry) {
        return entry.HIDDEV && entry.HIDDEV->info().sameCollection(collection);
    });
    FHID->stopReading(collection);
}

void TKyHID::HandleDeviceRemoval(const HidCollectionInfo& collection)
{
    // Unsupported collections never entered the set, so only supported ones are searched for.
    if (FindSupportedDevice(collection))
        DeleteDeviceEntries(collection);
    // The status callback fires deviceRemove ms later, even after a removal that was not
    // supported.
    FDeviceRemoveTimer->start();
    // Polling stops only once no device at all is left.
    if (FKyActiveDeviceInfoSet.empty()) {
        FBattyDetectTimer->stop();
        FDeviceDetectWirelessTimer->stop();
    }
}

void TKyHID::OnDeviceData(const HidCollectionInfo& collection, const platform::HidInputReport& report)
{
    // Reports can still be queued after their collection was removed; those find no device and are
    // dropped.
    const std::shared_ptr<platform::HidDevice> device = DeviceOf(collection);
    if (!device) {
        debugLog("Input report from %s, which is no longer attached: ignored", collection.path.c_str());
        return;
    }
    HandleInputReport(device, report.reportId, report.data.data(), static_cast<int>(report.data.size()));
}

// ---- polling ----

void TKyHID::OnWirelessTimer()
{
    // The first timeout came wirelessFirst ms after the receiver was seen. From then on the query
    // repeats every wirelessRepeat ms, 5000 by default.
    FDeviceDetectWirelessTimer->setInterval(FTimings.wirelessRepeat);
    GetDevicePID();
}

void TKyHID::OnBattyTimer()
{
    // Moves to the longer repeat interval after the first query. GetBatty stops this timer and
    // restarts it once its write has finished.
    FBattyDetectTimer->setInterval(FTimings.battyRepeat);
    GetBatty();
}

// ---- operations without effect ----

void TKyHID::SetMacros(TMACROSET) {}
void TKyHID::SetCombos(TCOMBOSET) {}
void TKyHID::SetMacroPlayWays(int, TMACROSET) {}

void TKyHID::SyncToDevice(int, TPROFILE)
{
    // Only pumps events; nothing is sent to the device.
    ProcessMessages();
}
