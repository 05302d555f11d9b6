// The own controls: sizes, state colours, autosize, caption drawing and the switch's hit test.
#include "LogCapture.h"
#include "PointerEvents.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinLabel.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "controls/uiSwitchButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr TColor kFontColor = 0x00FF00;    // the button's Font colour
constexpr TColor kFontHotColor = 0x0000FF; // its FontHot colour

// A loaded button as a form makes it: Font and FontHot with their own colours.
std::unique_ptr<TuiButton> loadedButton(bool filled)
{
    // The button is built without a parent, so the test's unique_ptr alone owns it and deletes it.
    auto button = std::make_unique<TuiButton>();
    button->setFontColor(kFontColor);
    SkinFont hot;
    hot.Color = kFontHotColor;
    button->setFontHot(hot);
    button->setBRoundFrame(filled);
    // Loaded() comes last, after the fonts and the style are set. A button that never gets it
    // raises no OnClick, as UntilLoadedAClickRaisesNothing shows.
    button->Loaded();
    return button;
}

QColor pixelAt(QWidget& widget, QPoint point)
{
    // grab() renders the widget into a pixmap without showing it, and each call renders again, so
    // the pixel reflects the control's latest state.
    return widget.grab().toImage().pixelColor(point);
}

} // namespace

TEST(TuiButton, StartsWithItsDesignSizeAndColours)
{
    TuiButton button;
    // These are the design defaults of a button that is neither loaded nor given any property.
    EXPECT_EQ(button.size(), QSize(100, 26));
    EXPECT_EQ(button.BNormalColor(), 0x969696u);
    EXPECT_EQ(button.BHotColor(), 0x1F337Au);
    EXPECT_EQ(button.BPressedColor(), 0x124EE3u);
    EXPECT_EQ(button.BRoundFrameSize(), 3);
    EXPECT_FALSE(button.BRoundFrame());
    EXPECT_EQ(button.BBorderAlpha(), 255);
    EXPECT_EQ(button.Alpha(), 0);
    EXPECT_EQ(button.Margins(), QMargins(3, 3, 3, 3));
    // The inner button fills the outer one exactly, and its border starts in BNormalColor.
    EXPECT_EQ(button.innerButton()->geometry(), button.rect());
    EXPECT_EQ(button.innerButton()->BorderColor(), 0x969696u);
}

// Each row: the style, the event, then the inner button's border colour, hot colour, font colour
// and hot font colour afterwards.
struct StateRow {
    bool filled;
    // One of "enter", "leave" or "down". Any other text, such as "up", is run as a press followed
    // by a release.
    const char* event;
    TColor border;
    TColor hot;
    TColor font;
    TColor hotFont;
};

// A value-parameterised fixture: each StateRow in the instantiation below runs FollowTheStateTable
// once.
class TuiButtonStates : public ::testing::TestWithParam<StateRow> {};

