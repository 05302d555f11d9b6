/*
 * Builds the settings side menu as absolutely placed children: a heading button, three entry
 * buttons (each with a picture, a text and a marker strip at the right edge) and a return button.
 * Entries are indexed 0 to 2 but tagged 1 to 3, so a button's Tag minus one finds its entry, and
 * tag 0 on the heading and return buttons falls outside that range. Select moves the pressed state
 * and the highlight to one entry, while ONSTATE colours only the markers, so the two are kept
 * apart. Hover highlights an entry for the moment and the leave handler restores it unless it is
 * the selected one.
 */
#include "pages/settings/settingMenu.h"

#include "controls/uDialogParts.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

constexpr TColor kNormal = 11184810;  // grey
constexpr TColor kSelected = 19697;   // the accent
constexpr int kEntryHeight = 56;
constexpr int kPictureSize = 30;
constexpr int kMarkerWidth = 4;

// Looks the source text up under the "TFrameSETTINGMENU" context, so the installed translator
// decides the caption and an untranslated text comes back unchanged.
QString menuText(const char* source)
{
    return QCoreApplication::translate("TFrameSETTINGMENU", source);
}

// A picture inside a menu button; placeInside gives it its place, and clicks go to the button.
TMlSkinPanel* makePicture(QWidget* parent, const char* name, const char* picture)
{
    // The empty rectangle is only a start, because placeInside sets the real geometry once the
    // button has its size.
    TMlSkinPanel* panel = makeSkinPicture(parent, name, picture, QRect());
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return panel;
}

TuiPanel* makeText(QWidget* parent, const char* name)
{
    auto* text = new TuiPanel(parent);
    text->setObjectName(QString::fromLatin1(name));
    text->setAlpha(0);
    text->setBorderAlpha(0);
    text->setAlignmentVertical(taVerticalCenter);
    text->setFontColor(kNormal);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    return text;
}

// Every button is kWidth - kMarkerWidth wide, 240 - 4 = 236, which leaves the 4 px strip at the
// right edge free for the entry markers.
TuiButton* makeButton(QWidget* parent, const char* name, int tag, int top)
{
    auto* button = new TuiButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setTag(tag);
    button->setAlpha(0);
    button->setBorderAlpha(0);
    button->setBBorderSides(TSides{false, false, false, false});
    // Normal, hot and pressed share one background colour, so the button itself never changes
    // look; the visible change comes from Highlight recolouring the text and swapping the picture.
    button->setBNormalColor(0x323232);
    button->setBHotColor(0x323232);
    button->setBPressedColor(0x323232);
    button->setGeometry(0, top, TFrameSETTINGMENU::kWidth - kMarkerWidth, kEntryHeight);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The picture is centred vertically: (56 - 30) / 2 = 13 gives a 30x30 square at (24, 13). The text
// runs from x 70 to the button's right edge, so on a 236 px button it is 166 px wide. The button's
// width must therefore be set before this is called.
void placeInside(TuiButton* button, TMlSkinPanel* picture, TuiPanel* text)
{
    picture->setGeometry(24, (kEntryHeight - kPictureSize) / 2, kPictureSize, kPictureSize);
    text->setGeometry(70, 0, button->width() - 70, kEntryHeight);
}

} // namespace

TFrameSETTINGMENU::TFrameSETTINGMENU(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameSETTINGMENU1"));
    // The 420 px height holds the last button: the return button starts at 324 and is 56 high, so
    // it ends at 380.
    resize(kWidth, 420);

    // The heading is built like an entry but with tag 0, so the hover handlers would ignore it;
    // its text is white rather than grey.
    uiButton1 = makeButton(this, "uiButton1", 0, 20);
    auto* heading = makePicture(uiButton1, "IMGFUNC", "menu_func_30");
    FHeadingText = makeText(uiButton1, "TXTFUNC");
    FHeadingText->setFontColor(0xFFFFFF);
    placeInside(uiButton1, heading, FHeadingText);
    uiButton1->Loaded();

    // Entries are stacked one entry height apart from y 100: 100, 156 and 212.
    MakeEntry(FEntries[0], 1, "BTNGOCUSTOM", "TXTGOCUSTOM", "IMGGOCUSTOM", "CUSTOMACTIVE", 100);
    MakeEntry(FEntries[1], 2, "BTNGOLIGHT", "TXTGOLIGHT", "IMGGOLIGHT", "LIGHTACTIVE", 100 + kEntryHeight);
    MakeEntry(FEntries[2], 3, "BTNGOMACRO", "TXTGOMACRO", "IMGGOMACRO", "MACROACTIVE", 100 + 2 * kEntryHeight);
    // The picture names must be in place before GOCUSTOM below, because Highlight reads them;
    // MakeEntry leaves each picture without an image until then.
    FEntries[0].normalPicture = "menu_custom_30";
    FEntries[0].selectedPicture = "menu_custom_1_30";
    FEntries[1].normalPicture = "menu_light_30";
    FEntries[1].selectedPicture = "menu_light_1_30";
    FEntries[2].normalPicture = "menu_macro_30";
    FEntries[2].selectedPicture = "menu_macro_1_30";
    BTNGOCUSTOM = FEntries[0].button;
    TXTGOCUSTOM = FEntries[0].text;
    IMGGOCUSTOM = FEntries[0].picture;
    CUSTOMACTIVE = FEntries[0].marker;
    BTNGOLIGHT = FEntries[1].button;
    TXTGOLIGHT = FEntries[1].text;
    IMGGOLIGHT = FEntries[1].picture;
    LIGHTACTIVE = FEntries[1].marker;
    BTNGOMACRO = FEntries[2].button;
    TXTGOMACRO = FEntries[2].text;
    IMGGOMACRO = FEntries[2].picture;
    MACROACTIVE = FEntries[2].marker;

    // The top is 100 + 4 * 56 = 324, which leaves one empty entry height below the last entry at
    // 212.
    BTNGORETURN = makeButton(this, "BTNGORETURN", 0, 100 + 4 * kEntryHeight);
    IMGGORETURN = makePicture(BTNGORETURN, "IMGGORETURN", "back25");
    BTNGORETURN2 = makeText(BTNGORETURN, "BTNGORETURN2");
    placeInside(BTNGORETURN, IMGGORETURN, BTNGORETURN2);
    // placeInside made this picture 30x30; the resize shrinks it to 25x25 and keeps its top-left
    // corner at (24, 13).
    IMGGORETURN->resize(25, 25);
    BTNGORETURN->Loaded();

    // Order matters here: captions first, then GOCUSTOM selects and highlights entry 0, and
    // ONSTATE(0) marks it, so the menu starts with key mapping fully shown as current.
    Retranslate();
    GOCUSTOM();
    ONSTATE(0);
}

