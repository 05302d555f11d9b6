#pragma once
// Puts ky_screenshot's window in a language as the header's switch does, so the switch shows it too.

#include "app/frmHeader.h"
#include "app/frmMain.h"
#include "app/uLanguageController.h"
#include "controls/uiSwitchButton.h"
#include "gl.h"

inline void showLanguage(TTavrondCFG& window, int langId)
{
    window.DKLanguageController1->SetLanguage(langId);
    window.FrameHeader1->uiLanguageSwitch->setChecked(langId == kLangIdSource);
}
