#pragma once
// The key-mapping driver done in user space, for Linux: the driver link's control codes act on the
// event devices of the attached keyboard.
//
// - Opening a handle opens the keyboard's event devices (not yet grabbed) and makes the virtual
//   keyboard through which the keys go on; it fails as the driver's device would when there is no
//   keyboard (kDriverNotFound) or no right to its devices (kDriverAccessDenied).
// - IOCTL_SET_KEYMAP takes the key map and grabs the devices (EVIOCGRAB). A device on which a key is
//   down waits until all its keys are up: a key pressed before the grab would else never be
//   released for the rest of the system. A grab the system refuses (another program holds the
//   device) is logged once and tried again after waits that grow from `grabRetryDelays.first` to
//   `grabRetryDelays.longest`.
// - Events lost in an overflow of the kernel's buffer (SYN_DROPPED) are made up for from the keys the
//   device holds afterwards. Key events outside the kernel's key table are ignored, with one log line.
// - A reader thread applies the key map to what the grabbed devices send (KeyRemapper) and completes
//   the oldest outstanding IOCTL_GET_KEYMAP_EVENT with the reported keys that are down whenever they
//   change; a change that finds no request waiting is kept for the next one.
// - IOCTL_CLEAR_KEYMAP, the end of the link, a device that goes away and any failure of the reader
//   thread release the grab, after releasing every key the virtual keyboard holds down; after a
//   failure, event reads fail with kDriverDeviceFailure until the next IOCTL_SET_KEYMAP.
// - The lock lights the desktop sets on the virtual keyboard are taken into `lights` and passed on to the
//   grabbed devices, whose own lights the desktop no longer keeps in step.
// - The modifiers the virtual keyboard holds for the user are let go while a text is typed on another
//   device (HeldModifiers): their events are held back until the last text ends, and the modifiers still
//   held then are pressed again. Other keys are left alone.

#include "driverLink.h"
#include "heldModifiers.h"
#include "inputDevices.h"
#include "lockLights.h"
#include "retryBackoff.h"

#include <chrono>
#include <memory>
#include <vector>

namespace platform {

inline constexpr RetryDelays kGrabRetryDelays{std::chrono::milliseconds(250), std::chrono::seconds(2)};

// The link, and the modifiers that its virtual keyboard holds for the user.
class PassThroughDriverLink : public DriverLink, public HeldModifiers {};

// `opener` must outlive the link. `keyboards` are the USB ids of the keyboards to grab.
std::unique_ptr<PassThroughDriverLink> makeEvdevDriverLink(InputDeviceOpener& opener, std::vector<UsbDeviceId> keyboards,
                                                std::shared_ptr<LockLights> lights = std::make_shared<LockLights>(),
                                                RetryDelays grabRetryDelays = kGrabRetryDelays);

// The virtual keyboard through which the grabbed keys go on: every key, no buttons, no repeat of its
// own (the keyboard's repeats are passed on), and the lock lights.
VirtualDeviceSpec remappedKeyboardSpec();

} // namespace platform
