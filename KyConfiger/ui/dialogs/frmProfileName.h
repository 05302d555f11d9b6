#pragma once
// TFormProfileName: the profile-name dialog. One text field into which at most 15 characters can be
// typed (a longer name handed in stays whole, so confirming it unchanged keeps it); the confirm
// button hands the text to the callback and closes the dialog. The name becomes a file name, so a
// name that is empty or not a safe file name is not taken: the dialog stays open.

#include "uConst.h"

#include <QDialog>

class QLineEdit;
class TMlSkinColorButton;
class TMlSkinPanel;
class TTypedLengthValidator;
class TuiButton;
class TuiPanel;

class TFormProfileName : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 430;
    static constexpr int kClientHeight = 173;
    static constexpr int kMaxNameLength = 15;

    explicit TFormProfileName(QWidget* parent = nullptr);

    TMlSkinPanel* IMGBACK = nullptr;
    TuiPanel* profilenameTitle = nullptr;
    TMlSkinColorButton* prfclose = nullptr;
    TMlSkinPanel* EDBORDER = nullptr;
    QLineEdit* EDPROFILENAME = nullptr;
    TuiButton* BTNCONFIRM = nullptr;

    void SetCallback(const QString& title, const QString& oktext, const QString& value, TFormNotifyEvent callback);
    bool ProfileNameComfirmed() const { return FProfileNameComfirmed; }

    void btnokClick();
    void prfcloseClick();

private:
    bool FProfileNameComfirmed = false;
    TFormNotifyEvent FConfirmCallBack;
    TTypedLengthValidator* FNameValidator = nullptr;
};
