#pragma once
// The skin pack's timed message: a small borderless window at the bottom right of the work area
// with a title, a text and an OK button, which closes by itself after a while.

#include "controls/uiColor.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

class TMlSkinPopupMessage : public QWidget {
    Q_OBJECT
public:
    explicit TMlSkinPopupMessage(QWidget* parent = nullptr);

    // Shows `text` under `title` and starts the closing timer.
    void ShowMessage(const QString& title, const QString& text);

    void setTitleColor(TColor value);
    void setTitleFontColor(TColor value);
    void setTextColor(TColor value);
    void setBackgroundColor(TColor value);
    // The font family of the title and the text; both are drawn at FontPixelSize.
    void setFontFamily(const QString& family);
    int AutoCloseMs() const { return FAutoClose.interval(); }

    QString Title() const;
    QString Text() const;

private:
    void restyle();

    QLabel* FTitle;
    QLabel* FText;
    QPushButton* FOk;
    QTimer FAutoClose;
    TColor FTitleColor = 0x004CF1;
    TColor FTitleFontColor = 0xFFFFFF;
    TColor FTextColor = 0xAAAAAA;
    TColor FBackgroundColor = 0x191919;
    QString FFontFamily;
};
