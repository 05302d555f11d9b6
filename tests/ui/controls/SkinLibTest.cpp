// The skin colour manager: default state, tinting, bound forms and the colour table's bounds.
#include "controls/mlSkin/MlSkinForm.h"
#include "controls/mlSkin/MlSkinImages.h"
#include "controls/uSkinLib.h"

#include <gtest/gtest.h>

namespace {

// The form records the last title-bar colour it was given and counts how often a colour was
// applied. refreshSkin does nothing, so the test needs no real window.
struct FakeForm : TMlSkinForm {
    void setTitleBarColor(TColor color) override
    {
        titleBar = color;
        ++applied;
    }
    void refreshSkin() override {}
    TColor titleBar = 0;
    int applied = 0;
};

// A manager whose FActive can be cleared, as nothing in the program does.
struct InactiveSkinLib : TSkinLib {
    using TSkinLib::TSkinLib;
    // setActive is reached through the subclass, so the test can put the manager into the inactive
    // state.
    void deactivate() { setActive(false); }
};

} // namespace

TEST(TSkinLib, DefaultStateRestoresEveryImageAndUsesTheFirstTableColour)
{
    TMlSkinImages images;
    // Every tinted image is marked as tinted before the manager exists, so the check below can see
    // the constructor restore each one.
    for (const QString& id : TSkinLib::TintedImageIds)
        images.setTinted(id, QImage(1, 1, QImage::Format_ARGB32));

    TSkinLib skin(images);
    EXPECT_EQ(TSkinLib::TintedImageIds.size(), 21);
    for (const QString& id : TSkinLib::TintedImageIds)
        EXPECT_FALSE(images.isTinted(id)) << id.toStdString();
    // The default state reports the first table colour as the real colour, with index 0, default
    // mode and H and S both at 50.
    EXPECT_EQ(skin.GetRealColor(), 0x5071F0u);
    EXPECT_EQ(skin.ColorIndex(), 0);
    EXPECT_EQ(skin.ColorMode(), TColorMode::cmDefault);
    EXPECT_EQ(skin.H(), 50);
    EXPECT_EQ(skin.S(), 50);
    EXPECT_TRUE(skin.Active());
}

TEST(TSkinLib, EveryTintedImageIsAPictureOfTheSkin)
{
    TMlSkinImages images;
    for (const QString& id : TSkinLib::TintedImageIds)
        EXPECT_FALSE(images.image(id).isNull()) << id.toStdString();
}

TEST(TSkinLib, ATableColourTintsTheImagesAndFormsTakeTheAverageOfTheFirst)
{
    TMlSkinImages images;
    TSkinLib skin(images);
    FakeForm form;
    skin.BindingMlSkinForm(&form);
    // Binding applies the current colour at once, so the form gets the first table colour before
    // any Apply.
    EXPECT_EQ(form.titleBar, 0x5071F0u);

    skin.setColorIndex(3);
    skin.Apply();
    for (const QString& id : TSkinLib::TintedImageIds)
        EXPECT_TRUE(images.isTinted(id)) << id.toStdString();
    const TColor average = averageColor(images.image(QStringLiteral("10")));
    // After index 3 and Apply, the real colour and the form's title bar are both the average
    // colour of tinted image "10".
    EXPECT_EQ(skin.GetRealColor(), average);
    EXPECT_EQ(form.titleBar, average);
    EXPECT_NE(form.titleBar, 0xACB050u);

    skin.setColorIndex(0);
    skin.Apply();
    // Going back to index 0 and applying again restores the untinted image.
    EXPECT_FALSE(images.isTinted(QStringLiteral("10")));
}

TEST(TSkinLib, TintKeepsEachPixelsLightnessAndLeavesTransparentOnesAlone)
{
    QImage grey(2, 1, QImage::Format_ARGB32);
    grey.setPixel(0, 0, qRgba(100, 100, 100, 255));
    grey.setPixel(1, 0, qRgba(40, 40, 40, 0));
    const QImage tinted = tintImage(grey, 0x0000FF); // pure red
    const QColor shade = tinted.pixelColor(0, 0);
    // The opaque grey pixel keeps its lightness of 100 within 1 and takes the hue of the red
    // target, which is 0.
    EXPECT_NEAR(shade.lightness(), 100, 1);
    EXPECT_EQ(shade.hslHue(), 0);
    // The pixel with alpha 0 comes through bit for bit unchanged.
    EXPECT_EQ(tinted.pixel(1, 0), grey.pixel(1, 0));
}

TEST(TSkinLib, BindingTwiceKeepsOneEntryAndAppliesTwice)
{
    TMlSkinImages images;
    TSkinLib skin(images);
    FakeForm form;
    skin.BindingMlSkinForm(&form);
    skin.BindingMlSkinForm(&form);
    EXPECT_EQ(skin.boundFormCount(), 1);
    // A second binding adds no second entry but still applies the colour again, so the form counts
    // two applications.
    EXPECT_EQ(form.applied, 2);

    skin.UnbindMlSkinForm(&form);
    skin.UnbindMlSkinForm(&form);
    EXPECT_EQ(skin.boundFormCount(), 0);
    skin.Apply();
    // Unbinding twice leaves the count at zero, and a later Apply no longer reaches the form.
    EXPECT_EQ(form.applied, 2);
}

TEST(TSkinLib, AnIndexOutsideTheTableIsRejected)
{
    TMlSkinImages images;
    TSkinLib skin(images);
    skin.setColorIndex(15);
    EXPECT_EQ(skin.GetColor(0), 0x474645u);
    for (int outside : {-1, 16, 1000}) {
        skin.setColorIndex(outside);
        // -1, 16 and 1000 are each rejected, and the index stays at the last accepted value, 15.
        // Valid indices therefore run from 0 to 15.
        EXPECT_EQ(skin.ColorIndex(), 15);
    }
}

TEST(TSkinLib, CustomModeMakesTheColourFromHueAndSaturation)
{
    TMlSkinImages images;
    TSkinLib skin(images);
    // In custom mode GetColor builds the colour from H and S. H runs from 0 to 100 around the hue
    // circle, and S 100 is full saturation.
    skin.setColorMode(TColorMode::cmCustom);
    skin.setH(0);
    skin.setS(100);
    EXPECT_EQ(skin.GetColor(0), 0x0000FFu);
    skin.setH(100); // the full circle is red again
    EXPECT_EQ(skin.GetColor(0), 0x0000FFu);
    skin.setH(250); // beyond the scale: the nearest end
    EXPECT_EQ(skin.GetColor(0), 0x0000FFu);
}

TEST(TSkinLib, ReadingActiveWhileInactiveResetsTheSettings)
{
    TMlSkinImages images;
    InactiveSkinLib skin(images);
    skin.setColorIndex(5);
    skin.setColorMode(TColorMode::cmCustom);
    skin.deactivate();
    // Reading Active() while inactive resets the index to 0 and the mode to default.
    EXPECT_FALSE(skin.Active());
    EXPECT_EQ(skin.ColorIndex(), 0);
    EXPECT_EQ(skin.ColorMode(), TColorMode::cmDefault);

    FakeForm form;
    skin.BindingMlSkinForm(&form);
    // An inactive manager applies nothing to a newly bound form.
    EXPECT_EQ(form.applied, 0);
}
