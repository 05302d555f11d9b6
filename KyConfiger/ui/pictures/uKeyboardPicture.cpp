/*
 * Builds the shared keyboard picture: a background panel whose first children are the key buttons,
 * each wired to click, hover and press handlers. A click fills the bound key map copy with the
 * key's code, name and KeyLocation and passes it to the callback, while hover reports the key's
 * place to the show callback. UpdateSettingFlag walks the panel's children and shows a badge, made
 * on first need, on each key whose first matching key map marks it.
 */
#include "pictures/uKeyboardPicture.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "pictures/uKeyButtons.h"
#include "pictures/uKeyPositions.h"
#include "uiKeyCode.h"
#include "controls/uiPanel.h"

#include <algorithm>

namespace {

constexpr TColor kKeyPressedColor = 0x3854FF;

constexpr int kBadgeWidth = 9;
constexpr int kBadgeHeight = 7;
constexpr int kBadgeInsetRight = 12;
constexpr int kBadgeInsetBottom = 10;

// Whether a key map marks its key as changed: anything but a type-1 map with no target key.
bool marksKey(const TKEYMAP& keyMap)
{
    return keyMap.keymapType != 1 || keyMap.keyCode != 0;
}

} // namespace

TKeyboardPicture::TKeyboardPicture(QWidget* parent, const QString& panelName, const QString& image, int layerOffset)
    : QWidget(parent), FPanel(new TuiPanel(this)), FLayerOffset(layerOffset)
{
    resize(kWidth, kHeight);
    FPanel->setObjectName(panelName);
    FPanel->setBackgroundImage(image);
    FPanel->setGeometry(rect());
    // Keys are created here, before any badge exists, so they come first among the panel's
    // children; UpdateSettingFlag's child indexes rely on this.
    for (const TKeyButtonPlace& place : KeyButtonPlaces())
        addKeyButton(place.position, place.left, place.top, place.width);
}

TMlSkinColorButton* TKeyboardPicture::addKeyButton(int position, int left, int top, int width)
{
    auto* key = createKeyButton(FPanel, position, QRect(left, top, width, kKeyButtonHeight), 0, kKeyPressedColor);
    connect(key, &TMlSkinColorButton::Click, this, [this, key] { ONSELECTKEY(key); });
    connect(key, &TMlSkinColorButton::MouseEnter, this, [this, key] { onKeyEnter(key); });
    connect(key, &TMlSkinColorButton::MouseLeave, this, [this, key] { onKeyLeave(key); });
    connect(key, &TMlSkinColorButton::MouseDown, key, [key] { showKeyPressed(key); });
    connect(key, &TMlSkinColorButton::MouseUp, key, [key] { showKeyReleased(key); });
    return key;
}

int TKeyboardPicture::positionOfKeyButton(const QObject* object)
{
    const int position = keyButtonNumber(object);
    // Positions 75 and up, and the -1 of a non-key object, both give -1.
    return position < kKeyPositionsPerLayer ? position : -1;
}

TMlSkinColorButton* TKeyboardPicture::keyButton(int position) const
{
    return FPanel->findChild<TMlSkinColorButton*>(QStringLiteral("K%1").arg(position), Qt::FindDirectChildrenOnly);
}

int TKeyboardPicture::keyLocationOf(const QObject* key) const
{
    // For example, K10 gives 10 on the default layer and 85 on the FN layer.
    return positionOfKeyButton(key) + FLayerOffset;
}

void TKeyboardPicture::bindEvents(const TKEYMAP& keyMap, TKeyMapNotifyEvent callback,
                                  TKeyMapFuncShowNotifyEvent showCallback)
{
    FCALLBACK = std::move(callback);
    FShowCallback = std::move(showCallback);
    FKEYMAP = keyMap;
}