TEST_P(TuiButtonStates, FollowTheStateTable)
{
    const StateRow row = GetParam();
    // Each row gets a fresh loaded button, so no state carries over from an earlier row.
    auto button = loadedButton(row.filled);
    TMlSkinColorButton* inner = button->innerButton();
    const std::string event = row.event;
    if (event == "enter") {
        pointerEnters(inner);
    } else if (event == "leave") {
        // The leave case first enters, so the row checks the return from the hot state to the
        // normal colours.
        pointerEnters(inner);
        pointerLeaves(inner);
    } else if (event == "down") {
        QTest::mousePress(inner, Qt::LeftButton, {}, QPoint(5, 5));
    } else {
        // Press and release both land at (5, 5), inside the inner button. The row expects the hot
        // colours back after the release.
        QTest::mousePress(inner, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(inner, Qt::LeftButton, {}, QPoint(5, 5));
    }
    // While the button is pressed, the border and the hot colour both take BPressedColor.
    // Otherwise they follow hot or normal.
    EXPECT_EQ(inner->BorderColor(), row.border);
    EXPECT_EQ(inner->HotColor(), row.hot);
    EXPECT_EQ(inner->Font().Color, row.font);
    EXPECT_EQ(inner->HotFont().Color, row.hotFont);
}

// Eight rows: four events for each of the two styles. In the outline rows only the hot font colour
// follows the state and the normal font colour stays at BNormalColor.
INSTANTIATE_TEST_SUITE_P(
    Table, TuiButtonStates,
    ::testing::Values(
        // Outline style: the text takes the state colour.
        StateRow{false, "enter", 0x1F337A, 0x1F337A, 0x969696, 0x1F337A},
        StateRow{false, "leave", 0x969696, 0x1F337A, 0x969696, 0x1F337A},
        StateRow{false, "down", 0x124EE3, 0x124EE3, 0x969696, 0x124EE3},
        StateRow{false, "up", 0x1F337A, 0x1F337A, 0x969696, 0x1F337A},
        // Filled style: the text keeps the colours of Font and FontHot.
        StateRow{true, "enter", 0x1F337A, 0x1F337A, kFontColor, kFontHotColor},
        StateRow{true, "leave", 0x969696, 0x1F337A, kFontColor, kFontHotColor},
        StateRow{true, "down", 0x124EE3, 0x124EE3, kFontColor, kFontHotColor},
        StateRow{true, "up", 0x1F337A, 0x1F337A, kFontColor, kFontHotColor}),
    [](const ::testing::TestParamInfo<StateRow>& info) {
        // Test names come out as, for example, Filled_enter or Outline_down. The event texts hold
        // only letters, so the names stay valid for gtest.
        return std::string(info.param.filled ? "Filled_" : "Outline_") + info.param.event;
    });

TEST(TuiButton, AtRestDrawsBorderAndTextInTheNormalColourAndFollowsItsChange)
{
    auto button = loadedButton(false);
    // (0, 13) is the left edge at the vertical middle of the 26-pixel-high button, so it lies on
    // the border.
    EXPECT_EQ(pixelAt(*button, QPoint(0, 13)), colorFromTColor(0x969696));

    button->setBNormalColor(0x0000FF); // red in the platform's byte order
    // Changing BNormalColor on a loaded outline button updates both the inner border and the inner
    // font colour at once. The new grab then shows the red pixel.
    EXPECT_EQ(button->innerButton()->BorderColor(), 0x0000FFu);
    EXPECT_EQ(button->innerButton()->Font().Color, 0x0000FFu);
    EXPECT_EQ(pixelAt(*button, QPoint(0, 13)), QColor(255, 0, 0));
}

TEST(TuiButton, FilledStyleFillsTheFaceInTheStateColour)
{
    auto button = loadedButton(true);
    TMlSkinColorButton* inner = button->innerButton();
    // (50, 3) is the horizontal middle just inside the 3-pixel margins. In the filled style the
    // face there goes through the normal, hot and pressed colours.
    EXPECT_EQ(pixelAt(*button, QPoint(50, 3)), colorFromTColor(0x969696));
    pointerEnters(inner);
    EXPECT_EQ(pixelAt(*button, QPoint(50, 3)), colorFromTColor(0x1F337A));
    QTest::mousePress(inner, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(pixelAt(*button, QPoint(50, 3)), colorFromTColor(0x124EE3));
}

TEST(TuiButton, ClickRaisesOnClickWithTheButtonAsSender)
{
    auto button = loadedButton(false);
    button->setTag(7);
    int tag = -1;
    // OnClick carries the outer TuiButton and not the inner one. That is why the tag set on the
    // outer button, 7, comes back through the sender.
    QObject::connect(button.get(), &TuiButton::OnClick, [&](TuiButton* sender) { tag = sender->Tag(); });
    QTest::mouseClick(button->innerButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(tag, 7);
}

TEST(TuiButton, UntilLoadedAClickRaisesNothing)
{
    TuiButton button;
    QSignalSpy clicks(&button, &TuiButton::OnClick);
    QTest::mouseClick(button.innerButton(), Qt::LeftButton, {}, QPoint(10, 10));
    // The click reaches the inner button, but the outer button has not had Loaded(), so no OnClick
    // is raised.
    EXPECT_EQ(clicks.count(), 0);
}

TEST(TuiButton, AutosizeWidensForALongerCaptionOnlyAndNeverShrinks)
{
    const QString longCaption = QStringLiteral("A caption far longer than one hundred pixels of text");
    TuiButton fixed;
    fixed.setCaption(longCaption);
    // Without IsAutoSize the caption never changes the width, which stays at the design width of
    // 100.
    EXPECT_EQ(fixed.width(), 100);

    TuiButton growing;
    growing.setPadding(QMargins(4, 0, 6, 0));
    growing.setIsAutoSize(true);
    growing.setCaption(longCaption);
    const int textWidth = QFontMetrics(growing.font()).horizontalAdvance(longCaption);
    // The autosized width is left padding + text advance + right padding. Padding 4 and 6 add 10
    // pixels to the measured text width.
    EXPECT_EQ(growing.width(), 4 + textWidth + 6);
    growing.setCaption(QStringLiteral("OK"));
    // A shorter caption leaves the widened width in place, yet the inner button still shows the
    // new text.
    EXPECT_EQ(growing.width(), 4 + textWidth + 6);
    EXPECT_EQ(growing.innerButton()->Text(), QStringLiteral("OK"));
}

TEST(TuiButton, RoundFrameWithoutARadiusTakesThree)
{
    TuiButton button;
    button.setBRoundFrameSize(0);
    EXPECT_FALSE(button.BRoundFrame());
    button.setBRoundFrame(true);
    // Turning on the round frame while its size is 0 falls back to a radius of 3 on both the outer
    // and the inner button.
    EXPECT_EQ(button.BRoundFrameSize(), 3);
    EXPECT_EQ(button.innerButton()->RoundSize(), 3);
    EXPECT_TRUE(button.innerButton()->RoundFrame());
    // The inner button's Alpha follows the round frame: 255 when it is on and 0 when it is off,
    // matching the default Alpha of 0.
    EXPECT_EQ(button.innerButton()->Alpha(), 255);

    button.setBRoundFrame(false);
    EXPECT_EQ(button.innerButton()->Alpha(), 0);
}

TEST(TuiButton, FontHotIsCopiedToTheInnerButtonAndLogged)
{
    testsupport::LogCapture log;
    TuiButton button;
    SkinFont hot{QFont(QStringLiteral("DejaVu Sans")), 0x0000FF};
    button.setFontHot(hot);
    EXPECT_EQ(button.innerButton()->HotFont().face.family(), hot.face.family());
    EXPECT_EQ(button.innerButton()->HotFont().Color, 0x0000FFu);
    // The captured log must hold exactly one entry containing SetFontHot for the single call.
    EXPECT_EQ(log.count("SetFontHot"), 1u);
}

TEST(TuiButton, FontChangeKeepsTheInnerFontsInStep)
{
    auto button = loadedButton(true);
    QFont changed(QStringLiteral("DejaVu Serif"));
    changed.setPixelSize(19);
    // setSkinFont replaces the face of both Font and HotFont on the inner button, and the pixel
    // size 19 carries over.
    button->setSkinFont({changed, 0x123456});
    EXPECT_EQ(button->innerButton()->Font().face.family(), changed.family());
    EXPECT_EQ(button->innerButton()->Font().face.pixelSize(), 19);
    EXPECT_EQ(button->innerButton()->HotFont().face.family(), changed.family());
    // The filled style restores the remembered font colour, which is now the new Font's.
    button->setBRoundFrame(true);
    EXPECT_EQ(button->innerButton()->Font().Color, 0x123456u);
}

TEST(TuiButton, DownOfOneGroupStaysOnOneButton)
{
    QWidget form;
    TuiButton first(&form);
    TuiButton second(&form);
    // Both buttons share a parent form and group index 1.
    first.setBGroupIndex(1);
    second.setBGroupIndex(1);
    first.setDown(true);
    // Putting the second button down releases the first, so at most one button of the group is
    // down.
    second.setDown(true);
    EXPECT_FALSE(first.Down());
    EXPECT_TRUE(second.Down());
}

TEST(TuiPanel, StartsWithItsDesignSizeAndPadding)
{
    TuiPanel panel;
    // The panel starts at the same 100 by 26 design size as the button, with only a 3-pixel left
    // padding.
    EXPECT_EQ(panel.size(), QSize(100, 26));
    EXPECT_EQ(panel.Padding(), QMargins(3, 0, 0, 0));
    EXPECT_TRUE(panel.CaptionVisible());
    EXPECT_EQ(panel.Alpha(), 0);
    // The inner label stays hidden, so the panel's caption does not come from it.
    EXPECT_FALSE(panel.innerLabel()->isVisible());
}

TEST(TuiPanel, CaptionFlagsFollowTheAlignmentsAndTheReadingOrder)
{
    struct Row {
        TAlignment horizontal;
        TVerticalAlignment vertical;
        Qt::Alignment expected;
        Qt::Alignment rightToLeft;
    };
    const Row rows[] = {
        {taLeftJustify, taAlignTop, Qt::AlignLeft | Qt::AlignTop, Qt::AlignRight | Qt::AlignTop},
        {taRightJustify, taAlignBottom, Qt::AlignRight | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignBottom},
        {taCenter, taVerticalCenter, Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter},
    };
    for (const Row& row : rows) {
        TuiPanel panel;
        panel.setAlignmentHorizontal(row.horizontal);
        panel.setAlignmentVertical(row.vertical);
        const Qt::Alignment resolved = ~Qt::Alignment(Qt::AlignAbsolute); // left and right are already mirrored
        EXPECT_EQ(panel.captionFlags() & resolved, row.expected);
        // The direction is switched on the same panel after the left-to-right check, so each row
        // checks both reading orders. Centred rows come out unchanged, while left and right swap.
        panel.setLayoutDirection(Qt::RightToLeft);
        EXPECT_EQ(panel.captionFlags() & resolved, row.rightToLeft);
    }
}

TEST(TuiPanel, DrawsTheCaptionInItsFontColourOnlyWhenCaptionVisible)
{
    TuiPanel panel;
    panel.setFontColor(0x0000FF);
    QFont big = panel.font();
    big.setPixelSize(24);
    panel.setFont(big);
    // A 24-pixel font centred vertically in the 26-pixel-high panel, so row 13 crosses the
    // caption's glyphs.
    panel.setCaption(QStringLiteral("████"));
    panel.setAlignmentVertical(taVerticalCenter);

    const QImage withCaption = panel.grab().toImage();
    bool redFound = false;
    // The scan stops at the first pixel in row 13 that has the font colour 0x0000FF, read as
    // QColor(255, 0, 0).
    for (int x = 0; x < withCaption.width() && !redFound; ++x)
        redFound = withCaption.pixelColor(x, 13) == QColor(255, 0, 0);
    EXPECT_TRUE(redFound);

    panel.setCaptionVisible(false);
    TuiPanel empty;
    // Once CaptionVisible is off, the panel renders exactly like a fresh default panel, even
    // though its font and caption differ.
    EXPECT_EQ(panel.grab().toImage(), empty.grab().toImage());
}

TEST(TuiPanel, AutosizeWidensLikeTheButton)
{
    TuiPanel panel;
    panel.setIsAutoSize(true);
    const QString caption = QStringLiteral("Another caption longer than the panel is wide");
    panel.setCaption(caption);
    // The width is the default padding (3 on the left, 0 on the right) plus the caption's advance,
    // and the inner label receives the caption too.
    EXPECT_EQ(panel.width(), 3 + QFontMetrics(panel.font()).horizontalAdvance(caption));
    EXPECT_EQ(panel.innerLabel()->Caption(), caption);
}

TEST(TuiSwitchButton, StartsOffWithTheNormalLabelShown)
{
    TuiSwitchButton toggle;
    // show() makes isVisible() answer for the labels themselves. On a hidden parent both labels
    // would read as not visible.
    toggle.show();
    // The switch has its own design width of 60 and padding on both sides.
    EXPECT_EQ(toggle.size(), QSize(60, 26));
    EXPECT_FALSE(toggle.Checked());
    EXPECT_EQ(toggle.Padding(), QMargins(3, 0, 3, 0));
    EXPECT_TRUE(toggle.normalLabel()->isVisible());
    EXPECT_FALSE(toggle.activeLabel()->isVisible());
    EXPECT_EQ(toggle.activeLabel()->FontColor(), 0xFFFFFFu);
}

TEST(TuiSwitchButton, CheckedFromCodeRaisesNoChangeButAClickDoes)
{
    TuiSwitchButton toggle;
    toggle.setNormalImage(QStringLiteral("OFF"));
    toggle.setActiveImage(QStringLiteral("on"));
    toggle.Loaded();
    toggle.show();
    QSignalSpy changes(&toggle, &TuiSwitchButton::OnChange);

    // Setting Checked from code shows the active label and swaps the background to the active
    // image, but raises no OnChange.
    toggle.setChecked(true);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(toggle.activeLabel()->isVisible());
    EXPECT_EQ(toggle.BackgroundImage(), QStringLiteral("on"));

    // (30, 13) is the centre of the 60 by 26 switch, where the shown label lies in either state.
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(30, 13));
    EXPECT_FALSE(toggle.Checked());
    ASSERT_EQ(changes.count(), 1);
    // OnChange carries the switch itself as its only argument.
    EXPECT_EQ(changes.at(0).at(0).value<TuiSwitchButton*>(), &toggle);
    EXPECT_EQ(toggle.BackgroundImage(), QStringLiteral("OFF"));
    EXPECT_TRUE(toggle.normalLabel()->isVisible());
}

TEST(TuiSwitchButton, AClickOutsideTheShownTextChangesNothing)
{
    QWidget form;
    TuiSwitchButton toggle(&form);
    toggle.resize(120, 26);
    toggle.setLabelWidth(60);
    toggle.Loaded();
    form.show();
    QSignalSpy changes(&toggle, &TuiSwitchButton::OnChange);

    // Off: the normal label holds the right half, so the left half does nothing.
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(20, 13));
    EXPECT_FALSE(toggle.Checked());
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(100, 13));
    EXPECT_TRUE(toggle.Checked());
    // On: the active label holds the left half, so now the right half does nothing.
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(100, 13));
    EXPECT_TRUE(toggle.Checked());
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(20, 13));
    EXPECT_FALSE(toggle.Checked());
    // Only the two clicks that land on the shown label change the state, so exactly two OnChange
    // signals are raised.
    EXPECT_EQ(changes.count(), 2);
}

