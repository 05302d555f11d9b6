/*
 * Builds the program-launch editor: a read-only path field with a three-point button beside it on
 * the left panel. The button runs FOpenFileDialog, which can be replaced. A chosen file replaces
 * the edited record with a default key map of type kmtLaunchProgram holding that path; a cancel
 * leaves everything as it was. REFRESHVIEW shows the path only when the edited record is of that
 * type.
 */
#include "pages/keymap/keymapFuncApp.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "pages/keymap/keymapFuncStyle.h"

#include <QFileDialog>
#include <QLineEdit>

// Windows programs end in ".EXE"; elsewhere a program file has no fixed extension.
#ifdef Q_OS_WIN
const char* const TFramekeymapFuncApp::kProgramFilter = "Application(*.EXE)";
#else
const char* const TFramekeymapFuncApp::kProgramFilter = "Application(*)";
#endif

TFramekeymapFuncApp::TFramekeymapFuncApp(QWidget* parent)
    : TKeymapFuncFrame(parent, "TFramekeymapFuncApp", 400, TNotifyRule::Always),
      FOpenFileDialog([](QWidget* owner, const QString& filter) {
          // Empty title and start directory. The result is empty when the user cancels.
          return QFileDialog::getOpenFileName(owner, QString(), QString(), filter);
      })
{
    EDAPPPATH = MakeReadOnlyEdit(PANFUNCKMLEFT, "EDAPPPATH");
    EDAPPPATH->setGeometry(0, 115, 300, 30);
    BTNOPENPROFILE = new TMlSkinColorButton(PANFUNCKMLEFT);
    BTNOPENPROFILE->setObjectName(QStringLiteral("BTNOPENPROFILE"));
    BTNOPENPROFILE->setAlpha(0);
    BTNOPENPROFILE->setBorderSides(TSides{false, false, false, false});
    BTNOPENPROFILE->setPicture(QStringLiteral("threepoint30"));
    BTNOPENPROFILE->setCursor(Qt::PointingHandCursor);
    BTNOPENPROFILE->setGeometry(305, 115, 30, 30);
    connect(BTNOPENPROFILE, &TMlSkinColorButton::Click, this, [this] { onSELECTAPPFILE(); });
    // Runs last, once the edit and the button exist.
    Retranslate();
}

const char* TFramekeymapFuncApp::TitleSource() const
{
    // Source text passed through the translation lookup for the title.
    return "程序";
}

const char* TFramekeymapFuncApp::PromptSource() const
{
    return "改为启动程序";
}

void TFramekeymapFuncApp::BindToKey(int, int, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    // Mode and layout do not affect this editor.
    SETCALLBACK(KEYMAP, std::move(callback));
}

void TFramekeymapFuncApp::SETCALLBACK(const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    BindCommon(KEYMAP, std::move(callback));
    REFRESHVIEW();
    // Sizing comes after BindCommon and REFRESHVIEW, once the record is bound.
    SizeKeyNameByLength();
}

void TFramekeymapFuncApp::REFRESHVIEW()
{
    // A record of any other type, such as a remap about to be replaced, shows an empty path.
    EDAPPPATH->setText(FEditKEYMAP.keymapType == kmtLaunchProgram ? FEditKEYMAP.appPath : QString());
    RefreshUndoButton();
}

void TFramekeymapFuncApp::onSELECTAPPFILE()
{
    const QString file = FOpenFileDialog(this, QString::fromLatin1(kProgramFilter));
    // A cancelled dialog changes neither the field nor the record.
    if (file.isEmpty())
        return;
    EDAPPPATH->setText(file);
    // Starting from DefaultKeyMap drops every field of the previous mapping; only the type and the
    // path are set.
    FEditKEYMAP = DefaultKeyMap();
    FEditKEYMAP.keymapType = kmtLaunchProgram;
    FEditKEYMAP.appPath = file;
}
