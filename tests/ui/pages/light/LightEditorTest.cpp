// The lighting editor: loading a zone, every edit, the quiet times, undo, the saved colours and the
// writes to the profile and the keyboard link.
#include "LightEditorFixture.h"

#include "controls/mlSkin/MlSkinImages.h"
#include "controls/uSkinLib.h"
#include "controls/uiPanel.h"
#include "gl.h"
#include "pages/light/lightColors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

using LightEditor = LightEditorFixture;

// Packs a block's channels into one value, so each comparison checks and prints all three at once.
TRGBParts rgbOf(const TLIGHTMODE& light)
{
    return {light.R, light.G, light.B};
}

} // namespace

TEST_F(LightEditor, InitShowsTheStoredBlockAndSendsNothing)
{
    // Red at brightness 100 is stored as 200,0,0, whose hexcone value is 200.
    store(0, block(3, 1, 77, 200, 0, 0, 100));
    open(0);
    // Opening a zone only fills the controls; no call reaches the keyboard link.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(editor->LIGHTMODEList->count(), 11);
    EXPECT_EQ(editor->LIGHTMODEList->currentText(), QStringLiteral("CYCLE_ALL"));
    EXPECT_TRUE(editor->LIGHTMODESWITCH->Checked());
    EXPECT_EQ(editor->TBSPEED->Position(), 77);
    EXPECT_EQ(editor->TBBRIGHT->Position(), 100); // the stored brightness, not the colour's value
    EXPECT_EQ(editor->edtColor->text(), QStringLiteral("C80000"));
    // The swatch and the keyboard picture hold red in the low byte, so C8 red reads 0x0000C8.
    EXPECT_EQ(editor->ColorButton->Color(), TColor(0x0000C8));
    EXPECT_EQ(editor->KEYBOARDBACKLIGHT->BrushColor(), TColor(0x0000C8));
    EXPECT_FALSE(editor->BtnUndo->isEnabled());
    EXPECT_FALSE(editor->TimerChangeColor->isActive());
    EXPECT_FALSE(editor->TimerToPushUndoStack->isActive());

    // The next edit sends the brightness that is shown.
    moveBar(editor->TBSPEED, 90);
    ASSERT_EQ(sent().size(), 1u);
    const TLIGHTMODE light = lastSent();
    EXPECT_EQ(light.speed, 90);
    EXPECT_EQ(light.brightness, 100);
    EXPECT_EQ(light.V, 100);
    EXPECT_EQ(light.L, 100);
    // The stored channels go out unchanged; H 0 and S 255 are pure red as bytes.
    EXPECT_EQ(rgbOf(light), (TRGBParts{200, 0, 0}));
    EXPECT_EQ(light.H, 0);
    EXPECT_EQ(light.S, 255);
    EXPECT_EQ(light.mode, 3);
    EXPECT_EQ(light.LightUp, 1);
}

// The fixture's open() calls INIT followed by SetLightIndex. Values the controls cannot show (mode
// 40, speeds 300 and -1) leave those controls at what they held before.
TEST_F(LightEditor, EachZoneShowsItsOwnBlockAndOutOfRangeValuesLeaveTheControls)
{
    store(0, block(2, 1, 50, 0, 0, 255, 200));
    store(1, block(40, 0, 300, 0, 255, 0, 200));
    open(0);
    EXPECT_TRUE(editor->LIGHTMODESWITCH->Checked());
    EXPECT_FALSE(editor->KEYBOARDBACKLIGHT->isHidden());
    EXPECT_TRUE(editor->BACKFACEBKLIGHT->isHidden());
    EXPECT_FALSE(editor->PANTXTSurfaceLight->isHidden());
    EXPECT_TRUE(editor->PANTXTBackfaceLight->isHidden());

    open(1);
    EXPECT_FALSE(editor->LIGHTMODESWITCH->Checked()); // off, though the surface was on
    EXPECT_EQ(editor->LIGHTMODEList->count(), 29);
    EXPECT_EQ(editor->LIGHTMODEList->currentIndex(), -1); // mode 40 is not in the list
    EXPECT_EQ(editor->TBSPEED->Position(), 50);           // speed 300 leaves the bar
    EXPECT_TRUE(editor->TBSPEED->isHidden());
    EXPECT_TRUE(editor->RDSPEED->isHidden());
    EXPECT_TRUE(editor->KEYBOARDBACKLIGHT->isHidden());
    EXPECT_FALSE(editor->BACKFACEBKLIGHT->isHidden());
    EXPECT_FALSE(editor->PANTXTBackfaceLight->isHidden());
    // The second zone switches the editor to light type 1, which hides the speed controls and the
    // surface picture.
    EXPECT_EQ(editor->LightModeType(), 1);

    store(1, block(1, 1, -1, 0, 255, 0, 200));
    open(1);
    EXPECT_EQ(editor->LIGHTMODEList->currentText(), QStringLiteral("RGBLIGHT_MODE_STATIC_LIGHT"));
    EXPECT_EQ(editor->TBSPEED->Position(), 50); // speed -1 leaves it too
    open(0);
    EXPECT_FALSE(editor->TBSPEED->isHidden());
    EXPECT_TRUE(calls.empty());
}

