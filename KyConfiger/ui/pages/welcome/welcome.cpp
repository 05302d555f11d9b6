/*
 * Builds the welcome page: a full-size picture panel behind two layers that take turns, one for a
 * connected device (menu bar, welcome button, device arrows, and a bottom bar with the version,
 * connection icons, battery and contacts) and one for no device. The main window calls INIT for
 * the HID handle, SETDEVICESTATUS with the list of active devices, which chooses the layer and
 * icons through ONDEVICEChanged, and SETDEVICEBATTYStatus with battery reports. FActiveDeviceIndex
 * picks which entry of that list supplies the picture. The arrows step it around the list and tell
 * the HID which device is active. Clicks on the welcome button and the contact texts arrive
 * through eventFilter.
 */
#include "pages/welcome/welcome.h"

#include "app/frmMain.h"
#include "gl.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinLabel.h"
#include "controls/pictureFilePanel.h"
#include "app/uLangConsts.h"
#include "controls/uiPanel.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QToolTip>
#include <QUrl>

namespace {

constexpr TColor kGrey = 11184810;   // red, green and blue 0xAA
constexpr TColor kOrange = 19697;    // red 0xF1, green 0x4C, blue 0
constexpr int kArrowWidth = 32;
constexpr int kArrowHeight = 48;
constexpr int kMenuHeight = 60;
constexpr int kMenuGap = 40;

QString welcomeText(const char* source)
{
    return QCoreApplication::translate("TFrameWelcome", source);
}

TMlSkinPanel* makePanel(QWidget* parent, const char* name, const char* image = nullptr)
{
    auto* panel = new TMlSkinPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlpha(0);
    panel->setBorderAlpha(0);
    if (image) {
        panel->setBackgroundImage(QString::fromLatin1(image));
        panel->setBackgroundFillType(TFillType::ftStretch);
    }
    return panel;
}

// The pixel size is set on a copy of the panel's font and then written back, so the font family
// and other settings stay as they were.
TuiPanel* makeText(QWidget* parent, const char* name, TAlignment alignment, int pixelSize)
{
    auto* text = new TuiPanel(parent);
    text->setObjectName(QString::fromLatin1(name));
    text->setAlpha(0);
    text->setBorderAlpha(0);
    text->setAlignmentHorizontal(alignment);
    text->setAlignmentVertical(taVerticalCenter);
    text->setFontColor(kGrey);
    QFont font = text->font();
    font.setPixelSize(pixelSize);
    text->setFont(font);
    return text;
}

TMlSkinLabel* makeLabel(QWidget* parent, const char* name, int pixelSize, TColor color)
{
    auto* label = new TMlSkinLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFontColor(color);
    label->setAlignment(taCenter);
    label->setLayout(taVerticalCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// An arrow button: its picture, and another while the pointer is over it.
TMlSkinColorButton* makeArrow(QWidget* parent, const char* name, const char* picture, const char* hotPicture)
{
    auto* button = new TMlSkinColorButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAlpha(0);
    button->setBorderSides(TSides{false, false, false, false});
    button->setPicture(QString::fromLatin1(picture));
    button->resize(kArrowWidth, kArrowHeight);
    button->setCursor(Qt::PointingHandCursor);
    // Without a hover picture the arrow keeps one image; the arrows of the no-device layer are
    // built this way. The connections use the button as their context, so they end when the button
    // is destroyed.
    if (hotPicture) {
        const QString normal = QString::fromLatin1(picture);
        const QString hot = QString::fromLatin1(hotPicture);
        QObject::connect(button, &TMlSkinColorButton::MouseEnter, button, [button, hot] { button->setPicture(hot); });
        QObject::connect(button, &TMlSkinColorButton::MouseLeave, button, [button, normal] { button->setPicture(normal); });
    }
    return button;
}

// The top menu's bar: its entries side by side from the left padding on.
class TMenuBar : public TMlSkinPanel {
public:
    using TMlSkinPanel::TMlSkinPanel;

protected:
    // Each direct child gets the bar's full height and keeps its own width. With left padding p
    // and the entries 112, 80 and 120 wide, they land at p, p + 152 and p + 272, since kMenuGap is
    // 40. The orange bar and the texts are children of the entries, not of the bar, so they are
    // not moved here.
    void AlignControls() override
    {
        int left = Padding().left();
        for (QWidget* entry : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            entry->setGeometry(left, 0, entry->width(), height());
            left += entry->width() + kMenuGap;
        }
    }
};

// The battery picture of a reply: on the cable, or the level in quarters (x = value / 25).
QString batteryImage(int battyStatus, int battyValue)
{
    // Status 1 means the cable, and the level is ignored.
    if (battyStatus == 1)
        return QStringLiteral("batty_wired");
    // Worked values: 90 gives 3.6, which is batty100; 60 gives 2.4, which is batty50; 25 gives
    // 1.0, which is batty25; 20 gives 0.8, which is batty0. Levels from 1.0 up to 1.5 all show a
    // quarter.
    const float x = float(battyValue) / 25.0f;
    if (x >= 3.5f)
        return QStringLiteral("batty100");
    if (x >= 2.5f)
        return QStringLiteral("batty75");
    if (x >= 1.5f)
        return QStringLiteral("batty50");
    if (x >= 1.0f)
        return QStringLiteral("batty25");
    return QStringLiteral("batty0");
}

} // namespace

TFrameWelcome::TFrameWelcome(QWidget* parent)
    : QWidget(parent), FPictureFolder(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("FrameWelcome1"));
    resize(kDesignWidth, kDesignHeight);
    WELCOMEBACK = new TPictureFilePanel(this);
    WELCOMEBACK->setObjectName(QStringLiteral("WELCOMEBACK"));
    WELCOMEBACK->setAlpha(0);
    WELCOMEBACK->setBorderAlpha(0);
    // The body panel and both layers are children of the picture panel, so the device picture is
    // painted behind everything else on the page.
    WELCOMEBODYPANEL = makePanel(WELCOMEBACK, "WELCOMEBODYPANEL");
    PANCONNECTED = makePanel(WELCOMEBODYPANEL, "PANCONNECTED");
    PANNOTCONNECT = makePanel(WELCOMEBODYPANEL, "PANNOTCONNECT");
    CreateConnectedPanel();
    CreateNotConnectedPanel();
    // The page starts on the no-device layer. The list is still empty, so ONDEVICEChanged(0) shows
    // the default picture.
    PANCONNECTED->hide();
    Retranslate();
    ONDEVICEChanged(0);
}

void TFrameWelcome::CreateConnectedPanel()
{
    BTNWELCOME = makeText(PANCONNECTED, "BTNWELCOME", taCenter, 24);
    BTNWELCOME->setCaption(QStringLiteral("WELCOME!"));
    BTNWELCOME->setBackgroundImage(QStringLiteral("welcome-btn"));
    BTNWELCOME->setBackgroundFillType(TFillType::ftStretch);
    BTNWELCOME->setCursor(Qt::PointingHandCursor);
    // A TuiPanel has no click signal here, so hover and left clicks on the welcome button are
    // caught in eventFilter.
    BTNWELCOME->installEventFilter(this);

    BTNCLT = makeArrow(PANCONNECTED, "BTNCLT", "lt", "lt-a");
    BTNCRT = makeArrow(PANCONNECTED, "BTNCRT", "RT", "rt-a");
    // onChangeDevice reads the "Tag" property: 0 steps back through the list, any other value
    // steps forward.
    BTNCLT->setProperty("Tag", 0);
    BTNCRT->setProperty("Tag", 1);
    connect(BTNCLT, &TMlSkinColorButton::Click, this, [this] { onChangeDevice(BTNCLT); });
    connect(BTNCRT, &TMlSkinColorButton::Click, this, [this] { onChangeDevice(BTNCRT); });
    // Both arrows stay hidden until SETDEVICESTATUS reports at least two devices.
    BTNCLT->hide();
    BTNCRT->hide();

    CreateMenu();
    CreateBottomBar();
}

void TFrameWelcome::CreateMenu()
{
    MNCONTENT = new TMenuBar(PANCONNECTED);
    MNCONTENT->setObjectName(QStringLiteral("MNCONTENT"));
    MNCONTENT->setAlpha(0);
    MNCONTENT->setBorderAlpha(0);
    // The lambda fills the member pointer passed by reference, so each entry's text panel is
    // stored in its own field. The text is narrower than its entry; for example, keyboard text is
    // 65 px inside a 112 px entry.
    auto makeEntry = [this](const char* name, const char* textName, int width, int textWidth, TuiPanel*& text) {
        TMlSkinPanel* entry = makePanel(MNCONTENT, name);
        entry->resize(width, kMenuHeight);
        text = makeText(entry, textName, taCenter, 18);
        text->setGeometry(0, 0, textWidth, kMenuHeight);
        return entry;
    };
    PanMenuKeyboard = makeEntry("PanMenuKeyboard", "mnKeyboardText", 112, 65, mnKeyboardText);
    // Only the keyboard entry is marked as current: a 3 px orange bar at y 56, near the bottom of
    // the 60 px entry, and white text, while the other entries stay grey.
    panKeyboardHotImage123 = makePanel(PanMenuKeyboard, "panKeyboardHotImage123");
    panKeyboardHotImage123->setGeometry(0, kMenuHeight - 4, 112, 3);
    panKeyboardHotImage123->setAlpha(255);
    panKeyboardHotImage123->setColor(kOrange);
    mnKeyboardText->setFontColor(0xFFFFFF);
    panMenuMouse = makeEntry("panMenuMouse", "mnMouseText", 80, 55, mnMouseText);
    PanMenuLight = makeEntry("PanMenuLight", "mnLightText", 120, 65, mnLightText);
}

void TFrameWelcome::CreateBottomBar()
{
    PANWELBOTTOM = makePanel(PANCONNECTED, "PANWELBOTTOM");
    PANWELBOTTOM->setAlpha(140);
    PANWELBOTTOM->setColor(0x1E1E1E);
    kyVersion = makeLabel(PANWELBOTTOM, "kyVersion", 14, kGrey);
    kyVersion->setAlignment(taLeftJustify);
    deviceWireless = makePanel(PANWELBOTTOM, "deviceWireless", "device_24g");
    deviceWired = makePanel(PANWELBOTTOM, "deviceWired", "device_wired");
    // The battery shows the cable picture until SETDEVICESTATUS or a battery report replaces it.
    KYBATTY = makePanel(PANWELBOTTOM, "KYBATTY", "batty_wired");
    KYEMAIL = makeText(PANWELBOTTOM, "KYEMAIL", taRightJustify, 14);
    KYEMAIL->setCaption(QString::fromLatin1(kEmail));
    KYWEBSITE = makeText(PANWELBOTTOM, "KYWEBSITE", taRightJustify, 14);
    KYWEBSITE->setCaption(QString::fromLatin1(kWebsite));
    for (TuiPanel* contact : {KYEMAIL, KYWEBSITE}) {
        contact->setCursor(Qt::PointingHandCursor);
        // The filter is what turns left clicks on the e-mail and website texts into KYEMAILClick
        // and KYWEBSITEClick.
        contact->installEventFilter(this);
    }
}

void TFrameWelcome::CreateNotConnectedPanel()
{
    LBLHI = makeLabel(PANNOTCONNECT, "LBLHI", 72, 0xFFFFFF);
    LBLHI->setCaption(QStringLiteral("HI"));
    LBLCONNECT = makeLabel(PANNOTCONNECT, "LBLCONNECT", 28, kGrey);
    kyVersion2 = makeLabel(PANNOTCONNECT, "kyVersion2", 14, kGrey);
    IMGNOTCONNECT1 = makePanel(PANNOTCONNECT, "IMGNOTCONNECT1", "device_wired");
    IMGNOTCONNECT2 = makePanel(PANNOTCONNECT, "IMGNOTCONNECT2", "device_24g");
    BTNNLT = makeArrow(PANNOTCONNECT, "BTNNLT", "lt", nullptr);
    BTNNRT = makeArrow(PANNOTCONNECT, "BTNNRT", "RT", nullptr);
}

void TFrameWelcome::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The picture panel and both layers fill the whole page, so switching layers never needs a new
    // layout.
    WELCOMEBACK->setGeometry(rect());
    WELCOMEBODYPANEL->setGeometry(rect());
    PANCONNECTED->setGeometry(rect());
    PANNOTCONNECT->setGeometry(rect());

