/*
 * A shared HeldModifiers that does nothing: suspend reports no modifier let go, and resume has
 * nothing to press.
 */
#include "heldModifiers.h"

namespace platform {
namespace {

class NoHeldModifiers : public HeldModifiers {
public:
    bool suspend() override { return false; }
    void resume() override {}
};

} // namespace

HeldModifiers& noHeldModifiers()
{
    static NoHeldModifiers none;
    return none;
}

} // namespace platform
