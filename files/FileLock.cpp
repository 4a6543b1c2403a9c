// One running instance owns a file: a lock file beside it, never one that can block the game.
#include "files/FileLock.h"

#include "files/SafeFile.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace files {

namespace {

// A lock holds a process number, a host and an application name.
constexpr qint64 LockMaxBytes = 4096;

} // namespace

QString unfitLockFile(const QString& lockPath) {
    struct stat info {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &info) != 0)
        return errno == ENOENT ? QString() : systemReason(errno);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("le verrou « %1 » n'est pas un fichier ordinaire").arg(lockPath);
    if (info.st_size > LockMaxBytes)
        return QStringLiteral("le verrou « %1 » est trop gros (%2 octets)")
            .arg(lockPath)
            .arg(info.st_size);
    return {};
}

FileLock::Result FileLock::take(const QString& path, QString* reason) {
    release();
    const QString lockPath = path + QStringLiteral(".lock");
    auto say = [reason](const QString& why) {
        if (reason)
            *reason = why;
    };
    if (const QString why = unfitLockFile(lockPath); !why.isEmpty()) {
        say(why);
        return Result::Unusable;
    }
    auto lock = std::make_unique<QLockFile>(lockPath);
    // Never stale by age: a game can stay open for hours. A lock is taken over only when the
    // instance that wrote it is no longer running.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return Result::Owned;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        say(QStringLiteral("ouvert par une autre instance de Brivane"));
        return Result::Elsewhere;
    }
    say(QStringLiteral("le verrou « %1 » ne peut pas être créé").arg(lockPath));
    return Result::Unusable;
}

void FileLock::release() {
    m_lock.reset(); // unlocks and removes the lock file
}

} // namespace files