    MNCONTENT->setGeometry(0, 10, w, kMenuHeight);
    // The button is centred; on a 1200 px wide page (1200 - 260) / 2 = 470. It sits 110 px above
    // the bottom bar.
    BTNWELCOME->setGeometry((w - 260) / 2, h - kBottomHeight - 110, 260, 64);
    BTNCLT->move(60, (h - kArrowHeight) / 2);
    // Each arrow sits 60 px in from its side and is centred vertically, (h - 48) / 2; the right
    // one starts at w - 92.
    BTNCRT->move(w - 60 - kArrowWidth, (h - kArrowHeight) / 2);

    PANWELBOTTOM->setGeometry(0, h - kBottomHeight, w, kBottomHeight);
    const int iconTop = (kBottomHeight - 32) / 2;
    kyVersion->setGeometry(88, 0, 300, kBottomHeight);
    deviceWireless->setGeometry(400, iconTop, 32, 32);
    deviceWired->setGeometry(444, iconTop, 32, 32);
    KYBATTY->setGeometry(488, (kBottomHeight - 20) / 2, 32, 20);
    KYWEBSITE->setGeometry(w - 88 - 260, 0, 260, kBottomHeight);
    // The e-mail text is placed from the website text's x, so the website must be placed first; it
    // ends 24 px left of the website.
    KYEMAIL->setGeometry(KYWEBSITE->x() - 24 - 240, 0, 240, kBottomHeight);

