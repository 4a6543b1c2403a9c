// Checks brivane-snap as scripts use it: reading pixels of a PNG, and grabbing a virtual X screen.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// What one run of the tool left behind. The exitCode of -1 stays when the run gave no usable
// result, which keeps it apart from the tool's own codes: 0 for success, 1 for a failure it
// reports, 2 for wrong usage.
struct SnapResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built tool as a child process and blocks until it ends, so the tests see what a script
// would see: exit code, standard output and standard error. The arguments go over as a list with
// no shell between, so a path or a colour such as #264250 needs no quoting.
SnapResult snap(const QStringList& args,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(BRIVANE_SNAP_PATH), args);
    SnapResult run;
    // False from waitForFinished covers a tool that could not start as well as one still running
    // after 60 s; a crash shows in exitStatus. In these cases the caller gets -1 and empty texts.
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
    // Three unequal channels at a point with x != y: swapped channels or swapped coordinates would
    // give another colour.
    image.setPixelColor(2, 1, QColor(0x12, 0xab, 0x34));
    const QString path = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(image.save(path, "PNG"));

    SnapResult hit =
        snap({QStringLiteral("--pixel"), QStringLiteral("2"), QStringLiteral("1"), path});
    EXPECT_EQ(hit.exitCode, 0) << hit.err.toStdString();
    EXPECT_EQ(hit.out, QStringLiteral("#12ab34\n"));

    // Columns run from 0 to 3 in a picture 4 wide, so x = 4 is the first one outside.
    SnapResult outside =
        snap({QStringLiteral("--pixel"), QStringLiteral("4"), QStringLiteral("0"), path});
    EXPECT_NE(outside.exitCode, 0);
    EXPECT_TRUE(outside.out.isEmpty());

    SnapResult missing = snap({QStringLiteral("--pixel"), QStringLiteral("0"), QStringLiteral("0"),
                               dir.filePath("none.png")});
    EXPECT_NE(missing.exitCode, 0);
}

TEST(Snap, PrintsManyPixelsInOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 0));
    image.setPixelColor(2, 1, QColor(0x12, 0xab, 0x34));
    image.setPixelColor(0, 2, QColor(0xff, 0xff, 0xcc));
    const QString path = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(image.save(path, "PNG"));

    // The points are in neither row nor column order, so the expected lines hold only if the
    // output follows the arguments.
    SnapResult hit =
        snap({QStringLiteral("--pixels"), path, QStringLiteral("2"), QStringLiteral("1"),
              QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2")});
    EXPECT_EQ(hit.exitCode, 0) << hit.err.toStdString();
    EXPECT_EQ(hit.out, QStringLiteral("#12ab34\n#000000\n#ffffcc\n"));

    // One point outside: nothing printed, so a script never reads a partial list.
    SnapResult outside = snap({QStringLiteral("--pixels"), path, QStringLiteral("0"),
                               QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3")});
    EXPECT_NE(outside.exitCode, 0);
    EXPECT_TRUE(outside.out.isEmpty());

    // One number left after the path makes no X Y pair, which is a usage error (2) and not a
    // failure on the picture (1).
    SnapResult odd = snap({QStringLiteral("--pixels"), path, QStringLiteral("0")});
    EXPECT_EQ(odd.exitCode, 2);
}

TEST(Snap, CountsPixelsDifferingFromAColour) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(QColor(0x26, 0x42, 0x50));
    image.setPixelColor(3, 3, QColor(0x00, 0xff, 0xff));
    image.setPixelColor(4, 3, QColor(0x26, 0x42, 0x51)); // one unit off still differs
    image.setPixelColor(9, 7, QColor(0x00, 0xff, 0x00)); // outside the rectangle below
    const QString path = dir.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(image.save(path, "PNG"));

    // Puts the rectangle between the option and the colour, in the order the tool expects; the
    // cases below vary only X Y W H.
    auto count = [&](const QStringList& rect) {
        return snap(QStringList{QStringLiteral("--count-differing")} + rect +
                    QStringList{QStringLiteral("#264250"), path});
    };
    // Covers x 2 to 6 and y 2 to 5: the points (3,3) and (4,3) are in, (9,7) is out.
    SnapResult two = count({"2", "2", "5", "4"});
    EXPECT_EQ(two.exitCode, 0) << two.err.toStdString();
    EXPECT_EQ(two.out, QStringLiteral("2\n"));

    // A rectangle exactly as large as the picture is still inside it, and now (9,7) counts too.
    SnapResult whole = count({"0", "0", "10", "8"});
    EXPECT_EQ(whole.out, QStringLiteral("3\n"));

    // Covers x and y from 0 to 2, so it stops one short of the point at (3,3).
    SnapResult none = count({"0", "0", "3", "3"});
    EXPECT_EQ(none.out, QStringLiteral("0\n"));

    // Rows 5 to 7 fit, but 5 + 6 = 11 columns exceed the 10 there are. The tool refuses such a
    // rectangle and does not clip it.
    SnapResult outside = count({"5", "5", "6", "3"});
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_TRUE(outside.out.isEmpty());

    SnapResult badColour = snap({QStringLiteral("--count-differing"), "0", "0", "1", "1",
                                 QStringLiteral("teal-ish"), path});
    EXPECT_EQ(badColour.exitCode, 2);
}

TEST(Snap, CropsARectangle) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 0));
    image.setPixelColor(2, 3, QColor(0x12, 0xab, 0x34));
    const QString in = dir.filePath(QStringLiteral("in.png"));
    const QString out = dir.filePath(QStringLiteral("out.png"));
    ASSERT_TRUE(image.save(in, "PNG"));

    // The rectangle starts at the coloured pixel, so (2,3) of the input must become (0,0) of the
    // output.
    SnapResult run = snap({QStringLiteral("--crop"), "2", "3", "4", "2", in, out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage cropped(out);
    ASSERT_FALSE(cropped.isNull());
    EXPECT_EQ(cropped.size(), QSize(4, 2));
    EXPECT_EQ(cropped.pixelColor(0, 0), QColor(0x12, 0xab, 0x34));

    SnapResult outside = snap({QStringLiteral("--crop"), "8", "0", "4", "2", in, out});
    EXPECT_EQ(outside.exitCode, 1);
}

// The counts the end-to-end test reads: light pixels, pixels changed between two pictures, and
// the distinct colours of a line.
TEST(Snap, CountsLightChangedAndDistinctPixels) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage a(6, 4, QImage::Format_RGB32);
    a.fill(QColor(0x26, 0x42, 0x50));
    a.setPixelColor(1, 1, QColor(0xff, 0xff, 0xff));
    a.setPixelColor(2, 1, QColor(0xf0, 0xf0, 0xef)); // one channel under the level below
    a.setPixelColor(3, 1, QColor(0xff, 0xff, 0xcc));
    // QImage shares its pixels until one copy is written to, so the changes to b below leave a as
    // it is.
    QImage b = a;
    // One unit of red is enough: the comparison is exact, with no tolerance.
    b.setPixelColor(4, 1, QColor(0x27, 0x42, 0x50));
    b.setPixelColor(5, 3, QColor(0, 0, 0)); // outside the rectangle below
    const QString pa = dir.filePath(QStringLiteral("a.png"));
    const QString pb = dir.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(a.save(pa, "PNG") && b.save(pb, "PNG"));

    // The lowest channels of the three bright pixels are 255, 239 and 204, so at level 240 only
    // the white one counts.
    SnapResult light = snap({QStringLiteral("--count-light"), "0", "0", "6", "4", "240", pa});
    EXPECT_EQ(light.exitCode, 0) << light.err.toStdString();
    EXPECT_EQ(light.out, QStringLiteral("1\n"));
    // Level 204 equals the blue of the third pixel, which shows that the limit itself counts as
    // light.
    EXPECT_EQ(snap({QStringLiteral("--count-light"), "0", "0", "6", "4", "204", pa}).out,
              QStringLiteral("3\n"));
    // Levels end at 255, the largest channel value, so 256 is a usage error.
    EXPECT_EQ(snap({QStringLiteral("--count-light"), "0", "0", "6", "4", "256", pa}).exitCode, 2);

    // Width 5 covers x 0 to 4: the change at (4,1) is in, the one at (5,3) is out.
    SnapResult changed = snap({QStringLiteral("--count-changed"), "0", "0", "5", "4", pa, pb});
    EXPECT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    EXPECT_EQ(changed.out, QStringLiteral("1\n"));

    // Row 1 of b holds six pixels, but the first and the last are both the background, which
    // leaves five colours.
    SnapResult line = snap({QStringLiteral("--distinct"), "0", "1", "6", "1", pb});
    EXPECT_EQ(line.exitCode, 0) << line.err.toStdString();
    EXPECT_EQ(line.out, QStringLiteral("5\n"));
    EXPECT_EQ(snap({QStringLiteral("--distinct"), "0", "3", "7", "1", pb}).exitCode, 1);
}

TEST(Snap, FailsClearlyWithoutDisplay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool checks this variable before it creates its Qt application, so the test needs no X
    // server.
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
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("64x48x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-br")});
    ASSERT_TRUE(server.waitForStarted(30000));
    QByteArray number;
    // The number may arrive in pieces, so only the newline marks it as complete. The wait returns
    // false on a timeout or when the server exits, which ends the loop and lets the check below
    // report it.
    while (!number.contains('\n') && server.waitForReadyRead(30000))
        number += server.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n'))
        << "Xvfb did not start: " << server.readAllStandardError().toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shot = dir.filePath(QStringLiteral("screen.png"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Trimming drops the newline: "99\n" becomes ":99".
    env.insert(QStringLiteral("DISPLAY"),
               QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen")); // must be overridden by the tool
    SnapResult run = snap({shot}, env);

    // The picture is already on disk, so the server can go before the checks; a failing ASSERT
    // leaves the test at once and would skip an orderly stop placed after it.
    server.terminate();
    server.waitForFinished(30000);

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 48));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black)); // -br: black root window
}

} // namespace

int main(int argc, char** argv) {
    // A core application is enough, as this process only runs children and reads pictures; the X
    // connection is made in the tool.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
