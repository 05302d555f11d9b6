// TFrameLightSetting: the components of the form, their places, texts and bindings.
#include "pages/light/lightSetting.h"

#include "app/frmMain.h"
#include "controls/uDialogParts.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "controls/uiSwitchButton.h"
#include "pages/light/lightColorWheel.h"
#include "pages/light/lightEffectList.h"
#include "pages/light/lightSlider.h"
#include "pages/light/lightSwatch.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Design size of the form; the form is centred in a larger frame.
constexpr int kDesignWidth = 1052;
constexpr int kDesignHeight = 600;
// Left edge of the header captions, the keyboard preview, the tail-light preview (offset by 10)
// and the colour wheel card.
constexpr int kLeft = 40;
constexpr int kColumn = 680;   // left edge of the effect controls
constexpr int kColumnWidth = 330;
constexpr int kColorLeft = 290; // left edge of the colour text and swatches
// Fill of the colour wheel card; the wheel reads it back as its backdrop so the two match.
constexpr TColor kCardColor = 0x262626;

// Looks up the text under the "TFrameLightSetting" context, the same context the QT_TRANSLATE_NOOP
// markers in Retranslate register. The lookup therefore finds the marked strings, and when there
// is no translation Qt returns the source text unchanged.
QString editorText(const char* source)
{
    return QCoreApplication::translate("TFrameLightSetting", source);
}

// A caption is a transparent, borderless panel with grey, vertically centred text; pixelSize is
// the font height in pixels.
TuiPanel* makeCaption(QWidget* parent, const char* name, int pixelSize, const QRect& place)
{
    auto* caption = new TuiPanel(parent);
    caption->setObjectName(QString::fromLatin1(name));
    caption->setAlpha(0);
    caption->setBorderAlpha(0);
    caption->setAlignmentVertical(taVerticalCenter);
    caption->setFontColor(clTextGrey);
    caption->setFont(pixelFont(pixelSize));
    caption->setGeometry(place);
    return caption;
}

// The alpha defaults to 0, so a panel is an invisible container unless the caller passes 255, as
// the wheel card and the colour button do.
TMlSkinPanel* makePanel(QWidget* parent, const char* name, const QRect& place, int alpha = 0)
{
    auto* panel = new TMlSkinPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlpha(alpha);
    panel->setBorderAlpha(0);
    panel->setGeometry(place);
    return panel;
}

// Every button of the form shares one skin: centred text, a 15 px font and the same normal, hot
// and pressed colours. Loaded() is called only after every skin property is set.
TuiButton* makeButton(QWidget* parent, const char* name, const QRect& place)
{
    auto* button = new TuiButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAlignmentHorizontal(taCenter);
    button->setAlignmentVertical(taVerticalCenter);
    button->setSkinFont({pixelFont(15), 9868950});
    button->setBNormalColor(9868950);
    button->setBHotColor(2044794);
    button->setBPressedColor(1199843);
    button->setCursor(Qt::PointingHandCursor);
    button->Loaded();
    return button;
}

// Both bars use 1..255, so neither brightness nor speed can be set to 0 from the bar.
TLightSlider* makeSlider(QWidget* parent, const char* name, const QRect& place)
{
    auto* slider = new TLightSlider(parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(1, 255);
    slider->setGeometry(place);
    return slider;
}

// The form's client: the design-size area that holds every component.
QWidget* formClient(QWidget* frame)
{
    // Finds the design-size client by its object name among direct children only. The constructor
    // creates and names it before any Create step runs, and each Create step and resizeEvent
    // depend on that; if it is absent this returns null.
    return frame->findChild<QWidget*>(QStringLiteral("PANEDITOR"), Qt::FindDirectChildrenOnly);
}

} // namespace

