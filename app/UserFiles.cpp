// The player's own folders and settings file, made safe before anything reads them.
#include "app/UserFiles.h"

#include "files/FileLock.h"
#include "files/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace app {

namespace {

// A few window places and choices take a few hundred bytes.
constexpr qint64 SettingsMaxBytes = 1 << 20;

// What makes a settings file unfit to read, empty when it is fine or missing. QSettings would
// wait forever on a pipe and read a huge file whole into memory.
QString unfitSettings(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? QString() : files::systemReason(errno);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("ce n'est pas un fichier ordinaire");
    if (info.st_size > SettingsMaxBytes)
        return QStringLiteral("fichier trop grand (%1 octets, au plus %2)")
            .arg(info.st_size)
            .arg(SettingsMaxBytes);
    return {};
}

// Every file QSettings reads for this application, besides the player's own: the one of the
// whole organisation beside it, and the system-wide pair.
QStringList fallbackSettingsFiles(const QString& own) {
    const QString organisation = QFileInfo(QFileInfo(own).path()).fileName();
    QStringList files{QFileInfo(own).path() + QStringLiteral(".conf")};
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).mid(1))
        files << folder + u'/' + organisation + u'/' + QFileInfo(own).fileName()
              << folder + u'/' + organisation + QStringLiteral(".conf");
    return files;
}

} // namespace

void ignoreRelativeXdgFolders() {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty() && !value.startsWith('/'))
            qunsetenv(name);
    }
}

QString settingsFilePath() {
    // QSettings' own rule: the organisation, else its domain, else "Unknown Organization".
    QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty())
        organisation = QCoreApplication::organizationDomain();
    if (organisation.isEmpty())
        organisation = QStringLiteral("Unknown Organization");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           organisation + u'/' + QCoreApplication::applicationName() + QStringLiteral(".conf");
}

QString guardSettingsFile() {
    // The player's file, the lock QSettings takes beside it to write (a folder or a pipe there
    // makes it loop or wait forever), and the files it falls back on.
    const QString own = settingsFilePath();
    QString path = own;
    QString why = unfitSettings(own);
    if (why.isEmpty()) {
        path = own + QStringLiteral(".lock");
        why = files::unfitLockFile(path);
    }
    for (const QString& fallback : fallbackSettingsFiles(own)) {
        if (!why.isEmpty())
            break;
        path = fallback;
        why = unfitSettings(fallback);
    }
    if (why.isEmpty())
        return {};
    // Lives to the end of the run; QSettings writes there and never over the player's file.
    static QTemporaryDir scratch;
    for (const auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings::setPath(QSettings::NativeFormat, scope, scratch.path());
        QSettings::setPath(QSettings::IniFormat, scope, scratch.path());
    }
    return QStringLiteral("Les réglages n'ont pas été lus dans « %1 » : %2.\n"
                          "La partie démarre avec les réglages par défaut. Ce fichier est laissé "
                          "tel quel : rien n'est perdu.")
        .arg(QDir::toNativeSeparators(path), why);
}

void moveOldRecords() {
    if (!qEnvironmentVariableIsEmpty("BRIVANE_DATA_DIR"))
        return; // the records are elsewhere for this run
    const QString now = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString before = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           u'/' + QCoreApplication::applicationName();
    if (now == before)
        return;
    // The classic games' records, the duplicate games' and the lists imported from the command
    // line, which went to the old folder too.
    for (const char* kind : {"parties", "duplicate", "lists"}) {
        const QString from = before + u'/' + QLatin1String(kind);
        const QString to = now + u'/' + QLatin1String(kind);
        const QFileInfo old(from);
        if (!old.isDir() || old.isSymLink() || QFileInfo::exists(to) || !QDir().mkpath(now))
            continue;
        // One rename within the same folder tree: all of a kind move, or none does.
        QDir().rename(from, to);
    }
}

} // namespace app
