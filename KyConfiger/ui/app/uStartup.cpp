#include "app/uStartup.h"

#include "debugLog.h"
#include "app/frmMain.h"
#include "app/uTerminationRequests.h"
#include "messageEndpoint.h"
#include "programLauncher.h"
#include "singleInstance.h"
#include "controls/uSkinLib.h"
#include "uUserSettings.h"
#include "windowMessages.h"

#include <QApplication>
#include <QScreen>

bool StartsHiddenInTray(const QStringList& arguments, const TUserSettings& settings)
{
    return arguments.size() > 1 && arguments.at(1) == QStringLiteral("/runtray") &&
           settings.isHideToTrayIconWhenBoot();
}

QString BackgroundProgramPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kymon");
}

int RunConfigurator(int argc, char** argv)
{
    const int terminationRequests = TTerminationRequests::Forward(); // before any thread exists
    SkinLib(); // the skin colour manager exists before any window
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false); // the window decides what its close does (frmMain)

    const platform::SingleInstanceLock instance(platform::kConfiguratorInstanceName);
    if (instance.state() == platform::SingleInstanceLock::State::HeldElsewhere) {
        platform::postMessage(platform::kConfiguratorWindowClass, "", platform::WM_SHOW_ME, 0, 0);
        return 0;
    }
    if (instance.state() == platform::SingleInstanceLock::State::Failed)
        platform::debugLog("RunConfigurator: the single-instance lock could not be tried; going on");

    // A session's request to end quits the loop below; the window's release then runs as it goes.
    const TTerminationRequests ending(terminationRequests);
    TTavrondCFG window;
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    if (!StartsHiddenInTray(QCoreApplication::arguments(), TUserSettings()))
        window.show();

    // Started in its own folder. A running background program ends itself at its own lock; a missing one
    // is not noticed.
    platform::launchProgram(BackgroundProgramPath().toStdString(),
                            QCoreApplication::applicationDirPath().toStdString());
    if (ending.Taken())
        return 0; // asked to end while starting: the window's release runs as it goes
    return QApplication::exec();
}
