/*
 * Builds test material for the update installer. makePack writes entries through libarchive into a
 * gzip-compressed tar held in a QByteArray, and programEntries supplies the five entries of a
 * program folder of a given version. SigningKey makes a libsodium Ed25519 key pair and detached
 * signatures over whole packs. snapshot and fillFolder read and write real folders so tests can
 * compare a folder before and after an install. Every function is independent, with no shared
 * state.
 */
#pragma once
// Update packs for tests: tar.gz archives made in memory with libarchive, a signing key made with
// libsodium, and program folders to install into.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

#include <QFileInfo>

#include <functional>
#include <map>
#include <vector>

namespace updatetest {

// `content` is written only for File, and `linkTarget` is used only for Symlink and Hardlink.
struct PackEntry {
    enum Kind { File, Folder, Symlink, Hardlink };
    PackEntry(QString name_, QByteArray content_ = {}, int mode_ = 0644, Kind kind_ = File, QString linkTarget_ = {})
        : name(std::move(name_)), content(std::move(content_)), mode(mode_), kind(kind_), linkTarget(std::move(linkTarget_))
    {
    }
    QString name;
    QByteArray content;
    int mode;
    Kind kind;
    QString linkTarget;
};

// A tar.gz archive of the entries, in order.
inline QByteArray makePack(const std::vector<PackEntry>& entries)
{
    QByteArray pack;
    archive* writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    archive_write_add_filter_gzip(writer);
    archive_write_set_bytes_in_last_block(writer, 1); // no zero padding after the compressed data
    // The write callback appends each block to `pack` and reports it fully consumed; no open or
    // close callbacks are needed.
    archive_write_open(writer, &pack, nullptr,
                       [](archive*, void* out, const void* data, size_t size) -> la_ssize_t {
                           static_cast<QByteArray*>(out)->append(static_cast<const char*>(data), qsizetype(size));
                           return la_ssize_t(size);
                       },
                       nullptr);
    for (const PackEntry& item : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, item.name.toUtf8().constData());
        archive_entry_set_perm(entry, mode_t(item.mode));
        switch (item.kind) {
        case PackEntry::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            // The size goes into the header before the data, so the header announces exactly
            // `content.size()` bytes.
            archive_entry_set_size(entry, item.content.size());
            break;
        case PackEntry::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case PackEntry::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink_utf8(entry, item.linkTarget.toUtf8().constData());
            break;
        case PackEntry::Hardlink:
            // A hard link is stored as a regular-file header naming its target, and no data
            // follows it.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink_utf8(entry, item.linkTarget.toUtf8().constData());
            break;
        }
        archive_write_header(writer, entry);
        if (item.kind == PackEntry::File)
            archive_write_data(writer, item.content.constData(), size_t(item.content.size()));
        archive_entry_free(entry);
    }
    // Closing the writer flushes the compressed tail, so `pack` is complete only after this call.
    archive_write_close(writer);
    archive_write_free(writer);
    return pack;
}

// The program folder of a given version, as a pack holds it.
inline std::vector<PackEntry> programEntries(const QString& version, const QByteArray& program = "#!/bin/sh\n")
{
    // "ky" carries `program`, the skin reads "skin of <version>", and "version" holds the version
    // and a newline. The two programs and the folder get 0755, the rest 0644.
    return {
        {QStringLiteral("ky"), program, 0755},
        {QStringLiteral("kymon"), "#!/bin/sh\n", 0755},
        {QStringLiteral("assets"), {}, 0755, PackEntry::Folder},
        {QStringLiteral("assets/skin.txt"), "skin of " + version.toLatin1()},
        {QStringLiteral("version"), version.toLatin1() + "\n"},
    };
}

class SigningKey {
public:
    SigningKey()
    {
        // If libsodium fails to start, both keys stay empty, and `sign` then has no secret key to
        // use.
        if (sodium_init() < 0)
            return;
        publicKey_.resize(crypto_sign_PUBLICKEYBYTES);
        secretKey_.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey_.data()),
                            reinterpret_cast<unsigned char*>(secretKey_.data()));
    }

    QString publicHex() const { return QString::fromLatin1(publicKey_.toHex()); }
    QByteArray publicKey() const { return publicKey_; }

    // Signs the whole pack into a detached signature of crypto_sign_BYTES bytes; the signature
    // length output is not requested.
    QByteArray sign(const QByteArray& pack) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(pack.constData()), pack.size(),
                             reinterpret_cast<const unsigned char*>(secretKey_.constData()));
        return signature;
    }

private:
    QByteArray publicKey_;
    QByteArray secretKey_;
};

// Every file below `folder` with its content, by relative path: what a test compares before and
// after an install that must leave the folder whole.
inline std::map<QString, QByteArray> snapshot(const QString& folder)
{
    std::map<QString, QByteArray> files;
    const QDir root(folder);
    // The walk goes through std::function so the lambda can call itself on subfolders. Hidden
    // entries are included, and folders add no key, so an empty folder leaves no trace. An
    // unreadable file is recorded as "?".
    const std::function<void(const QString&)> walk = [&](const QString& path) {
        for (const QFileInfo& info : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (info.isDir()) {
                walk(info.filePath());
            } else {
                QFile file(info.filePath());
                files[root.relativeFilePath(info.filePath())] = file.open(QIODevice::ReadOnly) ? file.readAll() : "?";
            }
        }
    };
    walk(folder);
    return files;
}

// Writes `files` (relative path → content) into `folder`, making "ky" executable.
inline void fillFolder(const QString& folder, const std::map<QString, QByteArray>& files)
{
    // Parent folders are created first. Only "ky" gets execute permission, for owner, group and
    // others.
    for (const auto& [name, content] : files) {
        const QString path = QDir(folder).filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        file.close();
        if (name == QLatin1String("ky"))
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    }
}

} // namespace updatetest
