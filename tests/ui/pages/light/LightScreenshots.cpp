/*
 * Drives a main window to its lighting pages and has the caller's save callback write three shots:
 * the start page, the editor after a surface edit, and the editor after a tail edit. Each edit
 * goes through editZone, which calls the editor's handlers and emits its signals directly instead
 * of using the mouse. After each edit the editor returns to the start page. The result is true
 * only if every save succeeded.
 */
#include "pages/light/LightScreenshots.h"

#include "app/frmMain.h"
#include "controls/uiPanel.h"
#include "pages/light/light.h"
#include "pages/light/lightSetting.h"
#include "pages/light/lightSlider.h"
#include "pages/light/lightSwatch.h"
#include "pages/settings/setting.h"

#include <QComboBox>
#include <cstdio>

namespace {

// The user opens a zone, picks a preset colour and an effect, and moves the brightness bar.
void editZone(TFrameLight& start, TFrameLightSetting& editor, int zone, int preset, int effect, int brightness)
{
    // Zone 0 opens BSURFACE; any other value opens uiPanel2.
    start.ONGOLIGHTSETTING(zone == 0 ? start.BSURFACE : start.uiPanel2);
    editor.OnPresetColorClick(editor.PresetSwatches().at(preset));
    editor.LIGHTMODEList->setCurrentIndex(effect);
    emit editor.LIGHTMODEList->activated(effect);
    editor.TBBRIGHT->setPosition(brightness);
    emit editor.TBBRIGHT->Changed(editor.TBBRIGHT);
    // Runs the colour timer's handler at once rather than waiting for the timer, so the shot does
    // not depend on timing.
    editor.TimerChangeColorTimer();
}

} // namespace

bool saveLightShots(TTavrondCFG& window, const std::function<bool(const QString& name)>& save,
                    const QString& suffix)
{
    window.ONGOSETTING();
    window.ONGOLIGHT();
    TFrameSETTING* settings = window.FrameSETTING1;
    auto* start = qobject_cast<TFrameLight*>(settings->LightPage());
    auto* editor = qobject_cast<TFrameLightSetting*>(settings->LightSettingPage());
    // Without both pages, nothing is saved and false is returned after a message on stderr.
    if (!start || !editor) {
        std::fprintf(stderr, "the lighting pages are not in the settings page\n");
        return false;
    }
    // A previous call or test may have left the editor shown; returning first makes the first shot
    // the start page.
    if (start->isHidden())
        editor->ONGOLIGHTSELECT();
    bool saved = save(QStringLiteral("light_start_%1.png").arg(suffix));
    editZone(*start, *editor, 0, 1, 3, 110);
    // The &= keeps going after a failed save, so all three shots are still attempted and one
    // failure still makes the result false.
    saved &= save(QStringLiteral("light_surface_%1.png").arg(suffix));
    editor->ONGOLIGHTSELECT();
    editZone(*start, *editor, 1, 3, 6, 128);
    saved &= save(QStringLiteral("light_tail_%1.png").arg(suffix));
    editor->ONGOLIGHTSELECT();
    return saved;
}
