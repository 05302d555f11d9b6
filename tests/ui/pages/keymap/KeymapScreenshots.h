#pragma once
// Renders the key-function chooser and editors to "keymap_<view>_<suffix>.png" files in `folder`.
#include <QDir>
#include <QString>

bool SaveKeymapScreenshots(const QDir& folder, const QString& suffix);
