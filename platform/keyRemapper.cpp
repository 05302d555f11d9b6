#include "keyRemapper.h"

#include "hidUsageKeys.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

// The keyboard pictures name the four arrow keys by the keypad usages of the same keys (Up is keypad
// 8, and so on), so key maps made on them carry those usages: an arrow key without an entry of its own
// takes the entry of its keypad usage.
struct UsageAlias {
    std::uint8_t usage;
    std::uint8_t pictureUsage;
};
constexpr UsageAlias kArrowAliases[] = {{0x4F, 0x5E}, {0x50, 0x5C}, {0x51, 0x5A}, {0x52, 0x60}};

constexpr std::int32_t kKeyUp = 0;
constexpr std::int32_t kKeyDown = 1;

} // namespace

void KeyRemapper::setKeymap(std::span<const KeymapEntry> entries)
{
    keymap_.assign(entries.begin(), entries.end());
}

const KeymapEntry* KeyRemapper::entryOf(std::uint16_t code) const
{
    const std::uint8_t usage = hidUsageOfLinuxKey(code);
    if (usage == 0)
        return nullptr;
    auto find = [this](std::uint8_t hidcode) -> const KeymapEntry* {
        const auto found = std::find_if(keymap_.begin(), keymap_.end(),
                                        [hidcode](const KeymapEntry& entry) { return entry.hidcode == hidcode; });
        return found == keymap_.end() ? nullptr : &*found;
    };
    if (const KeymapEntry* entry = find(usage))
        return entry;
    for (const UsageAlias& alias : kArrowAliases)
        if (alias.usage == usage)
            return find(alias.pictureUsage);
    return nullptr;
}

KeyRemapper::HeldKey KeyRemapper::pressAction(int device, std::uint16_t code) const
{
    HeldKey key{device, code, Action::Pass, code, 0};
    const KeymapEntry* entry = entryOf(code);
    if (!entry)
        return key;
    switch (entry->kind) {
    case kKindDisable:
        key.action = Action::Drop;
        break;
    case kKindRemap:
        // A new key that Linux has no code for cannot be sent: the key is dead, as a disabled one.
        key.sentCode = static_cast<std::uint16_t>(linuxKeyOfHidUsage(entry->keyCode));
        key.action = key.sentCode != 0 ? Action::Pass : Action::Drop;
        break;
    case kKindReport:
        key.action = Action::Report;
        key.hidcode = entry->hidcode;
        break;
    default:
        break; // a kind the driver does not know passes the key on
    }
    return key;
}

void KeyRemapper::sendKey(std::uint16_t code, std::int32_t value, std::vector<input_event>& out)
{
    out.push_back(inputEvent(EV_KEY, code, value));
    out.push_back(inputEvent(EV_SYN, SYN_REPORT, 0));
}

void KeyRemapper::handle(int device, const input_event& event, std::vector<input_event>& out)
{
    if (event.type != EV_KEY)
        return;
    const auto held = std::find_if(held_.begin(), held_.end(), [&](const HeldKey& key) {
        return key.device == device && key.code == event.code;
    });
    if (event.value == kKeyDown) {
        if (held != held_.end())
            return; // already down: the press was seen
        const HeldKey key = pressAction(device, event.code);
        held_.push_back(key);
        if (key.action == Action::Pass && !sentByAnother(held_.back()))
            sendKey(key.sentCode, kKeyDown, out);
        return;
    }
    // A repeat or a release of a key whose press was not seen (held before the grab) is not sent.
    if (held == held_.end())
        return;
    if (event.value == kKeyUp)
        release(held, out);
    else if (held->action == Action::Pass)
        sendKey(held->sentCode, event.value, out);
}

bool KeyRemapper::sentByAnother(const HeldKey& key) const
{
    return std::any_of(held_.begin(), held_.end(), [&](const HeldKey& other) {
        return &other != &key && other.action == Action::Pass && other.sentCode == key.sentCode;
    });
}

std::vector<KeyRemapper::HeldKey>::iterator KeyRemapper::release(std::vector<HeldKey>::iterator key,
                                                                  std::vector<input_event>& out)
{
    // Two held keys that send the same key: it goes up with the last of them.
    if (key->action == Action::Pass && !sentByAnother(*key))
        sendKey(key->sentCode, kKeyUp, out);
    return held_.erase(key);
}

void KeyRemapper::releaseKeys(int device, const KeyState* stillDown, std::vector<input_event>& out)
{
    for (auto key = held_.begin(); key != held_.end();) {
        if (key->device == device && !(stillDown && stillDown->test(key->code)))
            key = release(key, out);
        else
            ++key;
    }
}

void KeyRemapper::syncKeys(int device, const KeyState& down, std::vector<input_event>& out)
{
    releaseKeys(device, &down, out);
    for (std::size_t code = 0; code < down.size(); ++code)
        if (down.test(code))
            handle(device, inputEvent(EV_KEY, static_cast<std::uint16_t>(code), kKeyDown), out);
}

void KeyRemapper::releaseAll(std::vector<input_event>& out)
{
    while (!held_.empty())
        release(held_.begin(), out);
}

std::vector<std::uint16_t> KeyRemapper::keysSent() const
{
    std::vector<std::uint16_t> keys;
    for (const HeldKey& key : held_)
        if (key.action == Action::Pass && std::find(keys.begin(), keys.end(), key.sentCode) == keys.end())
            keys.push_back(key.sentCode);
    return keys;
}

KeyEvent KeyRemapper::reportedKeys() const
{
    KeyEvent event;
    std::size_t slot = 0;
    for (const HeldKey& key : held_) {
        if (key.action != Action::Report || slot == event.slots.size())
            continue;
        const auto end = event.slots.begin() + static_cast<std::ptrdiff_t>(slot);
        if (std::none_of(event.slots.begin(), end, [&](const KeymapEntry& e) { return e.hidcode == key.hidcode; }))
            event.slots[slot++] = KeymapEntry{key.hidcode, kKindReport, 0};
    }
    return event;
}

} // namespace platform
