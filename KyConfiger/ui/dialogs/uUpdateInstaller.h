#pragma once
// TUpdateInstaller: puts a downloaded update pack in place of the program folder.
//
// The pack (an archive of the whole program folder, see uPackUnpacker.h) is downloaded into a
// staging folder beside the program folder, ".<program folder name>.update". It is installed only
// when its detached Ed25519 signature verifies against the update key of the user settings file
// ([Update] PublicKey, 64 hexadecimal digits; no key, no install) and when it unpacks whole into a
// program folder that holds this program's file and a "version" file naming the version offered.
// The unpacked folder then changes places with the program folder in one swap of names; until that
// moment the old program folder is untouched, and any failure leaves it whole and running. The old
// folder stays in the staging folder ("previous") until the next install, since this process still
// runs from it.

#include <QString>

#include <memory>

class QFile;

enum class TUpdateOutcome {
    Installed,
    ProgramFolderReadOnly, // installed by a package manager: nothing can be installed here
    NoPublicKey,           // no update key set: a pack cannot be verified
    DownloadFailed,        // the download broke off, passed its limit or could not be stored
    BadSignature,          // the pack is not signed by the update key
    BadPack,               // a signed pack that does not unpack into a program folder of that version
    SwapFailed,            // the folders could not change places
};

class TUpdateInstaller {
public:
    // The running program's folder and file name.
    TUpdateInstaller();
    ~TUpdateInstaller();

    QString ProgramFolder() const { return FProgramFolder; }
    void setProgramFolder(const QString& folder) { FProgramFolder = folder; }
    QString ProgramName() const { return FProgramName; }
    void setProgramName(const QString& name) { FProgramName = name; }
    // The program file in the program folder: what runs after an install.
    QString ProgramPath() const;
    QString StagingFolder() const;

    // The version named by the program folder's "version" file (the one an install put there);
    // empty when there is none.
    QString InstalledVersion() const;

    // What stands in the way of any install, checked before downloading: ProgramFolderReadOnly or
    // NoPublicKey; Installed when nothing does.
    TUpdateOutcome Obstacle() const;

    // Clears what an earlier install left beside the program folder and opens the file the pack is
    // to be downloaded into; null when that cannot be done.
    QFile* BeginDownload();
    // Checks the downloaded pack and swaps it in. Whatever fails, the staging folder is cleared.
    TUpdateOutcome Install(const QByteArray& signature, const QString& version);
    // Drops a download that failed.
    void Abandon();

private:
    bool ClearStaging() const;
    TUpdateOutcome CheckAndUnpack(const QByteArray& signature, const QString& version) const;
    bool IsProgramFolder(const QString& folder, const QString& version) const;

    QString FProgramFolder;
    QString FProgramName;
    std::unique_ptr<QFile> FDownload;
};
