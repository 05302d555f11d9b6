// The update installer and its parts: the pack's signature, the unpacking with its refusals and
// limits, and the swap that leaves the old program whole whenever anything fails.
#include "dialogs/UpdatePacks.h"

#include "TempDataFolder.h"
#include "dialogs/uPackSignature.h"
#include "dialogs/uPackUnpacker.h"
#include "dialogs/uUpdateInstaller.h"
#include "uUserSettings.h"
#include "gl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace updatetest;

namespace {

// The installer reads its public key from this "Update"/"PublicKey" setting. The fixture stores
// the valid key here, and a test that writes another value changes what both Obstacle and Install
// see.
void setUpdateKey(const QString& hex)
{
    IniFileAt(getUserSettingsPath()).writeString("Update", "PublicKey", hex.toStdString());
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A write counts as success only when every byte of `content` was written. Empty content
    // writes 0 of 0 bytes, so an empty file succeeds; the empty-pack check in the signature test
    // relies on this.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An absent or unreadable file reads as "<missing>", so it never compares equal to expected
    // content, even empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each test gets a fresh temporary base holding a program folder "ky-app" with three old files.
// The members are built in declaration order before the constructor body runs, so `base`, `key`
// and `installer` all exist before the constructor uses them.
class UpdateInstallerTest : public ::testing::Test {
protected:
    UpdateInstallerTest()
    {
        programFolder = QDir(base.path()).filePath(QStringLiteral("ky-app"));
        fillFolder(programFolder, {{"ky", "old program"}, {"kymon", "old monitor"}, {"assets/skin.txt", "old skin"}});
        // The snapshot is taken before any install, so failure tests can compare the folder
        // against its exact old state.
        before = snapshot(programFolder);
        installer.setProgramFolder(programFolder);
        installer.setProgramName(QStringLiteral("ky"));
        setUpdateKey(key.publicHex());
    }

    // Downloads `pack` the way the updater does and installs it.
    TUpdateOutcome install(const QByteArray& pack, const QByteArray& signature, const QString& version)
    {
        // A null download file ends the attempt as DownloadFailed without calling Install.
        // Otherwise the pack bytes go into that file, and Install is handed only the signature and
        // the claimed version.
        QFile* download = installer.BeginDownload();
        if (!download)
            return TUpdateOutcome::DownloadFailed;
        download->write(pack);
        return installer.Install(signature, version);
    }

    testsupport::TempDataFolder data;
    QTemporaryDir base;
    QString programFolder;
    std::map<QString, QByteArray> before;
    SigningKey key;
    TUpdateInstaller installer;
};

} // namespace

// Signature -------------------------------------------------------------------------------------

TEST(PackSignature, OnlyTheSignatureOfThisPackUnderThisKeyVerifies)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pack"));
    const QByteArray pack = makePack(programEntries(QStringLiteral("2999010100")));
    ASSERT_TRUE(writeFile(path, pack));
    const SigningKey key;
    const SigningKey other;
    QByteArray tampered = pack;
    // Flipping the lowest bit of the middle byte makes `tampered` differ from the written file in
    // one bit. A signature over `tampered` is valid in itself but not for the file's content.
    tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 1);

    EXPECT_TRUE(VerifyPackSignature(path, key.sign(pack), key.publicKey()));
    EXPECT_FALSE(VerifyPackSignature(path, other.sign(pack), key.publicKey())) << "another key";
    EXPECT_FALSE(VerifyPackSignature(path, key.sign(tampered), key.publicKey())) << "another pack";
    // 63 bytes is one byte short of a libsodium detached signature (crypto_sign_BYTES, 64).
    EXPECT_FALSE(VerifyPackSignature(path, key.sign(pack).left(63), key.publicKey())) << "short signature";
    EXPECT_FALSE(VerifyPackSignature(path, key.sign(pack), QByteArray())) << "no key";
    EXPECT_FALSE(VerifyPackSignature(folder.filePath(QStringLiteral("missing")), key.sign(pack), key.publicKey()));
    // An empty pack is refused even with a correct signature over empty content.
    ASSERT_TRUE(writeFile(path, {}));
    EXPECT_FALSE(VerifyPackSignature(path, key.sign({}), key.publicKey())) << "empty pack";
}

