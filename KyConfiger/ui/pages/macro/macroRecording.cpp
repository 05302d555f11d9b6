// Recording a macro's keys through the input hook component's Ex recorder. While recording, the
// hook swallows the keys that reach the configurator; the mouse is not hooked, so the stop button
// works. The recorded steps replace the macro's steps when the recording stops.
#include "pages/macro/macro.h"

#include "controls/mlSkin/MlSkinPanel.h"
#include "controls/uiButton.h"
#include "hook/uiHook.h"
#include "uMacro.h"
#include "uiKeyCode.h"

#include <QListWidget>

#include <algorithm>

namespace {

// The longest delay a recorded step carries, as the recorder measures it.
constexpr uint32_t kLongestRecordedDelay = 65535;

TMACROITEM KeyStep(int code, int keyState)
{
    TMACROITEM key;
    key.itemType = mitKey;
    key.code = code;
    key.keyState = keyState;
    return key;
}

// The keys pressed in `steps` and not released after, in the order they went down.
std::vector<int> KeysHeldAtTheEnd(const std::vector<TMACROITEM>& steps)
{
    std::vector<int> held;
    for (const TMACROITEM& step : steps) {
        if (step.itemType != mitKey)
            continue;
        const auto found = std::find(held.begin(), held.end(), step.code);
        if (step.keyState == 1 && found == held.end())
            held.push_back(step.code);
        else if (step.keyState != 1 && found != held.end())
            held.erase(found);
    }
    return held;
}

} // namespace

void TFrameMacro::MARECORDMouseDown()
{
    if (FSelectMacroId.isEmpty() || FRecState == 1)
        return;
    uiHook1->RecordKeyboardMacroKeyEx();
    FRecState = 1;
    FSkippedKeyTime = 0;
    SetRecordingControls(true);
    FRECMacroItems.clear();
    FRECMacroItemSize = 0;
    ClearItemSelection();
}

void TFrameMacro::MACROSTOPRECMouseDown()
{
    if (FRecState == 1)
        StopRecord();
}

void TFrameMacro::StopRecord()
{
    uiHook1->StopRecordKeyboardMacroKeyEx(); // raises the stop event, which keeps a recording's steps
    if (FRecState == 1) {
        FRecState = 0;
        SetRecordingControls(false);
    }
}

void TFrameMacro::SetRecordingControls(bool recording)
{
    for (QWidget* area : {PANMACROLIST, PANMACRODELAY, PANMACRONAME, PANMACROOP, PANMACROITEMLIST, PANDELAY})
        area->setEnabled(!recording);
    if (recording)
        RECPROP->hide();
    MACROSTOPREC->setVisible(recording);
    MARECORD->setVisible(!recording);
}

void TFrameMacro::uiHook1RecordKeyboardMacroKeyEx(int MacroType, int HidKey1, int Key1, int AState, int Extended,
                                                   uint32_t TotalTime)
{
    if (MacroType != 1 || FRecState != 1)
        return;
    if (KeyboardHidCodeOfVirtualKey(Key1, Extended) == 0) {
        // A key a macro cannot play (no code, or a media key whose code would press another key):
        // left out, its time kept for the next delay.
        FSkippedKeyTime = std::min(FSkippedKeyTime + TotalTime, kLongestRecordedDelay);
        return;
    }
    const uint32_t sincePrevious = std::min(FSkippedKeyTime + TotalTime, kLongestRecordedDelay);
    FSkippedKeyTime = 0;
    // The first step never gets a delay, and type 0 records none.
    if (FRECMacroItemSize > 0 && sincePrevious != 0 && (FDelayType == mdtFixed || FDelayType == mdtRecorded)) {
        TMACROITEM delay;
        delay.itemType = mitDelay;
        delay.delayms = FDelayType == mdtFixed ? FDelayValue : int(sincePrevious);
        AppendRecordedStep(delay);
    }
    AppendRecordedStep(KeyStep(HidKey1, AState == 1 ? 1 : 0));
}

void TFrameMacro::AppendRecordedStep(const TMACROITEM& step)
{
    FRECMacroItems.push_back(step);
    FRECMacroItemSize = int(FRECMacroItems.size());
    RECLIST->addItem(QStringLiteral("item"));
}

void TFrameMacro::ReleaseHeldKeys()
{
    // A key still down when the recording stops would stay held after the macro has played: it is
    // released at the end, right after the last recorded step, the last pressed first.
    const std::vector<int> held = KeysHeldAtTheEnd(FRECMacroItems);
    for (auto code = held.rbegin(); code != held.rend(); ++code)
        AppendRecordedStep(KeyStep(*code, 0));
}

void TFrameMacro::uiHook1StopRecordKeyboardMacroKey(const TMacroKeyList&)
{
    // The hook raises this on every stop; only a recording that ran has steps to keep, and one
    // without a key leaves the macro as it was.
    if (FRecState != 1 || !Library())
        return;
    ReleaseHeldKeys();
    const bool recorded = FRECMacroItemSize > 0;
    if (recorded)
        Library()->MacroSaveItems(FSelectMacroId, FRECMacroItems, FRECMacroItemSize);
    RefreshItemList();
    if (recorded)
        Notify();
}

void TFrameMacro::hideEvent(QHideEvent* event)
{
    // Leaving the page by any way ends a recording, so it is kept under the macro it was made for.
    if (FRecState == 1)
        StopRecord();
    TMacroSubPage::hideEvent(event);
}
