// The macro page's form: its components, their places and captions, and the handlers bound to them.
#include "pages/macro/macro.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinLabel.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "controls/uDialogParts.h"
#include "controls/uiButton.h"
#include "hook/uiHook.h"
#include "pages/macro/macroListDrawing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

// Places of the three columns: macros, steps, delay type and step properties.
constexpr int kTop = 20;
// Layout sizes in pixels; each column is placed by its left edge and width.
constexpr int kCaptionHeight = 30;
constexpr int kMacroLeft = 30;
constexpr int kMacroWidth = 300;
constexpr int kStepLeft = 370;
constexpr int kStepWidth = 360;
constexpr int kPropertyLeft = 770;
constexpr int kPropertyWidth = 250;
constexpr int kButtonHeight = 32;
constexpr int kEditHeight = 30;
constexpr int kMouseRowHeight = 28;

// Normal colour of the text buttons, also used as the border of the picture buttons.
constexpr TColor kButtonColor = 9868950; // 0x969696
constexpr TColor kButtonHot = 2044794;
constexpr TColor kButtonPressed = 1199843;

// Dark lists with a slim vertical scroll bar; the arrow buttons get zero height so only the handle
// shows.
const char* const kListStyle =
    "QListWidget { background: #2A2A2A; border: none; outline: none; }"
    "QScrollBar:vertical { background: #282828; width: 8px; margin: 0; }"
    "QScrollBar::handle:vertical { background: #646464; min-height: 30px; border-radius: 4px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }";
// Disabled boxes are greyed, which shows when eddefdelay is off for the no-delay and
// recorded-delay types.
const char* const kEditStyle =
    "QLineEdit { background: #282828; color: #AAAAAA; border: 1px solid #505050; padding: 0 6px; }"
    "QLineEdit:focus { border-color: #F14C00; }"
    "QLineEdit:disabled { color: #5A5A5A; border-color: #3C3C3C; }";
const char* const kChoiceStyle =
    "QRadioButton, QCheckBox { color: #AAAAAA; spacing: 8px; }"
    "QRadioButton:checked, QCheckBox:checked { color: white; }"
    "QRadioButton:disabled, QCheckBox:disabled { color: #5A5A5A; }";

// Every caption is looked up in the "TFrameMacro" translation context, using its source text as
// the key.
QString macroText(const char* source)
{
    return QCoreApplication::translate("TFrameMacro", source);
}

// A transparent, borderless panel that groups controls so they can be placed and disabled
// together.
TMlSkinPanel* makeArea(QWidget* parent, const char* name)
{
    auto* panel = new TMlSkinPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlpha(0);
    panel->setBorderAlpha(0);
    return panel;
}

TMlSkinLabel* makeCaption(QWidget* parent, const char* name, int pixelSize, TColor color)
{
    auto* label = new TMlSkinLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFontColor(color);
    label->setLayout(taVerticalCenter);
    label->setFont(pixelFont(pixelSize));
    return label;
}

// A text button in the page's colours: the given normal colour for its face and font, with shared
// hot and pressed colours.
TuiButton* makeButton(QWidget* parent, const char* name, const QRect& geometry, TColor normal = kButtonColor)
{
    auto* button = new TuiButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setAlignmentHorizontal(taCenter);
    button->setAlignmentVertical(taVerticalCenter);
    button->setSkinFont({pixelFont(14), normal});
    button->setBNormalColor(normal);
    button->setBHotColor(kButtonHot);
    button->setBPressedColor(kButtonPressed);
    button->setCursor(Qt::PointingHandCursor);
    button->Loaded();
    return button;
}

// A transparent button showing a picture, outlined in the normal button colour.
TMlSkinColorButton* makePictureButton(QWidget* parent, const char* name, const char* picture, const QRect& geometry)
{
    auto* button = new TMlSkinColorButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setPicture(QString::fromLatin1(picture));
    button->setAlpha(0);
    button->setBorderColor(kButtonColor);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setFont(pixelFont(14));
    edit->setStyleSheet(QString::fromLatin1(kEditStyle));
    return edit;
}

