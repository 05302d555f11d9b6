#include "MacroScreenshots.h"

#include "ScreenshotLanguage.h"
#include "app/frmMain.h"
#include "app/uLanguageController.h"
#include "pages/macro/macro.h"
#include "pages/settings/setting.h"
#include "uGlobalKits.h"
#include "uMacro.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QWindow>

#include <linux/input-event-codes.h>

#include <thread>

namespace {

// A key as the window system hands it to the window: its evdev code + 8 as the native scan code.
void typeKey(QWindow* window, Qt::Key key, int evdev, bool down)
{
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, quint32(evdev + 8), 0, 0);
    QCoreApplication::sendEvent(window, &event);
    std::this_thread::sleep_for(std::chrono::milliseconds(120)); // a delay worth recording
}

// Records Ctrl+C into the selected macro through the hook library loaded in this process.
void recordCtrlC(TTavrondCFG& window, TFrameMacro& page)
{
    page.MARECORDMouseDown();
    QWindow* handle = window.windowHandle();
    typeKey(handle, Qt::Key_Control, KEY_LEFTCTRL, true);
    typeKey(handle, Qt::Key_C, KEY_C, true);
    typeKey(handle, Qt::Key_C, KEY_C, false);
    typeKey(handle, Qt::Key_Control, KEY_LEFTCTRL, false);
    page.MACROSTOPRECMouseDown();
}

} // namespace

bool SaveMacroPageShots(TTavrondCFG& window, const TSaveShot& save)
{
    bool saved = true;
    TMacroClass* library = window.GetGL()->MacroClass();
    const struct {
        int langId;
        const char* suffix;
    } languages[] = {{2052, "zh"}, {2057, "en"}};
    for (const auto& language : languages) {
        showLanguage(window, language.langId); // the header's switch too
        while (!library->macros().macroList.empty())
            library->MacroDelete(library->macros().macroList.front().id);
        window.ONRETURNTOWELCOME();
        window.ONGOSETTING();
        window.ONGOMACRO();
        auto* page = static_cast<TFrameMacro*>(window.FrameSETTING1->MacroPage());
        const QString suffix = QString::fromLatin1(language.suffix);
        saved &= save(window, QStringLiteral("macro_empty_%1.png").arg(suffix));

        page->EDMACRONAME->setText(QStringLiteral("Copy text"));
        page->ONNEWMACRO();
        page->EDMACRONAME->setText(QStringLiteral("Open browser"));
        page->ONNEWMACRO();
        page->MALIST->setCurrentRow(1); // as a click on the second macro does
        page->ONSELMACROITEM(1);
        page->CKRECORDDELAY->click();
        recordCtrlC(window, *page);
        page->RECLIST->setCurrentRow(2);
        page->ONRECITEMSEL(2);
        saved &= save(window, QStringLiteral("macro_recorded_%1.png").arg(suffix));
    }
    return saved;
}
