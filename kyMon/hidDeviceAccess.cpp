/*
 * The virtual-device writers zero-fill the record's single writeBuffer and put the report id,
 * payload length and kind into its first three bytes. They then fill the payload and write it
 * synchronously, with a timeout, to outHandle, returning 1 or 0. openVirtualHidDevice and
 * openKeyboardVendorInterface fill the handles by searching the controller's enumeration.
 * writeVendorReport sends the caller's bytes to vendorHandle instead. Two writes through one
 * record at once would share writeBuffer.
 */
#include "hidDeviceAccess.h"

#include "debugLog.h"

namespace {

// Starts a report of the virtual device in the zero-filled write buffer.
HidReportBytes& beginVirtualReport(HidDeviceHandles& handles, uint8_t payloadLength, uint8_t kind)
{
    HidReportBytes& buffer = handles.writeBuffer;
    // Zeroing first keeps every byte past the payload at 0, so a short report never carries
    // leftovers of a longer earlier one.
    buffer.fill(0);
    buffer[0] = kVirtualDeviceReportId;
    buffer[1] = payloadLength;
    buffer[2] = kind;
    return buffer;
}

int writeTo(const std::unique_ptr<platform::HidHandle>& handle, const HidReportBytes& report)
{
    // A missing handle counts as a failed write, so writing before opening, or after closing,
    // returns 0.
    return (handle && handle->write(report, kReportWriteTimeout).written()) ? 1 : 0;
}

int writeMouseKind(HidDeviceHandles& handles, uint8_t kind, uint8_t buttons, uint8_t x, uint8_t y, uint8_t wheel)
{
    // The length counts the kind byte and what follows it: here bytes 2 to 6.
    HidReportBytes& buffer = beginVirtualReport(handles, 5, kind);
    buffer[3] = buttons;
    buffer[4] = x;
    buffer[5] = y;
    buffer[6] = wheel;
    return writeTo(handles.outHandle, buffer);
}

} // namespace

std::unique_ptr<platform::HidHandle> findHidDevice(platform::HidController& controller, uint16_t vendorId,
                                                   uint16_t productId, uint16_t usagePage, uint16_t usage)
{
    // Vendor and product are checked first, so every collection of the matching device is logged,
    // including those whose usage does not match.
    for (const platform::HidCollectionInfo& collection : controller.enumerate()) {
        if (collection.vendorId != vendorId || collection.productId != productId)
            continue;
        platform::debugLog("VendorID:%x, ProductID:%x, UsagePage: %x,Usage:%x\n", collection.vendorId,
                           collection.productId, collection.usagePage, collection.usage);
        if (collection.usagePage != usagePage || collection.usage != usage)
            continue;
        // A collection that cannot be opened (held by another program) is skipped.
        if (auto handle = controller.open(collection))
            return handle;
    }
    // Null both when no collection matches and when every match failed to open.
    return nullptr;
}

int openVirtualHidDevice(HidDeviceHandles& handles)
{
    using namespace platform;
    // The output collection is searched first; if it is missing, the input collection is not
    // looked for.
    handles.outHandle = findHidDevice(handles.controller, kVirtualHidVendorId, kVirtualHidProductId,
                                      kVirtualHidUsagePage, kVirtualHidOutputUsage);
    if (!handles.outHandle)
        return 0;
    handles.inHandle = findHidDevice(handles.controller, kVirtualHidVendorId, kVirtualHidProductId,
                                     kVirtualHidUsagePage, kVirtualHidInputUsage);
    // If the input collection fails to open or its buffer count cannot be set, the output handle
    // already opened is dropped too, so neither stays open.
    if (handles.inHandle && setHidInputBufferCount(*handles.inHandle, kVirtualHidInputBuffers))
        return 1;
    closeHidDeviceHandles(handles);
    return 0;
}

int openKeyboardVendorInterface(HidDeviceHandles& handles)
{
    handles.vendorHandle = findHidDevice(handles.controller, kWiredKeyboardVendorId, kWiredKeyboardProductId,
                                         kWiredKeyboardUsagePage, kKeyboardVendorUsage);
    // The receiver is searched only when no wired keyboard collection opened.
    if (!handles.vendorHandle)
        handles.vendorHandle = findHidDevice(handles.controller, kReceiverVendorId, kReceiverProductId, kReceiverUsagePage,
                                             kKeyboardVendorUsage);
    return handles.vendorHandle ? 1 : 0;
}

void closeHidDeviceHandles(HidDeviceHandles& handles)
{
    // vendorHandle is left untouched; closeVendorHandle drops it on its own.
    handles.outHandle.reset();
    handles.inHandle.reset();
}

void closeVendorHandle(HidDeviceHandles& handles)
{
    handles.vendorHandle.reset();
}

int writeKeyboardReport(HidDeviceHandles& handles, uint8_t modifiers, const ReportKeys& keys)
{
    HidReportBytes& buffer = beginVirtualReport(handles, 9, kActionKeyboard);
    buffer[3] = modifiers;
    // Keys go to bytes 5 onward; byte 4 stays zero from the fill.
    for (size_t i = 0; i < keys.size(); ++i)
        buffer[5 + i] = keys[i];
    return writeTo(handles.outHandle, buffer);
}

int writeMouseReport(HidDeviceHandles& handles, uint8_t buttons, uint8_t x, uint8_t y, uint8_t wheel)
{
    return writeMouseKind(handles, kActionMouse, buttons, x, y, wheel);
}

int writeMouseReportType6(HidDeviceHandles& handles, uint8_t buttons, uint8_t x, uint8_t y, uint8_t wheel)
{
    return writeMouseKind(handles, kActionMouseType6, buttons, x, y, wheel);
}

int writeConsumerReport(HidDeviceHandles& handles, uint16_t usage)
{
    HidReportBytes& buffer = beginVirtualReport(handles, 3, kActionConsumer);
    // The usage is split low byte first: 0x01E2 gives 0xE2 in byte 3 and 0x01 in byte 4.
    buffer[3] = static_cast<uint8_t>(usage & 0xFF);
    buffer[4] = static_cast<uint8_t>(usage >> 8);
    return writeTo(handles.outHandle, buffer);
}

int writeVendorReport(HidDeviceHandles& handles, const HidReportBytes& report)
{
    // The caller's report is written as it is: no id, length or kind is added, and writeBuffer is
    // not touched.
    return writeTo(handles.vendorHandle, report);
}
