#pragma once
// The keyboard link: the configurator's only connection to the keyboard and its 2.4 GHz receiver.
// It takes the supported HID collections from the HID controller, keeps the set of attached devices
// with their sub-product ids, polls the receiver for the keyboards behind it and the active device
// for its battery, tells the owner through callbacks, and sends the keyboard's commands.
//
// Everything here runs on the main thread except the requests, which are written by tasks of the
// link's own thread pool; they take from the link only their target device and the gates.

#include "HidController.h"
#include "HidDevice.h"
#include "kyDevices.h"
#include "kyReport.h"
#include "kySyncEvent.h"
#include "uConst.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <memory>
#include <vector>

class QCoreApplication;
class QTimer;

// One attached device. Entries the receiver's sub-product-id list added hold the receiver's device,
// so their requests reach the keyboard through the receiver and they go when the receiver goes.
struct TKyActiveDeviceInfo {
    std::shared_ptr<platform::HidDevice> HIDDEV;
    int32_t SubPID = 0;
    int32_t IsWireless = 0; // 0 the wired keyboard, 1 the receiver and the keyboards it lists
    int32_t Status = 0;     // 1 ready, 0 not yet
    QString pic;
    QString picPath;
    QString HiDPIPicPath;
};
using TKyActiveDeviceInfoSet = std::vector<TKyActiveDeviceInfo>;

using TKYDeviceStatusCallBack = std::function<void(TKyActiveDeviceInfoSet kyActiveDeviceInfoSet)>;
using TKYBattyCallBack = std::function<void(int battyStatus, int battyValue)>;

// The link's intervals in milliseconds; tests shorten them.
struct TKyHidTimings {
    int deviceDetect = 500;    // controller created this long after the link
    int wirelessFirst = 100;   // first sub-product-id query after the receiver is seen
    int wirelessRepeat = 5000; // later queries
    int deviceRemove = 1500;   // device-status callback after a removal
    int deviceArrival = 1000;  // device-status callback after a wired keyboard arrived
    int battyFirst = 1000;     // first battery query after an arrival
    int battyRepeat = 10000;   // later queries
    int gateWait = 300;        // a gated request waits this long for its gate, then is dropped
    int writeCompletion = 300; // a request's write must complete within this
    int chunkCompletion = 100; // an upload chunk's write must complete within this
    int chunkTurnWaits = 3500; // 1 ms waits of an upload chunk for its turn before it gives up
    int chunkPause = 20;       // between key-map chunk starts, and after each written chunk
};

// One upload chunk handed to its pool task.
struct TKyTaskObject {
    int FTaskId = 0; // chunk number, from 1
    int FParam1 = 0; // not used
    std::shared_ptr<platform::HidDevice> FhDev;
    KY_REPORT FReport;
};

// One chunk of the running upload (the pool owns the task itself).
struct TTaskInfo {
    int taskId = 0;
    int param = 0; // not used
};

using THidControllerFactory = std::function<std::unique_ptr<platform::HidController>()>;

class TKyHID : public QObject {
public:
    // `makeController` gives the HID controller (the system's when empty).
    explicit TKyHID(QObject* AOwner, THidControllerFactory makeController = {}, TKyHidTimings timings = {});
    ~TKyHID() override;

    // Callbacks and message pumping.
    void setDeviceStatusCallBack(TKYDeviceStatusCallBack deviceStatusCallback);
    void SetBattyDataCallback(TKYBattyCallBack callBack);
    // The application object is shared by all links; the progress callback is this link's.
    void SetApp(QCoreApplication* app, TProcessStatusCallback statusCallback);
    void ProcessMessages();

    // The device set.
    const TKyActiveDeviceInfoSet& DeviceSet() const { return FKyActiveDeviceInfoSet; }
    int GetWorkingPID();
    std::shared_ptr<platform::HidDevice> GetActiveDevice();
    std::shared_ptr<platform::HidDevice> GetReceiverDevice() const;
    void SetActiveDevice(int SubPID);

    // Commands. Each returns at once; the write happens later on a pool task and its outcome is only
    // logged. A request with no target device is not sent at all.
    void GetBatty();
    void SetMode(int Mode);
    void SetConfigIndex(int ConfigIndex);
    void RestoreToDefault(int ConfigIndex);
    void SetCombo(int comboIndex, TKEYMAP keymap);
    void SetMacroPlayWay(int ConfigIndex, int macroIndex, TKEYMAP keymap, TMACRO macro);
    void SetLight(int lightType, TLIGHTMODE LightMode);
    void GetDevicePID();
    void SelDevicePID(int PID);

    // Uploads in chunks that take turns by chunk number; the main thread hands the turn on after each
    // written chunk, so the caller keeps pumping messages while an upload runs. An upload of a kind
    // starts once the previous upload of that kind has ended.
    void SetKeyMap(int ConfigIndex, TKEYMAPSET KeyMapSet);
    void SetMacro(int macroIndex, TMACRO macro);

    // The gates: the command gate orders the single requests by the keyboard's acknowledgements, the
    // lighting gate the lighting writes.
    void ClearSyncEventWaiting();
    void ClearLightSyncEventWaiting();
    bool WaitingSyncEvent(int timeout);

    // Every input report of a taken collection, on the main thread; `Data` follows the report id.
    void HandleInputReport(const std::shared_ptr<platform::HidDevice>& HidDev, uint8_t ReportID,
                           const uint8_t* Data, int Size);

    // Kept for callers that expect them; they have no effect.
    void SetMacros(TMACROSET macroSet);
    void SetCombos(TCOMBOSET ComboSet);
    void SetMacroPlayWays(int ConfigIndex, TMACROSET macroSet);
    void SyncToDevice(int profileIndex, TPROFILE Profile);

private:
    enum class TWritePath { Overlapped, Controller };
    struct TKyRequest;

