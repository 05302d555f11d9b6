// The keyboard link's chunked uploads of key maps and macros.

#include "kyHid.h"
#include "kyUpload.h"

#include "debugLog.h"

#include <thread>

using platform::debugLog;

// Log formats of the key-map line, used on entering a chunk task, timing out on the turn, a failed
// write, a written chunk and progress; the first four end with a task id and the current id.
const TKyHID::TUploadTexts TKyHID::kKeymapUploadTexts = {
    "THREAD!!! SetKeyMap enter, taskId:%d,current taskId:%d",
    "THREAD!!! SetKeyMap timeout, taskId:%d,current taskId:%d",
    "THREAD!!! setkeymap error:%d, taskId:%d,current taskId:%d",
    "THREAD!!! setkeymap success, taskId:%d,current taskId:%d",
    "sync keymap %d/%d success",
};

const TKyHID::TUploadTexts TKyHID::kMacroUploadTexts = {
    "THREAD!!! Setmacro enter, taskId:%d,current taskId:%d",
    "THREAD!!! Setmacro timeout, taskId:%d,current taskId:%d",
    "THREAD!!! Setmacro error:%d, taskId:%d,current taskId:%d",
    "THREAD!!! Setmacro success, taskId:%d,current taskId:%d",
    "sync macro %d/%d success",
};

namespace {

// One poll between checks of the turn, so chunkTurnWaits of 3000 allows about 3 s; all tasks of an
// upload start together, so that span covers every earlier chunk's write too.
constexpr auto kTurnPoll = std::chrono::milliseconds(1);
constexpr auto kHandOverPoll = std::chrono::milliseconds(10);

} // namespace

// ---- building uploads (main thread) ----

void TKyHID::SetKeyMap(int ConfigIndex, TKEYMAPSET KeyMapSet)
{
    const auto device = KeyMapSet.empty() ? nullptr : GetActiveDevice();
    if (!device)
        return;
    const int length = device->info().outputReportLength;
    std::vector<KY_REPORT> chunks = KeyMapChunkReports(ConfigIndex, KeyMapSet, length);
    // The set is not empty here, so no chunks means the report length holds no pair.
    if (chunks.empty()) {
        debugLog("SetKeyMap error: an output report of %d bytes holds no key; nothing sent", length);
        return;
    }
    QueueUpload(FKeymapLine, {device, std::move(chunks)});
}

void TKyHID::SetMacro(int macroIndex, TMACRO macro)
{
    const auto device = GetActiveDevice();
    if (!device)
        return;
    const int length = device->info().outputReportLength;
    // Checked before encoding so that a too-short length is logged, while a macro without steps is
    // skipped silently below.
    if (MacroStepsPerReport(length) == 0) {
        debugLog("SetMacro error: an output report of %d bytes holds no macro step; nothing sent", length);
        return;
    }
    TKyMacroChunks chunks = MacroChunkReports(macroIndex, macro, length);
    if (chunks.stepsCut > 0)
        debugLog("SetMacro: %zu steps beyond %d chunks are not sent", chunks.stepsCut, kMaxMacroChunks);
    if (!chunks.reports.empty())
        QueueUpload(FMacroLine, {device, std::move(chunks.reports)});
}

void TKyHID::QueueUpload(TUploadLine& line, TUpload upload)
{
    // Uploads of a line run one at a time; a waiting one starts from ChunkEnded once every chunk
    // of the running one has ended.
    line.waiting.push_back(std::move(upload));
    if (!line.running)
        StartNextUpload(line);
}

// Resets the line's counters for the next waiting upload and starts one task per chunk.
void TKyHID::StartNextUpload(TUploadLine& line)
{
    // False when nothing waits, so the next QueueUpload starts its upload at once.
    line.running = !line.waiting.empty();
    if (!line.running)
        return;
    const TUpload upload = std::move(line.waiting.front());
    line.waiting.pop_front();
    const int chunkCount = static_cast<int>(upload.chunks.size());
    line.taskInfos.assign(chunkCount, TTaskInfo{});
    // Chunk k writes only while currentTaskId is k; each written chunk moves the turn on by one.
    line.currentTaskId = 1;
    line.maxTaskId = chunkCount;
    line.chunksEnded = 0;
    for (int k = 1; k <= chunkCount; ++k) {
        line.taskInfos[k - 1].taskId = k;
        TKyTaskObject task{k, 0, upload.device, upload.chunks[k - 1]};
        // All chunks start at once and the write order comes from the turn. The line is captured
        // by reference and must outlive the tasks.
        FPool.start([this, &line, task, chunkCount] { (this->*line.chunkTask)(task, chunkCount); });
        // Paced starts sleep after each start, the last included: 10 chunks at 20 ms block this
        // thread for 200 ms.
        if (line.pacedStarts)
            std::this_thread::sleep_for(std::chrono::milliseconds(FTimings.chunkPause));
    }
}

