#pragma once
// The look the key-function chooser and its editors share: the key-name field, captions, the
// outlined action buttons, the target-key field and the owner-drawn lists.

#include "controls/uiColor.h"

class QLineEdit;
class QWidget;
class TMlSkinColorButton;
class TMlSkinComboBox;
class TMlSkinPanel;
class TuiButton;
class TuiPanel;

// A transparent panel without border that holds other controls.
TMlSkinPanel* MakeArea(QWidget* parent, const char* name);
// The field that shows the selected key's name: an outlined skin colour button without a click
// action, text centred in grey at 11 points.
TMlSkinColorButton* MakeKeyNameButton(QWidget* parent);
// A one-line caption at `points` in `color`, transparent.
TuiPanel* MakeCaption(QWidget* parent, const char* name, int points, TColor color);
// An outlined own button (grey at rest, dark blue under the pointer, bright blue pressed), 10 points,
// its text centred and its click handler ready (the caption is set afterwards).
TuiButton* MakeActionButton(QWidget* parent, const char* name);
// A disabled edit that shows a target key or a path.
QLineEdit* MakeReadOnlyEdit(QWidget* parent, const char* name);
// An owner-drawn drop-down list with items 26 pixels high.
TMlSkinComboBox* MakeSkinList(QWidget* parent, const char* name);
// The style sheet of the editors' text fields (dark field, grey text, thin frame).
const char* EditStyleSheet();
