#pragma once
// The operations of the key-map controller that the program shell drives. An implementation runs the
// control operations (StartMon, StopMon, the loads) one at a time: the shell calls StopMon from the
// device-checking thread while the main thread may be in StartMon.

#include <cstdint>
#include <string_view>

class IMonController {
public:
    virtual ~IMonController() = default;

    // Sets the key map of the loaded profile and starts remapping; 1 on success (also when the
    // profile has no key map), 0 when the driver could not be reached.
    virtual int32_t StartMon() = 0;
    // Clears the key map and stops remapping.
    virtual void StopMon() = 0;
    // Loads the profile at `path`; with `start` not 0 then starts remapping and returns its result.
    virtual int32_t loadProfileAndStart(std::u16string_view path, int32_t start) = 0;
    // Loads the profile that the user settings file names, else the data folder's default profile.
    virtual void reloadCurrentProfile() = 0;
    // True while remapping runs with the profile that the user settings file names, unchanged (the
    // same file with the same content): a reload and restart would change nothing.
    virtual bool currentProfileInForce() = 0;
    // Lists the profile files of `folder` afresh.
    virtual void scanFolder(std::u16string_view folder) = 0;
    // Writes the profile's surface light (0) or back light (any other value) to the keyboard.
    virtual void applyLighting(int32_t which) = 0;
};
