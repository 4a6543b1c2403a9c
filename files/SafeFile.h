// Reading and writing the game's own files so that nothing blocks, nothing grows without bound
// and no failure passes unseen.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace files {

// Opens `path` read-only when it is a regular file of at most `maxBytes`. Anything else (a
// directory, a pipe, a device, a larger file, one that cannot be opened) leaves `file` closed and
// gives the reason; an empty text on success. Opening never waits, not even on a pipe.
QString openRegularFile(QFile& file, const QString& path, qint64 maxBytes);

// The whole content of a regular file of at most `maxBytes`; nothing, with the reason in `error`,
// for anything openRegularFile refuses or a failed read.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* error);

// Writes the whole of `content` to `out`, which must be open with QIODevice::Unbuffered: a
// buffered QSaveFile can hide a failed write until after its commit. Returns the reason of a
// failure (the system's own words where it gave any), an empty text on success.
QString writeAll(QFileDevice& out, const QByteArray& content);

// Replaces the file at `path` with `content` in one step: on any failure the old file stays as it
// was, byte for byte, and the reason is returned (the system's own words where it gave any);
// an empty text on success.
QString replaceFile(const QString& path, const QByteArray& content);

// The system's reason for error `code` in French for the usual cases (a missing file, no
// permission, a full disk…), in the system's own words otherwise.
QString systemReason(int code);
// A reason Qt or the system gave in English (strerror's words, Qt's "file to open is a
// directory") in French when it is one of the usual cases; any other text as it is.
QString inFrench(const QString& reason);

// The player's data folder (game records, imported word lists): $BRIVANE_DATA_DIR when set (the
// scenario runner and the tests), else the user's data folder for the application.
QString dataFolder();

} // namespace files
