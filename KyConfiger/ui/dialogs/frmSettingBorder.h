#pragma once
// TFormSettingBorder: the modal shade. A translucent window over the whole main window (or the work
// area in full screen) that, shortly after it shows, opens the settings dialog or the profile-name
// dialog on top of itself and closes when that dialog has closed.

#include "uConst.h"

#include <QDialog>
#include <QTimer>

class TFormSettingBorder : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 1380;
    static constexpr int kClientHeight = 863;
    static constexpr const char* kShowSetting = "setting";
    static constexpr const char* kShowProfileName = "profilename";

    explicit TFormSettingBorder(QWidget* owner);

    void ShowSetting();
    void ShowProfileNameDlg(const QString& title, const QString& oktext, const QString& profilenameValue,
                            TFormNotifyEvent callback);
    void SetFullScreen(bool fullscreen);

    QString ShowType() const { return FShowType; }
    QTimer Timer1;
    void Timer1Timer();

    // The openers: a new shade over `owner` shows the dialog modally and is released afterwards.
    static void OpenSetting(QWidget* owner, bool fullScreen);
    static void OpenProfileName(QWidget* owner, bool fullScreen, const QString& title, const QString& oktext,
                                const QString& profilenameValue, TFormNotifyEvent callback);

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void paintEvent(QPaintEvent* event) override;

private:
    void centreOnOwner();
    void showInner(QDialog* dialog);
    static void openModal(TFormSettingBorder* shade, bool fullScreen);

    QString FShowType;
    QString FProfileNameTitle;
    QString FProfileOkText;
    QString FProfileNameValue;
    TFormNotifyEvent FProfileNameCallback;
};
