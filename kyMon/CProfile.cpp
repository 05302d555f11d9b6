#include "CProfile.h"

#include "CJsonObject.h"
#include "debugLog.h"
#include "fileNames.h"
#include "recordReaders.h"

#include <algorithm>
#include <string>

namespace {

inline constexpr const char* kProfileFileExtension = ".ky";

LightBlock readLightBlock(const CJsonObject& block)
{
    LightBlock light;
    block.readInt("mode", light.mode);
    block.readInt("brightness", light.brightness);
    block.readInt("speed", light.speed);
    block.readInt("LightUp", light.LightUp);
    block.readInt("R", light.R);
    block.readInt("G", light.G);
    block.readInt("B", light.B);
    block.readInt("H", light.H);
    block.readInt("S", light.S);
    block.readInt("V", light.V);
    block.readInt("L", light.L);
    return light;
}

// Entries of a profile's lists that lie past the bounds of what a profile can mean.
struct ProfileLeftOut {
    size_t keymaps = 0;
    size_t macros = 0;
};

ProfileMode readProfileMode(const CJsonObject& entry, ProfileLeftOut& leftOut)
{
    ProfileMode mode;
    mode.keymaps =
        readRecordList<KeymapRecord>(entry, "keymaps", readKeymapRecord, kMaxKeymapsPerMode, leftOut.keymaps);
    mode.macros = readRecordList<MacroRecord>(entry, "macros", readMacroRecord, kMaxMacros, leftOut.macros);
    mode.keymapCount = static_cast<int32_t>(mode.keymaps.size());
    mode.macroCount = static_cast<int32_t>(mode.macros.size());
    return mode;
}

// The file name without its folder and its last extension ("STORAGE-1" of ".../STORAGE-1.ky").
std::u16string_view fileBaseName(std::u16string_view path)
{
    const size_t slash = path.find_last_of(u"/\\");
    std::u16string_view file = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind(u'.');
    return dot == std::u16string_view::npos ? file : file.substr(0, dot);
}

} // namespace

void CProfile::clearContent()
{
    activeMode = 0;
    modes = {};
    surfacelight = {};
    backfacelight = {};
    id = {};
    name = {};
}

int CProfile::loadProfile(std::u16string_view profilePath)
{
    return loadWithinMemory(
        "CProfile::loadProfile", [&] { return readProfile(profilePath); },
        [this] {
            clearContent();
            loaded = 0;
        });
}

int CProfile::readProfile(std::u16string_view profilePath)
{
    // A path that does not fit the path field could not be reloaded; it is treated as no file at all.
    if (profilePath.size() > kMaxPathLength)
        return 0;
    CJsonDocument document;
    const JsonFileStatus status = readJsonFile(profilePath, document);
    if (status == JsonFileStatus::Missing)
        return 0;
    // Every load starts from an empty profile, so nothing of the previous one survives in fields or
    // modes that this file does not fill.
    clearContent();
    if (status == JsonFileStatus::Empty) {
        // As the configurator reads it: an empty profile named after its file.
        assignText(name, fileBaseName(profilePath), kMaxNameLength);
        return markLoaded(profilePath);
    }
    if (status != JsonFileStatus::Ok) {
        loaded = 0;
        return 0;
    }

    const CJsonObject root = document.root();
    surfacelight = readLightBlock(root.member("surfacelight"));
    backfacelight = readLightBlock(root.member("backfacelight"));
    root.readInt("activeMode", activeMode);
    root.readText("name", name, kMaxNameLength);
    root.readText("id", id, kMaxIdLength);
    ProfileLeftOut leftOut;
    CJsonObject entry = root.member("modes").firstElement();
    for (size_t i = 0; i < modes.size() && entry.isValid(); ++i, entry = entry.nextElement())
        modes[i] = readProfileMode(entry, leftOut);
    if (leftOut.keymaps > 0 || leftOut.macros > 0)
        platform::debugLog(
            "CProfile::loadProfile left out %zu key entries (over %zu a mode) and %zu macros (over %zu a mode)\n",
            leftOut.keymaps, kMaxKeymapsPerMode, leftOut.macros, kMaxMacros);

    return markLoaded(profilePath);
}

int CProfile::markLoaded(std::u16string_view profilePath)
{
    loaded = 1;
    assignText(path, profilePath, kMaxPathLength);
    platform::debugLog("CProfile::loadProfile Success\n");
    return 1;
}

int CProfile::reload()
{
    // Copied first: a successful load writes `path` again.
    const FieldText current = path;
    return loadProfile(textOf(current));
}

void CProfile::scanFolder(std::u16string_view folder)
{
    profileFiles.clear();
    std::string folderUtf8;
    if (!encodeUtf8(folder, folderUtf8))
        return;
    for (const std::string& file : platform::listFilesWithExtension(folderUtf8, kProfileFileExtension)) {
        std::u16string wide;
        // A path that does not fit its field is left out rather than cut into the name of another file.
        if (!decodeUtf8(file, wide) || wide.size() > kMaxPathLength)
            continue;
        FieldText entry{};
        assignText(entry, wide, kMaxPathLength);
        profileFiles.push_back(entry);
    }
}

ProfileSummary CProfile::findProfileById(std::u16string_view profileId) const
{
    ProfileSummary summary;
    CProfile candidate;
    for (const FieldText& file : profileFiles) {
        if (!candidate.loadProfile(textOf(file)) || !equalsIgnoringAsciiCase(textOf(candidate.id), profileId))
            continue;
        const ProfileMode& mode = candidate.activeModeEntry();
        summary.keymapCount = mode.keymapCount;
        summary.macroCount = mode.macroCount;
        summary.name = candidate.name;
        summary.id = candidate.id;
        summary.path = file;
        break;
    }
    return summary;
}

KeymapRecord CProfile::getKeymap(int32_t hidcode) const
{
    if (loaded != 1)
        return {};
    const auto& keymaps = activeModeEntry().keymaps;
    const auto found = std::find_if(keymaps.begin(), keymaps.end(),
                                    [hidcode](const KeymapRecord& record) { return record.hidcode == hidcode; });
    return found != keymaps.end() ? *found : KeymapRecord{};
}

const ProfileMode& CProfile::activeModeEntry() const
{
    const bool named = activeMode >= 0 && activeMode < kModesPerProfile;
    return modes[named ? static_cast<size_t>(activeMode) : 0];
}