// A flat single-selection list with no horizontal scroll bar.
QListWidget* makeList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setStyleSheet(QString::fromLatin1(kListStyle));
    list->setFont(pixelFont(15));
    list->setFrameShape(QFrame::NoFrame);
    list->setFocusPolicy(Qt::NoFocus); // the selection follows clicks only, as the page's state does
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // All rows are the same height, which the fixed row heights of the delegates give.
    list->setUniformItemSizes(true);
    return list;
}

// Shared setup for the radio buttons and check boxes.
template <class Choice>
Choice* makeChoice(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* choice = new Choice(parent);
    choice->setObjectName(QString::fromLatin1(name));
    choice->setGeometry(geometry);
    choice->setFont(pixelFont(14));
    choice->setStyleSheet(QString::fromLatin1(kChoiceStyle));
    choice->setCursor(Qt::PointingHandCursor);
    return choice;
}

} // namespace

// The order of steps matters. BindHandlers needs every widget and uiHook1 to exist, Retranslate
// needs the five mouse-list entries, and PlaceAreas runs last over the finished areas.
TFrameMacro::TFrameMacro(QWidget* parent) : TMacroSubPage(parent)
{
    // Registers the macroSkin resource before any widget of the page is made.
    Q_INIT_RESOURCE(macroSkin);
    setObjectName(QStringLiteral("FrameMacro1"));
    CreateMacroArea();
    CreateRecordArea();
    CreatePropertyArea();
    uiHook1 = new TuiHook(this);
    uiHook1->setObjectName(QStringLiteral("uiHook1"));
    BindHandlers();
    Retranslate();
    PlaceAreas();
}

TFrameMacro::~TFrameMacro() = default;

void TFrameMacro::CreateMacroArea()
{
    LBLMACROLIST = makeCaption(this, "LBLMACROLIST", 18, clWhite);
    PANMACROLIST = makeArea(this, "PANMACROLIST");
    MALIST = makeList(PANMACROLIST, "MALIST");
    // Macro rows are drawn by the delegate at 50 pixels high.
    MALIST->setItemDelegate(new TMacroNameDelegate(kMacroRowHeight, MALIST));

    PANMACRONAME = makeArea(this, "PANMACRONAME");
    LBLMACRONAME = makeCaption(PANMACRONAME, "LBLMACRONAME", 14, clTextGrey);
    LBLMACRONAME->setGeometry(0, 0, kMacroWidth, 24);
    EDMACRONAME = makeEdit(PANMACRONAME, "EDMACRONAME", QRect(0, 28, kMacroWidth, kEditHeight));
    EDMACRONAME->setMaxLength(kNameMaxLength);

    PANMACROOP = makeArea(this, "PANMACROOP");
    // Five buttons with four 5-pixel gaps: (300 - 20) / 5 = 56 pixels each. Button i starts at i *
    // 61, so the last one ends at 244 + 56 = 300.
    const int width = (kMacroWidth - 4 * 5) / 5;
    auto place = [width](int index) { return QRect(index * (width + 5), 0, width, kButtonHeight); };
    MANEW = makeButton(PANMACROOP, "MANEW", place(0));
    MACOPY = makeButton(PANMACROOP, "MACOPY", place(1));
    MADELETEMACRO = makeButton(PANMACROOP, "MADELETEMACRO", place(2));
    MAIMPORT = makeButton(PANMACROOP, "MAIMPORT", place(3));
    MAEXPORT = makeButton(PANMACROOP, "MAEXPORT", place(4));
}

