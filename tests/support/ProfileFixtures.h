#pragma once
// Small profile files for the tests of the kit: keys written as a short text, one token a key:
//   C combination key, M macro key, K remapped key, >X switch to the profile with id "{X}",
//   and any token followed by *n for n such keys ("M*33").
// Key i gets HID code 4 + i.

#include "uConst.h"
#include "uFiles.h"
#include "uJson.h"
#include "uProfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

inline QString profileIdOf(const QString& name)
{
    return "{" + name + "}";
}

inline std::vector<TKEYMAP> keysFromSpec(const QString& spec)
{
    std::vector<TKEYMAP> keys;
    for (const QString& token : spec.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = token.split('*');
        const int count = parts.size() > 1 ? parts[1].toInt() : 1;
        for (int n = 0; n < count; ++n) {
            TKEYMAP key;
            key.hidcode = 4 + static_cast<int>(keys.size());
            const QString kind = parts[0];
            if (kind == "C") {
                key.keymapType = kmtCombination;
            } else if (kind == "M") {
                key.keymapType = kmtMacro;
                key.macroId = "{MACRO}";
            } else if (kind.startsWith('>')) {
                key.keymapType = kmtSwitchProfile;
                key.profileID = profileIdOf(kind.mid(1));
            } else {
                key.keymapType = kmtRemap;
            }
            keys.push_back(key);
        }
    }
    return keys;
}

// Writes folder + name + ".ky" with id "{name}" and the keys of `spec` in mode 0.
inline QString writeProfileFixture(const QString& folder, const QString& name, const QString& spec)
{
    TPROFILE profile;
    profile.name = name;
    profile.id = profileIdOf(name);
    profile.modes[0].keymaps = keysFromSpec(spec);
    profile.modes[0].keyMapCount = static_cast<int32_t>(profile.modes[0].keymaps.size());
    const QString path = folder + name + ".ky";
    WriteProfileFile(path, profile);
    return path;
}

inline TPROFILE readProfileFixture(const QString& path)
{
    QByteArray text;
    ReadWholeFile(path, text);
    return uJson::DeserializeProfile(text);
}

inline QByteArray fileBytes(const QString& path)
{
    QByteArray bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

} // namespace testsupport
