// One running instance owns a file: a lock file beside it, never one that can block the game.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace files {

// Why the lock file at `lockPath` cannot be used safely (a folder, a pipe, a device, a file far
// larger than a lock): QLockFile would loop or wait forever on it. Empty when it is absent or a
// small regular file.
QString unfitLockFile(const QString& lockPath);

class FileLock {
  public:
    enum class Result {
        Owned,     // this instance owns the file now
        Elsewhere, // another running instance owns it
        Unusable   // the lock cannot be taken safely; the reason says why
    };

    // Takes `path`.lock for this instance; a lock left by an instance that is no longer running
    // is taken over. Any lock held before is let go first.
    Result take(const QString& path, QString* reason = nullptr);
    void release();
    bool owns() const { return m_lock != nullptr; }

  private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace files