void TFrameMacro::CreateRecordArea()
{
    LBLRECLIST = makeCaption(this, "LBLRECLIST", 18, clWhite);
    // The record and stop buttons share one place; they stay usable while the areas are disabled.
    const QRect recordButton(kStepLeft + kStepWidth - 130, kTop - 1, 130, kButtonHeight);
    // MARECORD and MACROSTOPREC have the same rectangle, and the stop button starts hidden.
    MARECORD = makeButton(this, "MARECORD", recordButton, clAccent);
    MACROSTOPREC = makeButton(this, "MACROSTOPREC", recordButton, clAccent);
    MACROSTOPREC->hide();

    PANMACROITEMLIST = makeArea(this, "PANMACROITEMLIST");
    RECLIST = makeList(PANMACROITEMLIST, "RECLIST");
    // The delegate reads the steps and their count through these lambdas on each draw, so it sees
    // every refill of FRECMacroItems.
    RECLIST->setItemDelegate(new TMacroStepDelegate(
        kStepRowHeight, [this]() -> const std::vector<TMACROITEM>& { return FRECMacroItems; },
        [this] { return FRECMacroItemSize; }, RECLIST));
    maclear = makeButton(PANMACROITEMLIST, "maclear", QRect(0, 0, 100, kButtonHeight));
    madelete = makeButton(PANMACROITEMLIST, "madelete", QRect(110, 0, 100, kButtonHeight));
    maup = makePictureButton(PANMACROITEMLIST, "maup", "ma_down", QRect(0, 0, kButtonHeight, kButtonHeight));
    madown = makePictureButton(PANMACROITEMLIST, "madown", "ma_up", QRect(0, 0, kButtonHeight, kButtonHeight));

    PANDELAY = makeArea(this, "PANDELAY");
    CKNODELAY = makeChoice<QRadioButton>(PANDELAY, "CKNODELAY", QRect(0, 0, kPropertyWidth, 28));
    CKDefaultDelay = makeChoice<QRadioButton>(PANDELAY, "CKDefaultDelay", QRect(0, 34, kPropertyWidth, 28));
    CKRECORDDELAY = makeChoice<QRadioButton>(PANDELAY, "CKRECORDDELAY", QRect(0, 68, kPropertyWidth, 28));
    CKNODELAY->setChecked(true); // delay type 0 until a macro is shown
    eddefdelay = makeEdit(PANDELAY, "eddefdelay", QRect(26, 104, 100, kEditHeight));
    // Only digits can be typed, but the box can be empty; DefaultDelayBoxValue then falls back to
    // the default.
    eddefdelay->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), eddefdelay));
    eddefdelay->setText(QStringLiteral("50"));
    // The box starts disabled because the checked type is no delay.
    eddefdelay->setEnabled(false);
    LBLDELAYUNIT = makeCaption(PANDELAY, "LBLDELAYUNIT", 14, clTextGrey);
    LBLDELAYUNIT->setGeometry(134, 104, 40, kEditHeight);
    LBLDELAYUNIT->setCaption(QStringLiteral("ms"));
}

void TFrameMacro::CreatePropertyArea()
{
    PANMACRODELAY = makeArea(this, "PANMACRODELAY");
    RECPROP = makeArea(PANMACRODELAY, "RECPROP");
    // Unlike the other areas, the step property area is opaque, with a dark background and
    // padding.
    RECPROP->setAlpha(255);
    RECPROP->setColor(0x282828);
    RECPROP->setPadding(QMargins(15, 10, 15, 10));
    const int inner = kPropertyWidth - 30;
    LBLPROPERTY = makeCaption(RECPROP, "LBLPROPERTY", 16, clWhite);
    LBLPROPERTY->setGeometry(15, 8, inner, 26);
    CKKBEVENT = makeChoice<QCheckBox>(RECPROP, "CKKBEVENT", QRect(15, 42, 100, 26));
    CKMSEVENT = makeChoice<QCheckBox>(RECPROP, "CKMSEVENT", QRect(125, 42, 100, 26));
    EDRECKEYNAME = makeEdit(RECPROP, "EDRECKEYNAME", QRect(15, 76, inner, kEditHeight));
    EDRECKEYNAME->setReadOnly(true); // shows the key; the page takes released keys itself
    EDRECKEYNAME->setContextMenuPolicy(Qt::NoContextMenu);
    mamouselist = makeList(RECPROP, "mamouselist");
    // The mouse list takes the same place as EDRECKEYNAME and starts hidden. Its five 28-pixel
    // rows end at 216, above LBLRECDELAY at 228.
    mamouselist->setGeometry(15, 76, inner, 5 * kMouseRowHeight);
    mamouselist->setItemDelegate(new TMouseButtonDelegate(mamouselist));
    mamouselist->setFont(pixelFont(14));
    // Five entries, matching INIT's values and Retranslate's five texts, both of which are indexed
    // by the row.
    for (int i = 0; i < 5; ++i) {
        auto* item = new QListWidgetItem(mamouselist);
        item->setSizeHint(QSize(inner, kMouseRowHeight));
    }
    mamouselist->hide();
    LBLRECDELAY = makeCaption(RECPROP, "LBLRECDELAY", 14, clTextGrey);
    LBLRECDELAY->setGeometry(15, 228, inner, 24);
    EDRECDELAY = makeEdit(RECPROP, "EDRECDELAY", QRect(15, 254, 120, kEditHeight));
    LBLRECDELAYUNIT = makeCaption(RECPROP, "LBLRECDELAYUNIT", 14, clTextGrey);
    LBLRECDELAYUNIT->setGeometry(143, 254, 40, kEditHeight);
    LBLRECDELAYUNIT->setCaption(QStringLiteral("ms"));
    // The property area stays hidden until a step is selected.
    RECPROP->hide();
}