// Each empty dependency is replaced by its default. FKitProvider is declared before FLink, so it
// is already set when FLink's default link is built from it; the default therefore uses the
// member, not the moved-from parameter.
TFrameLightSetting::TFrameLightSetting(QWidget* parent, TKitProvider kit, std::unique_ptr<TLightLink> link,
                                       TColorDialog colorDialog)
    : TLightEditorSubPage(parent),
      FKitProvider(kit ? std::move(kit) : TKitProvider(MainFormGlobalKits)),
      FLink(link ? std::move(link) : std::make_unique<TKitLightLink>(FKitProvider)),
      FColorDialog(colorDialog ? std::move(colorDialog) : TColorDialog(SystemColorDialog))
{
    setObjectName(QStringLiteral("FrameLightSetting1"));
    // The client must exist under the name "PANEDITOR" before the Create steps, because they reach
    // it only through formClient.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("PANEDITOR"));
    client->resize(kDesignWidth, kDesignHeight);
    // Components are created first; BindHandlers and Retranslate dereference them, so running
    // either earlier would touch null pointers.
    CreateHeader();
    CreatePreviews();
    CreateEffectControls();
    CreateColorControls();
    CreateButtons();
    CreateTimers();
    BindHandlers();
    Retranslate();
}

TFrameLightSetting::~TFrameLightSetting() = default;

void TFrameLightSetting::CreateHeader()
{
    QWidget* client = formClient(this);
    PANTXTSurfaceLight = makeCaption(client, "PANTXTSurfaceLight", 20, QRect(kLeft, 24, 500, 36));
    PANTXTBackfaceLight = makeCaption(client, "PANTXTBackfaceLight", 20, QRect(kLeft, 24, 500, 36));
    // Right-aligned to the end of the effect column: 680 + 330 - 110 = 900.
    BTNGOBACK = makeButton(client, "BTNGOBACK", QRect(kColumn + kColumnWidth - 110, 26, 110, 32));
}

void TFrameLightSetting::CreatePreviews()
{
    QWidget* client = formClient(this);
    KEYBOARDBACKLIGHT = new TLightShape(client);
    KEYBOARDBACKLIGHT->setObjectName(QStringLiteral("KEYBOARDBACKLIGHT"));
    KEYBOARDBACKLIGHT->setGeometry(kLeft, 80, 600, 220);
    // Inset 10 px inside the 600×220 shape, which leaves a 580×200 picture.
    ImageSURFACE = makePanel(KEYBOARDBACKLIGHT, "ImageSURFACE", QRect(10, 10, 580, 200));
    ImageSURFACE->setBackgroundImage(QStringLiteral("keyboard_light_580"));
    ImageSURFACE->setBackgroundFillType(TFillType::ftStretch);

    // Placed on the client at (50, 90), which is the same screen spot the surface picture takes
    // inside the shape: (40 + 10, 80 + 10).
    BACKFACEBKLIGHT = makePanel(client, "BACKFACEBKLIGHT", QRect(kLeft + 10, 90, 580, 200));
    BACKFACEBKLIGHT->setBackgroundImage(QStringLiteral("backlight_0_580"));
    BACKFACEBKLIGHT->setBackgroundFillType(TFillType::ftStretch);
    // Covers its parent fully and draws the strip picture over the base tail-light picture.
    ImageBACKFACE = makePanel(BACKFACEBKLIGHT, "ImageBACKFACE", QRect(0, 0, 580, 200));
    ImageBACKFACE->setBackgroundImage(QString::fromLatin1(kBackfaceStripPicture));
    ImageBACKFACE->setBackgroundFillType(TFillType::ftStretch);
}

void TFrameLightSetting::CreateEffectControls()
{
    QWidget* client = formClient(this);
    LBLLIGHTMODE = makeCaption(client, "LBLLIGHTMODE", 16, QRect(kColumn, 80, 200, 30));
    LIGHTMODESWITCH = new TuiSwitchButton(client);
    LIGHTMODESWITCH->setObjectName(QStringLiteral("LIGHTMODESWITCH"));
    // Right-aligned in the column: 680 + 330 - 64 = 946.
    LIGHTMODESWITCH->setGeometry(kColumn + kColumnWidth - 64, 82, 64, 26);
    LIGHTMODESWITCH->setNormalImage(QStringLiteral("OFF"));
    LIGHTMODESWITCH->setActiveImage(QStringLiteral("on"));
    LIGHTMODESWITCH->setNormalColor(0xAAAAAA);
    LIGHTMODESWITCH->setActiveColor(0xFFFFFF);
    LIGHTMODESWITCH->setFont(pixelFont(13));
    LIGHTMODESWITCH->setCursor(Qt::PointingHandCursor);
    LIGHTMODESWITCH->Loaded();

    LIGHTMODEList = MakeEffectList(client);
    LIGHTMODEList->setObjectName(QStringLiteral("LIGHTMODEList"));
    LIGHTMODEList->setGeometry(kColumn, 122, kColumnWidth, 36);

    RDBRIGHT = makeCaption(client, "RDBRIGHT", 16, QRect(kColumn, 182, 200, 26));
    TBBRIGHT = makeSlider(client, "TBBRIGHT", QRect(kColumn, 212, kColumnWidth, 20));
    RDSPEED = makeCaption(client, "RDSPEED", 16, QRect(kColumn, 252, 200, 26));
    TBSPEED = makeSlider(client, "TBSPEED", QRect(kColumn, 282, kColumnWidth, 20));
}

