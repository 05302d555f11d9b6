/*
 * Forwards each TKeymapDeviceLink call to the TKyHID of the main window's kit. The link is fetched
 * anew on every call, so a link that appears or goes away between calls is followed. With no kit
 * or no link, the setters do nothing and GetWorkingPID answers 0.
 */
#include "pages/keymap/keymapDeviceLink.h"

#include "app/frmMain.h"
#include "kyHid.h"
#include "uGlobalKits.h"

#include <QCoreApplication>

namespace {

TKyHID* currentLink()
{
    TGlobalKits* kit = MainFormGlobalKits();
    // Null when there is no kit or when the kit holds no link.
    return kit ? kit->KyHid() : nullptr;
}

// Runs `call` on the current link, when there is one.
template <typename Call>
void withLink(Call&& call)
{
    // The call is skipped entirely when there is no link; its arguments are dropped.
    if (TKyHID* link = currentLink())
        call(*link);
}

} // namespace

void TKyHidKeymapLink::SetApp(TProcessStatusCallback statusCallback)
{
    // The application instance is passed along with the callback.
    withLink([&](TKyHID& link) { link.SetApp(QCoreApplication::instance(), std::move(statusCallback)); });
}

void TKyHidKeymapLink::SetKeyMap(int ConfigIndex, TKEYMAPSET KeyMapSet)
{
    withLink([&](TKyHID& link) { link.SetKeyMap(ConfigIndex, std::move(KeyMapSet)); });
}

void TKyHidKeymapLink::SetCombo(int comboIndex, TKEYMAP keymap)
{
    withLink([&](TKyHID& link) { link.SetCombo(comboIndex, std::move(keymap)); });
}

void TKyHidKeymapLink::SetMacro(int macroIndex, TMACRO macro)
{
    withLink([&](TKyHID& link) { link.SetMacro(macroIndex, std::move(macro)); });
}

void TKyHidKeymapLink::SetMacroPlayWay(int ConfigIndex, int macroIndex, TKEYMAP keymap, TMACRO macro)
{
    withLink([&](TKyHID& link) { link.SetMacroPlayWay(ConfigIndex, macroIndex, std::move(keymap), std::move(macro)); });
}

void TKyHidKeymapLink::ClearSyncEventWaiting()
{
    withLink([](TKyHID& link) { link.ClearSyncEventWaiting(); });
}

void TKyHidKeymapLink::SetConfigIndex(int ConfigIndex)
{
    withLink([&](TKyHID& link) { link.SetConfigIndex(ConfigIndex); });
}

void TKyHidKeymapLink::SetMode(int Mode)
{
    withLink([&](TKyHID& link) { link.SetMode(Mode); });
}

void TKyHidKeymapLink::RestoreToDefault(int ConfigIndex)
{
    withLink([&](TKyHID& link) { link.RestoreToDefault(ConfigIndex); });
}

int TKyHidKeymapLink::GetWorkingPID()
{
    TKyHID* link = currentLink();
    // 0 is what callers get when there is no link.
    return link ? link->GetWorkingPID() : 0;
}