void TFrameMacro::PlaceAreas()
{
    LBLMACROLIST->setGeometry(kMacroLeft, kTop, kMacroWidth, kCaptionHeight);
    const int listTop = kTop + kCaptionHeight + 15;
    // With a height of 600, listTop is 65 and opTop is max(540, 265) = 540, so nameTop is 460 and
    // the macro list is 460 - 15 - 65 = 380 high. The floor of listTop + 200 keeps the list at
    // least 105 high on short pages.
    const int opTop = std::max(height() - 60, listTop + 200);
    const int nameTop = opTop - 80;
    PANMACROLIST->setGeometry(kMacroLeft, listTop, kMacroWidth, nameTop - 15 - listTop);
    MALIST->setGeometry(PANMACROLIST->rect());
    PANMACRONAME->setGeometry(kMacroLeft, nameTop, kMacroWidth, 60);
    PANMACROOP->setGeometry(kMacroLeft, opTop, kMacroWidth, kButtonHeight);

    LBLRECLIST->setGeometry(kStepLeft, kTop, kStepWidth - 140, kCaptionHeight);
    // The step column runs from listTop to the bottom of the macro buttons. At a height of 600
    // that is 507, which puts its buttons at 475 and makes RECLIST 460 high.
    PANMACROITEMLIST->setGeometry(kStepLeft, listTop, kStepWidth, opTop + kButtonHeight - listTop);
    const int buttonsTop = PANMACROITEMLIST->height() - kButtonHeight;
    RECLIST->setGeometry(0, 0, kStepWidth, buttonsTop - 15);
    maclear->move(0, buttonsTop);
    madelete->move(110, buttonsTop);
    // madown sits at 360 - 64 - 10 = 286 and maup at 360 - 32 = 328, at the right end of the step
    // column.
    madown->move(kStepWidth - 2 * kButtonHeight - 10, buttonsTop);
    maup->move(kStepWidth - kButtonHeight, buttonsTop);

    PANDELAY->setGeometry(kPropertyLeft, listTop, kPropertyWidth, 140);
    PANMACRODELAY->setGeometry(kPropertyLeft, listTop + 150, kPropertyWidth, 300);
    RECPROP->setGeometry(PANMACRODELAY->rect());
}