void TFrameLightSetting::CreateColorControls()
{
    QWidget* client = formClient(this);
    // The card is opaque (alpha 255) so its kCardColor shows behind the wheel.
    PANCOLORWHEEL = makePanel(client, "PANCOLORWHEEL", QRect(kLeft, 330, 220, 220), 255);
    PANCOLORWHEEL->setColor(kCardColor);
    ImageColorPanel = new TLightColorWheel(PANCOLORWHEEL);
    ImageColorPanel->setObjectName(QStringLiteral("ImageColorPanel"));
    ImageColorPanel->move(10, 10);
    ImageColorPanel->setBackdrop(PANCOLORWHEEL->Color());

    LBLCOLORMARK = makeCaption(client, "LBLCOLORMARK", 18, QRect(kColorLeft, 338, 18, 30));
    LBLCOLORMARK->setCaption(QStringLiteral("#"));
    LBLCOLORMARK->setCursor(Qt::PointingHandCursor);
    // The "#" label has no click handler of its own; the filter below turns its left-button
    // release into a copy of the colour text.
    LBLCOLORMARK->installEventFilter(this);
    edtColor = new QLineEdit(client);
    edtColor->setObjectName(QStringLiteral("edtColor"));
    edtColor->setGeometry(kColorLeft + 20, 338, 96, 30);
    edtColor->setReadOnly(true); // the text shows the colour; typing changes nothing
    edtColor->setFont(pixelFont(16));
    edtColor->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #191919; color: #AAAAAA; border: 1px solid #555555; border-radius: 3px; "
        "padding-left: 6px; }"));
    // Opaque square after the text box, which runs from 310 to 406, at x = 290 + 128 = 418.
    ColorButton = makePanel(client, "ColorButton", QRect(kColorLeft + 128, 340, 26, 26), 255);

    LBLPRESETCOLORS = makeCaption(client, "LBLPRESETCOLORS", 15, QRect(kColorLeft, 388, 300, 24));
    // Room for 12 swatches of 18 px with a 4 px step each: 12 × 22 = 264 px.
    PanPRESETCOLORS = makePanel(client, "PanPRESETCOLORS", QRect(kColorLeft, 414, 12 * (kSwatchSize + 4), 22));
    LBLSAVEDCOLORS = makeCaption(client, "LBLSAVEDCOLORS", 15, QRect(kColorLeft, 452, 300, 24));
    // Saved colours take two such rows, this one and PANSAVEDCOLORS2 below it.
    PANSAVEDCOLORS = makePanel(client, "PANSAVEDCOLORS", QRect(kColorLeft, 478, 12 * (kSwatchSize + 4), 22));
    PANSAVEDCOLORS2 = makePanel(client, "PANSAVEDCOLORS2", QRect(kColorLeft, 502, 12 * (kSwatchSize + 4), 22));
}

void TFrameLightSetting::CreateButtons()
{
    QWidget* client = formClient(this);
    BtnUndo = makeButton(client, "BtnUndo", QRect(kColumn, 516, 150, 34));
    BTNSAVE = makeButton(client, "BTNSAVE", QRect(kColumn + kColumnWidth - 150, 516, 150, 34));
    // Undo starts disabled, before anything has been edited.
    BtnUndo->setEnabled(false);
}

