#pragma once
// TFrameFootter: the 66-pixel footer at the bottom of the settings page: a line with the sync
// progress bar over it, the motto captions on the left, two contact captions on the right and a
// battery picture (hidden).

#include <QWidget>

class TMlSkinLabel;
class TMlSkinPanel;
class TMlSkinProgressBar;

class TFrameFootter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 66;

    explicit TFrameFootter(QWidget* parent = nullptr);

    TMlSkinPanel* FOOTERLINE;
    TMlSkinProgressBar* pbsync;
    QList<TMlSkinLabel*> MottoCaptions;
    TMlSkinLabel* LBMAIL;
    TMlSkinLabel* LBWEB;
    TMlSkinPanel* IMGBATTERY;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
