/*
 * Builds the profile-name dialog: a skinned background holding a title strip with a close button,
 * a frameless edit over a border picture, and a confirm button. SetCallback fills the title, the
 * button caption and the starting name, and stores the callback, so it must be called before the
 * dialog is shown. Confirming passes the edited text to that callback, sets the confirmed flag and
 * accepts; the close button rejects without doing either.
 */
#include "dialogs/frmProfileName.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "controls/uDialogParts.h"
#include "uFiles.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "dialogs/uTypedLengthValidator.h"

#include <QLineEdit>

namespace {

constexpr int kTitleHeight = 41;

} // namespace

TFormProfileName::TFormProfileName(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormProfileName"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kClientWidth, kClientHeight);

    IMGBACK = makeSkinPicture(this, "IMGBACK", "profilename_back", rect());

    profilenameTitle = new TuiPanel(IMGBACK);
    profilenameTitle->setObjectName(QStringLiteral("profilenameTitle"));
    profilenameTitle->setGeometry(0, 0, kClientWidth, kTitleHeight);
    profilenameTitle->setAlignmentHorizontal(taCenter);
    profilenameTitle->setAlignmentVertical(taVerticalCenter);
    profilenameTitle->setSkinFont({pixelFont(15), clWhite});

    prfclose = new TMlSkinColorButton(profilenameTitle);
    prfclose->setObjectName(QStringLiteral("prfclose"));
    // The close button sits 10 pixels from the right edge, centred in the title strip: x = 430 −
    // 22 − 10 = 398, y = (41 − 22) / 2 = 9.
    prfclose->setGeometry(kClientWidth - 22 - 10, (kTitleHeight - 22) / 2, 22, 22);
    prfclose->setPicture(QStringLiteral("profile_close"));
    prfclose->setAlpha(0);
    prfclose->setBorderSides(TSides{false, false, false, false});
    prfclose->setCursor(Qt::PointingHandCursor);
    connect(prfclose, &TMlSkinColorButton::Click, this, &TFormProfileName::prfcloseClick);

    // The field's border is a picture behind a frameless edit.
    EDBORDER = makeSkinPicture(IMGBACK, "EDBORDER", "border_gray", QRect(52, 92, 209, 26));
    EDPROFILENAME = new QLineEdit(EDBORDER);
    EDPROFILENAME->setObjectName(QStringLiteral("EDPROFILENAME"));
    // The edit is inset 6 pixels on the left and 1 or 2 pixels on the other sides, so the 209 by
    // 26 border holds a 201 by 24 field at (6, 1).
    EDPROFILENAME->setGeometry(EDBORDER->rect().adjusted(6, 1, -2, -1));
    EDPROFILENAME->setFrame(false);
    // The limit is for typing: a longer name handed in by SetCallback stays whole.
    FNameValidator = new TTypedLengthValidator(kMaxNameLength, EDPROFILENAME);
    EDPROFILENAME->setValidator(FNameValidator);
    connect(EDPROFILENAME, &QLineEdit::textChanged, FNameValidator, &TTypedLengthValidator::hold);
    EDPROFILENAME->setFont(pixelFont(14));
    EDPROFILENAME->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #AAAAAA; }"));

    BTNCONFIRM = new TuiButton(IMGBACK);
    BTNCONFIRM->setObjectName(QStringLiteral("BTNCONFIRM"));
    BTNCONFIRM->setGeometry(300, 92, 77, 26);
    BTNCONFIRM->setCaption(QStringLiteral("确定"));
    BTNCONFIRM->setAlignmentHorizontal(taCenter);
    BTNCONFIRM->setSkinFont({pixelFont(14), 9868950});
    BTNCONFIRM->setBNormalColor(9868950);
    BTNCONFIRM->setBHotColor(2044794);
    BTNCONFIRM->setBPressedColor(1199843);
    BTNCONFIRM->setCursor(Qt::PointingHandCursor);
    BTNCONFIRM->Loaded();
    connect(BTNCONFIRM, &TuiButton::OnClick, this, &TFormProfileName::btnokClick);
}

void TFormProfileName::SetCallback(const QString& title, const QString& oktext, const QString& value,
                                   TFormNotifyEvent callback)
{
    FConfirmCallBack = std::move(callback);
    // The validator gets the starting value through hold before setText; textChanged makes the
    // same call on every later edit.
    FNameValidator->hold(value);
    EDPROFILENAME->setText(value);
    profilenameTitle->setCaption(title);
    BTNCONFIRM->setCaption(oktext);
}

void TFormProfileName::btnokClick()
{
    const QString name = EDPROFILENAME->text();
    // Returning here leaves the dialog open and the flag false, so the user can correct the name.
    if (name.isEmpty() || !IsSafeFileName(name))
        return;
    // The callback runs before accept, while the dialog is still open; without a callback the
    // dialog still closes as confirmed.
    if (FConfirmCallBack)
        FConfirmCallBack(name);
    FProfileNameComfirmed = true;
    accept();
}

void TFormProfileName::prfcloseClick()
{
    // reject leaves FProfileNameComfirmed false, so a caller can tell a cancel from a confirm.
    reject();
}