    // The log texts of one kind of upload.
    struct TUploadTexts {
        const char* enter;
        const char* timeout;
        const char* error;
        const char* success;
        const char* progress;
    };
    struct TUpload {
        std::shared_ptr<platform::HidDevice> device;
        std::vector<KY_REPORT> chunks;
    };
    // The uploads of one kind: the running one's counters and the ones waiting for it to end.
    struct TUploadLine {
        using TChunkTask = void (TKyHID::*)(const TKyTaskObject& Sender, int chunkCount);
        TUploadLine(const TUploadTexts& t, TChunkTask task, std::vector<TTaskInfo>& infos, std::atomic<int>& current,
                    int& max, bool paced)
            : texts(t), chunkTask(task), taskInfos(infos), currentTaskId(current), maxTaskId(max), pacedStarts(paced)
        {
        }
        const TUploadTexts& texts;
        const TChunkTask chunkTask; // SetKeyMapSync or SetMacroSync
        std::vector<TTaskInfo>& taskInfos;
        std::atomic<int>& currentTaskId;
        int& maxTaskId;
        bool pacedStarts; // key-map chunks start 20 ms apart
        std::deque<TUpload> waiting;
        bool running = false;
        int chunksEnded = 0;
    };
    static const TUploadTexts kKeymapUploadTexts;
    static const TUploadTexts kMacroUploadTexts;

    // Devices and timers.
    void OnDetectTimer();
    void CreateHidController();
    void HandleDeviceArrival(const platform::HidCollectionInfo& collection);
    void HandleDeviceRemoval(const platform::HidCollectionInfo& collection);
    void OnDeviceData(const platform::HidCollectionInfo& collection, const platform::HidInputReport& report);
    bool MatchSupportedDevice(const platform::HidCollectionInfo& collection) const;
    std::shared_ptr<platform::HidDevice> CheckOutSupportedDevice();
    std::shared_ptr<platform::HidDevice> DeviceOf(const platform::HidCollectionInfo& collection) const;
    void DeleteDeviceEntries(const platform::HidCollectionInfo& collection);
    void OnWirelessTimer();
    void OnBattyTimer();
    void RaiseDeviceStatus();
    QTimer* MakeTimer(int interval, bool enabled);

    // Requests and replies.
    void StartRequest(TKyRequest request);
    void RunRequest(const TKyRequest& request);
    bool WaitForGate(const TKyRequest& request);
    void WriteOverlapped(const TKyRequest& request);
    // Logged once an overlapped write (single request or upload chunk) has completed.
    static void DummyWriteCompletion();
    void WriteByController(const TKyRequest& request);
    void HandleAcknowledgement(uint8_t command, uint8_t status);
    void ProcessSubPidList(const std::shared_ptr<platform::HidDevice>& receiver, const uint8_t* Data, int Size);

    // Uploads.
    void QueueUpload(TUploadLine& line, TUpload upload);
    void StartNextUpload(TUploadLine& line);
    void SetKeyMapSync(const TKyTaskObject& Sender, int chunkCount);
    void SetMacroSync(const TKyTaskObject& Sender, int chunkCount);
    void RunChunk(TUploadLine& line, const TKyTaskObject& Sender, int chunkCount);
    bool WaitForTurn(TUploadLine& line, int taskId);
    void ChunkEnded(TUploadLine& line, bool written);
    bool HandOverToMainThread(std::function<void()> work);
    void ReportProgress(const TUploadLine& line, int taskId, int chunkCount);

    const TKyHidTimings FTimings;
    const THidControllerFactory FMakeController;

    TKYBattyCallBack FBattyCallBack;
    std::unique_ptr<platform::HidController> FHID;
    int FActiveDevicePID = 0;
    TKyActiveDeviceInfoSet FKyActiveDeviceInfoSet;
    QTimer* FDeviceDetectTimer = nullptr;
    QTimer* FDeviceDetectWirelessTimer = nullptr;
    QTimer* FDeviceRemoveTimer = nullptr;
    QTimer* FDeviceArrvialTimer = nullptr;
    QTimer* FBattyDetectTimer = nullptr;
    TKYDeviceStatusCallBack FDeviceStatusCallBack;
    TProcessStatusCallback FStatusCallback;
    TKySyncEvent FSyncEvent{true};
    TKySyncEvent FGetDataEvent{false};
    TKySyncEvent FMacroSyncFinishEvent{true};
    TKySyncEvent FLightSyncFinishEvent{true};
    std::vector<TTaskInfo> FMacrosyncTaskInfos;
    std::atomic<int> FMacroCurrentTaskId = 0;
    int FMacroMaxTaskId = 0;
    std::vector<TTaskInfo> FKeymapsyncTaskInfos;
    std::atomic<int> FKeymapCurrentTaskId = 0;
    int FKeymapMaxTaskId = 0;

    TUploadLine FKeymapLine{kKeymapUploadTexts, &TKyHID::SetKeyMapSync, FKeymapsyncTaskInfos, FKeymapCurrentTaskId,
                            FKeymapMaxTaskId, true};
    TUploadLine FMacroLine{kMacroUploadTexts, &TKyHID::SetMacroSync, FMacrosyncTaskInfos, FMacroCurrentTaskId,
                           FMacroMaxTaskId, false};
    std::mutex FStatusCallbackMutex; // the progress callback is read by chunk tasks
    std::atomic<bool> FClosing = false;

    // Request tasks wait for gates, so they get a pool of their own, large enough that waiting tasks
    // never hold up the others.
    QThreadPool FPool;
};
