#pragma once
// TFramekeymapFuncSwitchProfile: the profile-switch editor (keymapType 7). The key makes another
// profile of the current working mode the active one; the list shows the profile files the profile
// store lists for that mode, however many there are.

#include "pages/keymap/keymapFuncFrame.h"

#include <QStringList>

class TMlSkinComboBox;

class TFramekeymapFuncSwitchProfile : public TKeymapFuncFrame {
    Q_OBJECT
public:
    explicit TFramekeymapFuncSwitchProfile(QWidget* parent = nullptr);

    void SETCALLBACK(int mode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback);
    void BindToKey(int mode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) override;

    // A profile chosen in the list.
    void onSelProfile();
    // Stores the key's default at once and returns it to the host as a save does.
    void onDEFAULT() override;

    // The full path of each listed profile, in list order.
    const QStringList& ProfilePaths() const { return FPROFILELIST; }

    TMlSkinComboBox* profilelist;

protected:
    void REFRESHVIEW() override;
    const char* TitleSource() const override;
    const char* PromptSource() const override;

private:
    void FillProfileList();

    QStringList FPROFILELIST;
};
