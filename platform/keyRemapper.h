#pragma once
// The key map of the key-mapping driver applied to the key events of grabbed keyboards: a disabled key
// is dropped, a remapped key goes out as its new key, a reported key joins the set of reported keys
// that are down, and every other key goes out unchanged. A held key keeps what its press did until it
// is released, so a key map that changes under a held key leaves nothing stuck.

#include "driverProtocol.h"
#include "inputDevices.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class KeyRemapper {
public:
    // The first entry of a usage wins when the map lists it twice.
    void setKeymap(std::span<const KeymapEntry> entries);

    // One event of the device numbered `device`; the key events to send, each followed by its
    // SYN_REPORT, are appended to `out`. Events other than keys are dropped.
    void handle(int device, const input_event& event, std::vector<input_event>& out);

    // Releases the held keys of `device` that are not in `stillDown` (all of them when it is null):
    // their releases go to `out` and reported ones leave the reported set.
    void releaseKeys(int device, const KeyState* stillDown, std::vector<input_event>& out);
    // Brings the held keys of `device` in line with the keys it holds now, after events were lost:
    // releases those it no longer holds, then presses those whose press was lost, lowest code first.
    void syncKeys(int device, const KeyState& down, std::vector<input_event>& out);
    // Releases every held key of every device.
    void releaseAll(std::vector<input_event>& out);

    // The reported keys that are down, first pressed first, at most six: the slots of a key event.
    KeyEvent reportedKeys() const;

    bool holdsKeys() const { return !held_.empty(); }
    // The keys it holds down on the virtual keyboard, first pressed first, each once.
    std::vector<std::uint16_t> keysSent() const;

private:
    enum class Action { Pass, Drop, Report };
    struct HeldKey {
        int device;
        std::uint16_t code;     // the key as the device reports it
        Action action;
        std::uint16_t sentCode; // Pass: the key sent in its place
        std::uint8_t hidcode;   // Report: the usage it is reported as
    };

    HeldKey pressAction(int device, std::uint16_t code) const;
    // Whether another held key sends the key that `key` sends.
    bool sentByAnother(const HeldKey& key) const;
    // Forgets a held key and sends its release; the next held key.
    std::vector<HeldKey>::iterator release(std::vector<HeldKey>::iterator key, std::vector<input_event>& out);
    const KeymapEntry* entryOf(std::uint16_t code) const;
    static void sendKey(std::uint16_t code, std::int32_t value, std::vector<input_event>& out);

    std::vector<KeymapEntry> keymap_;
    std::vector<HeldKey> held_; // in press order
};

} // namespace platform
