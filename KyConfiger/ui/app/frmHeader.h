#pragma once
// TFrameHeader: the main window's own title bar, 120 pixels high: background, logo, the language
// switch and the settings, minimise, full-screen and close buttons. Dragging the title bar moves
// the window; what the buttons do is bound by the main window.

#include <QWidget>

class TMlSkinColorButton;
class TMlSkinPanel;
class TuiPanel;
class TuiSwitchButton;

class TFrameHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 120;
    static constexpr int kDesignWidth = 1380;

    explicit TFrameHeader(QWidget* parent = nullptr);

    TuiPanel* KYHEADERPANEL;
    TMlSkinPanel* KYLOGO;
    TuiSwitchButton* uiLanguageSwitch;
    QWidget* KYBUTTONGROUP;
    TMlSkinColorButton* KYSETTINGS;
    TMlSkinColorButton* KYMIN;
    TMlSkinColorButton* KYFULLSCREEN;
    TMlSkinColorButton* KYCLOSE;

    // True while a drag that the window system could not take is moving the window by hand.
    bool isManualDrag() const { return FDragging; }

signals:
    void KYHEADERPANELDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void KYHEADERPANELMouseDown(const QPoint& position);

    bool FDragging = false;
    QPoint FDragOffset; // the pointer's place in the window when the drag began
};
