#pragma once
// The fixed tables of the keyboard link: which HID collections are supported keyboards, which picture
// shows a keyboard of a given sub-product id, and the names of the mouse buttons.

#include "HidController.h"

#include <QString>

#include <cstdint>

// A row of the supported-device table. A collection matches when vendor id, product id, usage page
// and usage all equal the row's.
struct TKySupportedDevice {
    uint16_t vendorId;
    uint16_t productId;
    uint16_t usagePage;
    uint16_t usage;
    int32_t SubPID;
    int32_t IsWireless;
};

inline constexpr int32_t kWiredKeyboardSubPID = 0x5B12;

// The first row the collection matches (rows in table order), or nullptr.
const TKySupportedDevice* FindSupportedDevice(const platform::HidCollectionInfo& collection);

// The pictures of a keyboard model; all empty when the table has no row for the sub-product id.
struct TKyDevicePicture {
    QString pic;          // the model id
    QString picPath;      // relative to the configurator's folder
    QString HiDPIPicPath; // empty when the model has none
};
TKyDevicePicture DevicePictureOf(int subPid);

// The description of the mouse button whose mask is given; empty when no row has that mask.
void MouseButtonName(int mask, QString& text);
