// The udev rules grant the user at the seat only what the programs open of the keyboards: the vendor
// interface the keyboard link writes to, the event devices the key-mapping link grabs, and uinput.
// The rules are read with a small udev model: the keys, operators and parent matching the file uses.

#include "hidDeviceAccess.h"
#include "inputDevices.h"
#include "keyboardPresence.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using Properties = std::map<std::string, std::string>;

// A device as udev sees it: its own properties and the sysfs attributes of its parents, nearest first.
struct Device {
    std::string subsystem;
    std::string kernel;
    Properties env;
    std::vector<Properties> parents;
};

struct Token {
    std::string key;       // SUBSYSTEM, KERNEL, ENV, ATTRS, TAG, GOTO, LABEL, IMPORT, OPTIONS
    std::string attribute; // inside the braces
    std::string op;
    std::string value;
};
using Rule = std::vector<Token>;

// Every rule of the file; a line that is not a rule of the known keys fails the test.
std::vector<Rule> readRules(const std::string& path)
{
    static const std::regex token(R"(\s*(SUBSYSTEM|KERNEL|ENV|ATTRS|TAG|GOTO|LABEL|IMPORT|OPTIONS)(?:\{([A-Za-z_]+)\})?)"
                                  R"((==|!=|\+=|=)\"([^\"]*)\"\s*(,|$))");
    std::vector<Rule> rules;
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        Rule rule;
        for (auto at = line.cbegin(); at != line.cend();) {
            std::smatch match;
            if (!std::regex_search(at, line.cend(), match, token, std::regex_constants::match_continuous)) {
                ADD_FAILURE() << "line " << number << " is no rule: " << line;
                break;
            }
            rule.push_back({match[1], match[2], match[3], match[4]});
            at = match[0].second;
        }
        rules.push_back(rule);
    }
    return rules;
}

bool glob(const std::string& pattern, const std::string& text)
{
    return ::fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
}

bool holds(const Token& t, const std::string& actual)
{
    return glob(t.value, actual) == (t.op == "==");
}

// Whether the matches of `rule` hold for `device`; all ATTRS of a rule must hold on one parent.
bool matches(const Rule& rule, const Device& device)
{
    std::vector<const Token*> attrs;
    for (const Token& t : rule) {
        if (t.key == "ATTRS")
            attrs.push_back(&t);
        else if (t.key == "SUBSYSTEM" && !holds(t, device.subsystem))
            return false;
        else if (t.key == "KERNEL" && !holds(t, device.kernel))
            return false;
        else if (t.key == "ENV" && t.op != "=" && !holds(t, device.env.count(t.attribute) ? device.env.at(t.attribute) : ""))
            return false;
    }
    if (attrs.empty())
        return true;
    for (const Properties& parent : device.parents) {
        const bool all = std::all_of(attrs.begin(), attrs.end(), [&](const Token* t) {
            return parent.count(t->attribute) && holds(*t, parent.at(t->attribute));
        });
        if (all)
            return true;
    }
    return false;
}

// The tags the rules give `device`: rules in order, GOTO skipping to its LABEL, the usb_id builtin
// naming the USB interface.
std::set<std::string> tagsOf(const std::vector<Rule>& rules, Device device)
{
    std::set<std::string> tags;
    for (size_t i = 0; i < rules.size(); ++i) {
        if (!matches(rules[i], device))
            continue;
        for (const Token& t : rules[i]) {
            if (t.key == "TAG" && t.op == "+=") {
                tags.insert(t.value);
            } else if (t.key == "IMPORT" && t.attribute == "builtin" && t.value == "usb_id") {
                for (const Properties& parent : device.parents)
                    if (parent.count("bInterfaceNumber")) {
                        device.env["ID_USB_INTERFACE_NUM"] = parent.at("bInterfaceNumber");
                        break;
                    }
            } else if (t.key == "GOTO") {
                const auto label = std::find_if(rules.begin() + static_cast<long>(i), rules.end(), [&](const Rule& r) {
                    return r.size() == 1 && r[0].key == "LABEL" && r[0].value == t.value;
                });
                EXPECT_NE(label, rules.end()) << "no label " << t.value;
                i = static_cast<size_t>(label - rules.begin());
            }
        }
    }
    return tags;
}

