#pragma once
// TFrameKeymap: the key-mapping page, the first sub-page of the settings page. It shows the two
// keyboard pictures with their layer buttons, the key-function chooser under them, and at the right
// the working-mode switch, the list of profiles and the button that opens the profile menu. It owns
// the selected key and the working mode of the active keyboard and wires the pieces together: a key
// clicked on a picture is looked up in the current profile and handed to the chooser; an assignment
// the chooser returns refreshes the badges and, in play mode, is written to the keyboard.

#include "pages/settings/settingSubPages.h"
#include "uConst.h"

#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class TFrameKeymapSetting;
class TFrameSETTING;
class TGlobalKits;
class TKeymapDeviceLink;
class TKeymapProfileList;
class TMlSkinColorButton;
class TMlSkinPanel;
class TPlayModeWriter;
class TTavKeyboardDefaultLayout;
class TTavKeyboardFNLayout;
class TuiButton;
class TuiPanel;
class TuiSwitchButton;

// What the page takes from its surroundings; the defaults use the main window, its keyboard link and
// the system's dialogs, tests give their own.
struct TFrameKeymapServices {
    std::function<std::unique_ptr<TKeymapDeviceLink>()> makeLink;
    // The profile-name dialog (title, OK text, proposed name); the callback takes the confirmed name.
    std::function<void(QWidget* owner, const QString& title, const QString& okText, const QString& name,
                       TFormNotifyEvent callback)>
        askProfileName;
    // File dialogs (title, folder, filter, default suffix); an empty result is a cancel.
    std::function<QString(QWidget* owner, const QString& title, const QString& folder, const QString& filter,
                          const QString& suffix)>
        openFile;
    std::function<QString(QWidget* owner, const QString& title, const QString& folder, const QString& filter,
                          const QString& suffix)>
        saveFile;
    std::function<void(int ms)> pause;   // waits while processing messages
    std::function<void()> pumpMessages;
    std::function<void(int percent)> showProgress; // the footer's progress bar
    std::function<void()> hideProgress;
};
TFrameKeymapServices DefaultKeymapServices();

class TFrameKeymap : public TSettingSubPage {
    Q_OBJECT
public:
    static constexpr int kWidth = 980;
    static constexpr int kHeight = 666;

    explicit TFrameKeymap(QWidget* parent = nullptr, TFrameKeymapServices services = DefaultKeymapServices());
    ~TFrameKeymap() override;

    void INIT(QWidget* AOwner) override;
    void UNINIT() override;
    void ON_WM_DEVICE_PROFILE_INDEX_CHANGED(quint64 wParam);

    // Working mode and profiles.
    void ApplyDeviceWorkingMode();
    void ReloadProfilesForMode();
    void RefreshProfileList();
    void RefreshCurrentKey();
    void CreateProfileNamed(const QString& name);
    void RenameProfileTo(const QString& name);
    void SBTNMODEChange();
    void OnProfileListSelChanged();

    // The profile menu.
    void profileMenuNewClick();
    void profileMenuRenameClick();
    void profileMenuDeleteClick();
    void profileMenuImportClick();
    void profileMenuExportClick();
    void profileMenuRestoretodefaultClick();
    void profileMenuSyncClick();

    // Keys, layers and the key hint.
    void OnDefLayoutKeySelectReturn(QObject* Sender, TKEYMAP KeyMap, bool isCancel);
    void OnFNLayoutKeySelectReturn(QObject* Sender, TKEYMAP KeyMap, bool isCancel);
    void OnShowKeymap(QObject* Sender, int HIDCODE, int KeyLocation, int cLEFT, int cTOP, int cWidth, int cHeight,
                      bool SHOWHIDE);
    void ONGODEFAULTLAYOUT();
    void ONGOFNLAYOUT();

    // Play-mode writes.
    void onKeyMapSettingChanged(QObject* Sender, TKEYMAP KeyMap);
    void SyncProfileToDevice();
    void SendProfileToSlot(int ConfigIndex, const TPROFILE& profile);
    // The keyboard link's progress, from any thread; the bar is touched on the main thread only.
    void OnDeviceWriteProgress(int percent);

    const TKEYMAP& CurrentKeyMap() const { return FCURRENTKEYMAP; }
    int LayoutMode() const { return FLAYOUTMODE; }
    int WorkingMode() const { return FWorkingMode; }
    bool isWriting() const;

    // Components.
    TuiSwitchButton* SBTNMODE;
    TKeymapProfileList* kyprofileLIST;
    TMlSkinColorButton* BTNOPENPROFILE;
    QMenu* pmProfile;
    QAction* profileMenuNew;
    QAction* profileMenuRename;
    QAction* profileMenuDelete;
    QAction* profileMenuImport;
    QAction* profileMenuExport;
    QAction* profileMenuRestoretodefault;
    QAction* profileMenuSync;
    TMlSkinPanel* KEYBOARDBACKLIGHT;
    TTavKeyboardDefaultLayout* TTavKeyboardDefaultLayout1;
    TTavKeyboardFNLayout* TTavKeyboardFNLayout1;
    TMlSkinColorButton* BTNGODEFAULTLAYOUT;
    TMlSkinColorButton* BTNFNLAYOUT;
    TuiPanel* LBLCUSTOMAREA;
    TFrameKeymapSetting* FrameKeyMapSetting1;

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateComponents();
    void CreateProfileMenu();
    void Retranslate();
    void ONFONTCHANGE();
    void ShowLayer(int layoutMode);
    void BindChooser();
    void BindFNPicture();
    TKeyMapFuncShowNotifyEvent showCallback();
    void LookUpCurrentKey();
    void UpdateBadges();
    void ApplyMenuForMode();
    void SetWriting(bool writing);
    int SelectedSlot() const;
    int IndexOfProfile(const QString& path) const;
    QString PackageFilter() const;
    QString PackageSuffix() const;
    void WriteCurrentProfileOfMode();
    TKeymapDeviceLink& Link();
    TPlayModeWriter& Writer();

    TFrameKeymapServices FServices;
    TKEYMAP FCURRENTKEYMAP;
    int32_t FLAYOUTMODE = 1;
    int32_t FWorkingMode = 0;
    TGlobalKits* FKIT = nullptr;
    TFrameSETTING* FSettingPage = nullptr;
    // The hand-off INIT leaves for after it returns; UNINIT and a newer INIT cancel it.
    int FHandOffGeneration = 0;
    std::unique_ptr<TKeymapDeviceLink> FLink;
    std::unique_ptr<TPlayModeWriter> FWriter;
};
