// Stand-ins for the combination editor and the two all-keys pickers, until those are built: the
// chooser and the remap editor host them through the makers of keymapFuncComboKeyMaker.h and
// keymapKeyPicker.h. The real frames take their place by defining the same makers (and this file goes).

#include "controls/uiPanel.h"
#include "pages/keymap/keymapFuncComboKeyMaker.h"
#include "pages/keymap/keymapFuncFrame.h"
#include "pages/keymap/keymapFuncStyle.h"
#include "pages/keymap/keymapKeyPicker.h"
#include "uiKeyCode.h"

#include <QLineEdit>

namespace {

// A picker that shows only its name; tests and the editors raise picks through their own handlers.
class TKeyPickerStandIn : public TKeymapKeyPicker {
public:
    TKeyPickerStandIn(QWidget* parent, const char* name) : TKeymapKeyPicker(parent)
    {
        setObjectName(QString::fromLatin1(name));
        resize(650, 280);
        auto* caption = MakeCaption(this, "PanelKEYBOARDALLLAYOUT", 10, 0x505050);
        caption->setAlignmentHorizontal(taCenter);
        caption->setAlignmentVertical(taVerticalCenter);
        caption->setCaption(QString::fromLatin1(name));
        caption->setGeometry(6, 64, 640, 182);
    }

    void SETCALLBACK(int, const TKEYMAP&, TKeyMapNotifyEvent) override {}
};

// The combination editor's frame without its picking rules: Default, Undo, Save and Back work.
class TFramekeymapFuncComboKeyStandIn : public TKeymapFuncFrame {
public:
    explicit TFramekeymapFuncComboKeyStandIn(QWidget* parent)
        : TKeymapFuncFrame(parent, "TFramekeymapFuncComboKey", kNarrowLeftWidth, TNotifyRule::OutsidePlayMode)
    {
        EDKEYNAME = MakeReadOnlyEdit(PANFUNCKMLEFT, "EDKEYNAME");
        EDKEYNAME->setGeometry(0, 115, kNarrowLeftWidth - 10, 28);
        NewFrameAllKeyboardLayout(PANFUNCKEYMAPRL)->show();
        Retranslate();
    }

    void BindToKey(int mode, int, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) override
    {
        BindCommon(KEYMAP, std::move(callback));
        FMode = mode;
        REFRESHVIEW();
    }

protected:
    void REFRESHVIEW() override { RefreshUndoButton(); }
    const char* TitleSource() const override { return "组合键"; }
    const char* PromptSource() const override { return "改为组合键"; }
};

} // namespace

TKeymapKeyPicker* NewFrameAllKeyboardLayout(QWidget* parent)
{
    return new TKeyPickerStandIn(parent, "FrameAllKeyboardLayout1");
}

TKeymapKeyPicker* NewFrameAllKeyboardLayoutFN(QWidget* parent)
{
    return new TKeyPickerStandIn(parent, "TFrameAllKeyboardLayoutFN1");
}

TKeymapFuncFrame* NewFramekeymapFuncComboKey(QWidget* parent)
{
    return new TFramekeymapFuncComboKeyStandIn(parent);
}
