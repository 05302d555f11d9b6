// What huge profiles and macro libraries cost the background program, and a load that cannot get its
// memory.

#include "AllocationLimit.h"
#include "CMacroStore.h"
#include "CProfile.h"
#include "KyCtrlHarness.h"
#include "recordReaders.h"
#include "wideTestText.h"

#include "LogCapture.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace kymontest;

namespace {

constexpr size_t kMegabyte = 1024 * 1024;
// What one load of a file of a few hundred KB may ask for at most. The parser's tree is not counted: it
// is freed when the load ends and grows only as the file does.
constexpr size_t kMaxLoadGrowth = 100 * kMegabyte;
// Entries of the huge lists: 300 KB of "{}, ", 1 GB of key records if every entry were kept.
constexpr size_t kHugeList = 100000;
// A limit under which no record list of a few hundred entries can be allocated, while everything
// else a load or a start of remapping asks for is smaller.
constexpr size_t kFailingAllocation = 256 * 1024;

// `first`, then `count` - 1 empty objects, as the elements of a JSON array.
std::string listOf(const std::string& first, size_t count)
{
    std::string list = "[" + first;
    for (size_t i = 1; i < count; ++i)
        list += ", {}";
    return list + "]";
}

std::string profileWith(const std::string& keymaps, const std::string& macros)
{
    return R"({"activeMode": 0, "id": "{HUGE}", "name": "huge", "modes": [{"keymaps": )" + keymaps +
           R"(, "macros": []}, {"keymaps": [], "macros": )" + macros + "}]}";
}

std::string libraryWith(const std::string& macros)
{
    return R"({"fullPath": "", "macroCount": 0, "macroList": )" + macros + "}";
}

// The bytes this thread asks operator new for while `load` runs.
template <typename Load>
size_t bytesRequestedBy(Load load)
{
    const size_t before = testsupport::bytesRequestedByThisThread();
    load();
    return testsupport::bytesRequestedByThisThread() - before;
}

class ReaderMemory : public ::testing::Test {
protected:
    testsupport::TempDataFolder folder;
    testsupport::LogCapture log;

    std::u16string write(const std::string& fileName, const std::string& content) const
    {
        writeTextFile(folder.path() + fileName, content);
        return wide(folder.path() + fileName);
    }
};

} // namespace

TEST_F(ReaderMemory, AHugeProfileKeepsWhatAProfileCanMean)
{
    const std::u16string path = write(
        "huge.ky", profileWith(listOf(R"({"hidcode": 4, "keyCode": 7})", kHugeList), listOf("{}", kHugeList)));
    CProfile profile;
    int result = 0;
    EXPECT_LT(bytesRequestedBy([&] { result = profile.loadProfile(path); }), kMaxLoadGrowth);

    ASSERT_EQ(result, 1);
    EXPECT_EQ(profile.modes[0].keymapCount, static_cast<int32_t>(kMaxKeymapsPerMode));
    EXPECT_EQ(profile.modes[0].keymaps.size(), kMaxKeymapsPerMode);
    EXPECT_EQ(profile.modes[1].macroCount, static_cast<int32_t>(kMaxMacros));
    EXPECT_EQ(profile.getKeymap(4).keyCode, 7); // the entries in front are the ones kept
    EXPECT_EQ(log.count("CProfile::loadProfile left out " + std::to_string(kHugeList - kMaxKeymapsPerMode) +
                        " key entries (over 522 a mode) and " + std::to_string(kHugeList - kMaxMacros) +
                        " macros (over 10000 a mode)"),
              1u);
}

TEST_F(ReaderMemory, AHugeMacroLibraryKeepsWhatALibraryCanHold)
{
    const std::u16string path = write("Macros.ma", libraryWith(listOf(R"({"id": "{FIRST}"})", kHugeList)));
    CMacroStore store;
    int result = 0;
    EXPECT_LT(bytesRequestedBy([&] { result = store.load(path); }), kMaxLoadGrowth);

    ASSERT_EQ(result, 1);
    EXPECT_EQ(store.macroCount, static_cast<int32_t>(kMaxMacros));
    EXPECT_EQ(store.macros.size(), kMaxMacros);
    EXPECT_TRUE(store.find(u"{first}"));
    EXPECT_EQ(log.count("CMacroStore::load left out " + std::to_string(kHugeList - kMaxMacros) + " macros (over 10000)"),
              1u);
}

