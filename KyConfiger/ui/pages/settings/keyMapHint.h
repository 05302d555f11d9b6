#pragma once
// TFormKeyMapHint: the small window that shows the function of the key under the mouse on the
// keyboard picture. It never takes the focus: neither showing it nor clicking it activates it.

#include <QWidget>

class TMlSkinLabel;
class TMlSkinPanel;

class TFormKeyMapHint : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 141;
    static constexpr int kClientHeight = 74;
    // The label is centred in the part above the pointer tip.
    static constexpr int kContentWidth = 141;
    static constexpr int kContentHeight = 60;

    explicit TFormKeyMapHint(QWidget* owner);

    TMlSkinPanel* BACK;
    TMlSkinLabel* LBLCONTENT;

    // The label's caption; the label takes the width of its text.
    void SetContent(const QString& Content);
    // Centres the label in the content area (fractions dropped).
    void CentreContent();
};
