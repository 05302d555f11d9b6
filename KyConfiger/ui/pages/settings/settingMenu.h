#pragma once
// TFrameSETTINGMENU: the settings page's side menu: a heading, one entry per sub-page (key mapping,
// lighting, macros) with a text, a picture and a marker shape, and the return button. The main
// window binds the entries' clicks and the return button to its own handlers.

#include <QWidget>

#include <array>

class TMlSkinPanel;
class TuiButton;
class TuiPanel;

class TFrameSETTINGMENU : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 240;

    explicit TFrameSETTINGMENU(QWidget* parent = nullptr);

    TuiButton* uiButton1;
    TuiButton* BTNGOCUSTOM;
    TuiPanel* TXTGOCUSTOM;
    TMlSkinPanel* IMGGOCUSTOM;
    TMlSkinPanel* CUSTOMACTIVE;
    TuiButton* BTNGOLIGHT;
    TuiPanel* TXTGOLIGHT;
    TMlSkinPanel* IMGGOLIGHT;
    TMlSkinPanel* LIGHTACTIVE;
    TuiButton* BTNGOMACRO;
    TuiPanel* TXTGOMACRO;
    TMlSkinPanel* IMGGOMACRO;
    TMlSkinPanel* MACROACTIVE;
    TuiButton* BTNGORETURN;
    TuiPanel* BTNGORETURN2;
    TMlSkinPanel* IMGGORETURN;

    // The selected entry: 0 key mapping, 1 lighting, 2 macros.
    int CurrentIndex() const { return FCurrentIndex; }

    void GOCUSTOM();
    void GOLIGHT();
    void GOMACRO();
    void ONCUSTOM(QObject* Sender = nullptr);
    void ONLIGHT(QObject* Sender = nullptr);
    void ONMACRO(QObject* Sender = nullptr);
    // Marks the sub-page shown; an index other than 0, 1 or 2 leaves every marker grey.
    void ONSTATE(int index);

    // Hover over an entry button, told apart by its Tag (1, 2, 3).
    void BTNGOCUSTOMMouseEnter(TuiButton* Sender);
    void BTNGOCUSTOMMouseLeave(TuiButton* Sender);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Entry {
        TuiButton* button;
        TuiPanel* text;
        TMlSkinPanel* picture;
        TMlSkinPanel* marker;
        const char* normalPicture;
        const char* selectedPicture;
    };

    void MakeEntry(Entry& entry, int tag, const char* button, const char* text, const char* picture,
                   const char* marker, int top);
    void Select(int index);
    void Highlight(const Entry& entry, bool on);
    void Retranslate();

    TuiPanel* FHeadingText;
    std::array<Entry, 3> FEntries{};
    int FCurrentIndex = 0;
};
