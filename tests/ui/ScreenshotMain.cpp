// Renders the main window to PNG files in both languages, for a look without a display:
// ky_screenshot OUTPUT_FOLDER
#include "app/frmHeader.h"
#include "app/frmMain.h"
#include "pages/keymap/keymapUnit.h"
#include "pages/keymap/KeymapPickerShots.h"
#include "pages/settings/keyMapHint.h"
#include "pages/settings/setting.h"
#include "pages/welcome/welcome.h"
#include "app/uLanguageController.h"
#include "KeymapScreenshots.h"
#include "pages/light/LightScreenshots.h"
#include "controls/uiSwitchButton.h"
#include "pages/macro/MacroScreenshots.h"
#include "atomicFile.h"
#include "gl.h"
#include "controls/mlSkin/MlSkinPopupMessage.h"

#include "ScreenshotLanguage.h"
#include "ScreenshotSave.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

// The key-mapping page in play mode, then back in normal mode.
bool saveKeymapPlayMode(TTavrondCFG& window, const QDir& folder, const QString& suffix)
{
    auto* page = qobject_cast<TFrameKeymap*>(window.FrameSETTING1->KeymapPage());
    if (!page)
        return true;
    page->SBTNMODE->setChecked(true);
    page->SBTNMODEChange();
    const bool saved = saveWidget(window, folder, QStringLiteral("main_settings_keymap_play_%1.png").arg(suffix));
    page->SBTNMODE->setChecked(false);
    page->SBTNMODEChange();
    window.HideSettingProgress();
    return saved;
}

// A ready wired keyboard and a keyboard behind the receiver, as the keyboard link reports them.
TKyActiveDeviceInfoSet sampleDevices()
{
    TKyActiveDeviceInfo wired;
    wired.SubPID = 0x5B12;
    wired.Status = 1;
    wired.picPath = QStringLiteral("assets/welcome/trq42lx.png");
    wired.HiDPIPicPath = QStringLiteral("assets/welcome/trq42lx_hidpi_x2.png");
    TKyActiveDeviceInfo wireless = wired;
    wireless.IsWireless = 1;
    wireless.SubPID = 0x5B13;
    return {wired, wireless};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ky_screenshot OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    TTavrondCFG window;
    window.show();
    bool saved = true;
    const struct {
        int langId;
        const char* suffix;
    } languages[] = {{2052, "zh"}, {2057, "en"}};
    for (const auto& language : languages) {
        showLanguage(window, language.langId);
        // The welcome page (shown at every round's start) as the switch leaves it, without a new visit.
        saved &= saveWidget(window, folder, QStringLiteral("main_welcome_%1.png").arg(QString::fromLatin1(language.suffix)));
        window.ONGOSETTING();
        window.updateSettingProgress(60);
        saved &= saveWidget(window, folder, QStringLiteral("main_settings_%1.png").arg(QString::fromLatin1(language.suffix)));
        window.HideSettingProgress();
        saved &= saveKeymapPlayMode(window, folder, QString::fromLatin1(language.suffix));
        window.ONGOLIGHT();
        saved &= saveWidget(window, folder, QStringLiteral("main_settings_light_%1.png").arg(QString::fromLatin1(language.suffix)));
        saved &= saveLightShots(window, [&](const QString& name) { return saveWidget(window, folder, name); },
                                QString::fromLatin1(language.suffix));
        window.ONRETURNTOWELCOME();
        window.OnDeviceStatus(sampleDevices());
        window.OnBatteryData(0, 60);
        saved &= saveWidget(window, folder, QStringLiteral("main_welcome_connected_%1.png").arg(QString::fromLatin1(language.suffix)));
        window.OnDeviceStatus({});
        saved &= SaveKeymapScreenshots(folder, QString::fromLatin1(language.suffix));
        saved &= saveKeymapPickerShots([&](QWidget& widget, const QString& name) { return saveWidget(widget, folder, name); }, QString::fromLatin1(language.suffix));
    }
    window.ONGOSETTING();
    window.FrameSETTING1->SHOWKEYMAPHINT(4, QStringLiteral("Mouse Left Click"), 200, 200, 0, 0, true);
    saved &= saveWidget(*window.FrameSETTING1->KeyMapHint(), folder, QStringLiteral("key_hint.png"));
    saved &= SaveMacroPageShots(window, [&](QWidget& shot, const QString& name) { return saveWidget(shot, folder, name); });

    // The message of a start that found damaged files, in each language: a window of its own each time,
    // since a start tells it only once (the first window's translation is taken out first).
    window.DKLanguageController1->SetLanguage(2052);
    for (const auto& language : languages) {
        SetLangID(language.langId);
        platform::writeFileAtomically(QString(getDataFolder() + "STORAGE-1.ky").toStdString(), "damaged");
        platform::writeFileAtomically(QString(getDataFolder() + "Macros.ma").toStdString(), "damaged");
        TTavrondCFG started;
        started.TimerToUpDateLanguageTimer();
        saved &= saveWidget(*started.MlSkinPopupMessage1, folder,
                            QStringLiteral("damaged_files_%1.png").arg(QString::fromLatin1(language.suffix)));
    }
    return saved ? 0 : 1;
}
