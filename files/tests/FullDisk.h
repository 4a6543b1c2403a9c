// A disk that is truly full: a small ext4 image mounted on a loop device in a scratch folder,
// then filled to its last block. A test that cannot mount one (not root, no loop device, no
// mkfs.ext4) is skipped and says why.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testing_support {

class FullDisk {
  public:
    // Mounts a fresh image of `kib` KiB; the reason when it cannot, empty when it is mounted.
    QString mount(int kib = 4096) {
        if (::geteuid() != 0)
            return QStringLiteral("a loop-mounted file system needs root");
        m_scratch = std::make_unique<QTemporaryDir>();
        if (!m_scratch->isValid())
            return QStringLiteral("no scratch folder");
        const QString image = m_scratch->filePath(QStringLiteral("disk.img"));
        m_mountPoint = m_scratch->filePath(QStringLiteral("disk"));
        QFile f(image);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(qint64(kib) * 1024))
            return QStringLiteral("no image file");
        f.close();
        QDir().mkpath(m_mountPoint);
        // No journal and no blocks kept for root: every block is for the files, and root fills
        // them all.
        if (run(QStringLiteral("mkfs.ext4"),
                {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-O"),
                 QStringLiteral("^has_journal"), QStringLiteral("-b"), QStringLiteral("1024"),
                 QStringLiteral("-m"), QStringLiteral("0"), image}) != 0)
            return QStringLiteral("mkfs.ext4 failed or is missing");
        if (run(QStringLiteral("mount"),
                {QStringLiteral("-o"), QStringLiteral("loop"), image, m_mountPoint}) != 0)
            return QStringLiteral("mount -o loop failed (no loop device?)");
        m_mounted = true;
        QFile::remove(QDir(m_mountPoint).filePath(QStringLiteral("lost+found")));
        QDir(m_mountPoint).rmdir(QStringLiteral("lost+found"));
        return {};
    }
    ~FullDisk() { unmount(); }

    QString path() const { return m_mountPoint; }
    QString filePath(const QString& name) const { return QDir(m_mountPoint).filePath(name); }

    // Takes every free block into a filler file: the next write anywhere on the disk fails with
    // "no space left".
    void fill() {
        static char block[64 * 1024];
        struct statvfs s {};
        // Each filler until it can grow no more; another one after it while blocks are still
        // counted free (those the file system kept for the last one's own bookkeeping).
        for (int n = 0; n < 8; ++n) {
            const QByteArray path =
                QFile::encodeName(filePath(QStringLiteral(".filler-%1").arg(n)));
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ASSERT_GE(fd, 0);
            for (std::size_t size = sizeof block; size >= 1; size /= 2)
                while (::write(fd, block, size) == ssize_t(size)) {
                }
            ::fsync(fd);
            ::close(fd);
            ::sync();
            ASSERT_EQ(::statvfs(QFile::encodeName(m_mountPoint).constData(), &s), 0);
            if (s.f_bavail == 0)
                return;
        }
        FAIL() << "the disk is not full: " << s.f_bavail << " blocks free";
    }
    // Frees the disk again.
    void empty() {
        for (const QString& name :
             QDir(m_mountPoint)
                 .entryList({QStringLiteral(".filler-*")}, QDir::Files | QDir::Hidden))
            QFile::remove(filePath(name));
        ::sync();
    }
    // The files on the disk but the filler.
    QStringList entries() const {
        return QDir(m_mountPoint)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
            .filter(QRegularExpression(QStringLiteral("^(?!\\.filler-)")));
    }

    void unmount() {
        // A file still open on it (a window not yet closed) keeps it busy: detached then, gone
        // once the file is closed. Never left mounted.
        if (m_mounted && run(QStringLiteral("umount"), {m_mountPoint}) != 0)
            run(QStringLiteral("umount"), {QStringLiteral("-l"), m_mountPoint});
        m_mounted = false;
        m_scratch.reset();
    }

  private:
    static int run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForFinished(30000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_mountPoint;
    bool m_mounted = false;
};

// The fixture of a test on a full disk: mounted before, unmounted after, skipped when no disk
// can be mounted.
class OnAFullDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const QString why = disk.mount(); !why.isEmpty())
            GTEST_SKIP() << "No full disk to test on: " << why.toStdString();
    }
    void TearDown() override { disk.unmount(); }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static constexpr const char* NoSpace = "plus de place sur le disque";

    FullDisk disk;
};

} // namespace testing_support
