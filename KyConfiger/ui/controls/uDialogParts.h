#pragma once
// Small building blocks the dialogs share.

#include <QFont>
#include <QRect>

class QWidget;
class TMlSkinPanel;

// The default font at a size in pixels.
QFont pixelFont(int pixels);

// A transparent panel that shows the skin picture `picture` stretched over `geometry`.
TMlSkinPanel* makeSkinPicture(QWidget* parent, const char* name, const char* picture, const QRect& geometry);

// Places the window `dialog` in the middle of `owner` on the screen.
void centreOn(QWidget* dialog, const QWidget* owner);
