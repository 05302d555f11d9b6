/*
 * Shows a translucent shade over the owner's window that opens one inner dialog on top of itself.
 * A static opener creates the shade, records which dialog to show along with its arguments, and
 * runs the shade modally. Once the shade is visible, a 10 ms single-shot timer creates the inner
 * dialog, runs it modally, deletes it and closes the shade. Closing the shade ends the opener's
 * exec, after which the shade is scheduled for deletion.
 */
#include "dialogs/frmSettingBorder.h"

#include "dialogs/frmProfileName.h"
#include "dialogs/frmUserSetting.h"
#include "controls/mlSkin/MlSkinImages.h"
#include "controls/uDialogParts.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kOpenDelayMs = 10;

} // namespace

TFormSettingBorder::TFormSettingBorder(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSettingBorder"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The design size stands only when there is no owner; centreOnOwner replaces it with the owner
    // window's size.
    resize(kClientWidth, kClientHeight);
    centreOnOwner();
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(kOpenDelayMs);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &TFormSettingBorder::Timer1Timer);
}

void TFormSettingBorder::centreOnOwner()
{
    // A page may own the shade; the shade covers the page's window.
    if (QWidget* owner = parentWidget()) {
        resize(owner->window()->size());
        centreOn(this, owner->window());
    }
}

void TFormSettingBorder::ShowSetting()
{
    FShowType = QString::fromLatin1(kShowSetting);
}

void TFormSettingBorder::ShowProfileNameDlg(const QString& title, const QString& oktext, const QString& profilenameValue,
                                            TFormNotifyEvent callback)
{
    FShowType = QString::fromLatin1(kShowProfileName);
    FProfileNameTitle = title;
    FProfileOkText = oktext;
    FProfileNameValue = profilenameValue;
    FProfileNameCallback = std::move(callback);
}

void TFormSettingBorder::SetFullScreen(bool fullscreen)
{
    // Outside full screen, the size set by the constructor is kept.
    if (!fullscreen)
        return;
    // This falls back to the primary screen when the shade has no screen yet. availableGeometry
    // leaves out task bars and docks.
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (shown)
        setGeometry(shown->availableGeometry());
}

void TFormSettingBorder::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Opening the dialog through the timer, rather than directly, lets the shade show first; the
    // timer fires inside the shade's own exec loop.
    Timer1.start();
}

void TFormSettingBorder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), TMlSkinImages::instance().image(QStringLiteral("dlgback")));
}

void TFormSettingBorder::Timer1Timer()
{
    Timer1.stop();
    // An empty or unknown show type opens nothing, and the shade closes at once.
    if (FShowType == QLatin1String(kShowSetting)) {
        showInner(new TUserSetting(this));
    } else if (FShowType == QLatin1String(kShowProfileName)) {
        auto* dialog = new TFormProfileName(this);
        dialog->SetCallback(FProfileNameTitle, FProfileOkText, FProfileNameValue, FProfileNameCallback);
        showInner(dialog);
    }
    // Closing ends the shade's exec in openModal.
    close();
}

void TFormSettingBorder::showInner(QDialog* dialog)
{
    centreOn(dialog, this);
    // exec blocks until the inner dialog closes; the dialog is then deleted here rather than left
    // to its parent.
    dialog->exec();
    delete dialog;
}

void TFormSettingBorder::openModal(TFormSettingBorder* shade, bool fullScreen)
{
    shade->SetFullScreen(fullScreen);
    shade->exec();
    // deleteLater frees the shade once control is back in the event loop.
    shade->deleteLater();
}

void TFormSettingBorder::OpenSetting(QWidget* owner, bool fullScreen)
{
    auto* shade = new TFormSettingBorder(owner);
    shade->ShowSetting();
    openModal(shade, fullScreen);
}

void TFormSettingBorder::OpenProfileName(QWidget* owner, bool fullScreen, const QString& title, const QString& oktext,
                                         const QString& profilenameValue, TFormNotifyEvent callback)
{
    auto* shade = new TFormSettingBorder(owner);
    shade->ShowProfileNameDlg(title, oktext, profilenameValue, std::move(callback));
    openModal(shade, fullScreen);
}