// ---- chunk tasks (pool threads) ----

void TKyHID::SetKeyMapSync(const TKyTaskObject& Sender, int chunkCount)
{
    RunChunk(FKeymapLine, Sender, chunkCount);
}

void TKyHID::SetMacroSync(const TKyTaskObject& Sender, int chunkCount)
{
    RunChunk(FMacroLine, Sender, chunkCount);
}

void TKyHID::RunChunk(TUploadLine& line, const TKyTaskObject& Sender, int chunkCount)
{
    const int id = Sender.FTaskId;
    debugLog(line.texts.enter, id, line.currentTaskId.load());
    if (!WaitForTurn(line, id))
        return;
    FSyncEvent.ResetEvent();

    // In turn with every other write to the device (the single requests' too). A write that does not
    // complete in time is not counted as written.
    const size_t length = Sender.FhDev->info().outputReportLength;
    const platform::HidWriteResult result =
        Sender.FhDev->write(Sender.FReport.first(length), std::chrono::milliseconds(FTimings.chunkCompletion));
    if (!result.written()) {
        // The turn stays here: the later chunks of this upload time out.
        debugLog(line.texts.error, result.errorCode, id, line.currentTaskId.load());
        // Posted without waiting and without moving the turn: each later chunk then times out and
        // posts its own end, so chunksEnded still reaches maxTaskId and the next upload starts.
        QMetaObject::invokeMethod(this, [this, &line] { ChunkEnded(line, false); }, Qt::QueuedConnection);
        return;
    }
    DummyWriteCompletion();
    debugLog(line.texts.success, id, line.currentTaskId.load());
    // Chunks are written in id order, so the id is the count written: chunk 2 of 3 reports 67.
    ReportProgress(line, id, chunkCount);
    std::this_thread::sleep_for(std::chrono::milliseconds(FTimings.chunkPause));
    // Blocks until the main thread has moved the turn on, so the next chunk cannot write first; on
    // closing the result is dropped.
    HandOverToMainThread([this, &line] { ChunkEnded(line, true); });
}

// True once it is the chunk's turn; false when it did not come in time or the link is going.
bool TKyHID::WaitForTurn(TUploadLine& line, int taskId)
{
    // The limit is checked after each sleep, so a task sleeps chunkTurnWaits + 1 times before
    // giving up; closing ends the wait without posting an end.
    for (int waits = 0; line.currentTaskId != taskId; ++waits) {
        std::this_thread::sleep_for(kTurnPoll);
        if (FClosing)
            return false;
        if (waits == FTimings.chunkTurnWaits) {
            debugLog(line.texts.timeout, taskId, line.currentTaskId.load());
            QMetaObject::invokeMethod(this, [this, &line] { ChunkEnded(line, false); }, Qt::QueuedConnection);
            return false;
        }
    }
    return true;
}

void TKyHID::ReportProgress(const TUploadLine& line, int taskId, int chunkCount)
{
    TProcessStatusCallback callback;
    {
        // Copied under the lock and called outside it, on this pool thread.
        std::lock_guard lock(FStatusCallbackMutex);
        callback = FStatusCallback;
    }
    if (!callback)
        return;
    callback(UploadProgress(taskId, chunkCount));
    debugLog(line.texts.progress, taskId, chunkCount);
}

// Runs `work` on the main thread and waits until it has run; false when the link went first.
bool TKyHID::HandOverToMainThread(std::function<void()> work)
{
    // Shared so the event outlives this call when it returns on closing before the queued work has
    // run.
    auto done = std::make_shared<TKySyncEvent>(false);
    QMetaObject::invokeMethod(this, [work = std::move(work), done] {
        work();
        done->SetEvent();
    }, Qt::QueuedConnection);
    while (done->WaitFor(kHandOverPoll, false) != TKySyncEvent::TWaitResult::Open)
        if (FClosing)
            return false;
    return true;
}

// ---- turns (main thread) ----

void TKyHID::ChunkEnded(TUploadLine& line, bool written)
{
    if (written)
        ++line.currentTaskId;
    if (++line.chunksEnded == line.maxTaskId)
        StartNextUpload(line);
}