void TFrameMacro::BindHandlers()
{
    connect(MANEW, &TuiButton::OnClick, this, &TFrameMacro::ONNEWMACRO);
    connect(MACOPY, &TuiButton::OnClick, this, &TFrameMacro::ONCOPYMACRO);
    connect(MADELETEMACRO, &TuiButton::OnClick, this, &TFrameMacro::ONDELMACRO);
    connect(MAIMPORT, &TuiButton::OnClick, this, &TFrameMacro::ONIMPORT);
    connect(MAEXPORT, &TuiButton::OnClick, this, &TFrameMacro::ONEXPORT);
    connect(EDMACRONAME, &QLineEdit::returnPressed, this, &TFrameMacro::ONRENAMEMACRO);
    // Only clicks select a macro. The list takes no focus, so the keyboard cannot move the
    // selection either.
    connect(MALIST, &QListWidget::clicked, this, [this](const QModelIndex& index) { ONSELMACROITEM(index.row()); });

    // Each radio button reports only clicks, so a checked state set in code, as ShowDelayType sets
    // it, stores nothing.
    for (QRadioButton* choice : {CKNODELAY, CKDefaultDelay, CKRECORDDELAY})
        connect(choice, &QRadioButton::clicked, this, &TFrameMacro::ONCHECKDELAYTYPE);
    // textEdited fires only for typing, so setText does not store a delay.
    connect(eddefdelay, &QLineEdit::textEdited, this, &TFrameMacro::eddefdelayChange);
    eddefdelay->installEventFilter(this); // entering the box

    // Recording starts and stops on mouse down of the inner button, not on a full click.
    connect(MARECORD->innerButton(), &TMlSkinColorButton::MouseDown, this, &TFrameMacro::MARECORDMouseDown);
    connect(MACROSTOPREC->innerButton(), &TMlSkinColorButton::MouseDown, this, &TFrameMacro::MACROSTOPRECMouseDown);
    // Only the values the page uses are passed on; the hook's time value, strings and key list are
    // dropped here.
    uiHook1->OnRecordKeyboardMacroKeyEx = [this](int MacroType, int HidKey1, int Key1, int AState, int Extended,
                                                 double, uint32_t TotalTime, const QString&, const QString&,
                                                 const TMacroKeyList&) {
        uiHook1RecordKeyboardMacroKeyEx(MacroType, HidKey1, Key1, AState, Extended, TotalTime);
    };
    uiHook1->OnStopRecordKeyboardMacroKey = [this](const TMacroKeyList& list) { uiHook1StopRecordKeyboardMacroKey(list); };

    connect(RECLIST, &QListWidget::clicked, this, [this](const QModelIndex& index) { ONRECITEMSEL(index.row()); });
    connect(CKKBEVENT, &QCheckBox::clicked, this, &TFrameMacro::OnItemTypeKBEvent);
    connect(CKMSEVENT, &QCheckBox::clicked, this, &TFrameMacro::OnItemTypeMSEvent);
    // The event filter suppresses key presses and sets the step's key on each release.
    EDRECKEYNAME->installEventFilter(this); // key presses suppressed, releases taken
    connect(mamouselist, &QListWidget::clicked, this, [this](const QModelIndex& index) { ONRECMOUSEEVENTITEMCHANGE(index.row()); });
    connect(EDRECDELAY, &QLineEdit::textEdited, this, &TFrameMacro::ONRECDELAYCHANGE);
    connect(madelete, &TuiButton::OnClick, this, &TFrameMacro::ONRECDEL);
    connect(maclear, &TuiButton::OnClick, this, &TFrameMacro::ONRECCLEAR);
    // maup shows the down picture and moves the step down; madown shows the up picture and moves
    // it up.
    connect(maup, &TMlSkinColorButton::Click, this, &TFrameMacro::ONRECMOVEDOWN);
    connect(madown, &TMlSkinColorButton::Click, this, &TFrameMacro::ONRECMOVEUP);
}

void TFrameMacro::Retranslate()
{
    LBLMACROLIST->setCaption(macroText("宏"));
    LBLMACRONAME->setCaption(macroText("宏名称"));
    EDMACRONAME->setPlaceholderText(macroText("输入宏名称"));
    MANEW->setCaption(macroText("新建"));
    MACOPY->setCaption(macroText("复制"));
    MADELETEMACRO->setCaption(macroText("删除"));
    MAIMPORT->setCaption(macroText("导入"));
    MAEXPORT->setCaption(macroText("导出"));
    MARECORD->setCaption(macroText("录制"));
    MACROSTOPREC->setCaption(macroText("停止录制"));
    CKNODELAY->setText(macroText("无延迟"));
    CKDefaultDelay->setText(macroText("默认延迟"));
    CKRECORDDELAY->setText(macroText("录制延迟"));
    LBLRECLIST->setCaption(macroText("宏记录"));
    maclear->setCaption(macroText("清空"));
    madelete->setCaption(macroText("删除"));
    LBLPROPERTY->setCaption(macroText("属性"));
    CKKBEVENT->setText(macroText("按键"));
    CKMSEVENT->setText(macroText("鼠标"));
    LBLRECDELAY->setCaption(macroText("延迟"));
    // One text per mouse-list entry, in the order of kMouseButtonValues.
    const char* const buttons[] = {"单击", "右击", "中键单击", "滚轮向上", "滚轮向下"};
    for (int i = 0; i < mamouselist->count(); ++i)
        mamouselist->item(i)->setText(macroText(buttons[i]));
}

void TFrameMacro::changeEvent(QEvent* event)
{
    // The base class handles the event first; a language change then sets every caption again.
    TMacroSubPage::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void TFrameMacro::resizeEvent(QResizeEvent* event)
{
    TMacroSubPage::resizeEvent(event);
    // The layout depends on the page's height, so every resize places the areas again.
    PlaceAreas();
}
