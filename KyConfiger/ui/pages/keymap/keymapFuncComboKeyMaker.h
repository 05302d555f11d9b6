#pragma once
// Makes the combination editor (TFramekeymapFuncComboKey, keymapType 4) that the key-function chooser
// opens with its Combo button. The editor follows the protocol of TKeymapFuncFrame; its SETCALLBACK
// takes (mode, KEYMAP, callback), and its BindToKey passes on exactly those.

class QWidget;
class TKeymapFuncFrame;

TKeymapFuncFrame* NewFramekeymapFuncComboKey(QWidget* parent);