// Positions set from code raise no change, so nothing is sent and neither quiet time starts; only
// user moves count.
TEST_F(LightEditor, ControlsSetFromCodeRaiseNothing)
{
    open(0);
    editor->TBBRIGHT->setPosition(50);
    editor->TBSPEED->setPosition(60);
    editor->LIGHTMODESWITCH->setChecked(true);
    editor->LIGHTMODEList->setCurrentIndex(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(editor->TimerChangeColor->isActive());
    EXPECT_FALSE(editor->TimerToPushUndoStack->isActive());
}

// A speed move is sent at once, while a brightness move only starts the colour timer.
TEST_F(LightEditor, UserMovesOfTheBarsAreRaised)
{
    open(0);
    QTest::mouseClick(editor->TBSPEED, Qt::LeftButton, {}, QPoint(editor->TBSPEED->width() / 2, 10));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(lastSent().speed, editor->TBSPEED->Position());
    EXPECT_GT(editor->TBSPEED->Position(), 100);
    QTest::mouseClick(editor->TBBRIGHT, Qt::LeftButton, {}, QPoint(editor->TBBRIGHT->width() - 1, 10));
    EXPECT_EQ(editor->TBBRIGHT->Position(), 255);
    EXPECT_TRUE(editor->TimerChangeColor->isActive());
}

TEST_F(LightEditor, ChoosingAnEffect)
{
    store(0, block(2, 0, 0, 255, 0, 0, 0));
    open(0);
    EXPECT_EQ(editor->TBBRIGHT->Position(), 1); // brightness 0 is below the bar

    chooseEffect(0); // "OFF": mode 0, the switch stays as it is
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(lastSent().mode, 0);
    EXPECT_EQ(lastSent().LightUp, 0);
    EXPECT_FALSE(editor->LIGHTMODESWITCH->Checked());

    // Choosing a real effect while the light is off turns the switch on and raises the speed to
    // 200 and the brightness to 255, and those raised values are what gets sent.
    chooseEffect(4);
    EXPECT_TRUE(editor->LIGHTMODESWITCH->Checked());
    EXPECT_EQ(editor->TBSPEED->Position(), 200);
    EXPECT_EQ(editor->TBBRIGHT->Position(), 255);
    const TLIGHTMODE light = lastSent();
    EXPECT_EQ(light.mode, 4);
    EXPECT_EQ(light.LightUp, 1);
    EXPECT_EQ(light.speed, 200);
    EXPECT_EQ(light.brightness, 255); // the raised bar's value is the one sent
    EXPECT_EQ(light.V, 255);
    // The undo snapshot waits for one second of quiet. expire() ends that wait now.
    EXPECT_EQ(editor->TimerToPushUndoStack->interval(), 1000);
    expire(editor->TimerToPushUndoStack);
    EXPECT_EQ(editor->UndoDepth(), 1u);
    EXPECT_TRUE(editor->BtnUndo->isEnabled());
}

// Turning the switch on from speed 1 and brightness 1 raises them to 128 and 255. Turning it off
// keeps the mode and changes only LightUp.
TEST_F(LightEditor, TheSwitch)
{
    store(0, block(6, 0, 1, 0, 0, 255, 1));
    open(0);
    QTest::mouseClick(editor->LIGHTMODESWITCH, Qt::LeftButton, {}, QPoint(30, 13));
    EXPECT_TRUE(editor->LIGHTMODESWITCH->Checked());
    TLIGHTMODE light = lastSent();
    EXPECT_EQ(light.LightUp, 1);
    EXPECT_EQ(light.mode, 6);
    EXPECT_EQ(light.speed, 128);
    EXPECT_EQ(light.brightness, 255);
    EXPECT_EQ(editor->TBSPEED->Position(), 128);
    EXPECT_EQ(editor->TBBRIGHT->Position(), 255);
    EXPECT_FALSE(editor->TimerToPushUndoStack->isActive()); // the switch leaves no undo snapshot

    QTest::mouseClick(editor->LIGHTMODESWITCH, Qt::LeftButton, {}, QPoint(30, 13));
    light = lastSent();
    EXPECT_EQ(light.LightUp, 0);
    EXPECT_EQ(light.mode, 6);
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(LightEditor, BrightnessKeepsTheHueOfThePickedColour)
{
    store(0, block(1, 1, 100, 255, 0, 0, 255));
    open(0);
    // Brightness 128 applied to red with S 1 gives 255,1,1 as worked in the colour tests. The text
    // box follows the new colour at once, but nothing is sent until the 300 ms quiet time ends.
    moveBar(editor->TBBRIGHT, 128);
    EXPECT_EQ(ColorToRGBParts(editor->PickedColor()), (TRGBParts{255, 1, 1}));
    EXPECT_EQ(editor->edtColor->text(), QStringLiteral("FF0101"));
    EXPECT_EQ(editor->ColorButton->Color(), TColor(0x0000FF)); // the swatch keeps the colour it had
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(editor->TimerChangeColor->interval(), 300);
    expire(editor->TimerChangeColor);
    ASSERT_EQ(sent().size(), 1u);
    TLIGHTMODE light = lastSent();
    EXPECT_EQ(rgbOf(light), (TRGBParts{255, 1, 1}));
    EXPECT_EQ(light.V, 128);
    EXPECT_EQ(light.brightness, 128);
    EXPECT_EQ(light.H, 0);
    EXPECT_EQ(light.S, 255);

    // At 255 the colour turns white, but the base hue survives, so coming back down to 128 gives
    // red again.
    moveBar(editor->TBBRIGHT, 255);
    EXPECT_EQ(ColorToRGBParts(editor->PickedColor()), (TRGBParts{255, 255, 255}));
    moveBar(editor->TBBRIGHT, 128); // back from white: the hue is still red
    EXPECT_EQ(ColorToRGBParts(editor->PickedColor()), (TRGBParts{255, 1, 1}));
    expire(editor->TimerChangeColor);
    EXPECT_EQ(sent().size(), 2u); // one write after the last move
    EXPECT_EQ(rgbOf(lastSent()), (TRGBParts{255, 1, 1}));
    expire(editor->TimerToPushUndoStack);
    // Several brightness moves leave a single snapshot.
    EXPECT_EQ(editor->UndoDepth(), 1u);
}

// A colour stored after a brightness move is its base colour lightened or darkened. Loading that
// block again takes the base's hue and saturation from its H and S, so the next move of the bar
// does not lose saturation (it gave 183,73,73 here). Within one visit the same moves give 255,1,2:
// the stored block keeps the hue to a byte, which is red (it is also the block of ff0000 at 200).
TEST_F(LightEditor, ABrightnessMoveAfterTheBlockIsLoadedAgainKeepsHueAndSaturation)
{
    // Three ways the editor loads zone 0's block again between the brightness move and the next
    // move.
    const struct {
        const char* loadAgain;
        std::function<void()> run;
    } rows[] = {
        {"visit", [this] {
             // Writes the pending colour first, so the reopened zone loads the dimmed block.
             expire(editor->TimerChangeColor);
             open(0);
         }},
        {"zone switch", [this] {
             open(1); // stores the pending colour of zone 0 first
             open(0);
         }},
        {"undo", [this] {
             expire(editor->TimerChangeColor);
             QTest::mouseClick(editor->PresetSwatches()[5], Qt::LeftButton); // pushes the block first
             // The preset click pushed the dimmed block; undo pops it and loads it again.
             editor->ONundo();
         }},
    };
    // Both zones are stored afresh for each row, so no row depends on an earlier one.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.loadAgain);
        store(0, block(1, 1, 100, 0, 0, 255, 255));
        store(1, block(2, 1, 100, 0, 255, 0, 255));
        open(0);
        QTest::mouseClick(editor->PresetSwatches()[2], Qt::LeftButton); // f00001
        moveBar(editor->TBBRIGHT, 200);
        row.run();
        // Base f00001 at brightness 200: L is 200/255 and q is 1, so p is 2L - 1, which scales to
        // 145, giving 255,145,145.
        ASSERT_EQ(ColorToRGBParts(editor->PickedColor()), (TRGBParts{255, 145, 145}));
        ASSERT_EQ(editor->TBBRIGHT->Position(), 200);

        moveBar(editor->TBBRIGHT, 128);
        expire(editor->TimerChangeColor);
        const TLIGHTMODE light = lastSent();
        EXPECT_EQ(rgbOf(light), (TRGBParts{255, 1, 1}));
        EXPECT_EQ(light.S, 255);
        EXPECT_EQ(light.brightness, 128);
        // The profile holds exactly the block that was sent.
        EXPECT_EQ(kit.ProfileClass()->GetCurrentLightMode(0), light);
    }
}

// A colour stored as it was taken, at a brightness it does not lie at, is its own base on the next
// visit too.
TEST_F(LightEditor, AColourStoredAsTakenIsItsOwnBaseOnTheNextVisit)
{
    auto takeThenDim = [this](bool visitBetween) {
        store(0, block(1, 1, 100, 0, 0, 255, 200));
        open(0);
        QTest::mouseClick(editor->PresetSwatches()[4], Qt::LeftButton); // d2278d, hexcone saturation 0.81
        if (visitBetween)
            open(0);
        // The base's hexcone saturation, about 0.814, is used as the HSL saturation at L 128/255.
        // That gives q of about 0.907, which scales to 231, and p of about 0.096, which scales to
        // 25: 231,25,148.
        moveBar(editor->TBBRIGHT, 128);
        expire(editor->TimerChangeColor);
        return rgbOf(lastSent());
    };
    const TRGBParts withinOneVisit = takeThenDim(false);
    EXPECT_EQ(withinOneVisit, (TRGBParts{231, 25, 148}));
    // Reopening the zone between taking the colour and dimming it changes nothing.
    EXPECT_EQ(takeThenDim(true), withinOneVisit);
}

TEST_F(LightEditor, AWheelDragSendsOnceAfterItsQuietTimeAndLeavesOneSnapshot)
{
    store(0, block(1, 1, 100, 0, 0, 0, 180));
    open(0);
    TLightColorWheel* wheel = editor->ImageColorPanel;
    QTest::mousePress(wheel, Qt::LeftButton, {}, QPoint(190, 100));
    // The press starts a drag, so each later move picks the pixel under it.
    EXPECT_TRUE(editor->IsMouseDown());
    QPoint last;
    for (int step = 0; step < 40; ++step) {
        last = QPoint(100 + step, 60 + step);
        emit wheel->MouseMove(last);
    }
    emit wheel->MouseMove(QPoint(260, 100)); // beyond the picture: nothing picked
    const TColor lastPicked = wheel->PixelAt(last).value();
    EXPECT_EQ(editor->PickedColor(), lastPicked);
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, last);
    EXPECT_FALSE(editor->IsMouseDown());
    emit wheel->MouseMove(QPoint(100, 100)); // no button: no pick
    EXPECT_EQ(editor->PickedColor(), lastPicked);

    // Nothing is sent during the drag; only the colour timer's end writes the last picked colour,
    // once.
    EXPECT_TRUE(sent().empty());
    expire(editor->TimerChangeColor);
    EXPECT_FALSE(editor->TimerChangeColor->isActive());
    ASSERT_EQ(sent().size(), 1u);
    const TLIGHTMODE light = lastSent();
    EXPECT_EQ(RGBPartsToColor(light.R, light.G, light.B), lastPicked);
    EXPECT_EQ(light.V, 180); // the bar's brightness
    expire(editor->TimerToPushUndoStack);
    EXPECT_FALSE(editor->TimerToPushUndoStack->isActive());
    // The whole drag leaves a single snapshot.
    EXPECT_EQ(editor->UndoDepth(), 1u);

    // Undo pops that snapshot, which is the block as it stands: nothing changes.
    editor->ONundo();
    // Undo still writes, sending the same block again.
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_EQ(lastSent(), light);
}

