#pragma once
// A skin form as the skin colour manager sees it: a window whose title bar takes a colour.

#include "controls/uiColor.h"

class TMlSkinForm {
public:
    virtual ~TMlSkinForm() = default;
    virtual void setTitleBarColor(TColor color) = 0;
    virtual void refreshSkin() = 0;
};
