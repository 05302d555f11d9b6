#pragma once
// Surroundings of the key-function chooser and editors in tests: a main window (whose global kit the
// editors take) on a private data folder with a default profile and two library macros, and a
// recording stand-in for the background program's window that counts the posted key-map changes.
#include "app/MainWindowFixture.h"
#include "app/frmMain.h"
#include "gl.h"
#include "messageEndpoint.h"
#include "uGlobalKits.h"
#include "uMacro.h"
#include "uProfile.h"
#include "uiKeyCode.h"
#include "windowMessages.h"

#include <QComboBox>

#include <memory>
#include <optional>

class KeymapFixture : public MainWindowFixture {
public:
    static constexpr int kPlayMode = 0;
    static constexpr int kNormalMode = 1;
    static constexpr uint32_t kKeyMapChanged = 10028;

    void SetUp() override
    {
        {
            TProfileClass profile;
            ASSERT_TRUE(profile.createProfile(getDataFolder() + kDefaultProfileFileName));
            TMacroClass library;
            ASSERT_TRUE(library.MacroNew(macro("Alpha", "{00000000-0000-0000-0000-00000000000A}"), QString()));
            ASSERT_TRUE(library.MacroNew(macro("Beta", "{00000000-0000-0000-0000-00000000000B}"), QString()));
        }
        window = std::make_unique<TTavrondCFG>(simulatedBus());
        store().LoadProfileListByWorkMode(kNormalMode);
        monitor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
        ASSERT_TRUE(monitor);
    }

    static TMACRO macro(const char* name, const char* id)
    {
        TMACRO m;
        m.name = QString::fromLatin1(name);
        m.id = QString::fromLatin1(id);
        return m;
    }

    TProfileClass& store() { return *window->GetGL()->ProfileClass(); }
    TMacroClass& library() { return *window->GetGL()->MacroClass(); }

    // The key's entry in the active mode as the profile file holds it now.
    std::optional<TKEYMAP> storedEntry(int hidcode)
    {
        TProfileClass reader;
        EXPECT_TRUE(reader.loadProfile(store().getActiveProfilePath()));
        for (const TKEYMAP& keyMap : reader.profile().modes[0].keymaps) {
            if (keyMap.hidcode == hidcode)
                return keyMap;
        }
        return std::nullopt;
    }

    size_t storedEntryCount()
    {
        TProfileClass reader;
        EXPECT_TRUE(reader.loadProfile(store().getActiveProfilePath()));
        return reader.profile().modes[0].keymaps.size();
    }

    // WM_KEYMAP_CHANGED posts received since the last call.
    int postedKeyMapChanges()
    {
        int count = 0;
        while (const auto posted = monitor->receive()) {
            if (posted->message == kKeyMapChanged)
                ++count;
        }
        return count;
    }

    // A key as a keyboard picture hands it over, with its stored assignment.
    TKEYMAP key(int hidcode, int keyLocation)
    {
        TKEYMAP keyMap;
        keyMap.hidcode = hidcode;
        keyMap.KeyLocation = keyLocation;
        store().getCurrentKeyMap(hidcode, keyLocation, keyMap);
        keyMap.KeyLocation = keyLocation;
        keyMap.keyName = KeyNameOfHidCode(hidcode, false);
        return keyMap;
    }

    // What an editor returned through its event.
    struct Returned {
        int calls = 0;
        TKEYMAP keyMap;
        bool isCancel = false;
        QObject* sender = nullptr;
    };
    TKeyMapNotifyEvent recordInto(Returned& returned)
    {
        return [&returned](QObject* sender, TKEYMAP keyMap, bool isCancel) {
            ++returned.calls;
            returned.keyMap = std::move(keyMap);
            returned.isCancel = isCancel;
            returned.sender = sender;
        };
    }

    // A choice in a list as the user makes it.
    static void choose(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    std::unique_ptr<TTavrondCFG> window;
    std::unique_ptr<platform::MessageEndpoint> monitor;
};
