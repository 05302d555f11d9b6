#pragma once
// The skin pack's label: one line of text in its own font colour and alignment. A disabled label
// still draws its text in its colour (a skinned label has no greyed look) and lets clicks through
// to its parent.

#include "controls/mlSkin/MlSkinTypes.h"

#include <QWidget>

class TMlSkinLabel : public QWidget {
    Q_OBJECT
public:
    explicit TMlSkinLabel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void setCaption(const QString& value);
    TAlignment Alignment() const { return FAlignment; }
    void setAlignment(TAlignment value);
    TVerticalAlignment Layout() const { return FLayout; }
    void setLayout(TVerticalAlignment value);
    TColor FontColor() const { return FFontColor; }
    void setFontColor(TColor value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    TAlignment FAlignment = taLeftJustify;
    TVerticalAlignment FLayout = taAlignTop;
    TColor FFontColor = 0;
};
