// Numbers at the edges of what a double holds, in each kind of stored document: a number that reads as
// a value a field can hold is read as the background program reads it; any other makes the document
// damaged and takes the path of a damaged file. Neither ends the program.

#include "uGlobalKits.h"
#include "uMacro.h"
#include "uProfile.h"
#include "uProfilePackages.h"

#include "LogCapture.h"
#include "ProfileFixtures.h"
#include "TempDataFolder.h"
#include "TempRuntimeFolder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace testsupport;

namespace {

struct EdgeNumber {
    QByteArray text;
    bool readable; // read as 0, as the background program reads it
};

const EdgeNumber kEdgeNumbers[] = {
    {"1." + QByteArray(100, '0') + "1e-400", true}, // beyond the tables of a full-precision reader
    {"0e115", true},
    {"0e400", false}, // the parser takes any exponent beyond 308 as too big for a double
};

QByteArray profileWith(const QByteArray& number)
{
    return R"({"name": "P", "id": "{P}", "surfacelight": {"mode": 3, "brightness": )" + number + "}}";
}

QByteArray macroWith(const QByteArray& number)
{
    return R"({"name": "m", "id": "{M}", "delayType": 2, "items": [{"itemType": 2, "delayms": )" + number + "}]}";
}

class DocumentNumbers : public ::testing::Test {
protected:
    TempDataFolder folder;
    TempRuntimeFolder runtime;
    QString data = QString::fromStdString(folder.path());
    LogCapture log;
};

} // namespace

TEST_F(DocumentNumbers, DefaultProfileAndMacroLibraryAtStart)
{
    for (const EdgeNumber& number : kEdgeNumbers) {
        SCOPED_TRACE(number.text.constData());
        const QByteArray profile = profileWith(number.text);
        const QByteArray library = R"({"macroList": [)" + macroWith(number.text) + "]}";
        ASSERT_TRUE(WriteFileReplacing(data + "STORAGE-1.ky", profile));
        ASSERT_TRUE(WriteFileReplacing(data + "Macros.ma", library));
        TGlobalKits kit;
        kit.Init();

        const TPROFILE& loaded = kit.ProfileClass()->profile();
        ASSERT_TRUE(kit.ProfileClass()->isProfileLoaded());
        const std::vector<TDamagedFileNotice> notices = kit.TakeDamagedFileNotices();
        if (number.readable) {
            EXPECT_TRUE(notices.empty());
            EXPECT_EQ(loaded.id, "{P}");
            EXPECT_EQ(loaded.surfacelight.mode, 3);
            EXPECT_EQ(loaded.surfacelight.brightness, 0);
            ASSERT_EQ(kit.MacroClass()->macros().macroList.size(), 1u);
            EXPECT_EQ(kit.MacroClass()->macros().macroList[0].items.at(0).delayms, 0);
        } else {
            EXPECT_EQ(notices.size(), 2u);
            EXPECT_EQ(fileBytes(data + "STORAGE-1.ky.damaged"), profile);
            EXPECT_EQ(fileBytes(data + "Macros.ma.damaged"), library);
            EXPECT_NE(loaded.id, "{P}"); // a new default profile
            EXPECT_TRUE(kit.MacroClass()->macros().macroList.empty());
        }
        kit.UnInit();
        for (const char* aside : {"STORAGE-1.ky.damaged", "Macros.ma.damaged"})
            QFile::remove(data + aside);
    }
}

TEST_F(DocumentNumbers, PackageImport)
{
    for (const EdgeNumber& number : kEdgeNumbers) {
        SCOPED_TRACE(number.text.constData());
        QFile::remove(data + "P.ky");
        QFile::remove(data + "Macros.ma");
        const QString package = data + "in.kypkg";
        ASSERT_TRUE(WriteFileReplacing(package, R"({"PROFILESET": [)" + profileWith(number.text) + R"(], "MACROSET": [)" +
                                                    macroWith(number.text) + "]}"));
        TProfileClass store;
        TMacroClass library;
        if (number.readable) {
            ASSERT_TRUE(ImportProfilesAndMacros(store, library, package, kWorkModeNormal));
            EXPECT_EQ(readProfileFixture(data + "P.ky").surfacelight.mode, 3);
            ASSERT_EQ(library.macros().macroList.size(), 1u);
            EXPECT_EQ(library.macros().macroList[0].items.at(0).delayms, 0);
        } else {
            EXPECT_THROW(ImportProfilesAndMacros(store, library, package, kWorkModeNormal), EJsonError);
            EXPECT_FALSE(QFile::exists(data + "P.ky"));
            EXPECT_FALSE(QFile::exists(data + "Macros.ma"));
        }
    }
}