TEST_F(LightEditor, AWheelCornerGivesThePanelsColour)
{
    open(0);
    // A corner lies outside the wheel's circle and gives the panel's colour; points off the
    // picture give nothing.
    EXPECT_EQ(editor->ImageColorPanel->PixelAt(QPoint(0, 0)), std::optional<TColor>(editor->PANCOLORWHEEL->Color()));
    EXPECT_FALSE(editor->ImageColorPanel->PixelAt(QPoint(-1, 10)));
    // The middle of the wheel is about white, its right edge red.
    const TRGBParts middle = ColorToRGBParts(editor->ImageColorPanel->PixelAt(QPoint(100, 100)).value());
    EXPECT_GT(std::min({middle.R, middle.G, middle.B}), 250);
    const TRGBParts rim = ColorToRGBParts(editor->ImageColorPanel->PixelAt(QPoint(197, 99)).value());
    EXPECT_GT(rim.R, 240);
    EXPECT_LT(rim.G, 20);
}

TEST_F(LightEditor, UndoAfterAPresetRestoresTheBlockFromBeforeTheClick)
{
    store(0, block(1, 1, 100, 0, 0, 255, 200));
    open(0);
    QTest::mouseClick(editor->PresetSwatches()[1], Qt::LeftButton);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(rgbOf(lastSent()), (TRGBParts{0xE3, 0x4D, 0x12}));
    EXPECT_EQ(lastSent().V, 200);
    EXPECT_EQ(editor->edtColor->text(), QStringLiteral("E34D12"));
    // A preset click pushes its snapshot at once rather than after the quiet time.
    EXPECT_EQ(editor->UndoDepth(), 1u);
    EXPECT_TRUE(editor->BtnUndo->isEnabled());

    editor->ONundo();
    EXPECT_EQ(rgbOf(lastSent()), (TRGBParts{0, 0, 255}));
    EXPECT_EQ(editor->edtColor->text(), QStringLiteral("0000FF"));
    EXPECT_EQ(kit.ProfileClass()->GetCurrentLightMode(0).B, 255);
    EXPECT_TRUE(editor->BtnUndo->isEnabled()); // stays enabled after the last pop
    // Popping an empty history only disables the button; nothing more is sent.
    editor->ONundo();
    EXPECT_FALSE(editor->BtnUndo->isEnabled());
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(LightEditor, UndoShowsThePoppedEffectSwitchAndBars)
{
    store(0, block(1, 1, 100, 0, 0, 255, 200));
    open(0);
    // Effect 5's snapshot holds speed 100. The speed move of 30 is then caught by effect 7's
    // snapshot.
    chooseEffect(5);
    expire(editor->TimerToPushUndoStack);
    moveBar(editor->TBSPEED, 30);
    chooseEffect(7);
    expire(editor->TimerToPushUndoStack);
    editor->ONundo(); // the snapshot of effect 7, as it stands
    editor->ONundo();
    EXPECT_EQ(lastSent().mode, 5);
    EXPECT_EQ(lastSent().speed, 100);
    EXPECT_EQ(editor->LIGHTMODEList->currentIndex(), 5);
    EXPECT_EQ(editor->TBSPEED->Position(), 100);
    EXPECT_EQ(editor->TBBRIGHT->Position(), lastSent().brightness);
}

// Saving writes the block, clears the history and stops a pending snapshot. Four blocks go out:
// two saves, the preset and the speed move.
TEST_F(LightEditor, SaveSendsOnceAndEndsTheHistory)
{
    open(0);
    editor->ONSAVE();
    ASSERT_EQ(calls.size(), 2u); // an empty history still sends the block once
    QTest::mouseClick(editor->PresetSwatches()[3], Qt::LeftButton);
    moveBar(editor->TBSPEED, 40); // its snapshot is still to come
    editor->ONSAVE();
    EXPECT_EQ(editor->UndoDepth(), 0u);
    EXPECT_FALSE(editor->BtnUndo->isEnabled());
    EXPECT_FALSE(editor->TimerToPushUndoStack->isActive());
    EXPECT_EQ(lastSent().speed, 40);
    EXPECT_EQ(sent().size(), 4u);
}

TEST_F(LightEditor, SavedColoursComeFromTheSettingsFileAndDamagedLinesAreSkipped)
{
    // SaveColors writes a well-formed line. The writes below put damaged entries straight into the
    // same settings section: an index past 23, non-hex text, a key with no number and an empty
    // value.
    ASSERT_TRUE(kit.SaveColors(0, QStringLiteral("FF0000")));
    ASSERT_TRUE(kit.SaveColors(3, QStringLiteral("00ff00")));
    platform::IniFile settings = IniFileAt(getUserSettingsPath());
    ASSERT_TRUE(settings.writeString("Color Setting", "Color24", "0000FF"));
    ASSERT_TRUE(settings.writeString("Color Setting", "Color5", "zzzzzz"));
    ASSERT_TRUE(settings.writeString("Color Setting", "Colorabc", "112233"));
    ASSERT_TRUE(settings.writeString("Color Setting", "Color6", ""));
    open(0);
    const auto& swatches = editor->SavedSwatches();
    EXPECT_TRUE(editor->SavedSlotUsed(0));
    EXPECT_EQ(swatches[0]->Color(), TColor(0x0000FF));
    EXPECT_TRUE(editor->SavedSlotUsed(3));
    EXPECT_EQ(swatches[3]->Color(), TColor(0x00FF00));
    for (int empty : {1, 5, 6, 12, 23}) {
        EXPECT_FALSE(editor->SavedSlotUsed(empty)) << empty;
        EXPECT_EQ(swatches[empty]->Color(), TFrameLightSetting::kEmptySlotColor) << empty;
    }
    // Slots 0 to 11 sit on the first panel and slots 12 to 23 on the second. Each swatch's tag is
    // its slot.
    EXPECT_EQ(swatches[11]->parentWidget(), editor->PANSAVEDCOLORS);
    EXPECT_EQ(swatches[12]->parentWidget(), editor->PANSAVEDCOLORS2);
    EXPECT_EQ(swatches[12]->Tag(), 12);

    // The swatches are built once: a second INIT keeps them.
    open(1);
    EXPECT_EQ(editor->SavedSwatches()[0], swatches[0]);
    EXPECT_EQ(editor->ColorsInitedFlag(), TFrameLightSetting::kColorsInited);
}

TEST_F(LightEditor, DefiningSavedColours)
{
    store(0, block(1, 1, 100, 0, 0, 255, 200));
    ASSERT_TRUE(kit.SaveColors(3, QStringLiteral("00FF00")));
    open(0);
    const auto& swatches = editor->SavedSwatches();

    QTest::mouseClick(swatches[3], Qt::LeftButton); // a filled slot: no dialog
    EXPECT_TRUE(dialogInitials.empty());
    EXPECT_EQ(rgbOf(lastSent()), (TRGBParts{0, 255, 0}));

    // The dialog answers EFCDAB with red in the low byte, so the slot is saved as the text ABCDEF.
    dialogAnswers = {TColor(0xEFCDAB)};
    QTest::mouseClick(swatches[7], Qt::LeftButton); // an empty slot asks
    EXPECT_EQ(dialogInitials.size(), 1u);
    EXPECT_TRUE(editor->SavedSlotUsed(7));
    EXPECT_EQ(swatches[7]->Color(), TColor(0xEFCDAB));
    EXPECT_EQ(rgbOf(lastSent()), (TRGBParts{0xAB, 0xCD, 0xEF}));
    QStringList lines;
    kit.readSavedColors(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("Color7=ABCDEF"))) << lines.join(u' ').toStdString();
    // Two snapshots so far: the filled slot's click and the newly defined slot.
    EXPECT_EQ(editor->UndoDepth(), 2u);

    // Cancel on an empty slot: a snapshot and the unchanged block all the same.
    const size_t sentBefore = sent().size();
    const TLIGHTMODE before = lastSent();
    QTest::mouseClick(swatches[8], Qt::LeftButton);
    EXPECT_FALSE(editor->SavedSlotUsed(8));
    EXPECT_EQ(sent().size(), sentBefore + 1);
    EXPECT_EQ(lastSent(), before);
    EXPECT_EQ(editor->UndoDepth(), 3u);

    // A double click redefines a slot; Cancel ends it.
    editor->OnSavedColorDblClick(swatches[3]);
    EXPECT_EQ(sent().size(), sentBefore + 1);
    EXPECT_EQ(editor->UndoDepth(), 3u);
    dialogAnswers = {TColor(0x112233)};
    QTest::mouseDClick(swatches[3], Qt::LeftButton);
    EXPECT_EQ(swatches[3]->Color(), TColor(0x112233));
    EXPECT_EQ(rgbOf(lastSent()), (TRGBParts{0x33, 0x22, 0x11}));
    kit.readSavedColors(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("Color3=332211")));
}

