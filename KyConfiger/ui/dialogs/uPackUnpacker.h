#pragma once
// Unpacking an update pack: an archive of the program folder's content in a format libarchive reads
// (tar, plain or compressed). Only folders and regular files whose relative paths stay inside the
// target are taken; any other entry (a link, a device, an absolute path, "..") refuses the whole
// pack. The unpacked size and the number of entries are bounded, so a pack cannot fill the disk.

#include <QString>

struct TPackLimits {
    qint64 mostBytes = qint64(2) * 1024 * 1024 * 1024;
    int mostEntries = 100000;
};

// Unpacks the archive at `packPath` into the existing, empty folder `target`. False when the pack is
// damaged, holds a refused entry or passes a limit; `target` may then hold part of it.
bool UnpackPack(const QString& packPath, const QString& target, TPackLimits limits = {});
