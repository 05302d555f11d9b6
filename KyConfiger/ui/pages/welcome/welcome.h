#pragma once
// TFrameWelcome: the main window's first page. It shows the attached keyboard as a large picture,
// whether it is connected by cable or through the 2.4 GHz receiver, its battery state, the version
// and the maker's contacts, lets the user step through several attached devices and tells the
// keyboard link which one the user chose before the settings page opens. It never asks the keyboard
// anything itself: the main window feeds it the device set and the battery replies.

#include "kyHid.h"

#include <QPointer>
#include <QWidget>

class TMlSkinColorButton;
class TMlSkinLabel;
class TMlSkinPanel;
class TPictureFilePanel;
class TTavrondCFG;
class TuiPanel;

class TFrameWelcome : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 1380;
    static constexpr int kDesignHeight = 743;
    static constexpr int kBottomHeight = 65;
    // The picture shown while no device is connected, relative to the configurator's folder.
    static constexpr const char* kDefaultPicture = "assets/welcome/keyboard_1.png";
    static constexpr const char* kEmail = "service@tavrond.example";
    static constexpr const char* kWebsite = "https://www.tavrond.example";

    explicit TFrameWelcome(QWidget* parent = nullptr);

    // Components.
    TPictureFilePanel* WELCOMEBACK;
    TMlSkinPanel* WELCOMEBODYPANEL;
    TMlSkinPanel* PANCONNECTED;
    TMlSkinPanel* PANNOTCONNECT;
    TuiPanel* BTNWELCOME;
    TMlSkinColorButton* BTNCLT;
    TMlSkinColorButton* BTNCRT;
    TMlSkinPanel* MNCONTENT;
    TMlSkinPanel* PanMenuKeyboard;
    TMlSkinPanel* panKeyboardHotImage123;
    TuiPanel* mnKeyboardText;
    TMlSkinPanel* panMenuMouse;
    TuiPanel* mnMouseText;
    TMlSkinPanel* PanMenuLight;
    TuiPanel* mnLightText;
    TMlSkinPanel* PANWELBOTTOM;
    TMlSkinLabel* kyVersion;
    TMlSkinPanel* deviceWireless;
    TMlSkinPanel* deviceWired;
    TuiPanel* KYEMAIL;
    TuiPanel* KYWEBSITE;
    TMlSkinPanel* KYBATTY;
    TMlSkinLabel* LBLHI;
    TMlSkinLabel* LBLCONNECT;
    TMlSkinLabel* kyVersion2;
    TMlSkinPanel* IMGNOTCONNECT1;
    TMlSkinPanel* IMGNOTCONNECT2;
    TMlSkinColorButton* BTNNLT;
    TMlSkinColorButton* BTNNRT;

    // The folder the device pictures' relative paths start from (the configurator's own by default).
    void setPictureFolder(const QString& folder) { FPictureFolder = folder; }

    // Called by the main window.
    void INIT(TTavrondCFG* AOwner);
    void UNINIT() {}
    void SETDEVICESTATUS(const TKyActiveDeviceInfoSet& kyActiveDeviceInfoSet);
    void SETDEVICEBATTYStatus(int battyStatus, int battyValue);
    void onSELDEVICE(QObject* Sender = nullptr);

    // Handlers of the form.
    void onChangeDevice(TMlSkinColorButton* Sender);
    void BTNGOSETTING1MouseEnter();
    void BTNGOSETTING1MouseLeave();
    void KYEMAILClick();
    void KYWEBSITEClick();
    void ONDEVICEChanged(int state);

    // State.
    bool WiredConnected() const { return FwiredConnected; }
    bool WirelessConnected() const { return FwirelessConnected; }
    int ActiveDeviceIndex() const { return FActiveDeviceIndex; }
    int ActivePID() const { return FActivePID; }
    const TKyActiveDeviceInfoSet& DeviceSet() const { return FkyActiveDeviceInfoSet; }

signals:
    // A click on BTNWELCOME; the main window opens the settings page.
    void BTNWELCOMEClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateConnectedPanel();
    void CreateMenu();
    void CreateBottomBar();
    void CreateNotConnectedPanel();
    void Retranslate();
    void ShowVersion();
    QString PictureFile(const QString& path) const;

    bool FwiredConnected = false;
    bool FwirelessConnected = false;
    int FActiveDeviceIndex = 0;
    int FActivePID = 0;
    TKyActiveDeviceInfoSet FkyActiveDeviceInfoSet;
    QPointer<TKyHID> FKYHID;
    QString FPictureFolder;
};