    // Above the keyboard picture, which fills the middle of the page.
    LBLHI->setGeometry(0, 40, w, 90);
    LBLCONNECT->setGeometry(0, 130, w, 44);
    IMGNOTCONNECT1->setGeometry(w / 2 - 48, 190, 32, 32);
    IMGNOTCONNECT2->setGeometry(w / 2 + 16, 190, 32, 32);
    BTNNLT->move(60, (h - kArrowHeight) / 2);
    BTNNRT->move(w - 60 - kArrowWidth, (h - kArrowHeight) / 2);
    kyVersion2->setGeometry(0, h - kBottomHeight, w, kBottomHeight);
}

void TFrameWelcome::Retranslate()
{
    LBLCONNECT->setCaption(welcomeText("请连接你的设备！!"));
    mnKeyboardText->setCaption(welcomeText("键盘"));
    mnMouseText->setCaption(welcomeText("鼠标"));
    mnLightText->setCaption(welcomeText("氛围灯"));
    // The version text is set again with the captions, so it follows each language change too.
    ShowVersion();
}

// The version text is built from a named constant of the language in force, not translated as a
// caption: each language applied (also the stored one, applied after the first INIT) sets it again.
void TFrameWelcome::ShowVersion()
{
    kyVersion->setCaption(VersionText());
    kyVersion2->setCaption(VersionText());
}

