// The player's settings file and folders: a pipe or a huge file in place of the settings, the
// records of the folder used before the organisation was named, relative XDG folders.
#include "app/UserFiles.h"
#include "testing/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::readAll;
using testing_support::writeFile;

// Each test in a scratch home of its own, the names the game sets.
struct UserFiles : ::testing::Test {
    QTemporaryDir home;
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        qunsetenv("BRIVANE_DATA_DIR");
        QCoreApplication::setOrganizationName(QStringLiteral("Brivane"));
        QCoreApplication::setApplicationName(QStringLiteral("Brivane"));
        // Back to the real user folder between tests (guardSettingsFile may move it).
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           home.filePath(QStringLiteral("config")));
    }
    QString settingsFolder() const { return home.filePath(QStringLiteral("config/Brivane")); }
};

TEST_F(UserFiles, TheSettingsFileIsNamedAfterTheOrganisationAndTheGame) {
    EXPECT_EQ(app::settingsFilePath(), settingsFolder() + QStringLiteral("/Brivane.conf"));
    EXPECT_EQ(QSettings().fileName(), app::settingsFilePath());
    EXPECT_FALSE(app::settingsFilePath().contains(QStringLiteral("Unknown")));
    EXPECT_EQ(app::guardSettingsFile(), QString()); // no file yet: the defaults, nothing to say
    QSettings().setValue(QStringLiteral("coach/open"), true);
    EXPECT_TRUE(QFileInfo(app::settingsFilePath()).isFile());
    EXPECT_EQ(app::guardSettingsFile(), QString());
    EXPECT_TRUE(QSettings().value(QStringLiteral("coach/open")).toBool());
}

// A pipe blocked the game forever; a 1 GB file held it 18 s at 2 GB of memory. The same in the
// organisation's file that QSettings also reads, and a pipe or a folder in place of the lock it
// takes to write (the game froze at its first save).
TEST_F(UserFiles, APipeOrAHugeSettingsFileIsLeftAsItIsAndTheDefaultsAreUsed) {
    ASSERT_TRUE(QDir().mkpath(settingsFolder()));
    const QString own = app::settingsFilePath();
    ASSERT_TRUE(writeFile(own, "[coach]\nopen=true\n"));
    const QString organisation = home.filePath(QStringLiteral("config/Brivane.conf"));
    const QString lock = own + QStringLiteral(".lock");
    for (const QString& path : {own, organisation, lock}) {
        for (const char* kind : {"pipe", "huge", "folder"}) {
            SCOPED_TRACE(path.toStdString() + " " + kind);
            const QByteArray name = QFile::encodeName(path);
            QDir(path).removeRecursively();
            QFile::remove(path);
            if (kind == std::string_view("pipe")) {
                ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
            } else if (kind == std::string_view("huge")) {
                ASSERT_TRUE(writeFile(path, "[coach]\nopen=true\n"));
                ASSERT_EQ(::truncate(name.constData(), qint64(1) << 30), 0); // sparse
            } else {
                ASSERT_TRUE(QDir().mkpath(path));
            }
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                               home.filePath(QStringLiteral("config")));
            const QString note = app::guardSettingsFile();
            EXPECT_TRUE(note.contains(path)) << note.toStdString();
            EXPECT_TRUE(note.contains(QStringLiteral("rien n'est perdu"))) << note.toStdString();

            QElapsedTimer clock;
            clock.start();
            {
                QSettings settings;
                EXPECT_NE(settings.fileName(), own);
                EXPECT_FALSE(settings.value(QStringLiteral("coach/open"), false).toBool());
                // Kept for this run only.
                settings.setValue(QStringLiteral("seen/") + QLatin1String(kind), true);
                settings.sync();
                EXPECT_EQ(settings.status(), QSettings::NoError);
            }
            EXPECT_TRUE(QSettings().value(QStringLiteral("seen/") + QLatin1String(kind)).toBool());
            EXPECT_LT(clock.elapsed(), 5000) << "the settings were read";

            struct stat info {};
            ASSERT_EQ(::stat(name.constData(), &info), 0);
            if (kind == std::string_view("pipe"))
                EXPECT_TRUE(S_ISFIFO(info.st_mode));
            else if (kind == std::string_view("huge"))
                EXPECT_EQ(info.st_size, qint64(1) << 30);
            else
                EXPECT_TRUE(S_ISDIR(info.st_mode));
            QDir(path).removeRecursively();
            QFile::remove(path);
            if (path == own) {
                ASSERT_TRUE(writeFile(own, "[coach]\nopen=true\n"));
            }
        }
    }
    // All well again: the player's own settings are read.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       home.filePath(QStringLiteral("config")));
    EXPECT_EQ(app::guardSettingsFile(), QString());
    EXPECT_TRUE(QSettings().value(QStringLiteral("coach/open")).toBool());
    QFile::remove(own);
}

TEST_F(UserFiles, RecordsOfTheFolderUsedBeforeMoveToTheNewOne) {
    const QString before = home.filePath(QStringLiteral("data/Brivane/parties"));
    const QString now = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                        QStringLiteral("/parties");
    ASSERT_EQ(now, home.filePath(QStringLiteral("data/Brivane/Brivane/parties")));
    ASSERT_TRUE(QDir().mkpath(before));
    ASSERT_TRUE(writeFile(before + QStringLiteral("/a.jsonl"), "record"));
    app::moveOldRecords();
    EXPECT_EQ(readAll(now + QStringLiteral("/a.jsonl")), "record");
    EXPECT_FALSE(QFileInfo::exists(before));

    // Records in both: nothing moves, nothing is overwritten.
    ASSERT_TRUE(QDir().mkpath(before));
    ASSERT_TRUE(writeFile(before + QStringLiteral("/a.jsonl"), "older"));
    app::moveOldRecords();
    EXPECT_EQ(readAll(now + QStringLiteral("/a.jsonl")), "record");
    EXPECT_EQ(readAll(before + QStringLiteral("/a.jsonl")), "older");

    // Each kind moves on its own: a list imported into the old folder joins the others.
    const QString oldList = home.filePath(QStringLiteral("data/Brivane/lists/Club/Os"));
    ASSERT_TRUE(QDir().mkpath(oldList));
    ASSERT_TRUE(writeFile(oldList + QStringLiteral("/Mo2.dat"), "QI"));
    app::moveOldRecords();
    EXPECT_EQ(readAll(home.filePath(QStringLiteral("data/Brivane/Brivane/lists/Club/Os/Mo2.dat"))),
              "QI");
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("data/Brivane/lists"))));
}

TEST_F(UserFiles, RelativeXdgFoldersAreIgnored) {
    qputenv("XDG_CONFIG_HOME", "relative/config");
    qputenv("XDG_DATA_HOME", "relative/data");
    app::ignoreRelativeXdgFolders();
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_DATA_HOME"));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(config.startsWith(QDir::homePath())) << config.toStdString();
    EXPECT_TRUE(data.startsWith(QDir::homePath())) << data.toStdString();

    // Absolute ones are kept as they are.
    const QByteArray absolute = home.filePath(QStringLiteral("config")).toLocal8Bit();
    qputenv("XDG_CONFIG_HOME", absolute);
    app::ignoreRelativeXdgFolders();
    EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), absolute);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
