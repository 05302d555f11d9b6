#pragma once
// What the key-mapping page and its play-mode writes need of the keyboard link, so that the order of
// the requests can be followed without a keyboard. The link itself is TKyHID; TKyHidKeymapLink
// forwards to the link the main window's kit holds at the moment of each call.

#include "uConst.h"

class TKeymapDeviceLink {
public:
    virtual ~TKeymapDeviceLink() = default;
    // The progress callback of the following chunked writes; an empty one reports nothing.
    virtual void SetApp(TProcessStatusCallback statusCallback) = 0;
    virtual void SetKeyMap(int ConfigIndex, TKEYMAPSET KeyMapSet) = 0;
    virtual void SetCombo(int comboIndex, TKEYMAP keymap) = 0;
    virtual void SetMacro(int macroIndex, TMACRO macro) = 0;
    virtual void SetMacroPlayWay(int ConfigIndex, int macroIndex, TKEYMAP keymap, TMACRO macro) = 0;
    virtual void ClearSyncEventWaiting() = 0;
    virtual void SetConfigIndex(int ConfigIndex) = 0;
    virtual void SetMode(int Mode) = 0;
    virtual void RestoreToDefault(int ConfigIndex) = 0;
    virtual int GetWorkingPID() = 0;
};

// The keyboard link of the main window's kit; every call does nothing while there is none.
class TKyHidKeymapLink : public TKeymapDeviceLink {
public:
    void SetApp(TProcessStatusCallback statusCallback) override;
    void SetKeyMap(int ConfigIndex, TKEYMAPSET KeyMapSet) override;
    void SetCombo(int comboIndex, TKEYMAP keymap) override;
    void SetMacro(int macroIndex, TMACRO macro) override;
    void SetMacroPlayWay(int ConfigIndex, int macroIndex, TKEYMAP keymap, TMACRO macro) override;
    void ClearSyncEventWaiting() override;
    void SetConfigIndex(int ConfigIndex) override;
    void SetMode(int Mode) override;
    void RestoreToDefault(int ConfigIndex) override;
    int GetWorkingPID() override;
};
