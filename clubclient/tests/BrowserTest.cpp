// The player's page and the projector in a real headless Chromium, against the real server: a
// phone joins the session the test's arbiter runs, answers two turns (typed, then by touching
// tiles and a square), is reloaded mid-turn and finds its answer again, and shows the top and
// the ranking; the projector follows the session. Screenshots of both go to the build folder
// (docs/ holds copies).
#include "clubclient/Arbiter.h"
#include "clubclient/Played.h"
#include "clubclient/Player.h"
#include "clubclient/QrCode.h"
#include "clubclient/tests/ClubServer.h"
#include "clubclient/tests/WebDriver.h"
#include "duplicate/Tiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A file that can't be opened for writing is passed over silently, so the test's verdict never
// depends on the screenshots being written.
void save(const QByteArray& png, const QString& name) {
    QDir().mkpath(QStringLiteral(BRIVANE_SHOTS));
    QFile f(QDir(QStringLiteral(BRIVANE_SHOTS)).filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(png);
}

// Members are destroyed in reverse order: the browsers go before the driver, and the arbiter
// before the server it is connected to. Keep that order when adding a member.
struct Page : ::testing::Test {
    clubtest::RunningServer server;
    clubclient::Arbiter arbiter;
    clubtest::WebDriver driver;
    clubtest::WebDriver::Browser phone;
    clubtest::WebDriver::Browser wall;

    void SetUp() override {
        QString why;
        // The driver is tried first, so a machine without a usable one skips the test before a
        // server is started. Once past this point, every problem is a failure and not a skip.
        if (!driver.start(&why))
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(server.start());
        arbiter.connectTo(server.address(), server.server.key());
        // Connecting is asynchronous: qWaitFor runs the event loop until the condition holds, or
        // gives false after 5 seconds. A plain sleep would leave the sockets unserved.
        ASSERT_TRUE(QTest::qWaitFor([this] { return arbiter.connected(); }, 5000));
        clubclient::SessionSettings s;
        s.game = 0;
        s.seconds = 120;
        // With announcing on, an answer is judged as soon as it is given. The waits on the page's
        // judgement during a turn rely on it.
        s.announce = true;
        s.title = QStringLiteral("Jeudi au club");
        arbiter.create(s);
        // The code comes back from the server after create(), and the phone must type it to join,
        // so nothing can go on until it is there.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !arbiter.code().isEmpty(); }, 5000));
        ASSERT_TRUE(driver.newBrowser(phone, 390, 844, true, &why)) << why.toStdString();
    }
    // GoogleTest calls this after a skip or a failed SetUp too, so close() must accept a browser
    // that was never opened. The wall is opened only inside the test.
    void TearDown() override {
        phone.close();
        wall.close();
    }
    QString base() const { return QStringLiteral("http://") + server.address(); }
    // The page's text of `css`.
    QString text(const QString& css) {
        // An input's text is in its value and not in its textContent. A missing element gives
        // null, which toString() turns into an empty string, so a failed comparison against ""
        // can't tell the two apart.
        return phone
            .run(QStringLiteral("const e = document.querySelector(arguments[0]);"
                                "return e ? (e.value !== undefined && e.tagName === 'INPUT' ? "
                                "e.value : e.textContent) : null;"),
                 {css})
            .toString();
    }
};

// One long scenario whose steps build on each other: Zoé joins first and so is player 1, turn 1's
// top decides the board and the tiles of turn 2, and the page's texts are compared with what the
// arbiter received.
TEST_F(Page, APhoneJoinsAnswersTwoTurnsSurvivesAReloadAndShowsTheRanking) {
    // The QR code's link: the session already filled in.
    ASSERT_TRUE(phone.open(base() + QStringLiteral("/?session=") + arbiter.session()));
    ASSERT_TRUE(phone.waitFor(QStringLiteral("document.getElementById('session')")));
    EXPECT_EQ(text(QStringLiteral("#session")), arbiter.session());
    ASSERT_TRUE(phone.type(QStringLiteral("#code"), arbiter.code()));
    ASSERT_TRUE(phone.type(QStringLiteral("#name"), QStringLiteral("Zoé")));
    ASSERT_TRUE(phone.click(QStringLiteral("#join button[type=submit]")));
    // The play area losing its "hidden" class is the sign that the join went through. If it
    // doesn't come, the status line is printed with the failure.
    ASSERT_TRUE(phone.waitFor(
        QStringLiteral("!document.getElementById('play').classList.contains('hidden')")))
        << text(QStringLiteral("#status")).toStdString();
    EXPECT_TRUE(text(QStringLiteral("#who")).contains(QStringLiteral("joueur 1")));

    // A second player, from the game's own client.
    clubclient::Player bob;
    bob.join(server.address(), arbiter.session(), arbiter.code(), QStringLiteral("Bob"));
    // Bob joins only after Zoé has her number, which makes his 2 certain. He never answers: he
    // fills the second row of the ranking, and his copy of the turn gives the test the board
    // without asking the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bob.number() == 2; }, 5000));

    // The projector, on the room's screen.
    QString why;
    ASSERT_TRUE(driver.newBrowser(wall, 1280, 720, false, &why)) << why.toStdString();
    ASSERT_TRUE(wall.open(base() + QStringLiteral("/projection/") + arbiter.session()));

    // Turn 1, typed.
    arbiter.start();
    arbiter.draw(QStringLiteral("MAISONS"));
    ASSERT_TRUE(
        phone.waitFor(QStringLiteral("document.querySelectorAll('#draw .tile').length === 7")));
    // The page shows the tiles in sorted order, whatever order the arbiter drew them in: MAISONS
    // becomes AIMNOSS.
    EXPECT_EQ(text(QStringLiteral("#draw")), QStringLiteral("AIMNOSS"));
    // With 120 seconds a turn, the clock may read from 2:00 down to 1:00 here. The pattern refuses
    // 0:59, so the steps before it have a minute to run.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[12]:\\d\\d$"))
                    .match(text(QStringLiteral("#clock")))
                    .hasMatch())
        << text(QStringLiteral("#clock")).toStdString();
    ASSERT_TRUE(phone.type(QStringLiteral("#answer"), QStringLiteral("MAISONS H4")));
    // The number of points is left open, since it comes from the server's own count. H4 to H10
    // crosses the centre H8, as a first word must.
    ASSERT_TRUE(phone.waitFor(QStringLiteral(
        "/MAISONS H4 : \\d+ points/.test(document.getElementById('judgement').textContent)")))
        << text(QStringLiteral("#judgement")).toStdString();

    // Reloaded mid-turn: the same player, the answer found again.
    ASSERT_TRUE(phone.reload());
    // The field is waited for and not read once, because the answer may come back after the page
    // itself has loaded. The checks that follow read the page without waiting and lean on this
    // one.
    ASSERT_TRUE(
        phone.waitFor(QStringLiteral("document.getElementById('answer').value === 'MAISONS H4'")))
        << text(QStringLiteral("#status")).toStdString();
    EXPECT_TRUE(text(QStringLiteral("#who")).contains(QStringLiteral("Zoé (joueur 1)")));
    EXPECT_TRUE(text(QStringLiteral("#judgement")).contains(QStringLiteral("MAISONS H4")));
    EXPECT_EQ(phone.run(QStringLiteral("return document.querySelectorAll('#draw .tile').length;"))
                  .toInt(),
              7);
    save(phone.screenshotPng(), QStringLiteral("club-phone.png"));
    ASSERT_TRUE(
        wall.waitFor(QStringLiteral("document.querySelectorAll('#draw .tile').length === 7")))
        << wall.run(QStringLiteral("return document.body.innerText;")).toString().toStdString();

    arbiter.bell();
    ASSERT_TRUE(phone.waitFor(
        QStringLiteral("document.getElementById('top').textContent.startsWith('Top du tour 1')")));
    // The phone and the arbiter receive the top over separate connections, so seeing it on the
    // page doesn't mean the arbiter has it yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbiter.tops().size() == 1; }, 5000));
    const clubclient::Top top = arbiter.tops().back();
    // The best word isn't written into the test: the expected line is built from the arbiter's
    // copy of the top.
    EXPECT_EQ(text(QStringLiteral("#top")), QStringLiteral("Top du tour 1 : %1 %2 — %3 points")
                                                .arg(top.word, top.coord)
                                                .arg(top.points));
    // value(0) gives a default entry if the list is empty, so a missing answer shows up as a
    // failed check on the points and not as a crash.
    const int zoe = top.answers.value(0).points;
    EXPECT_GT(zoe, 0);
    EXPECT_EQ(text(QStringLiteral("#mine")),
              QStringLiteral("Vous : MAISONS H4 — %1 points").arg(zoe));
    const QJsonArray rows =
        phone
            .run(QStringLiteral("return [...document.querySelectorAll('#ranking tbody tr')].map(r "
                                "=> [...r.cells].map(c => c.textContent).join('|'));"))
            .toArray();
    ASSERT_EQ(rows.size(), 2);
    // The cells are rank, name, total and gap to the tops. If the top were 80 and Zoé had 74, the
    // rows would read 1|Zoé|74|-6 and 2|Bob|0|-80.
    EXPECT_EQ(rows[0].toString(), QStringLiteral("1|Zoé|%1|%2").arg(zoe).arg(zoe - top.points));
    EXPECT_EQ(rows[1].toString(), QStringLiteral("2|Bob|0|%1").arg(-top.points));
    ASSERT_TRUE(wall.waitFor(
        QStringLiteral("document.getElementById('top').textContent.startsWith('Top')")));
    // Every row of the projector's table is counted here, with no tbody in the selector, so adding
    // a header row would make it 3.
    EXPECT_EQ(
        wall.run(QStringLiteral("return document.querySelectorAll('#ranking tr').length;")).toInt(),
        2);

    // Turn 2, by touching a square then two tiles.
    const duplicate::Turn played = clubclient::turnOf(bob.turn(), top, 2);
    // The tiles the top used are taken out and the draw is filled up to seven. If the top used all
    // seven the new draw is ERTIALU; if it left two, they are followed by ERTIA.
    QString draw = core::without(played.draw, played.topTiles).value_or(QString());
    draw += QStringLiteral("ERTIALU").left(7 - draw.size());
    arbiter.next();
    arbiter.draw(draw);
    // The turn number is waited for because both draws have seven tiles: counting them could be
    // satisfied by turn 1's.
    ASSERT_TRUE(phone.waitFor(
        QStringLiteral("document.getElementById('turnno').textContent === 'Tour 2'")));
    // The first empty square of row A, then the first two tiles.
    const QString row = bob.turn().board.value(0);
    // Columns count from 1 on the page and from 0 in the string. A full row gives -1 and so 0,
    // which the next line catches.
    const int col = int(row.indexOf(u'.')) + 1;
    ASSERT_GT(col, 0);
    ASSERT_TRUE(phone.click(QStringLiteral("#board button[data-r='1'][data-c='%1']").arg(col)));
    ASSERT_TRUE(phone.click(QStringLiteral("#draw .tile:nth-child(1)")));
    // The second click relies on the first tile keeping its place in the list after being played.
    // If it were removed, this would pick the third.
    ASSERT_TRUE(phone.click(QStringLiteral("#draw .tile:nth-child(2)")));
    const QString sorted = core::sortedTiles(draw);
    // A blank asks for its letter; the first two tiles of a sorted draw are letters here.
    ASSERT_FALSE(sorted.left(2).contains(u'?'));
    QString expected = sorted.left(2);
    // Letters already on the board right after the square join the word.
    for (int c = col + 1; c <= 15 && row.at(c - 1) != u'.'; ++c)
        expected += row.at(c - 1).toUpper();
    // With the draw ERTIALU, sorted AEILRTU, and row A empty, this gives "AE A1".
    expected += QStringLiteral(" A%1").arg(col);
    // Only the word and its square are looked for: two tiles dropped in row A need not make a
    // legal play, and the page must name the answer either way.
    ASSERT_TRUE(phone.waitFor(
        QStringLiteral(
            "document.getElementById('judgement').textContent.includes(arguments[0] || '%1')")
            .arg(expected)))
        << text(QStringLiteral("#answer")).toStdString() << " / "
        << text(QStringLiteral("#judgement")).toStdString();
    EXPECT_EQ(text(QStringLiteral("#answer")), expected);
    save(wall.screenshotPng(), QStringLiteral("club-projection.png"));

    // The projector's QR code, made by the page: the modules libqrencode makes for the same
    // link, under the mask libqrencode chose (read back from its format bits).
    for (const QString& link :
         {base() + QStringLiteral("/?session=") + arbiter.session(),
          QStringLiteral("https://club-de-lettres.example.org:8950/?session=ABCDEFGH&x=%1")
              .arg(QString(60, u'z'))}) {
        // The second link is much longer than the first, so a larger symbol is compared as well.
        const clubclient::QrModules lib = clubclient::qrModules(link);
        ASSERT_FALSE(lib.empty());
        int format = 0;
        auto at = [&](int x, int y) { return lib[std::size_t(y)][std::size_t(x)] ? 1 : 0; };
        // The 15 format bits run down column 8 and then leftwards along row 8. Row 6 and column 6
        // are stepped over because the timing patterns lie there, hence the three bits set apart
        // below.
        for (int i = 0; i <= 5; ++i)
            format |= at(8, i) << i;
        format |= at(8, 7) << 6 | at(8, 8) << 7 | at(7, 8) << 8;
        for (int i = 9; i < 15; ++i)
            format |= at(14 - i, 8) << i;
        // The QR standard stores the format XORed with 0x5412. Once that is undone, the top two
        // bits are the correction level, 00 for M, and the next three the mask: 00101 at the top
        // means level M, mask 5.
        format ^= 0x5412;
        ASSERT_EQ(format >> 13, 0) << "level M";
        const int mask = (format >> 10) & 7;
        // Two encoders may choose different masks for the same text and both be right, so the page
        // is given the library's mask to make the modules comparable one by one.
        const QJsonArray js =
            wall.run(QStringLiteral("return qrModules(arguments[0], arguments[1]).map(r => r.map(b "
                                    "=> b ? '1' : '0').join(''));"),
                     {link, mask})
                .toArray();
        ASSERT_EQ(std::size_t(js.size()), lib.size()) << link.toStdString();
        for (std::size_t y = 0; y < lib.size(); ++y) {
            QString row;
            for (bool b : lib[y])
                row += b ? u'1' : u'0';
            EXPECT_EQ(js[int(y)].toString(), row) << "row " << y << " of " << link.toStdString();
        }
    }
    EXPECT_TRUE(
        wall.run(QStringLiteral("return document.querySelector('#qr svg') !== null;")).toBool());

    arbiter.bell();
    ASSERT_TRUE(phone.waitFor(
        QStringLiteral("document.getElementById('top').textContent.startsWith('Top du tour 2')")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbiter.tops().size() == 2; }, 5000));
    const clubclient::Top second = arbiter.tops().back();
    // This checks that the answer made by touch reached the server, and not just the page's own
    // display.
    EXPECT_EQ(second.answers.value(0).word + QLatin1Char(' ') + second.answers.value(0).coord,
              expected);
    const QJsonArray after =
        phone
            .run(QStringLiteral("return [...document.querySelectorAll('#ranking tbody tr')].map(r "
                                "=> r.cells[1].textContent + '|' + r.cells[2].textContent);"))
            .toArray();
    ASSERT_EQ(after.size(), 2);
    const clubclient::Ranked first = second.ranking.value(0);
    // The page's first row must be the arbiter's first in name and total, whoever leads after turn
    // 2.
    EXPECT_EQ(after[0].toString(), QStringLiteral("%1|%2").arg(first.name).arg(first.total));
}

} // namespace

// The application object must exist before the tests run, since the sockets and qWaitFor need Qt's
// event loop.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