void TFrameWelcome::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

bool TFrameWelcome::eventFilter(QObject* watched, QEvent* event)
{
    // A click counts only on release of the left button.
    const bool click = event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (watched == BTNWELCOME) {
        if (event->type() == QEvent::Enter)
            BTNGOSETTING1MouseEnter();
        else if (event->type() == QEvent::Leave)
            BTNGOSETTING1MouseLeave();
        else if (click)
            emit BTNWELCOMEClick();
    } else if (click && watched == KYEMAIL) {
        KYEMAILClick();
    } else if (click && watched == KYWEBSITE) {
        KYWEBSITEClick();
    }
    // The base filter's result is returned, so the watched widgets still get every event after
    // these handlers run.
    return QWidget::eventFilter(watched, event);
}

QString TFrameWelcome::PictureFile(const QString& path) const
{
    // The picture path is resolved against the executable's folder given to the constructor.
    return QDir(FPictureFolder).filePath(path);
}

// Calls from the main window ----------------------------------------------------------------------

void TFrameWelcome::INIT(TTavrondCFG* AOwner)
{
    // Without an owner the handle stays null, and onSELDEVICE and onChangeDevice then skip the HID
    // calls.
    FKYHID = AOwner ? AOwner->GetKyHID() : nullptr;
    QCoreApplication::processEvents();
    ShowVersion();
}

