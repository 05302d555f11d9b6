/*
 * Holds the fixed tables behind kyDevices.h and the linear searches over them. FindSupportedDevice
 * and DevicePictureOf return the first row that matches, in table order. The mouse-button rows are
 * built once, on first use. Both supported-device rows carry the wired keyboard's sub-product id
 * and differ in IsWireless.
 */
#include "kyDevices.h"

#include "uiKeyCode.h"

#include <array>

namespace {

// The receiver row also maps to kWiredKeyboardSubPID, so a receiver entry starts with SubPID
// 0x5B12 until its own list adds other ids.
constexpr std::array<TKySupportedDevice, 2> kSupportedDevices = {{
    {0x0483, 0x5B12, 0xFF60, 0x61, kWiredKeyboardSubPID, 0}, // wired keyboard
    {0x1915, 0x4346, 0xFF00, 0x61, kWiredKeyboardSubPID, 1}, // 2.4 GHz receiver
}};

struct PictureRow {
    int subPid;
    const char* pic;
    const char* picPath;
    const char* hiDpiPicPath;
};

constexpr const char* kModel = "trq42lx";
constexpr const char* kPicture = "assets/welcome/trq42lx.png";
constexpr const char* kHiDpiPicture = "assets/welcome/trq42lx_hidpi_x2.png";

// The 0x5B13 row has no HiDPI picture, so its HiDPIPicPath comes out empty.
constexpr std::array<PictureRow, 3> kPictures = {{
    {0x5B12, kModel, kPicture, kHiDpiPicture},
    {0x5B13, kModel, kPicture, ""},
    {0x5B14, kModel, kPicture, kHiDpiPicture},
}};

// Rows of the key-code table's shape whose virtual-key and HID code both hold the button mask.
TKeyboardInfoTable mouseButtonRow(const char* vkName, int mask, const char* description)
{
    // MouseButtonName matches on HIDCode, so each mask must appear in only one row.
    return {QString::fromLatin1(vkName), mask, 0, kExtendedFormElsewhere, mask, QString::fromLatin1(description)};
}

const std::array<TKeyboardInfoTable, 7>& mouseButtons()
{
    // A function-local static, built on the first call, because rows holding QString cannot be
    // constexpr.
    static const std::array<TKeyboardInfoTable, 7> rows = {
        mouseButtonRow("VK_LBUTTON", 0x01, "Mouse Left Click"),
        mouseButtonRow("VK_RBUTTON", 0x02, "Mouse Right Click"),
        mouseButtonRow("VK_MBUTTON", 0x04, "Mouse Middle Click"),
        mouseButtonRow("VK_BACKWARDBUTTON", 0x08, "Mouse Backward"),
        mouseButtonRow("VK_FORWARDBUTTON", 0x10, "Mouse Forward"),
        mouseButtonRow("VK_WHEEL_UP", 0x40, "Mouse wheel up"),
        mouseButtonRow("VK_WHEEL_DOWN", 0x80, "Mouse wheel down"),
    };
    return rows;
}

} // namespace

const TKySupportedDevice* FindSupportedDevice(const platform::HidCollectionInfo& collection)
{
    for (const TKySupportedDevice& row : kSupportedDevices)
        if (collection.vendorId == row.vendorId && collection.productId == row.productId &&
            collection.usagePage == row.usagePage && collection.usage == row.usage)
            return &row;
    return nullptr;
}

TKyDevicePicture DevicePictureOf(int subPid)
{
    for (const PictureRow& row : kPictures)
        if (row.subPid == subPid)
            return {QString::fromLatin1(row.pic), QString::fromLatin1(row.picPath), QString::fromLatin1(row.hiDpiPicPath)};
    // A default-constructed picture, with all three strings empty.
    return {};
}

void MouseButtonName(int mask, QString& text)
{
    // The text is cleared first, so an unknown mask leaves it empty and not holding an old value.
    text.clear();
    for (const TKeyboardInfoTable& row : mouseButtons())
        if (row.HIDCode == mask) {
            text = row.KeyDescription;
            return;
        }
}
