#pragma once
// TSkinLib: gives the skin one colour. It tints a fixed list of skin images and colours the title
// bars of the skin forms bound to it, with a colour from a table of sixteen (cmDefault) or made from
// a hue and a saturation (cmCustom). Settings take effect at the next Apply.

#include "controls/uiColor.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <array>

class TMlSkinForm;
class TMlSkinImages;

enum class TColorMode { cmDefault, cmCustom };

class TSkinLib {
public:
    // The colour table, indexed by ColorIndex.
    static const std::array<TColor, 16> ColorTable;
    // The ids of the skin images that are tinted, in tinting order.
    static const QStringList TintedImageIds;

    // Creates the manager on `images` in its default state and applies it.
    explicit TSkinLib(TMlSkinImages& images);
    virtual ~TSkinLib() = default;
    TSkinLib(const TSkinLib&) = delete;
    TSkinLib& operator=(const TSkinLib&) = delete;

    void Apply();
    // The colour of the current settings; `defaultColor` for a mode that has none.
    TColor GetColor(TColor defaultColor) const;
    TColor GetRealColor() const { return FRealColor; }
    // When the manager is not active this first resets the settings to their defaults.
    bool Active();

    int ColorIndex() const { return FColorIndex; }
    // Values outside the table are rejected: the index stays as it was.
    void setColorIndex(int value);
    int H() const { return FH; }
    void setH(int value);
    int S() const { return FS; }
    void setS(int value);
    TColorMode ColorMode() const { return FColorMode; }
    void setColorMode(TColorMode value);

    void BindingMlSkinForm(TMlSkinForm* SkinForm);
    void UnbindMlSkinForm(TMlSkinForm* SkinForm);
    int boundFormCount() const { return int(FMlSkinFormList.size()); }

protected:
    virtual void DoApply();
    virtual void DoApplyForm(TMlSkinForm* form);
    virtual void DoTintImages();

    void setActive(bool value) { FActive = value; }

private:
    TMlSkinImages& FImages;
    QList<TMlSkinForm*> FMlSkinFormList; // the forms are not owned
    int FColorIndex = 0;
    bool FActive = true;
    TColor FRealColor = 0;
    int FH = 50;
    TColorMode FColorMode = TColorMode::cmDefault;
    int FS = 50;
};

// The program's one skin colour manager, made at first use on the program's skin images and kept
// until the program ends.
TSkinLib& SkinLib();

// A copy of `grey` in the hue and saturation of `color`, each pixel keeping its own lightness; fully
// transparent pixels stay as they are.
QImage tintImage(const QImage& grey, TColor color);

// The mean of each colour channel over all pixels of `image`.
TColor averageColor(const QImage& image);