TEST(PackSignature, HexTextsOfTheExactSizeOnly)
{
    // Surrounding spaces are trimmed and upper-case digits are accepted. The loop then rejects too
    // short (3 bytes), too long (5 bytes), a non-hex digit, empty text and a "0x" prefix, all with
    // an empty result.
    EXPECT_EQ(BytesOfHex(QStringLiteral(" 00ff10AB "), 4), QByteArray::fromHex("00ff10ab"));
    for (const char* text : {"00ff10", "00ff10ab00", "00ff10ag", "", "0x00ff10"})
        EXPECT_TRUE(BytesOfHex(QString::fromLatin1(text), 4).isEmpty()) << text;
}

// Unpacking --------------------------------------------------------------------------------------

TEST(PackUnpacker, UnpacksFoldersAndFilesWithTheirModes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pack"));
    std::vector<PackEntry> entries = programEntries(QStringLiteral("7"));
    // The "./" prefix still names a path inside the target, so this entry must unpack like the
    // others.
    entries.push_back({QStringLiteral("./share/doc.txt"), "doc"});
    ASSERT_TRUE(writeFile(path, makePack(entries)));
    const QString target = folder.filePath(QStringLiteral("new"));
    ASSERT_TRUE(QDir().mkdir(target));
    ASSERT_TRUE(UnpackPack(path, target));
    EXPECT_EQ(readFile(target + QStringLiteral("/assets/skin.txt")), "skin of 7");
    EXPECT_EQ(readFile(target + QStringLiteral("/share/doc.txt")), "doc");
    // "ky" is packed with mode 0755 and "version" with the default 0644, so only "ky" ends up
    // executable.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/ky")).isExecutable());
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/version")).isExecutable());
}

TEST(PackUnpacker, RefusesEntriesOutsideTheFolderLinksDamageAndPacksPastTheLimits)
{
    QTemporaryDir folder;
    const QString outside = folder.filePath(QStringLiteral("outside"));
    const QByteArray whole = makePack(programEntries(QStringLiteral("7")));
    struct Row {
        const char* name;
        QByteArray pack;
        TPackLimits limits;
    };
    // Default limits are used except in the last two rows. The five-entry pack fails against a
    // 10-byte first limit and, separately, against a 3-entry second limit. The hard link points
    // inside the folder yet is still refused.
    const std::vector<Row> rows = {
        {"a path up and out", makePack({{QStringLiteral("../outside"), "x"}}), {}},
        {"a path up inside a path", makePack({{QStringLiteral("a/../../outside"), "x"}}), {}},
        {"an absolute path", makePack({{outside, "x"}}), {}},
        {"a symbolic link", makePack({{QStringLiteral("ky"), {}, 0777, PackEntry::Symlink, outside}}), {}},
        {"a hard link", makePack({{QStringLiteral("ky"), {}, 0644, PackEntry::Hardlink, QStringLiteral("kymon")}}), {}},
        {"not an archive", QByteArray("just some bytes, not a pack"), {}},
        {"a cut archive", whole.left(whole.size() / 2), {}},
        {"too many bytes", whole, {10, 100}},
        {"too many entries", whole, {1 << 20, 3}},
    };
    for (const Row& row : rows) {
        const QString path = folder.filePath(QStringLiteral("pack"));
        ASSERT_TRUE(writeFile(path, row.pack));
        // Every row gets a new, empty target, so files left by one row cannot affect the next.
        QTemporaryDir target;
        EXPECT_FALSE(UnpackPack(path, target.path(), row.limits)) << row.name;
        // `outside` is where the hostile entries aim; it must never be created, whatever the
        // refusal.
        EXPECT_FALSE(QFileInfo::exists(outside)) << row.name;
    }
}

// Installing -------------------------------------------------------------------------------------

TEST_F(UpdateInstallerTest, AGoodPackReplacesTheProgramFolderAndKeepsTheOldOneAside)
{
    // With a valid key nothing blocks an install, which Obstacle reports as Installed. The version
    // is empty because the old folder has no "version" file.
    EXPECT_EQ(installer.Obstacle(), TUpdateOutcome::Installed);
    EXPECT_EQ(installer.InstalledVersion(), QString());
    const QByteArray pack = makePack(programEntries(QStringLiteral("2999010100"), "new program"));
    ASSERT_EQ(install(pack, key.sign(pack), QStringLiteral("2999010100")), TUpdateOutcome::Installed);

    EXPECT_EQ(readFile(programFolder + QStringLiteral("/ky")), "new program");
    EXPECT_EQ(readFile(programFolder + QStringLiteral("/assets/skin.txt")), "skin of 2999010100");
    EXPECT_EQ(installer.InstalledVersion(), QStringLiteral("2999010100"));
    // The old folder is moved aside unchanged, so "previous" matches the snapshot taken before the
    // install.
    EXPECT_EQ(snapshot(installer.StagingFolder() + QStringLiteral("/previous")), before);
    EXPECT_EQ(installer.ProgramPath(), programFolder + QStringLiteral("/ky"));
    // The staging folder sits beside the program folder, named from it: "ky-app" becomes
    // ".ky-app.update".
    EXPECT_EQ(installer.StagingFolder(), QDir(base.path()).filePath(QStringLiteral(".ky-app.update")));

    // The next install clears what the last one kept.
    const QByteArray next = makePack(programEntries(QStringLiteral("3000010100"), "newer program"));
    ASSERT_EQ(install(next, key.sign(next), QStringLiteral("3000010100")), TUpdateOutcome::Installed);
    // After the second install, "previous" holds the first install's program rather than the
    // original one.
    EXPECT_EQ(readFile(installer.StagingFolder() + QStringLiteral("/previous/ky")), "new program");
}