// A load that cannot get its memory leaves the reader as a damaged file does, and the next load works.
TEST_F(ReaderMemory, AFileWhoseRecordsCannotBeAllocatedIsUnreadable)
{
    const std::u16string goodProfile = write("good.ky", profileWith(R"([{"hidcode": 4, "keyCode": 7}])", "[]"));
    const std::u16string bigProfile = write("big.ky", profileWith(listOf(R"({"hidcode": 4})", 300), "[]"));
    CProfile profile;
    ASSERT_EQ(profile.loadProfile(goodProfile), 1);
    {
        testsupport::AllocationLimit limit(kFailingAllocation);
        EXPECT_EQ(profile.loadProfile(bigProfile), 0);
    }
    EXPECT_EQ(profile.loaded, 0);
    EXPECT_EQ(profile.getKeymap(4), KeymapRecord{});
    EXPECT_TRUE(profile.modes[0].keymaps.empty());
    EXPECT_TRUE(log.contains("CProfile::loadProfile not enough memory, the file is taken as unreadable"));
    ASSERT_EQ(profile.loadProfile(goodProfile), 1);
    EXPECT_EQ(profile.getKeymap(4).keyCode, 7);

    const std::u16string goodLibrary = write("good.ma", libraryWith(R"([{"id": "{M}"}])"));
    const std::u16string bigLibrary = write("big.ma", libraryWith(listOf(R"({"id": "{M}"})", 300)));
    CMacroStore store;
    ASSERT_EQ(store.load(goodLibrary), 1);
    {
        testsupport::AllocationLimit limit(kFailingAllocation);
        EXPECT_EQ(store.load(bigLibrary), 0);
    }
    EXPECT_EQ(store.loaded, 0);
    EXPECT_TRUE(store.macros.empty());
    EXPECT_FALSE(store.find(u"{M}"));
    EXPECT_TRUE(log.contains("CMacroStore::load not enough memory, the file is taken as unreadable"));
    ASSERT_EQ(store.load(goodLibrary), 1);
    EXPECT_TRUE(store.find(u"{M}"));
}

namespace {

class ReaderMemoryCtrl : public ::testing::Test, public KyCtrlHarness {};

} // namespace

// A switch to files that cannot be held ends neither the controller nor remapping with a later profile.
TEST_F(ReaderMemoryCtrl, RemappingGoesOnAfterFilesThatCannotBeHeld)
{
    make();
    const auto good = writeProfile("good.ky", "{G}", Json::array({keymapJson(2, 0x04, {{"mouseButton", 1}})}));
    Json bigKeymaps = Json::array();
    Json bigLibrary = Json::array();
    for (int i = 0; i < 300; ++i) {
        bigKeymaps.push_back(keymapJson(2, 0x04, {{"mouseButton", 1}}));
        bigLibrary.push_back(macroJson("{M" + std::to_string(i) + "}", Json::array()));
    }
    const auto big = writeProfile("big.ky", "{B}", bigKeymaps);
    writeMacros(bigLibrary);
    startWith(good);
    {
        testsupport::AllocationLimit limit(kFailingAllocation);
        EXPECT_NO_THROW(ctrl->StartMon(big));
    }
    EXPECT_FALSE(ctrl->isProfileLoaded());
    EXPECT_TRUE(logged("CProfile::loadProfile not enough memory, the file is taken as unreadable"));
    EXPECT_TRUE(logged("CMacroStore::load not enough memory, the file is taken as unreadable"));

    startWith(good);
    keysDown({0x04});
    keysDown({});
    EXPECT_EQ(reports(2), (std::vector<std::string>{"mouse b=1 x=0 y=0 w=0", "mouse b=0 x=0 y=0 w=0"}));
}