void TFrameWelcome::SETDEVICESTATUS(const TKyActiveDeviceInfoSet& kyActiveDeviceInfoSet)
{
    FkyActiveDeviceInfoSet = kyActiveDeviceInfoSet;
    FwiredConnected = false;
    FwirelessConnected = false;
    // Because the index goes back to 0, the list order decides which device's picture appears
    // after each update.
    FActiveDeviceIndex = 0; // every update shows the first entry again
    const bool several = FkyActiveDeviceInfoSet.size() >= 2;
    BTNCLT->setVisible(several);
    BTNCRT->setVisible(several);
    for (const TKyActiveDeviceInfo& entry : FkyActiveDeviceInfoSet) {
        // Only entries with Status 1 count as connected. IsWireless 0 marks a wired entry and 1 a
        // wireless one; any other value is ignored.
        if (entry.Status != 1)
            continue;
        if (entry.IsWireless == 0)
            FwiredConnected = true;
        else if (entry.IsWireless == 1)
            FwirelessConnected = true;
    }
    // With nothing connected, the no-device layer is shown and the battery is hidden;
    // SETDEVICEBATTYStatus shows it again.
    if (!FwiredConnected && !FwirelessConnected) {
        ONDEVICEChanged(0);
        KYBATTY->hide();
        return;
    }
    ONDEVICEChanged(1);
    // A wired connection wins for the battery picture. A wireless-only connection shows full until
    // the next battery report sets the real level.
    if (FwiredConnected) {
        deviceWired->setBackgroundImage(QStringLiteral("device_wired_a"));
        KYBATTY->setBackgroundImage(QStringLiteral("batty_wired"));
    } else {
        deviceWired->setBackgroundImage(QStringLiteral("device_wired"));
    }
    if (FwirelessConnected) {
        deviceWireless->setBackgroundImage(QStringLiteral("device_24g_a"));
        if (!FwiredConnected)
            KYBATTY->setBackgroundImage(QStringLiteral("batty100"));
    } else {
        deviceWireless->setBackgroundImage(QStringLiteral("device_24g"));
    }
}

void TFrameWelcome::SETDEVICEBATTYStatus(int battyStatus, int battyValue)
{
    // The battery may have been hidden by SETDEVICESTATUS, and a report brings it back.
    if (KYBATTY->isHidden())
        KYBATTY->show();
    KYBATTY->setBackgroundImage(batteryImage(battyStatus, battyValue));
    // The repaint and the event processing put the new picture on screen at once, even while the
    // caller keeps the event loop busy.
    KYBATTY->repaint();
    QCoreApplication::processEvents();
}