TEST_F(UpdateInstallerTest, AnyFailureLeavesTheOldProgramWholeAndNothingBeside)
{
    const QByteArray good = makePack(programEntries(QStringLiteral("2999010100")));
    std::vector<PackEntry> noProgram = programEntries(QStringLiteral("2999010100"));
    // Removing the first entry drops "ky", the program itself.
    noProgram.erase(noProgram.begin());
    std::vector<PackEntry> withLink = programEntries(QStringLiteral("2999010100"));
    withLink.push_back({QStringLiteral("evil"), {}, 0777, PackEntry::Symlink, QStringLiteral("/etc")});
    struct Row {
        const char* name;
        QByteArray pack;
        QByteArray signature;
        TUpdateOutcome outcome;
    };
    // Signs with the fixture's key, so these rows pass the signature check and fail only on the
    // pack.
    const auto signedPack = [&](const char* name, const QByteArray& pack, TUpdateOutcome outcome) {
        return Row{name, pack, key.sign(pack), outcome};
    };
    const std::vector<Row> rows = {
        {"signed by another key", good, SigningKey().sign(good), TUpdateOutcome::BadSignature},
        {"a signature of another pack", good, key.sign(good + "x"), TUpdateOutcome::BadSignature},
        signedPack("an older pack offered as new", makePack(programEntries(QStringLiteral("2001010100"))),
                   TUpdateOutcome::BadPack),
        signedPack("a pack without the program", makePack(noProgram), TUpdateOutcome::BadPack),
        signedPack("a pack with a link", makePack(withLink), TUpdateOutcome::BadPack),
        signedPack("a damaged pack", QByteArray("not an archive"), TUpdateOutcome::BadPack),
    };
    for (const Row& row : rows) {
        EXPECT_EQ(install(row.pack, row.signature, QStringLiteral("2999010100")), row.outcome) << row.name;
        EXPECT_EQ(snapshot(programFolder), before) << row.name;
        // No staging folder may remain after a failure, not even an empty one.
        EXPECT_FALSE(QFileInfo::exists(installer.StagingFolder())) << row.name;
    }
}

TEST_F(UpdateInstallerTest, WithoutAValidUpdateKeyNothingCanBeInstalled)
{
    // Empty text, non-hex text and a two-byte hex value are all treated as no key.
    for (const char* setting : {"", "not a key", "00ff"}) {
        setUpdateKey(QString::fromLatin1(setting));
        EXPECT_EQ(installer.Obstacle(), TUpdateOutcome::NoPublicKey) << setting;
    }
    const QByteArray pack = makePack(programEntries(QStringLiteral("2999010100")));
    // Install itself reports BadSignature rather than NoPublicKey, and leaves the folder as it
    // was.
    EXPECT_EQ(install(pack, key.sign(pack), QStringLiteral("2999010100")), TUpdateOutcome::BadSignature);
    EXPECT_EQ(snapshot(programFolder), before);
}

TEST_F(UpdateInstallerTest, AStagingPlaceThatIsALinkIsRemovedNotFollowed)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(writeFile(elsewhere.filePath(QStringLiteral("keep")), "kept"));
    // The staging path is made a symbolic link to an unrelated folder. The install succeeds, and
    // that folder's file survives, so the link was removed without its target being cleared.
    ASSERT_TRUE(QFile::link(elsewhere.path(), installer.StagingFolder()));
    const QByteArray pack = makePack(programEntries(QStringLiteral("2999010100")));
    ASSERT_EQ(install(pack, key.sign(pack), QStringLiteral("2999010100")), TUpdateOutcome::Installed);
    EXPECT_EQ(readFile(elsewhere.filePath(QStringLiteral("keep"))), "kept");
}
