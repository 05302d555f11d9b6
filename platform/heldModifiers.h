#pragma once
// The modifiers (Ctrl, Shift, Alt, GUI) that another keyboard of the seat holds for the user. The desktop
// merges the modifiers of every keyboard of a seat, so a text typed on one device while another holds
// Ctrl comes out as Ctrl+C and the like: the typist has them let go for the text.

namespace platform {

// Safe from any thread.
class HeldModifiers {
public:
    virtual ~HeldModifiers() = default;
    // Lets go of the modifiers held, and holds back modifiers pressed from now on, until `resume`. Calls
    // nest. True when a modifier was let go by this call.
    virtual bool suspend() = 0;
    // Ends one `suspend`; the last one presses again the modifiers that are still held.
    virtual void resume() = 0;
};

// Where no other keyboard holds modifiers for the user: nothing to let go.
HeldModifiers& noHeldModifiers();

} // namespace platform
