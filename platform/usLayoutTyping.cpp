/*
 * Turns text into key taps on the virtual input device as a US keyboard would type it.
 * UsLayoutTyping::focusWindow opens the device and hands out a UsLayoutTarget, which looks each
 * UTF-16 unit up in kUsLayout through usLayoutKeyOf and taps the key through
 * VirtualInputDevice::tapKey. On its first tap the target suspends the other keyboard's modifiers,
 * and its destructor resumes them, so they stay up for the whole text. A pause of `pace` follows
 * each tap and the suspension; it defaults to a sleep when no pause function is given.
 */
#include "usLayoutTyping.h"

#include "debugLog.h"

#include <linux/input-event-codes.h>

#include <thread>

namespace platform {
namespace {

// The one virtual key that postKeyDown types; any other value is only logged.
constexpr std::uint32_t kVirtualKeyReturn = 13;

// Each key of the US layout that types a character, with its character alone and with Shift.
struct CharacterKey {
    std::uint16_t code;
    char plain;
    char shifted;
};
constexpr CharacterKey kUsLayout[] = {
    {KEY_GRAVE, '`', '~'},       {KEY_1, '1', '!'},          {KEY_2, '2', '@'},
    {KEY_3, '3', '#'},           {KEY_4, '4', '$'},          {KEY_5, '5', '%'},
    {KEY_6, '6', '^'},           {KEY_7, '7', '&'},          {KEY_8, '8', '*'},
    {KEY_9, '9', '('},           {KEY_0, '0', ')'},          {KEY_MINUS, '-', '_'},
    {KEY_EQUAL, '=', '+'},       {KEY_Q, 'q', 'Q'},          {KEY_W, 'w', 'W'},
    {KEY_E, 'e', 'E'},           {KEY_R, 'r', 'R'},          {KEY_T, 't', 'T'},
    {KEY_Y, 'y', 'Y'},           {KEY_U, 'u', 'U'},          {KEY_I, 'i', 'I'},
    {KEY_O, 'o', 'O'},           {KEY_P, 'p', 'P'},          {KEY_LEFTBRACE, '[', '{'},
    {KEY_RIGHTBRACE, ']', '}'},  {KEY_BACKSLASH, '\\', '|'}, {KEY_A, 'a', 'A'},
    {KEY_S, 's', 'S'},           {KEY_D, 'd', 'D'},          {KEY_F, 'f', 'F'},
    {KEY_G, 'g', 'G'},           {KEY_H, 'h', 'H'},          {KEY_J, 'j', 'J'},
    {KEY_K, 'k', 'K'},           {KEY_L, 'l', 'L'},          {KEY_SEMICOLON, ';', ':'},
    {KEY_APOSTROPHE, '\'', '"'}, {KEY_Z, 'z', 'Z'},          {KEY_X, 'x', 'X'},
    {KEY_C, 'c', 'C'},           {KEY_V, 'v', 'V'},          {KEY_B, 'b', 'B'},
    {KEY_N, 'n', 'N'},           {KEY_M, 'm', 'M'},          {KEY_COMMA, ',', '<'},
    {KEY_DOT, '.', '>'},         {KEY_SLASH, '/', '?'},      {KEY_SPACE, ' ', ' '},
    {KEY_TAB, '\t', '\t'},
};

// Lives only as long as one text. It keeps references into the UsLayoutTyping that made it (its
// pause function and the LockLights it shares), so it must be destroyed before that object.
class UsLayoutTarget : public TextTarget {
public:
    UsLayoutTarget(VirtualInputDevice& device, const LockLights& lights, HeldModifiers& otherKeyboard,
                   const TypingPause& pause, std::chrono::milliseconds pace)
        : device_(device), lights_(lights), otherKeyboard_(otherKeyboard), pause_(pause), pace_(pace)
    {
    }
    ~UsLayoutTarget() override
    {
        // suspended_ is set even when suspend() returned false, so resume() is called once for
        // every target that tapped at least one key.
        if (suspended_)
            otherKeyboard_.resume();
    }
    UsLayoutTarget(const UsLayoutTarget&) = delete;
    UsLayoutTarget& operator=(const UsLayoutTarget&) = delete;

