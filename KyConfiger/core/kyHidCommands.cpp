// The keyboard link's single requests, its gates and its handling of the keyboard's replies.

#include "kyHid.h"

#include "debugLog.h"

#include <QTimer>

#include <cerrno>
#include <thread>

using platform::debugLog;
using platform::HidWriteResult;
using platform::HidWriteStatus;

// One single request as built on the main thread and written by a pool task.
struct TKyHID::TKyRequest {
    const char* operation = "";  // the name in the log lines
    int timeoutNumber = 0;       // the number of the gate's timeout line
    TWritePath path = TWritePath::Controller;
    TKySyncEvent* gate = nullptr; // none for the queries
    bool closesGate = true;
    std::shared_ptr<platform::HidDevice> device;
    KY_REPORT report;
    std::function<void()> afterWrite; // on the pool thread, whatever the outcome
};

namespace {

constexpr int kMinimumReplySize = 3;
constexpr int kWaitStepMs = 10;

const char* const kAckLines[] = {"ACK: SUCCESS(%s)", "ACK: DEVICE_DISCONNECTED(%s)", "ACK: ERROR(%s)",
                                 "ACK: DEVICE_BUSY(%s)", "ACK: OTHER(%s)"};

} // namespace

// ---- requests ----

void TKyHID::GetBatty()
{
    const auto device = GetActiveDevice();
    if (!device)
        return;
    FBattyDetectTimer->stop();
    StartRequest({"GetBatty", 0, TWritePath::Controller, nullptr, false, device, GetBattyReport(), [this] {
                      // Polling goes on after the write unless the last device went meanwhile.
                      QMetaObject::invokeMethod(this, [this] {
                          if (!FKyActiveDeviceInfoSet.empty())
                              FBattyDetectTimer->start();
                      }, Qt::QueuedConnection);
                  }});
}

void TKyHID::SetMode(int Mode)
{
    if (const auto device = GetActiveDevice())
        StartRequest({"SetMode", APP_SET_MODE, TWritePath::Overlapped, &FSyncEvent, false, device, SetModeReport(Mode), {}});
}

void TKyHID::SetConfigIndex(int ConfigIndex)
{
    if (const auto device = GetActiveDevice())
        StartRequest({"SetConfigIndex", SET_CONFIG_INDEX, TWritePath::Overlapped, &FSyncEvent, true, device,
                      SetConfigIndexReport(ConfigIndex), {}});
}

void TKyHID::RestoreToDefault(int ConfigIndex)
{
    SetConfigIndex(ConfigIndex);
}

void TKyHID::SetCombo(int comboIndex, TKEYMAP keymap)
{
    if (const auto device = GetActiveDevice())
        StartRequest({"SetCombo", APP_SET_COMPOS_KEY, TWritePath::Controller, &FSyncEvent, true, device,
                      SetComboReport(comboIndex, keymap), {}});
}

void TKyHID::SetMacroPlayWay(int ConfigIndex, int macroIndex, TKEYMAP keymap, TMACRO)
{
    if (const auto device = GetActiveDevice())
        StartRequest({"SetMacroPlayWay", APP_SET_MICRO_PLAY, TWritePath::Overlapped, &FSyncEvent, true, device,
                      SetMacroPlayWayReport(ConfigIndex, macroIndex, keymap), {}});
}

void TKyHID::SetLight(int lightType, TLIGHTMODE LightMode)
{
    if (const auto device = GetActiveDevice())
        StartRequest({"SetLight", APP_RGB_LIGHT_CONFIG, TWritePath::Controller, &FLightSyncFinishEvent, true, device,
                      SetLightReport(lightType, LightMode), {}});
}

void TKyHID::GetDevicePID()
{
    if (const auto device = GetReceiverDevice())
        StartRequest({"GetDevicePID", 0, TWritePath::Controller, nullptr, false, device, GetDevicePIDReport(),
                      [] { debugLog("GetDevicePID OK"); }});
}

void TKyHID::SelDevicePID(int PID)
{
    if (const auto device = GetReceiverDevice())
        StartRequest({"SelDevicePID", APP_SEL_PID, TWritePath::Controller, &FSyncEvent, true, device,
                      SelDevicePIDReport(PID), {}});
}

void TKyHID::StartRequest(TKyRequest request)
{
    FPool.start([this, request = std::move(request)] { RunRequest(request); });
}

void TKyHID::RunRequest(const TKyRequest& request)
{
    if (request.gate && !WaitForGate(request))
        return;
    if (request.path == TWritePath::Overlapped)
        WriteOverlapped(request);
    else
        WriteByController(request);
    if (request.afterWrite)
        request.afterWrite();
}

// True when the request may be written; a gate that stays closed drops it with the timeout line.
bool TKyHID::WaitForGate(const TKyRequest& request)
{
    switch (request.gate->WaitFor(std::chrono::milliseconds(FTimings.gateWait), request.closesGate)) {
    case TKySyncEvent::TWaitResult::Open:
        return true;
    case TKySyncEvent::TWaitResult::TimedOut:
        debugLog("WAITING Prev OP!!! %s(%d) timeout", request.operation, request.timeoutNumber);
        return false;
    case TKySyncEvent::TWaitResult::Cancelled:
        return false;
    }
    return false;
}

