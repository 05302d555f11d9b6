// TFrameLightSetting: the preset and saved colour swatches.
#include "pages/light/lightSetting.h"

#include "controls/mlSkin/MlSkinPanel.h"
#include "debugLog.h"
#include "pages/light/lightEffects.h"
#include "pages/light/lightSwatch.h"
#include "uGlobalKits.h"

#include <QStringList>

namespace {

// Gap on every side of a swatch, so each swatch takes size + 2 * kSwatchMargin pixels of its row's
// width.
constexpr int kSwatchMargin = 2;
constexpr int kSwatchBorderAlpha = 70;

TLightSwatch* makeSwatch(QWidget* row, int place, int tag, TColor color, int size)
{
    auto* swatch = new TLightSwatch(row);
    // The name joins the row's object name and the tag, so swatches in different rows get
    // different names even when their tags are the same.
    swatch->setObjectName(QStringLiteral("%1Swatch%2").arg(row->objectName()).arg(tag));
    // The click handlers use the Tag as the index into FPRESETCOLORS or FSAVEDCOLORS, so it must
    // be the colour's index and not its place in the row.
    swatch->setTag(tag);
    swatch->setColor(color);
    swatch->setBorderAlpha(kSwatchBorderAlpha);
    // Place p starts at x = 2 + p * (size + 4); with a size of 20, place 3 starts at 74.
    swatch->setGeometry(kSwatchMargin + place * (size + 2 * kSwatchMargin), kSwatchMargin, size, size);
    // A child made after its parent is already visible stays hidden until it is shown.
    swatch->show();
    return swatch;
}

} // namespace

void TFrameLightSetting::INITPRESETCOLORS()
{
    // Both the tag and the place are the preset's index, so preset swatches form one row in list
    // order.
    FPRESETCOLORS = PresetColors();
    for (int index = 0; index < int(FPRESETCOLORS.size()); ++index) {
        TLightSwatch* swatch = makeSwatch(PanPRESETCOLORS, index, index, FPRESETCOLORS[index], kSwatchSize);
        connect(swatch, &TLightSwatch::Click, this, &TFrameLightSetting::OnPresetColorClick);
        FPRESETCOLORPanels[index] = swatch;
    }
}

void TFrameLightSetting::INITSAVECOLORS()
{
    // Every slot is reset to unused first, so any slot without a valid line stays empty.
    FSAVEDCOLORS.fill(TSavedSlot{});
    QStringList lines;
    // Without a kit no lines are read and every saved swatch is empty.
    if (FKIT)
        FKIT->readSavedColors(lines);
    for (const QString& line : lines) {
        // When two lines name the same index, the later line wins.
        if (const std::optional<TSavedColor> saved = ParseSavedColorLine(line))
            FSAVEDCOLORS[saved->index] = {1, saved->color};
        else
            platform::debugLog("Color Setting: line skipped: %s", qPrintable(line));
    }
    // The first half of the slots go in PANSAVEDCOLORS and the rest in PANSAVEDCOLORS2. With 16
    // slots, index 10 would go in the second row at place 2, and its tag would stay 10.
    constexpr int rowLength = kSavedColorCount / 2;
    for (int index = 0; index < kSavedColorCount; ++index) {
        QWidget* row = index < rowLength ? PANSAVEDCOLORS : PANSAVEDCOLORS2;
        TLightSwatch* swatch = makeSwatch(row, index % rowLength, index, FSAVEDCOLORS[index].color, kSwatchSize);
        connect(swatch, &TLightSwatch::Click, this, &TFrameLightSetting::OnSavedColorClick);
        connect(swatch, &TLightSwatch::DblClick, this, &TFrameLightSetting::OnSavedColorDblClick);
        FSAVEDCOLORPanels[index] = swatch;
    }
}

// After a swatch click: the block before it goes on the undo stack first, then the swatch's colour
// becomes the picked colour and is sent at once.
void TFrameLightSetting::OnPresetColorClick(TLightSwatch* Sender)
{
    PushUndo();
    TakeSwatchColor(FPRESETCOLORS.at(Sender->Tag()));
}

void TFrameLightSetting::OnSavedColorClick(TLightSwatch* Sender)
{
    // The slot is copied before the dialog can change it, so the branch below depends on the
    // slot's state at the click.
    const TSavedSlot slot = FSAVEDCOLORS.at(Sender->Tag());
    PushUndo();
    // An empty slot opens the dialog. On OK, DefineSavedColor has already set FPICKEDCOLOR, so
    // passing it on sends the new colour. In every case the undo entry has already been pushed.
    if (slot.used)
        TakeSwatchColor(slot.color);
    else if (DefineSavedColor(Sender))
        TakeSwatchColor(FPICKEDCOLOR);
    else {
        // Cancelled on an empty slot: the colour stays, and the unchanged block is sent.
        ShowTakenColor();
        ApplyCurrentLightMode();
    }
}

void TFrameLightSetting::OnSavedColorDblClick(TLightSwatch* Sender)
{
    // Unlike a single click, a double click pushes an undo entry only after the dialog is
    // confirmed.
    if (!DefineSavedColor(Sender))
        return;
    PushUndo();
    TakeSwatchColor(FPICKEDCOLOR);
}

void TFrameLightSetting::TakeSwatchColor(TColor color)
{
    SetPickedColor(color);
    ShowTakenColor();
    ApplyCurrentLightMode();
}

// Asks for the slot's colour; on OK the slot, its swatch, the picked colour and the settings file
// take it.
bool TFrameLightSetting::DefineSavedColor(TLightSwatch* swatch)
{
    const int index = swatch->Tag();
    TSavedSlot& slot = FSAVEDCOLORS.at(index);
    // The dialog starts from the slot's colour, or from the picked colour when the slot is empty.
    const std::optional<TColor> chosen = FColorDialog(slot.used ? slot.color : FPICKEDCOLOR, this);
    if (!chosen)
        return false;
    slot = {1, *chosen};
    swatch->setColor(*chosen);
    FPICKEDCOLOR = *chosen;
    // A failed write is only logged; the slot and its swatch keep the colour for this session
    // anyway.
    if (FKIT && !FKIT->SaveColors(index, ColorToHexRGB(*chosen)))
        platform::debugLog("SaveColors(%d): the settings file was not written", index);
    return true;
}