void TFrameWelcome::onSELDEVICE(QObject*)
{
    if (!FKYHID)
        return;
    // Only a connected wireless entry with the shown device's id is sent to the HID, and the first
    // match wins; without one, nothing happens.
    for (const TKyActiveDeviceInfo& entry : FkyActiveDeviceInfoSet)
        if (entry.SubPID == FActivePID && entry.Status == 1 && entry.IsWireless == 1) {
            FKYHID->SetActiveDevice(entry.SubPID);
            FKYHID->SelDevicePID(entry.SubPID);
            return;
        }
}

// Handlers of the form ---------------------------------------------------------------------------

void TFrameWelcome::ONDEVICEChanged(int state)
{
    // A nonzero state whose index lies outside the list falls through to the no-device branch, as
    // state 0 does.
    if (state != 0 && FActiveDeviceIndex < int(FkyActiveDeviceInfoSet.size())) {
        const TKyActiveDeviceInfo& entry = FkyActiveDeviceInfoSet[FActiveDeviceIndex];
        // FActivePID changes only here, in the connected branch, and onSELDEVICE reads it.
        FActivePID = entry.SubPID;
        // The high-DPI picture whenever its file exists, whatever the screen.
        const bool hiDpi = !entry.HiDPIPicPath.isEmpty() && QFileInfo::exists(PictureFile(entry.HiDPIPicPath));
        const QString picture = hiDpi ? entry.HiDPIPicPath : entry.picPath;
        // The picture name is passed with its full path.
        WELCOMEBACK->setPicture(picture, PictureFile(picture));
        PANCONNECTED->show();
        PANNOTCONNECT->hide();
    } else {
        const QString picture = QString::fromLatin1(kDefaultPicture);
        WELCOMEBACK->setPicture(picture, PictureFile(picture));
        PANCONNECTED->hide();
        PANNOTCONNECT->show();
    }
}

void TFrameWelcome::onChangeDevice(TMlSkinColorButton* Sender)
{
    const int count = int(FkyActiveDeviceInfoSet.size());
    // With an empty list there is nothing to step through, and the modulo below would divide by
    // zero.
    if (count == 0)
        return;
    // Adding count before the modulo keeps a step back from going negative: with 3 devices, index
    // 0 goes back to (0 + 3 - 1) % 3 = 2, and forward from 2 goes to (2 + 1) % 3 = 0.
    if (Sender->property("Tag").toInt() != 0)
        FActiveDeviceIndex = (FActiveDeviceIndex + 1) % count;
    else
        FActiveDeviceIndex = (FActiveDeviceIndex + count - 1) % count;
    if (FKYHID)
        FKYHID->SetActiveDevice(FkyActiveDeviceInfoSet[FActiveDeviceIndex].SubPID);
    ONDEVICEChanged(1);
}

void TFrameWelcome::BTNGOSETTING1MouseEnter()
{
    // The welcome button's text is orange while the pointer is over it and grey again on leave;
    // eventFilter calls both handlers from Enter and Leave.
    BTNWELCOME->setFontColor(kOrange);
}

void TFrameWelcome::BTNGOSETTING1MouseLeave()
{
    BTNWELCOME->setFontColor(kGrey);
}

void TFrameWelcome::KYEMAILClick()
{
    // The caption is copied as shown, and the tool tip adds the language's "copied" text.
    QGuiApplication::clipboard()->setText(KYEMAIL->Caption());
    // Given the 300x300 rectangle at the pointer, the tool tip closes once the pointer leaves that
    // area.
    QToolTip::showText(QCursor::pos(), KYEMAIL->Caption() + QLatin1Char(' ') + LangConst("TEXT_COPYED"), this,
                       QRect(QCursor::pos(), QSize(300, 300)));
}

void TFrameWelcome::KYWEBSITEClick()
{
    // The caption is opened as a URL by the desktop's default handler.
    QDesktopServices::openUrl(QUrl(KYWEBSITE->Caption()));
}