void TFrameSETTINGMENU::MakeEntry(Entry& entry, int tag, const char* button, const char* text, const char* picture,
                                  const char* marker, int top)
{
    entry.button = makeButton(this, button, tag, top);
    entry.picture = makePicture(entry.button, picture, "");
    entry.text = makeText(entry.button, text);
    placeInside(entry.button, entry.picture, entry.text);
    // The marker belongs to the menu, not to the button, so it can sit in the 4 px strip the
    // button leaves free. At x 236 and top + 12 with height 56 - 24 = 32, it is centred on the
    // entry.
    entry.marker = new TMlSkinPanel(this);
    entry.marker->setObjectName(QString::fromLatin1(marker));
    entry.marker->setBorderAlpha(0);
    entry.marker->setColor(kNormal);
    entry.marker->setGeometry(kWidth - kMarkerWidth, top + 12, kMarkerWidth, kEntryHeight - 24);
    entry.button->Loaded();
    // Every entry sends its hover signals to the same two handlers; the captured button's Tag
    // tells them which entry it was.
    connect(entry.button->innerButton(), &TMlSkinColorButton::MouseEnter, this,
            [this, b = entry.button] { BTNGOCUSTOMMouseEnter(b); });
    connect(entry.button->innerButton(), &TMlSkinColorButton::MouseLeave, this,
            [this, b = entry.button] { BTNGOCUSTOMMouseLeave(b); });
}

void TFrameSETTINGMENU::Retranslate()
{
    FHeadingText->setCaption(menuText("功能设置"));
    TXTGOCUSTOM->setCaption(menuText("自定义"));
    TXTGOLIGHT->setCaption(menuText("灯光"));
    TXTGOMACRO->setCaption(menuText("宏设置"));
    BTNGORETURN2->setCaption(menuText("返回"));
}

// On a language change all captions are set again from their source texts.
void TFrameSETTINGMENU::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void TFrameSETTINGMENU::Highlight(const Entry& entry, bool on)
{
    entry.text->setFontColor(on ? kSelected : kNormal);
    entry.picture->setBackgroundImage(QString::fromLatin1(on ? entry.selectedPicture : entry.normalPicture));
}

void TFrameSETTINGMENU::Select(int index)
{
    // The index is stored before the highlights change, because BTNGOCUSTOMMouseLeave compares
    // against it to keep the selected entry lit.
    FCurrentIndex = index;
    // All entries are reset first, so exactly one entry ends up pressed and highlighted, whichever
    // one was selected before.
    for (const Entry& entry : FEntries) {
        entry.button->setDown(false);
        Highlight(entry, false);
    }
    FEntries[index].button->setDown(true);
    Highlight(FEntries[index], true);
}

void TFrameSETTINGMENU::GOCUSTOM()
{
    Select(0);
}

void TFrameSETTINGMENU::GOLIGHT()
{
    Select(1);
}

void TFrameSETTINGMENU::GOMACRO()
{
    Select(2);
}

void TFrameSETTINGMENU::ONCUSTOM(QObject*)
{
    GOCUSTOM();
}

void TFrameSETTINGMENU::ONLIGHT(QObject*)
{
    GOLIGHT();
}

void TFrameSETTINGMENU::ONMACRO(QObject*)
{
    GOMACRO();
}

void TFrameSETTINGMENU::ONSTATE(int index)
{
    // Every marker goes back to grey before one is coloured; an out-of-range index such as -1
    // leaves them all grey.
    for (const Entry& entry : FEntries)
        entry.marker->setColor(kNormal);
    if (index >= 0 && index < int(FEntries.size()))
        FEntries[index].marker->setColor(kSelected);
}

void TFrameSETTINGMENU::BTNGOCUSTOMMouseEnter(TuiButton* Sender)
{
    // Example: the lighting button has Tag 2, which gives index 1, so the lighting entry lights up
    // on hover.
    const int index = Sender->Tag() - 1;
    if (index >= 0 && index < int(FEntries.size()))
        Highlight(FEntries[index], true);
}

void TFrameSETTINGMENU::BTNGOCUSTOMMouseLeave(TuiButton* Sender)
{
    const int index = Sender->Tag() - 1;
    // Leaving the selected entry keeps its highlight, so hovering over it never clears what Select
    // set.
    if (index >= 0 && index < int(FEntries.size()) && index != FCurrentIndex)
        Highlight(FEntries[index], false);
}
