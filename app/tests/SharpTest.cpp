// The window on a screen of device pixel ratio 2: its pictures drawn afresh at that ratio, in
// the same places, while the pictures the rules paint keep ratio 1.
#include "app/classic/TForm1.h"
#include "board/Pictures.h"
#include "testing/ScriptedPorts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int Ratio = 2;

// The part of the window's picture that the control covers, in device pixels.
QImage shown(app::TForm1& form, const char* name, QSize logical) {
    QWidget* w = form.control(QString::fromLatin1(name));
    const QImage window = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = w->mapTo(&form, QPoint(0, 0)) * Ratio;
    return window.copy(QRect(at, logical * Ratio));
}

QImage opaque(const QImage& picture) {
    QImage copy = picture.convertToFormat(QImage::Format_RGB32);
    copy.setDevicePixelRatio(1);
    return copy;
}

struct SharpFixture : ::testing::Test {
    QTemporaryDir dir;
    QString before = QDir::currentPath();
    testing_support::ScriptedDialogs dialogs;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("Os"));
        QFile words(dir.filePath("Os/Mo3.dat"));
        ASSERT_TRUE(words.open(QIODevice::WriteOnly) && words.write("RUE\r\n") == 5);
        words.close();
        QString error;
        ASSERT_TRUE(board::writeGameFolderPictures(dir.path(), &error)) << error.toStdString();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override { QDir::setCurrent(before); }

    // Deals RUEAAAA, plays RUE from (6, 8) and answers the stop command's questions with
    // "non" (no save) and `again`.
    void playThenStop(app::TForm1& form, bool again) {
        form.state().FixedBag = testing_support::bagStartingWith("RUEAAAA");
        form.FormActivate();
        form.wordField()->setText("RUE");
        form.state().JeVe = "RUE";
        form.Shape2MouseDown(6 * 43 - 21, 8 * 43 - 21);
        form.PlaceHClick();
        dialogs.answers = {false, again};
        form.SpeedButton1Click();
    }
};

TEST_F(SharpFixture, BoardRackAndTileStripAreDrawnAtTheScreensRatio) {
    app::TForm1 form(dialogs, QStringLiteral("https://example.org/site"));
    ASSERT_EQ(form.devicePixelRatioF(), Ratio) << "QT_SCALE_FACTOR was not taken";
    form.state().FixedBag = testing_support::bagStartingWith("RUEAAAA");
    form.FormActivate();
    EXPECT_TRUE(shown(form, "Image1", {645, 645}) == opaque(board::drawEmptyBoard(Ratio)));

    form.wordField()->setText("RUE");
    form.state().JeVe = "RUE";
    form.Shape2MouseDown(6 * 43 - 21, 8 * 43 - 21);
    form.PlaceHClick();
    ASSERT_EQ(form.state().MoveCount, 1) << dialogs.log.join('\n').toStdString();

    const QImage board = shown(form, "Image1", {645, 645});
    const QImage sharpR = opaque(board::drawTile(18, Ratio));
    EXPECT_TRUE(board.copy(5 * 43 * Ratio, 7 * 43 * Ratio, 43 * Ratio, 43 * Ratio) == sharpR);
    EXPECT_TRUE(board.copy(7 * 43 * Ratio, 7 * 43 * Ratio, 43 * Ratio, 43 * Ratio) ==
                opaque(board::drawTile(5, Ratio)));
    const QImage emptySquare =
        opaque(board::drawEmptyBoard(Ratio)).copy(8 * 43 * Ratio, 7 * 43 * Ratio, 86, 86);
    EXPECT_TRUE(board.copy(8 * 43 * Ratio, 7 * 43 * Ratio, 86, 86) == emptySquare);

    // The rules' picture is the one of ratio 1, with the word painted in.
    EXPECT_EQ(form.boardPicture().size(), QSize(645, 645));
    EXPECT_EQ(form.boardPicture().devicePixelRatio(), 1);
    EXPECT_TRUE(form.boardPicture().copy(5 * 43, 7 * 43, 43, 43) == form.tilePicture(18));

    // Slot 1 shows the first tile dealt after RUE (A); the strip's Z at its place, right of
    // the Y that covers its left edge.
    EXPECT_TRUE(shown(form, "Img8", {43, 43}) == opaque(board::drawTile(1, Ratio)));
    const QRect uncovered(12 * Ratio, 0, 31 * Ratio, 43 * Ratio);
    EXPECT_TRUE(shown(form, "Image29", {43, 43}).copy(uncovered) ==
                opaque(board::drawTile(26, Ratio)).copy(uncovered));
    EXPECT_EQ(form.slotPicture(1).size(), QSize(43, 43));
}

TEST_F(SharpFixture, ABoardPictureOfThePlayersOwnIsShownStretched) {
    QImage own(645, 645, QImage::Format_RGB32);
    own.fill(QColor(200, 0, 200));
    ASSERT_TRUE(own.save(dir.filePath("BrivanGrille.bmp"), "BMP"));
    app::TForm1 form(dialogs, QStringLiteral("https://example.org/site"));
    playThenStop(form, true);
    ASSERT_EQ(form.state().MoveCount, 0) << dialogs.log.join('\n').toStdString();
    const QImage board = shown(form, "Image1", {645, 645});
    EXPECT_EQ(board.pixelColor(20, 20), QColor(200, 0, 200));
    EXPECT_EQ(board.pixelColor(645, 645), QColor(200, 0, 200));
}

TEST_F(SharpFixture, TheGameFoldersBoardIsDrawnAgainAfterANewGame) {
    app::TForm1 form(dialogs, QStringLiteral("https://example.org/site"));
    playThenStop(form, true);
    ASSERT_EQ(form.state().MoveCount, 0) << dialogs.log.join('\n').toStdString();
    EXPECT_TRUE(shown(form, "Image1", {645, 645}) == opaque(board::drawEmptyBoard(Ratio)));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Ratio));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