void TFrameLightSetting::CreateTimers()
{
    // The timers are only given their intervals (300 ms and 1000 ms) here and are not started;
    // their timeouts are connected in BindHandlers.
    TimerChangeColor = new QTimer(this);
    TimerChangeColor->setObjectName(QStringLiteral("TimerChangeColor"));
    TimerChangeColor->setInterval(kChangeColorInterval);
    TimerToPushUndoStack = new QTimer(this);
    TimerToPushUndoStack->setObjectName(QStringLiteral("TimerToPushUndoStack"));
    TimerToPushUndoStack->setInterval(kPushUndoStackInterval);
}

void TFrameLightSetting::BindHandlers()
{
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex, so refilling or
    // selecting the list from code does not run LIGHTMODEListChange.
    connect(LIGHTMODEList, &QComboBox::activated, this, [this] { LIGHTMODEListChange(); });
    connect(LIGHTMODESWITCH, &TuiSwitchButton::OnChange, this, [this] { LIGHTMODESWITCHChange(); });
    // A bar raises Changed only from a press or drag, so positions set from code do not re-enter
    // these handlers.
    connect(TBBRIGHT, &TLightSlider::Changed, this, [this] { TBBRIGHTChanged(); });
    connect(TBSPEED, &TLightSlider::Changed, this, [this] { TBSPEEDChanged(); });
    connect(ImageColorPanel, &TLightColorWheel::MouseDown, this, &TFrameLightSetting::ImageColorPanelMouseDown);
    connect(ImageColorPanel, &TLightColorWheel::MouseMove, this, &TFrameLightSetting::ImageColorPanelMouseMove);
    connect(ImageColorPanel, &TLightColorWheel::MouseUp, this, &TFrameLightSetting::ImageColorPanelMouseUp);
    connect(BtnUndo, &TuiButton::OnClick, this, [this] { ONundo(); });
    connect(BTNSAVE, &TuiButton::OnClick, this, [this] { ONSAVE(); });
    connect(BTNGOBACK, &TuiButton::OnClick, this, [this] { ONGOLIGHTSELECT(); });
    connect(TimerChangeColor, &QTimer::timeout, this, &TFrameLightSetting::TimerChangeColorTimer);
    connect(TimerToPushUndoStack, &QTimer::timeout, this, &TFrameLightSetting::TimerToPushUndoStackTimer);
}

void TFrameLightSetting::Retranslate()
{
    // QT_TRANSLATE_NOOP only marks the source text for extraction; editorText translates it at run
    // time. This runs from the constructor and again on every LanguageChange.
    PANTXTSurfaceLight->setCaption(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "表面灯光设置：")));
    PANTXTBackfaceLight->setCaption(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "尾灯设置：")));
    BTNGOBACK->setCaption(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "返回")));
    LBLLIGHTMODE->setCaption(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "灯效")));
    LIGHTMODESWITCH->setNormalText(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "关")));
    LIGHTMODESWITCH->setActiveText(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "开")));
    RDBRIGHT->setCaption(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "亮度")));
    RDSPEED->setCaption(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "速度")));
    LBLPRESETCOLORS->setCaption(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "预设颜色")));
    LBLSAVEDCOLORS->setCaption(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "自定义")));
    BtnUndo->setCaption(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "撤销")));
    BTNSAVE->setCaption(editorText(QT_TRANSLATE_NOOP("TFrameLightSetting", "保存")));
}

void TFrameLightSetting::changeEvent(QEvent* event)
{
    // The base handler runs first; only a language change re-sets the captions.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void TFrameLightSetting::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Centres the client in the frame. For example, a 1200×700 frame gives (74, 50); a frame
    // smaller than the design size clamps to 0, so the client's top-left corner stays visible.
    formClient(this)->move(std::max(0, (width() - kDesignWidth) / 2), std::max(0, (height() - kDesignHeight) / 2));
}

bool TFrameLightSetting::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the "#" label counts; the cast holds because a
    // MouseButtonRelease event is a QMouseEvent.
    if (watched == LBLCOLORMARK && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        ONcopycolortoclipboard();
    // The event is always passed on to the base class, so the label still receives its release.
    return TLightEditorSubPage::eventFilter(watched, event);
}