// On a handle of the request's own, in turn with every other write to the device; the write must
// complete in time to count as done.
void TKyHID::WriteOverlapped(const TKyRequest& request)
{
    const size_t length = request.device->info().outputReportLength;
    const HidWriteResult result =
        request.device->write(request.report.first(length), std::chrono::milliseconds(FTimings.writeCompletion));
    if (!result.written()) {
        debugLog("%s error:%d", request.operation, result.errorCode);
        return;
    }
    DummyWriteCompletion();
    debugLog("%s success", request.operation);
}

void TKyHID::DummyWriteCompletion()
{
    debugLog("writefileEx DummyWriteCompletion\\n");
}

// The device's own write, in turn with every other write to the device.
void TKyHID::WriteByController(const TKyRequest& request)
{
    const size_t length = request.device->info().outputReportLength;
    const HidWriteResult result =
        request.device->write(request.report.first(length), std::chrono::milliseconds(FTimings.writeCompletion));
    if (!result.written())
        debugLog("%s error:%d", request.operation, result.errorCode);
}

// ---- gates ----

void TKyHID::ClearSyncEventWaiting()
{
    FSyncEvent.SetEvent();
}

void TKyHID::ClearLightSyncEventWaiting()
{
    FLightSyncFinishEvent.SetEvent();
}

bool TKyHID::WaitingSyncEvent(int timeout)
{
    for (int waited = 0; waited < timeout; waited += kWaitStepMs) {
        const auto result = FSyncEvent.WaitFor(std::chrono::milliseconds(kWaitStepMs), false);
        ProcessMessages();
        if (result == TKySyncEvent::TWaitResult::Open)
            return true;
        if (result == TKySyncEvent::TWaitResult::Cancelled)
            return false;
    }
    return false;
}

// ---- replies ----

void TKyHID::HandleInputReport(const std::shared_ptr<platform::HidDevice>& HidDev, uint8_t, const uint8_t* Data,
                               int Size)
{
    if (Size < kMinimumReplySize) {
        debugLog("Input report of %d bytes is too short: ignored", Size);
        return;
    }
    const uint8_t command = Data[0] & 0x7F;
    switch (command) {
    case APP_GET_BATT_LEVEL:
        debugLog("APP_GET_BATT_LEVEL output");
        FGetDataEvent.SetEvent();
        if (FBattyCallBack)
            FBattyCallBack(Data[1] >> 7, Data[1] & 0x7F);
        return;
    case APP_GET_PID:
        // Byte 1 starts the list of ids here, not an acknowledgement status.
        ProcessSubPidList(HidDev, Data + 1, Size - 1);
        debugLog("APP_GET_PID output");
        FGetDataEvent.SetEvent();
        return;
    case APP_KEYMAP_MODIFY:
    case APP_SET_MICROS:
    case APP_SET_MICRO_PLAY:
    case APP_SET_COMPOS_KEY:
    case SET_CONFIG_INDEX:
    case APP_SET_MODE:
    case APP_RGB_MATRIX_CONFIG:
    case APP_RGB_MATRIX_CUSTOM:
        debugLog("%s ACK ", CommandName(command));
        FSyncEvent.SetEvent();
        break;
    case APP_RGB_LIGHT_CONFIG:
        debugLog("%s ACK ", CommandName(command));
        FLightSyncFinishEvent.SetEvent();
        break;
    case APP_SEL_PID:
        debugLog("APP_SEL_PID output");
        FSyncEvent.SetEvent();
        break;
    default:
        debugLog("Input report with unknown command %d: ignored", command);
        return;
    }
    HandleAcknowledgement(command, Data[1]);
}

void TKyHID::HandleAcknowledgement(uint8_t command, uint8_t status)
{
    if (status < std::size(kAckLines))
        debugLog(kAckLines[status], CommandName(command));
    else
        debugLog("Acknowledgement status %d of %s is unknown: ignored", status, CommandName(command));
}

// Consecutive 16-bit little-endian ids up to a zero id or the end of the data. Known ids become ready;
// new ids are added, not ready yet, on the receiver that listed them.
void TKyHID::ProcessSubPidList(const std::shared_ptr<platform::HidDevice>& receiver, const uint8_t* Data, int Size)
{
    for (int pos = 0; pos + 1 < Size; pos += 2) {
        const int id = Data[pos] | (Data[pos + 1] << 8);
        if (id == 0)
            break;
        const TKyDevicePicture picture = DevicePictureOf(id);
        auto known = std::find_if(FKyActiveDeviceInfoSet.begin(), FKyActiveDeviceInfoSet.end(),
                                  [&](const TKyActiveDeviceInfo& e) { return e.IsWireless == 1 && e.SubPID == id; });
        if (known != FKyActiveDeviceInfoSet.end()) {
            known->Status = 1;
            known->pic = picture.pic;
            known->picPath = picture.picPath;
            known->HiDPIPicPath = picture.HiDPIPicPath;
        } else {
            FKyActiveDeviceInfoSet.push_back({receiver, id, 1, 0, picture.pic, picture.picPath, picture.HiDPIPicPath});
        }
    }
    if (!FKyActiveDeviceInfoSet.empty())
        RaiseDeviceStatus();
}