// Leaving zone 0 writes its pending dimmed colour as one gate-and-send pair, stops both timers and
// clears the history before zone 1 loads.
TEST_F(LightEditor, InitSendsThePendingColourOfTheZoneItLeavesAndDropsItsSnapshot)
{
    store(0, block(1, 1, 100, 255, 0, 0, 255));
    store(1, block(2, 1, 100, 0, 255, 0, 255));
    open(0);
    moveBar(editor->TBSPEED, 50);
    moveBar(editor->TBBRIGHT, 128);
    ASSERT_TRUE(editor->TimerToPushUndoStack->isActive());
    ASSERT_TRUE(editor->TimerChangeColor->isActive());
    const size_t callsBefore = calls.size();

    open(1);
    EXPECT_FALSE(editor->TimerChangeColor->isActive());
    EXPECT_FALSE(editor->TimerToPushUndoStack->isActive());
    EXPECT_EQ(editor->UndoDepth(), 0u);
    ASSERT_EQ(calls.size(), callsBefore + 2);
    EXPECT_EQ(calls.back().lightType, 0);
    EXPECT_EQ(rgbOf(calls.back().block), (TRGBParts{255, 1, 1}));
    EXPECT_EQ(kit.ProfileClass()->GetCurrentLightMode(0).brightness, 128);
    EXPECT_EQ(kit.ProfileClass()->GetCurrentLightMode(1).G, 255);
}

