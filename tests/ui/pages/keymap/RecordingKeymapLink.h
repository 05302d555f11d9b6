#pragma once
// A keyboard link for the key-mapping page's tests: every request is written to a shared log as one
// line, together with the pauses, message pumps and progress the page reports to the same log.

#include "pages/keymap/keymapDeviceLink.h"

#include <QString>
#include <QStringList>

#include <vector>

class RecordingKeymapLink : public TKeymapDeviceLink {
public:
    explicit RecordingKeymapLink(QStringList& log) : FLog(log) {}

    int workingPid = 0x5B12;
    // Every combination or macro slot the requests named, key maps included, in request order.
    std::vector<int> tableSlots;

    void SetApp(TProcessStatusCallback statusCallback) override
    {
        FLog << (statusCallback ? "SetApp progress" : "SetApp none");
    }
    void SetKeyMap(int ConfigIndex, TKEYMAPSET KeyMapSet) override
    {
        QStringList keys;
        for (const TKEYMAP& key : KeyMapSet) {
            keys << QString("%1:%2").arg(key.hidcode).arg(key.keymapType);
            if (key.keymapType == kmtCombination)
                tableSlots.push_back(key.comboKeyIndex);
            else if (key.keymapType == kmtMacro)
                tableSlots.push_back(key.macroIndex);
        }
        FLog << QString("SetKeyMap %1 [%2]").arg(ConfigIndex).arg(keys.join(' '));
    }
    void SetCombo(int comboIndex, TKEYMAP keymap) override
    {
        tableSlots.push_back(comboIndex);
        FLog << QString("SetCombo %1 key %2").arg(comboIndex).arg(keymap.hidcode);
    }
    void SetMacro(int macroIndex, TMACRO macro) override
    {
        tableSlots.push_back(macroIndex);
        FLog << QString("SetMacro %1 %2").arg(macroIndex).arg(macro.name);
    }
    void SetMacroPlayWay(int ConfigIndex, int macroIndex, TKEYMAP keymap, TMACRO) override
    {
        tableSlots.push_back(macroIndex);
        FLog << QString("SetMacroPlayWay %1 %2 key %3").arg(ConfigIndex).arg(macroIndex).arg(keymap.hidcode);
    }
    void ClearSyncEventWaiting() override { FLog << "ClearSyncEventWaiting"; }
    void SetConfigIndex(int ConfigIndex) override { FLog << QString("SetConfigIndex %1").arg(ConfigIndex); }
    void SetMode(int Mode) override { FLog << QString("SetMode %1").arg(Mode); }
    void RestoreToDefault(int ConfigIndex) override { FLog << QString("RestoreToDefault %1").arg(ConfigIndex); }
    int GetWorkingPID() override { return workingPid; }

private:
    QStringList& FLog;
};
