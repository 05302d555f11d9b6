#pragma once
// Files that could not be read as the documents they should be are kept aside, never overwritten:
// "<name>.damaged" beside them (".damaged-2", ".damaged-3", ... when that name is taken).

#include <QString>

// A damaged file that was moved aside, so the user can be told where it went.
struct TDamagedFileNotice {
    QString path;  // where it was
    QString aside; // where it is now
};

// Copies the file aside and leaves it in place; an earlier copy with the same bytes is kept instead of a
// new one. Returns the copy's path; empty when there is none.
QString CopyDamagedFileAside(const QString& path);

// Moves the file aside, so its name is free for a new document. Returns the new path; empty when the
// file was not moved.
QString MoveDamagedFileAside(const QString& path);