TEST_F(LightEditor, EveryWriteStoresFirstThenOpensTheGateThenSends)
{
    store(1, block(3, 1, 180, 0, 255, 0, 255));
    open(1);
    chooseEffect(5);
    QTest::mouseClick(editor->PresetSwatches()[2], Qt::LeftButton);
    moveBar(editor->TBBRIGHT, 90);
    expire(editor->TimerChangeColor);
    editor->ONundo();
    editor->ONSAVE();
    ASSERT_EQ(calls.size(), 10u);
    // Each of the five writes opens the gate and then sends zone 1's block, and the profile
    // already holds that block when it is sent.
    for (size_t i = 0; i < calls.size(); i += 2) {
        EXPECT_EQ(calls[i].name, "ClearLightSyncEventWaiting") << i;
        EXPECT_EQ(calls[i + 1].name, "SetLight") << i;
        EXPECT_EQ(calls[i + 1].lightType, 1) << i;
        EXPECT_EQ(calls[i + 1].stored, calls[i + 1].block) << i; // the profile held it before the write
    }
    // The hidden speed bar of the back face still has its speed stored and sent.
    EXPECT_EQ(calls[1].block.speed, 180);
    EXPECT_EQ(calls[1].block.mode, 5);
}

TEST_F(LightEditor, TheBackFaceStripTakesThePickedHue)
{
    // The back-face strip picture is tinted from the picked colour, so blue gives an average HSL
    // hue near 240.
    store(1, block(1, 1, 100, 0, 0, 255, 255));
    open(1);
    const QString strip = QString::fromLatin1(TFrameLightSetting::kBackfaceStripPicture);
    ASSERT_TRUE(TMlSkinImages::instance().isTinted(strip));
    const QColor average = colorFromTColor(averageColor(TMlSkinImages::instance().image(strip)));
    EXPECT_NEAR(average.hslHue(), 240, 10);
    EXPECT_EQ(editor->ImageBACKFACE->BackgroundImage(), strip);
}

// Return hands the editor itself to the callback. A click on the colour mark copies the picked
// colour's hex text.
TEST_F(LightEditor, ReturnAndCopy)
{
    open(0);
    QObject* returnedBy = nullptr;
    editor->SetReturnCallBackEvent([&](QObject* Sender) { returnedBy = Sender; });
    editor->ONGOLIGHTSELECT();
    EXPECT_EQ(returnedBy, editor.get());
    QTest::mouseClick(editor->PresetSwatches()[4], Qt::LeftButton);
    QTest::mouseClick(editor->LBLCOLORMARK, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("D2278D"));
}

// Unlike a zone switch, UNINIT drops the pending brightness colour without sending it, stops both
// timers and frees the history.
TEST_F(LightEditor, UninitStopsThePendingWorkAndFreesTheHistory)
{
    open(0);
    moveBar(editor->TBBRIGHT, 20);
    editor->UNINIT();
    EXPECT_FALSE(editor->TimerChangeColor->isActive());
    EXPECT_FALSE(editor->TimerToPushUndoStack->isActive());
    EXPECT_FALSE(editor->HasUndoStack());
    EXPECT_TRUE(sent().empty());
}
