#pragma once
// The skin pack's drop-down list, drawn by its owner: each item's rectangle is filled in the
// selection colour (RGB 241, 76, 0) for the selected item and in a near-black (RGB 25, 25, 25)
// otherwise, and the item's text is drawn in the list's font and font colour on one line, vertically
// centred, from 5 pixels inside the left edge to 6 pixels short of the right edge. Each item can carry
// a value (an integer) beside its text.

#include "controls/uiColor.h"

#include <QComboBox>

class TMlSkinComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr TColor kSelectedFill = 0x004CF1; // RGB (241, 76, 0)
    static constexpr TColor kItemFill = 0x191919;     // RGB (25, 25, 25)

    explicit TMlSkinComboBox(QWidget* parent = nullptr);

    TColor FontColor() const { return FFontColor; }
    void setFontColor(TColor value);
    // Height of one item of the dropped-down list.
    int ItemHeight() const { return FItemHeight; }
    void setItemHeight(int value);

    // The value of item `index`; 0 for an index outside the list or an item without one.
    int ItemValue(int index) const;
    void setItemValue(int index, int value);
    // Index of the first item carrying `value`; -1 when none does.
    int IndexOfValue(int value) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyStyle();

    TColor FFontColor = clTextGrey;
    int FItemHeight = 26;
};