TEST(TuiSwitchButton, LoadedCentresFixedWidthLabelsAndColoursThem)
{
    TuiSwitchButton toggle;
    toggle.resize(120, 26);
    toggle.setLabelWidth(50);
    toggle.setNormalColor(0xAAAAAA);
    toggle.setActiveColor(0x004CF1);
    toggle.Loaded();
    EXPECT_EQ(toggle.normalLabel()->Alignment(), taCenter);
    EXPECT_EQ(toggle.activeLabel()->Alignment(), taCenter);
    // With label width 50 on a 120-pixel switch and 3-pixel padding, the normal label sits at x =
    // 120 - 3 - 50 = 67 and the active label at x = 3. Both are full height.
    EXPECT_EQ(toggle.normalLabel()->geometry(), QRect(67, 0, 50, 26));
    EXPECT_EQ(toggle.activeLabel()->geometry(), QRect(3, 0, 50, 26));
    // Loaded gives the active label ActiveColor as its font colour.
    EXPECT_EQ(toggle.activeLabel()->FontColor(), 0x004CF1u);

    // Without a label width the labels span the control and keep their alignments.
    TuiSwitchButton wide;
    wide.Loaded();
    // With no label width the normal label spans the whole 60-pixel control, padding included, and
    // stays right-justified.
    EXPECT_EQ(wide.normalLabel()->width(), 60);
    EXPECT_EQ(wide.normalLabel()->Alignment(), taRightJustify);
}
