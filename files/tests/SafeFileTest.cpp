// Regular-file reads with a size cap, and whole-file replacement that loses nothing on failure.
#include "files/SafeFile.h"
#include "testing/LimitedChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

using testing_support::runWithFileSizeLimit;

constexpr qint64 Cap = 1000;

struct Folder : ::testing::Test {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const char* name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray read(const char* name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // What the folder holds besides the files the test made: a save left behind shows here.
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }
};

// Reasons shown inside French messages are French for the usual cases.
QString systemText(int code) {
    switch (code) {
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case EFBIG:
        return QStringLiteral("fichier trop gros");
    }
    return QString::fromLocal8Bit(std::strerror(code));
}

TEST_F(Folder, OnlyRegularFilesWithinTheCapAreRead) {
    write("plain", "187\r\n0\r\n");
    write("at-cap", QByteArray(Cap, 'x'));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(::mkfifo(path("pipe").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero")));
    ASSERT_TRUE(QFile::link(path("plain"), path("to-plain")));
    // Sparse: its size, not its blocks, is over the cap.
    {
        QFile big(path("big"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(Cap + 1));
    }

    struct Case {
        const char* name;
        QByteArray content; // expected when read
        QString refusal;    // expected reason when refused
    };
    const Case cases[] = {
        {"plain", "187\r\n0\r\n", {}},
        {"to-plain", "187\r\n0\r\n", {}},
        {"at-cap", QByteArray(Cap, 'x'), {}},
        {"big", {}, QStringLiteral("fichier trop gros (plus de 1000 octets)")},
        {"folder", {}, QStringLiteral("c'est un dossier")},
        // Opening a pipe must not wait for a writer; reading a device must not run forever.
        {"pipe", {}, QStringLiteral("ce n'est pas un fichier ordinaire")},
        {"zero", {}, QStringLiteral("ce n'est pas un fichier ordinaire")},
        {"absent", {}, systemText(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        const auto got = files::readRegularFile(path(c.name), Cap, &why);
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(got.has_value()) << why.toStdString();
            EXPECT_EQ(*got, c.content);
        } else {
            EXPECT_FALSE(got.has_value());
            EXPECT_EQ(why, c.refusal);
            QFile file;
            EXPECT_EQ(files::openRegularFile(file, path(c.name), Cap), c.refusal);
            EXPECT_FALSE(file.isOpen());
        }
    }
}

TEST_F(Folder, ReplaceCreatesAndReplacesWhole) {
    EXPECT_EQ(files::replaceFile(path("Scores.txt"), "1\r\n"), "");
    EXPECT_EQ(read("Scores.txt"), "1\r\n");
    EXPECT_EQ(files::replaceFile(path("Scores.txt"), "1\r\n2\r\n"), "");
    EXPECT_EQ(read("Scores.txt"), "1\r\n2\r\n");
    EXPECT_EQ(entries(), QStringList{"Scores.txt"});
    EXPECT_FALSE(files::replaceFile(path("no-such-folder/Scores.txt"), "1").isEmpty());
    // An export onto a folder: said in French, the folder untouched.
    QDir().mkpath(path("export.html"));
    EXPECT_EQ(files::replaceFile(path("export.html"), "<p>"), QStringLiteral("c'est un dossier"));
    EXPECT_TRUE(QFileInfo(path("export.html")).isDir());
}

// A disk that is full from the first byte, one that takes part of the new copy, one that lacks a
// single byte: the old file stays whole, no temporary file is left, and the reason is the
// system's own.
TEST_F(Folder, FullDiskKeepsTheOldFileAndSaysWhy) {
    const QByteArray old = "187\r\n0\r\n";
    const QByteArray next = old + "243\r\n";
    for (const rlim_t limit : {rlim_t(0), rlim_t(old.size()), rlim_t(next.size() - 1)}) {
        SCOPED_TRACE(limit);
        write("Scores.txt", old);
        const QString target = path("Scores.txt");
        const QByteArray why = runWithFileSizeLimit(
            limit, [&] { return files::replaceFile(target, next).toLocal8Bit(); });
        EXPECT_EQ(QString::fromLocal8Bit(why), systemText(EFBIG));
        EXPECT_EQ(read("Scores.txt"), old);
        EXPECT_EQ(entries(), QStringList{"Scores.txt"});
    }
    // Where there is room the same child writes it.
    const QString target = path("Scores.txt");
    EXPECT_EQ(runWithFileSizeLimit(next.size(),
                                   [&] { return files::replaceFile(target, next).toLocal8Bit(); }),
              "");
    EXPECT_EQ(read("Scores.txt"), next);
}

TEST_F(Folder, WriteAllOnAnUnbufferedDeviceNamesTheReasonOfAShortWrite) {
    const QString target = path("out");
    const QByteArray why = runWithFileSizeLimit(4, [&] {
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return QByteArray("not opened");
        return files::writeAll(f, "0123456789").toLocal8Bit();
    });
    EXPECT_EQ(QString::fromLocal8Bit(why), systemText(EFBIG));
    EXPECT_EQ(read("out"), "0123");
}

TEST(Reasons, TheUsualSystemReasonsReadInFrench) {
    EXPECT_EQ(files::systemReason(EACCES), QStringLiteral("permission refusée"));
    EXPECT_EQ(files::inFrench(QStringLiteral("No such file or directory")),
              QStringLiteral("fichier ou dossier introuvable"));
    EXPECT_EQ(files::inFrench(QStringLiteral("Permission denied")),
              QStringLiteral("permission refusée"));
    EXPECT_EQ(files::inFrench(QStringLiteral("No space left on device")),
              QStringLiteral("plus de place sur le disque"));
    // Anything else is passed on as it came.
    EXPECT_EQ(files::inFrench(QStringLiteral("Something odd")), QStringLiteral("Something odd"));
}

} // namespace

#include "files/tests/FullDisk.h"

namespace {

using testing_support::OnAFullDisk;

// On a disk that is truly full, a file replaced whole keeps its old content, the reason is the
// French one, and no temporary file is left; once there is room, the same call writes it.
TEST_F(OnAFullDisk, ReplaceKeepsTheOldFileAndSaysThereIsNoRoomLeft) {
    const QString target = disk.filePath(QStringLiteral("Scores.txt"));
    write(target, "187\r\n");
    disk.fill();
    for (const QByteArray& next : {QByteArray("187\r\n243\r\n"), QByteArray(256 * 1024, 'x')}) {
        EXPECT_EQ(files::replaceFile(target, next), QString::fromUtf8(NoSpace));
        EXPECT_EQ(read(target), "187\r\n");
        EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("Scores.txt")});
    }
    disk.empty();
    EXPECT_EQ(files::replaceFile(target, "187\r\n243\r\n"), QString());
    EXPECT_EQ(read(target), "187\r\n243\r\n");
}

} // namespace
