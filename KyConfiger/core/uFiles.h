#pragma once
// File helpers of the configurator's stores.

#include <QByteArray>
#include <QString>

// Replaces the whole file atomically; a failed write leaves the old file as it was.
bool WriteFileReplacing(const QString& path, const QByteArray& content);

// Reads the whole file; false when it cannot be read.
bool ReadWholeFile(const QString& path, QByteArray& content);

bool FileExists(const QString& path);

// A name the user or a file gave that becomes a file name in a store's folder.
bool IsSafeFileName(const QString& name);

// The full path fits the background program's path fields (platform::kMaxSharedPathUnits).
bool FitsSharedPath(const QString& path);

// IsSafeFileName, and folder + name + extension is a path the background program can read too.
bool IsSafeSharedFileName(const QString& folder, const QString& name, const QString& extension);