void TKeyboardPicture::ONSELECTKEY(TMlSkinColorButton* key)
{
    const int keyLocation = keyLocationOf(key);
    // Only the code, name and location change; every other field keeps what bindEvents copied in.
    FKEYMAP.hidcode = HidCodeOfKeyLocation(keyLocation);
    FKEYMAP.keyName = KeyNameOfHidCode(FKEYMAP.hidcode, false);
    FKEYMAP.KeyLocation = keyLocation;
    if (FCALLBACK)
        FCALLBACK(this, FKEYMAP, false);
}

void TKeyboardPicture::onKeyEnter(TMlSkinColorButton* key)
{
    // A disabled key still hears the pointer arrive; the pictures ignore it like a click.
    if (!key->isEnabled())
        return;
    showKeyHover(key);
    if (!FShowCallback)
        return;
    const int keyLocation = keyLocationOf(key);
    const QRect place = key->geometry();
    // The hint anchor is the key's top centre in panel pixels: a key at left 100 with width 48
    // reports x 124.
    FShowCallback(key, HidCodeOfKeyLocation(keyLocation), keyLocation, place.left() + place.width() / 2, place.top(),
                  place.width(), place.height(), true);
}

void TKeyboardPicture::onKeyLeave(TMlSkinColorButton* key)
{
    if (!key->isEnabled())
        return;
    hideKeyHover(key);
    if (!FShowCallback)
        return;
    const int keyLocation = keyLocationOf(key);
    FShowCallback(key, HidCodeOfKeyLocation(keyLocation), keyLocation, 0, 0, 0, 0, false);
}

void TKeyboardPicture::UpdateSettingFlag(const TKEYMAPSET& KeyMapSet)
{
    const QObjectList& children = FPanel->children();
    const size_t childCount = static_cast<size_t>(children.size());
    // The list only grows, so badges made on earlier passes keep their slots.
    if (FFLAGLIST.size() < childCount)
        FFLAGLIST.resize(childCount, nullptr);
    // Badges made below are appended to the children after the keys, so the indexes stay put.
    for (size_t i = 0; i < childCount; ++i) {
        auto* key = qobject_cast<QWidget*>(children.at(static_cast<qsizetype>(i)));
        if (positionOfKeyButton(key) < 0)
            continue;
        if (FFLAGLIST[i] != nullptr)
            FFLAGLIST[i]->hide();
        if (!showsBadges())
            continue;
        const int32_t code = HidCodeOfKeyLocation(keyLocationOf(key));
        // Only the first key map with this HID code decides; later maps with the same code are not
        // looked at.
        const auto first = std::find_if(KeyMapSet.begin(), KeyMapSet.end(),
                                        [code](const TKEYMAP& keyMap) { return keyMap.hidcode == code; });
        if (first != KeyMapSet.end() && marksKey(*first))
            badgeFor(i, key)->show();
    }
}

TuiPanel* TKeyboardPicture::badgeFor(size_t childIndex, const QWidget* key)
{
    TuiPanel*& badge = FFLAGLIST[childIndex];
    // Each child index gets at most one badge, which later passes reuse.
    if (badge != nullptr)
        return badge;
    badge = new TuiPanel(FPanel);
    badge->setObjectName(QStringLiteral("Flag%1").arg(key->objectName()));
    badge->setBackgroundImage(QStringLiteral("arrow_down_a"));
    // The badge sits 12 px in from the key's right edge and 10 px up from its bottom: a 48 x 48
    // key at (100, 50) puts its 9 x 7 badge at (136, 88).
    badge->setGeometry(key->x() + key->width() - kBadgeInsetRight, key->y() + key->height() - kBadgeInsetBottom,
                       kBadgeWidth, kBadgeHeight);
    // The badge sits on the key's corner: clicks there still belong to the key.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    return badge;
}

void TKeyboardPicture::UNINIT()
{
    // Only the pointers are dropped; the next UpdateSettingFlag makes new badges for any key that
    // needs one.
    FFLAGLIST.clear();
}
