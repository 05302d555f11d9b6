#pragma once
// TFramekeymapFuncApp: the program-launch editor (keymapType 6). The key starts a program the user
// chose with a file dialog.

#include "pages/keymap/keymapFuncFrame.h"

#include <functional>

class QLineEdit;

class TFramekeymapFuncApp : public TKeymapFuncFrame {
    Q_OBJECT
public:
    // Asks the user for a program file: the chosen file's full name, empty when cancelled.
    using TOpenFileDialog = std::function<QString(QWidget* parent, const QString& filter)>;

    // The file-dialog filter for programs.
    static const char* const kProgramFilter;

    explicit TFramekeymapFuncApp(QWidget* parent = nullptr);

    void SETCALLBACK(const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback);
    void BindToKey(int mode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) override;

    // The three-point button: asks for the program file.
    void onSELECTAPPFILE();
    // The standard open-file dialog unless replaced (tests).
    void setOpenFileDialog(TOpenFileDialog dialog) { FOpenFileDialog = std::move(dialog); }

    QLineEdit* EDAPPPATH;
    TMlSkinColorButton* BTNOPENPROFILE;

protected:
    void REFRESHVIEW() override;
    const char* TitleSource() const override;
    const char* PromptSource() const override;

private:
    TOpenFileDialog FOpenFileDialog;
};
