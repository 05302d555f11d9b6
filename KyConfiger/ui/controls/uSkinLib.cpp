/*
 * Keeps one skin colour and pushes it into images and forms. Setters change only fields; Apply,
 * through DoApply, tints each listed image from its greyscale copy in the image store, or restores
 * the originals for the default colour, and then gives every bound form the resulting title bar
 * colour. That colour is the average of the first tinted image, so the title bar matches the
 * tinted artwork rather than the raw setting. A form bound later is coloured at once with the last
 * result.
 */
#include "controls/uSkinLib.h"

#include "controls/mlSkin/MlSkinForm.h"
#include "controls/mlSkin/MlSkinImages.h"

#include <cmath>

const std::array<TColor, 16> TSkinLib::ColorTable = {
    0x5071F0, 0x548479, 0x35AAE7, 0xACB050, 0xCCC62F, 0x2E1ABE, 0x4076DA, 0x9E5D59,
    0xDB9B00, 0x83BE6A, 0x434F5F, 0x095AFF, 0x9A8100, 0x9F63B1, 0x8AA3C5, 0x474645,
};

const QStringList TSkinLib::TintedImageIds = {
    "10", "1", "5", "7", "9", "11", "12", "15", "16", "MlSkinButton", "MlSkinCheckBox", "MlSkinRadiobtn",
    "MlSkinBorderHot", "seach", "00529[18x18x8BPP]", "00533[18x18x8BPP]", "00544[18x18x8BPP]",
    "00546[18x18x8BPP]", "00548[18x18x8BPP]", "00556[18x18x8BPP]", "00560[18x18x8BPP]",
};

// The virtual call made inside the constructor runs TSkinLib's own DoApply, as C++ dispatches
// during construction.
TSkinLib::TSkinLib(TMlSkinImages& images) : FImages(images)
{
    Apply();
}

void TSkinLib::Apply()
{
    DoApply();
}

TColor TSkinLib::GetColor(TColor defaultColor) const
{
    switch (FColorMode) {
    case TColorMode::cmDefault:
        return ColorTable[std::size_t(FColorIndex)];
    // Example: H 50 and S 50 give HSL (0.5, 0.5, 0.5), which is RGB (64, 191, 191), stored as
    // 0xBFBF40.
    case TColorMode::cmCustom:
        {
        // Qt rejects values outside 0..1, so settings beyond 0..100 act as the nearest end.
        const float hue = qBound(0.0f, float(FH) / 100.0f, 1.0f);
        const float saturation = qBound(0.0f, float(FS) / 100.0f, 1.0f);
        return tcolorFromColor(QColor::fromHslF(hue, saturation, 0.5f));
    }
    }
    return defaultColor;
}

bool TSkinLib::Active()
{
    // An inactive manager falls back to table entry 0 in default mode, so reactivating it starts
    // from the untinted look.
    if (!FActive) {
        FColorMode = TColorMode::cmDefault;
        FColorIndex = 0;
    }
    return FActive;
}

void TSkinLib::setColorIndex(int value)
{
    if (value >= 0 && value < int(ColorTable.size()))
        FColorIndex = value;
}

void TSkinLib::setH(int value)
{
    FH = value;
}

void TSkinLib::setS(int value)
{
    FS = value;
}

void TSkinLib::setColorMode(TColorMode value)
{
    FColorMode = value;
}

void TSkinLib::BindingMlSkinForm(TMlSkinForm* SkinForm)
{
    // A form appears in the list at most once, so the single removal in UnbindMlSkinForm clears
    // it.
    if (!FMlSkinFormList.contains(SkinForm))
        FMlSkinFormList.append(SkinForm);
    DoApplyForm(SkinForm);
}

void TSkinLib::UnbindMlSkinForm(TMlSkinForm* SkinForm)
{
    const qsizetype last = FMlSkinFormList.lastIndexOf(SkinForm);
    if (last >= 0)
        FMlSkinFormList.removeAt(last);
}

void TSkinLib::DoApply()
{
    if (!Active())
        return;
    DoTintImages();
    for (TMlSkinForm* form : FMlSkinFormList) {
        if (form)
            DoApplyForm(form);
    }
}

void TSkinLib::DoApplyForm(TMlSkinForm* form)
{
    if (!Active() || !form)
        return;
    form->setTitleBarColor(FRealColor);
    form->refreshSkin();
}

void TSkinLib::DoTintImages()
{
    FRealColor = GetColor(0);
    // Table entry 0 in default mode means the untinted skin, so the original images are put back
    // instead of tinted ones.
    const bool tint = FColorIndex != 0 || FColorMode != TColorMode::cmDefault;
    for (const QString& id : TintedImageIds) {
        if (!tint) {
            FImages.restore(id);
            continue;
        }
        const std::optional<QImage> grey = FImages.greyscale(id);
        if (!grey)
            continue;
        const QImage tinted = tintImage(*grey, FRealColor);
        FImages.setTinted(id, tinted);
        // Only the first id sets the real colour; if its greyscale copy is missing, the computed
        // setting stays as the real colour.
        if (id == TintedImageIds.first())
            FRealColor = averageColor(tinted);
    }
}

QImage tintImage(const QImage& grey, TColor color)
{
    // Hue and saturation on the 0..255 scale, as the skin pack's HSL adjustment takes them.
    const QColor tone = colorFromTColor(color);
    // hslHueF is -1 for greys, so a grey colour is treated as hue 0.
    const int hue = std::lround(qMax(0.0f, tone.hslHueF()) * 255.0f);
    const int saturation = std::lround(tone.hslSaturationF() * 255.0f);

    QImage result = grey.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) == 0)
                continue;
            const float lightness = QColor::fromRgb(pixel).lightnessF();
            const QColor shade = QColor::fromHslF(float(hue) / 255.0f, float(saturation) / 255.0f, lightness);
            line[x] = qRgba(shade.red(), shade.green(), shade.blue(), qAlpha(pixel));
        }
    }
    return result;
}

TColor averageColor(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    // The sums are 64-bit; each pixel counts once whatever its alpha, and an empty image gives 0.
    const qint64 count = qint64(pixels.width()) * pixels.height();
    if (count == 0)
        return 0;
    qint64 red = 0, green = 0, blue = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    return tcolorFromColor(QColor(int(red / count), int(green / count), int(blue / count)));
}

TSkinLib& SkinLib()
{
    // Created on the first call, on the shared image store; C++ runs that first construction only
    // once.
    static TSkinLib instance(TMlSkinImages::instance());
    return instance;
}
