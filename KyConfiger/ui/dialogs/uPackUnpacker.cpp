#include "dialogs/uPackUnpacker.h"

#include "debugLog.h"

#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

using ArchivePtr = std::unique_ptr<archive, int (*)(archive*)>;

// A relative path of plain names: no leading "/", no "." or ".." part, no empty part.
bool isPlainRelativePath(const QString& path)
{
    QString relative = path;
    while (relative.startsWith(QLatin1String("./")))
        relative.remove(0, 2);
    while (relative.endsWith(QLatin1Char('/')))
        relative.chop(1);
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')))
        return false;
    for (const QString& part : relative.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

bool refuse(const char* why, const QString& entry = {})
{
    platform::debugLog("UnpackPack: %s %s", why, qPrintable(entry));
    return false;
}

// Copies the data of the current entry, counting it against the limit.
bool copyData(archive* reader, archive* writer, qint64& written, qint64 mostBytes)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int result = archive_read_data_block(reader, &block, &size, &offset);
        if (result == ARCHIVE_EOF)
            return true;
        if (result != ARCHIVE_OK)
            return refuse("damaged entry data:", QString::fromUtf8(archive_error_string(reader)));
        written += qint64(size);
        if (written > mostBytes)
            return refuse("the unpacked pack passes its size limit");
        if (archive_write_data_block(writer, block, size, offset) != ARCHIVE_OK)
            return refuse("write failed:", QString::fromUtf8(archive_error_string(writer)));
    }
}

} // namespace

bool UnpackPack(const QString& packPath, const QString& target, TPackLimits limits)
{
    ArchivePtr reader(archive_read_new(), archive_read_free);
    ArchivePtr writer(archive_write_disk_new(), archive_write_free);
    archive_read_support_format_tar(reader.get());
    archive_read_support_filter_all(reader.get());
    // Modes are kept without set-id bits; the checks below already keep every path inside `target`.
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                                     | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    if (archive_read_open_filename(reader.get(), QFile::encodeName(packPath).constData(), 64 * 1024) != ARCHIVE_OK)
        return refuse("cannot open the pack:", QString::fromUtf8(archive_error_string(reader.get())));

    const QDir into(target);
    qint64 written = 0;
    int entries = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int result = archive_read_next_header(reader.get(), &entry);
        if (result == ARCHIVE_EOF)
            break;
        if (result != ARCHIVE_OK)
            return refuse("damaged pack:", QString::fromUtf8(archive_error_string(reader.get())));
        if (++entries > limits.mostEntries)
            return refuse("the pack passes its entry limit");
        const QString name = QString::fromUtf8(archive_entry_pathname_utf8(entry));
        const mode_t type = archive_entry_filetype(entry);
        if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry) || !isPlainRelativePath(name))
            return refuse("refused entry:", name);
        archive_entry_set_pathname_utf8(entry, into.filePath(QDir::cleanPath(name)).toUtf8().constData());
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return refuse("cannot create:", name);
        if (type == AE_IFREG && !copyData(reader.get(), writer.get(), written, limits.mostBytes))
            return false;
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return refuse("cannot finish:", name);
    }
    return archive_write_close(writer.get()) == ARCHIVE_OK || refuse("cannot close the unpacked files");
}