    void sendChar(char16_t unit) override
    {
        const auto key = usLayoutKeyOf(unit);
        // Anything outside printable ASCII and tab, such as U+00E9, is skipped and the rest of the
        // text goes on.
        if (!key) {
            debugLog("text typing: U+%04X has no key on a US layout and is skipped", static_cast<unsigned>(unit));
            return;
        }
        // With Caps Lock on, Shift gives a letter's small form.
        tap(key->code, key->shifted != (key->letter && lights_.isOn(LED_CAPSL)));
    }

    void postKeyDown(std::uint32_t virtualKey) override
    {
        if (virtualKey != kVirtualKeyReturn) {
            debugLog("text typing: virtual key %u is not typed", virtualKey);
            return;
        }
        // Return is tapped as Enter without Shift.
        tap(KEY_ENTER, false);
    }

private:
    void tap(std::uint16_t code, bool shifted)
    {
        // The other keyboard's modifiers stay up from the first key to the end of the text.
        if (!suspended_) {
            // Set before suspend() so the suspension is tried only once per target, whatever it
            // returns.
            suspended_ = true;
            // The extra pause runs only when suspend() reports true, giving the session time to
            // take the released modifiers in before the first key.
            if (otherKeyboard_.suspend())
                pause_(pace_);
        }
        // A key that fails is logged and the text goes on, so the remaining characters are still
        // tried.
        if (!device_.tapKey(code, shifted))
            debugLog("text typing: key %u was not sent", static_cast<unsigned>(code));
        pause_(pace_);
    }

    VirtualInputDevice& device_;
    const LockLights& lights_;
    HeldModifiers& otherKeyboard_;
    const TypingPause& pause_;
    const std::chrono::milliseconds pace_;
    bool suspended_ = false;
};

class UsLayoutTyping : public TextTyping {
public:
    UsLayoutTyping(VirtualInputDevice& device, std::shared_ptr<const LockLights> lights, HeldModifiers& otherKeyboard,
                   TypingPause pause, std::chrono::milliseconds pace)
        : device_(device), lights_(std::move(lights)), otherKeyboard_(otherKeyboard), pause_(std::move(pause)),
          pace_(pace)
    {
        // Without a pause function the thread really sleeps for each pause.
        if (!pause_)
            pause_ = [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); };
    }

    std::unique_ptr<TextTarget> focusWindow() override
    {
        int error = 0;
        // open() returns at once when the device already exists, so every text after the first
        // reuses it.
        if (!device_.open(&error))
            return nullptr; // without the device nothing can be typed; the device logged why
        return std::make_unique<UsLayoutTarget>(device_, *lights_, otherKeyboard_, pause_, pace_);
    }

private:
    VirtualInputDevice& device_;
    const std::shared_ptr<const LockLights> lights_;
    HeldModifiers& otherKeyboard_;
    TypingPause pause_;
    const std::chrono::milliseconds pace_;
};

} // namespace

std::optional<LayoutKey> usLayoutKeyOf(char16_t unit)
{
    for (const CharacterKey& key : kUsLayout) {
        // Only keys whose plain character is a to z count as letters, so Caps Lock changes only
        // these.
        const bool letter = key.plain >= 'a' && key.plain <= 'z';
        // Plain is checked before shifted, so space and tab, which have the same character in both
        // columns, are typed without Shift.
        if (unit == static_cast<unsigned char>(key.plain))
            return LayoutKey{key.code, false, letter};
        if (unit == static_cast<unsigned char>(key.shifted))
            return LayoutKey{key.code, true, letter};
    }
    return std::nullopt;
}

std::unique_ptr<TextTyping> makeUsLayoutTyping(VirtualInputDevice& device, std::shared_ptr<const LockLights> lights,
                                               HeldModifiers& otherKeyboard, TypingPause pause,
                                               std::chrono::milliseconds pace)
{
    return std::make_unique<UsLayoutTyping>(device, std::move(lights), otherKeyboard, std::move(pause), pace);
}

std::unique_ptr<TextTyping> makeUsLayoutTyping(VirtualInputDevice& device, std::shared_ptr<const LockLights> lights,
                                               TypingPause pause, std::chrono::milliseconds pace)
{
    return makeUsLayoutTyping(device, std::move(lights), noHeldModifiers(), std::move(pause), pace);
}

} // namespace platform
