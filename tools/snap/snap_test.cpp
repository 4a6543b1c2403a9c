// Checks brivane-snap as scripts use it: reading pixels of a PNG, and grabbing a virtual X screen.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct SnapResult {
  int exitCode = -1;
  QString out;
  QString err;
};

SnapResult snap(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(BRIVANE_SNAP_PATH), args);
  SnapResult run;
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
    return run;
  run.exitCode = process.exitCode();
  run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

TEST(Snap, PrintsPixelColourOfPng) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 0));
  image.setPixelColor(2, 1, QColor(0x12, 0xab, 0x34));
  const QString path = dir.filePath(QStringLiteral("p.png"));
  ASSERT_TRUE(image.save(path, "PNG"));

  SnapResult hit = snap({QStringLiteral("--pixel"), QStringLiteral("2"), QStringLiteral("1"), path});
  EXPECT_EQ(hit.exitCode, 0) << hit.err.toStdString();
  EXPECT_EQ(hit.out, QStringLiteral("#12ab34\n"));

  SnapResult outside = snap({QStringLiteral("--pixel"), QStringLiteral("4"), QStringLiteral("0"), path});
  EXPECT_NE(outside.exitCode, 0);
  EXPECT_TRUE(outside.out.isEmpty());

  SnapResult missing = snap({QStringLiteral("--pixel"), QStringLiteral("0"), QStringLiteral("0"), dir.filePath("none.png")});
  EXPECT_NE(missing.exitCode, 0);
}

TEST(Snap, FailsClearlyWithoutDisplay) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  SnapResult run = snap({dir.filePath(QStringLiteral("s.png"))}, env);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("DISPLAY"))) << run.err.toStdString();
}

TEST(Snap, GrabsWholeVirtualScreen) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty())
    GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";

  // -displayfd makes Xvfb pick a free display and print its number once it accepts clients.
  QProcess server;
  server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("64x48x24"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-br")});
  ASSERT_TRUE(server.waitForStarted(30000));
  QByteArray number;
  while (!number.contains('\n') && server.waitForReadyRead(30000))
    number += server.readAllStandardOutput();
  ASSERT_TRUE(number.contains('\n')) << "Xvfb did not start: " << server.readAllStandardError().toStdString();

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString shot = dir.filePath(QStringLiteral("screen.png"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")); // must be overridden by the tool
  SnapResult run = snap({shot}, env);

  server.terminate();
  server.waitForFinished(30000);

  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QImage image(shot);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(64, 48));
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black)); // -br: black root window
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
