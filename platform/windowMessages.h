#pragma once
// The window messages between the configurator and the background program, and the names by which
// each program's window is found. Both programs use these one definitions.

#include <cstdint>

namespace platform {

// Window classes and titles.
inline constexpr const char* kMonitorWindowClass = "DEVICE_MON_WND_CLASS_NAME";
inline constexpr const char* kMonitorWindowTitle = "Tavrond Zize Background Service";
inline constexpr const char* kConfiguratorWindowClass = "TTavrondCFG";

// Single-instance lock names of the two programs.
inline constexpr const char* kConfiguratorInstanceName = "DEVICE_CFG_WND_CLASS_NAME";
inline constexpr const char* kMonitorInstanceName = "DEVICE_MON_WND_CLASS_NAME";

inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_USER = 0x0400;

inline constexpr uint32_t WM_CHECK_DEVICE = 10027;          // re-check the keyboard's presence
inline constexpr uint32_t WM_KEYMAP_CHANGED = 10028;        // wParam 0: reload the current profile
inline constexpr uint32_t WM_PROFILE_CHANGED = 10029;       // wParam 1: profiles added/renamed/deleted
inline constexpr uint32_t WM_LIGHT_CHANGED = 10030;         // wParam 0 surface, else back face
inline constexpr uint32_t WM_WORKING_MODE_CHANGED = 10033;  // wParam: working mode 0 or 1
inline constexpr uint32_t WM_DEVICE_PROFILE_INDEX_CHANGED = 10035; // to the configurator, wParam 1
inline constexpr uint32_t WM_SHOW_ME = WM_USER + 10000;     // 0x2B10, second configurator instance

} // namespace platform