std::string hex4(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

// A node on USB interface `interface` of the device with these ids.
Device onUsbInterface(std::string subsystem, std::string kernel, platform::UsbDeviceId id, const std::string& interface,
                      Properties env = {})
{
    return {std::move(subsystem), std::move(kernel), std::move(env),
            {{}, {{"bInterfaceNumber", interface}, {"bInterfaceClass", "03"}},
             {{"idVendor", hex4(id.vendorId)}, {"idProduct", hex4(id.productId)}}}};
}

// The interface number ("01") that the background program's hardware-id table names for a keyboard.
std::string tableInterfaceOf(platform::UsbDeviceId id)
{
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "HID\\VID_%04X&PID_%04X&MI_", id.vendorId, id.productId);
    for (std::string_view entry : kKeyboardHardwareIds)
        if (entry.starts_with(wanted))
            return std::string(entry.substr(std::string_view(wanted).size(), 2));
    ADD_FAILURE() << "no HID interface in the table for " << wanted;
    return {};
}

class UdevRules : public ::testing::Test {
protected:
    const std::vector<Rule> rules = readRules(KY_UDEV_RULES);
    bool grants(const Device& device) const { return tagsOf(rules, device).count("uaccess") == 1; }
};

} // namespace

TEST_F(UdevRules, HidrawOnlyOnTheVendorInterfaceTheKeyboardLinkWritesTo)
{
    // The keyboards whose vendor interface the link opens, on the interface the table names for them.
    for (const platform::UsbDeviceId id : {platform::UsbDeviceId{kWiredKeyboardVendorId, kWiredKeyboardProductId},
                                           platform::UsbDeviceId{kReceiverVendorId, kReceiverProductId}}) {
        const std::string vendorInterface = tableInterfaceOf(id);
        SCOPED_TRACE(hex4(id.vendorId) + ":" + hex4(id.productId) + " interface " + vendorInterface);
        ASSERT_EQ(vendorInterface, "01");
        EXPECT_TRUE(grants(onUsbInterface("hidraw", "hidraw3", id, vendorInterface)));
        EXPECT_FALSE(grants(onUsbInterface("hidraw", "hidraw2", id, "00"))) << "the boot keyboard: what is typed";
        EXPECT_FALSE(grants(onUsbInterface("hidraw", "hidraw4", id, "02")));
    }
    EXPECT_FALSE(grants(onUsbInterface("hidraw", "hidraw5", {0x046D, 0xC52B}, "01"))) << "another device";
}

TEST_F(UdevRules, EventDevicesOnlyThoseTheKeyMappingLinkGrabs)
{
    const Properties kinds[] = {
        {{"ID_INPUT", "1"}, {"ID_INPUT_KEY", "1"}, {"ID_INPUT_KEYBOARD", "1"}},
        {{"ID_INPUT", "1"}, {"ID_INPUT_KEY", "1"}}, // consumer keys
        {{"ID_INPUT", "1"}, {"ID_INPUT_KEYBOARD", "1"}},
        {{"ID_INPUT", "1"}, {"ID_INPUT_KEY", "1"}, {"ID_INPUT_MOUSE", "1"}},
        {{"ID_INPUT", "1"}, {"ID_INPUT_KEYBOARD", "1"}, {"ID_INPUT_TOUCHPAD", "1"}},
        {{"ID_INPUT", "1"}, {"ID_INPUT_KEY", "1"}, {"ID_INPUT_TABLET", "1"}},
        {{"ID_INPUT", "1"}, {"ID_INPUT_KEY", "1"}, {"ID_INPUT_JOYSTICK", "1"}},
        {{"ID_INPUT", "1"}, {"ID_INPUT_KEY", "1"}, {"ID_INPUT_POINTINGSTICK", "1"}},
        {{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}},
        {{"ID_INPUT", "1"}, {"ID_INPUT_KEY", "0"}},
    };
    for (const platform::UsbDeviceId id : keyboardUsbIds()) {
        for (const Properties& kind : kinds) {
            std::string described;
            for (const auto& [name, value] : kind)
                described += name + "=" + value + " ";
            SCOPED_TRACE(hex4(id.vendorId) + ":" + hex4(id.productId) + " " + described);
            EXPECT_EQ(grants(onUsbInterface("input", "event7", id, "00", kind)), platform::isKeyboardEventNode(kind));
            EXPECT_FALSE(grants(onUsbInterface("input", "input7", id, "00", kind))) << "no device node";
        }
    }
    EXPECT_FALSE(grants(onUsbInterface("input", "event8", {0x046D, 0xC52B}, "00",
                                       {{"ID_INPUT_KEY", "1"}, {"ID_INPUT_KEYBOARD", "1"}})))
        << "another keyboard";
}

TEST_F(UdevRules, UinputStaysWithTheUserAtTheSeat)
{
    EXPECT_TRUE(grants({"misc", "uinput", {}, {}}));
    EXPECT_FALSE(grants({"misc", "fuse", {}, {}}));
}
