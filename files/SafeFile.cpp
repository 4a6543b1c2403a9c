// Reading and writing the game's own files so that nothing blocks, nothing grows without bound
// and no failure passes unseen.
#include "files/SafeFile.h"

#include <QIODevice>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QString systemError(int code) {
    return systemReason(code);
}

QString tooLarge(qint64 maxBytes) {
    return QStringLiteral("fichier trop gros (plus de %1 octets)").arg(maxBytes);
}

// The usual failures of the system, in the words a French player reads inside our messages.
struct FrenchReason {
    int code;
    const char* text;
};
constexpr FrenchReason FrenchReasons[] = {
    {ENOENT, "fichier ou dossier introuvable"},
    {EACCES, "permission refusée"},
    {EPERM, "opération non permise"},
    {ENOSPC, "plus de place sur le disque"},
    {EDQUOT, "quota de disque dépassé"},
    {EFBIG, "fichier trop gros"},
    {EISDIR, "c'est un dossier"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {EROFS, "système de fichiers en lecture seule"},
    {EIO, "erreur d'entrée-sortie"},
    {EEXIST, "le fichier existe déjà"},
    {ENAMETOOLONG, "nom de fichier trop long"},
    {ELOOP, "trop de liens symboliques"},
    {EMFILE, "trop de fichiers ouverts"},
    {ENFILE, "trop de fichiers ouverts sur le système"},
    {EBUSY, "ressource occupée"},
    {ENOTEMPTY, "le dossier n'est pas vide"},
    {EXDEV, "déplacement impossible d'un système de fichiers à un autre"},
    {ETXTBSY, "fichier occupé"},
    {EAGAIN, "ressource momentanément indisponible"},
    {EINVAL, "argument invalide"},
};

// What the C library says of `code` in its own untranslated words, as Qt passes them on.
QString englishReason(int code) {
    // strerror follows the locale: the C locale's words are those of strerrordesc_np and
    // of Qt's own error strings on a machine without French messages.
    return QString::fromLocal8Bit(strerrordesc_np(code));
}

} // namespace

QString systemReason(int code) {
    for (const FrenchReason& r : FrenchReasons)
        if (r.code == code)
            return QString::fromUtf8(r.text);
    return QString::fromLocal8Bit(std::strerror(code));
}

QString inFrench(const QString& reason) {
    // Qt's own words for a directory where a file goes, as QFile and QSaveFile put them.
    if (reason == QIODevice::tr("file to open is a directory") ||
        reason == QSaveFile::tr("Filename refers to a directory"))
        return systemReason(EISDIR);
    for (const FrenchReason& r : FrenchReasons)
        if (reason.compare(englishReason(r.code), Qt::CaseInsensitive) == 0 ||
            reason.compare(QString::fromLocal8Bit(std::strerror(r.code)), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(r.text);
    return reason;
}

QString openRegularFile(QFile& file, const QString& path, qint64 maxBytes) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return systemError(errno);
    // The kind and size of what was opened, not of what the name pointed to a moment before.
    struct stat info {};
    QString refusal;
    if (::fstat(fd, &info) != 0)
        refusal = systemError(errno);
    else if (S_ISDIR(info.st_mode))
        refusal = systemReason(EISDIR);
    else if (!S_ISREG(info.st_mode))
        refusal = QStringLiteral("ce n'est pas un fichier ordinaire");
    else if (info.st_size > maxBytes)
        refusal = tooLarge(maxBytes);
    if (!refusal.isEmpty()) {
        ::close(fd);
        return refusal;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString why = inFrench(file.errorString());
        ::close(fd);
        return why;
    }
    return {};
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile file;
    if (const QString why = openRegularFile(file, path, maxBytes); !why.isEmpty())
        return fail(why);
    // The file may grow after its size was taken: the cap holds for what is read.
    QByteArray bytes;
    bytes.reserve(file.size());
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0)
            return fail(inFrench(file.errorString()));
        if (got == 0)
            return bytes;
        if (bytes.size() + got > maxBytes)
            return fail(tooLarge(maxBytes));
        bytes.append(chunk, got);
    }
}

QString writeAll(QFileDevice& out, const QByteArray& content) {
    // A write that fills the disk part-way reports the bytes it wrote and no error; the next one
    // brings the system's reason.
    qint64 done = 0;
    while (done < content.size()) {
        errno = 0;
        const qint64 n = out.write(content.constData() + done, content.size() - done);
        if (n <= 0)
            return out.error() != QFileDevice::NoError ? inFrench(out.errorString())
                                                       : systemError(errno ? errno : EIO);
        done += n;
    }
    return {};
}

QString replaceFile(const QString& path, const QByteArray& content) {
    QSaveFile out(path);
    // Buffered, Qt 6.4's QSaveFile misses a failure to flush its buffer in commit() and renames
    // the short temporary file over the old one. Unbuffered, every write fails where it fails.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return inFrench(out.errorString());
    auto cancel = [&out](const QString& why) {
        out.cancelWriting();
        return why;
    };
    if (const QString why = writeAll(out, content); !why.isEmpty())
        return cancel(why);
    // Some file systems report a lack of space only when the data reach the disk: before the
    // rename, so that the old file survives that too.
    if (::fsync(out.handle()) != 0)
        return cancel(systemError(errno));
    if (!out.commit())
        return inFrench(out.errorString());
    return {};
}

QString dataFolder() {
    const QString forced = qEnvironmentVariable("BRIVANE_DATA_DIR");
    if (!forced.isEmpty())
        return forced;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace files
