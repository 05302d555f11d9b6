#pragma once
// The autosize rule of the own controls that show a caption.

class QString;
class TMlSkinPanel;

// Widens `control` so that `caption`, measured in its font, fits between its left and right
// padding. Never narrows it.
void widenToFitCaption(TMlSkinPanel& control, const QString& caption);
