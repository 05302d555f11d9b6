#pragma once
// TKeyboardPicture: what the two keyboard pictures share. A 806 x 250 frame holding one background
// panel with the keyboard's image, whose children are the 67 transparent key buttons "K0".."K74".
// A click on a key hands the key's HID code, name and KeyLocation to the owner through the event bound
// by SETCALLBACK; entering and leaving a key reports the key's place for a hint; UpdateSettingFlag
// puts a small badge on every key whose assignment differs from the default.
//
// The layers differ only in the offset added to a button's position (0 or 75) and in whether badges
// may show; the two pictures derive from this class.

#include "uConst.h"

#include <QWidget>

#include <vector>

class TMlSkinColorButton;
class TuiPanel;

class TKeyboardPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 806;
    static constexpr int kHeight = 250;

    // Redraws the badges from the key maps of the current profile's active mode.
    void UpdateSettingFlag(const TKEYMAPSET& KeyMapSet);
    // Forgets the badges (the background panel still owns and frees them).
    void UNINIT();

    // The record as the last click left it.
    const TKEYMAP& KeyMap() const { return FKEYMAP; }
    // Badges by child index of the background panel; null where none was needed yet.
    const std::vector<TuiPanel*>& FlagList() const { return FFLAGLIST; }
    // The key button at a position of its layer (0..74); null for a position without a button.
    TMlSkinColorButton* keyButton(int position) const;

    // Position (0..74) of a key button, from its name "K<position>"; -1 for any other object.
    static int positionOfKeyButton(const QObject* object);

protected:
    TKeyboardPicture(QWidget* parent, const QString& panelName, const QString& image, int layerOffset);

    // Keeps both events and a copy of the record that clicks fill in.
    void bindEvents(const TKEYMAP& keyMap, TKeyMapNotifyEvent callback, TKeyMapFuncShowNotifyEvent showCallback);
    // Whether the badges may show at present; a hidden badge stays hidden.
    virtual bool showsBadges() const { return true; }

    TuiPanel* backgroundPanel() const { return FPanel; }

private:
    TMlSkinColorButton* addKeyButton(int position, int left, int top, int width);
    int keyLocationOf(const QObject* key) const;
    TuiPanel* badgeFor(size_t childIndex, const QWidget* key);

    void ONSELECTKEY(TMlSkinColorButton* key);
    void onKeyEnter(TMlSkinColorButton* key);
    void onKeyLeave(TMlSkinColorButton* key);

    TuiPanel* FPanel;
    int FLayerOffset;
    TKeyMapNotifyEvent FCALLBACK;
    TKeyMapFuncShowNotifyEvent FShowCallback;
    TKEYMAP FKEYMAP;
    std::vector<TuiPanel*> FFLAGLIST;
};
