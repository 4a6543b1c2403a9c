// The club clients against the real server: an arbiter and players through a session, the
// answers acknowledged and judged, the top and the ranking to everyone, a dropped connection
// taken up again with the answer kept, paper slips, the results sheet; and the pure parts (the
// written answer, addresses, the clock, the session as a duplicate record).
#include "clubclient/Arbiter.h"
#include "clubclient/Played.h"
#include "clubclient/Player.h"
#include "clubclient/QrCode.h"
#include "clubclient/Results.h"
#include "clubclient/tests/ClubServer.h"
#include "duplicate/Sheet.h"
#include "duplicate/Tiles.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using clubclient::Player;

// GoogleTest builds a new fixture for each test, so each has its own server and arbiter, and
// player numbers start again from 1.
struct Session : ::testing::Test {
    clubtest::RunningServer server;
    clubclient::Arbiter arbiter;

    void SetUp() override { ASSERT_TRUE(server.start()) << "brivane-club did not start"; }

    // A session created and followed by the arbiter.
    void create(int game, bool announce, int seconds = 60) {
        arbiter.prepare({});
        arbiter.connectTo(server.address(), server.server.key());
        ASSERT_TRUE(QTest::qWaitFor([this] { return arbiter.connected(); }, 5000));
        clubclient::SessionSettings s;
        s.game = game;
        s.seconds = seconds;
        s.announce = announce;
        // The markup in the title is deliberate: it must travel unchanged to the players and come
        // out escaped in the HTML results sheet.
        s.title = QStringLiteral("Club <b>du jeudi</b>");
        arbiter.create(s);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !arbiter.code().isEmpty(); }, 5000));
        EXPECT_EQ(arbiter.session().size(), 8);
        EXPECT_EQ(arbiter.code().size(), 6);
    }
    void join(Player& p, const QString& name) {
        // A short retry delay brings a dropped player back quickly. A test that needs the player
        // to stay away longer sets its own afterwards.
        p.setRetryMs(100);
        p.join(server.address(), arbiter.session(), arbiter.code(), name);
        // Waiting for the number before returning makes the numbers follow the order of the join()
        // calls, which the tests count on.
        ASSERT_TRUE(QTest::qWaitFor([&p] { return p.number() > 0; }, 5000)) << name.toStdString();
    }
    // This looks at the current phase only, so it returns at once if the phase is already reached.
    // To wait for a later turn, test the turn number or the count of tops instead.
    static bool waitPhase(Player& p, Player::Phase phase) {
        return QTest::qWaitFor([&] { return p.phase() == phase; }, 10000);
    }
};

TEST_F(Session, TwoTurnsOfAnOwnGameJudgedAtOnceWithTopsAndRanking) {
    create(0, true);
    Player ann, bob;
    join(ann, QStringLiteral("Ann"));
    join(bob, QStringLiteral("Bob <i>"));
    EXPECT_EQ(ann.number(), 1);
    EXPECT_EQ(bob.number(), 2);

    arbiter.start();
    // In game 0 the arbiter supplies the tiles, so players start thinking only after draw(). With
    // game 1, used by the next test, start() is enough.
    arbiter.draw(QStringLiteral("MAISONS"));
    ASSERT_TRUE(waitPhase(ann, Player::Phase::Thinking));
    ASSERT_TRUE(waitPhase(bob, Player::Phase::Thinking));
    EXPECT_EQ(ann.turn().turn, 1);
    EXPECT_EQ(ann.turn().draw, QStringLiteral("AIMNOSS"));
    EXPECT_EQ(ann.turn().board.size(), 15);
    // The turn lasts 60 seconds; the lower bound leaves 10 seconds for the message to arrive and
    // the test to get here.
    EXPECT_GT(ann.turn().msLeft(), 50'000);
    EXPECT_LE(ann.turn().msLeft(), 60'000);

    // A first answer, then a better one: the last counts; judged at once.
    ann.answer(QStringLiteral("XYZ"), QStringLiteral("H8"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ann.acknowledged().has_value(); }, 5000));
    // Judged during the turn because the session was created with announce on. A refused answer is
    // still acknowledged, with a reason.
    EXPECT_TRUE(ann.acknowledged()->judged);
    EXPECT_FALSE(ann.acknowledged()->legal);
    EXPECT_FALSE(ann.acknowledged()->reason.isEmpty());
    ann.answer(QStringLiteral("MAISONS"), QStringLiteral("H4"));
    // acknowledged() already holds the first answer here, so the wait is on the word and not on
    // has_value(). The assertion above also guarantees there is a value to dereference.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ann.acknowledged()->word == u"MAISONS"; }, 5000));
    EXPECT_TRUE(ann.acknowledged()->legal) << ann.acknowledged()->reason.toStdString();
    const int annPoints = ann.acknowledged()->points;
    EXPECT_GT(annPoints, 50); // seven tiles: the bonus

    arbiter.bell();
    ASSERT_TRUE(waitPhase(ann, Player::Phase::Top));
    ASSERT_TRUE(waitPhase(bob, Player::Phase::Top));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbiter.tops().size() == 1; }, 5000));
    // Bob's copy is used on purpose: a player who gave no answer must receive everyone's answers
    // and the ranking too.
    const clubclient::Top& top = bob.tops().back();
    EXPECT_EQ(top.turn, 1);
    EXPECT_GE(top.points, annPoints);
    ASSERT_EQ(top.answers.size(), 2);
    EXPECT_EQ(top.answers[0].word, QStringLiteral("MAISONS"));
    EXPECT_EQ(top.answers[0].points, annPoints);
    // A player who stayed silent keeps an entry, with an empty word, so the answers line up with
    // the players.
    EXPECT_TRUE(top.answers[1].word.isEmpty());
    ASSERT_EQ(top.ranking.size(), 2);
    EXPECT_EQ(top.ranking[0].name, QStringLiteral("Ann"));
    EXPECT_EQ(top.ranking[0].rank, 1);
    // The gap is the player's total less the sum of the tops, so it is zero or negative: 74
    // against a top of 80 gives -6.
    EXPECT_EQ(top.ranking[0].gap, annPoints - top.points);
    EXPECT_EQ(top.ranking[1].total, 0);
    EXPECT_EQ(top.topsTotal, top.points);

    // The second turn: the tiles the top left and new ones; the board holds the top. Nobody
    // answers: the ranks stay.
    const duplicate::Turn played = clubclient::turnOf(ann.turn(), top, 1);
    QString draw = core::without(played.draw, played.topTiles).value_or(QString());
    // left() takes only what is missing: a top that used all seven tiles gives ERTIALU, one that
    // left a single S gives SERTIAL.
    draw += QStringLiteral("ERTIALU").left(7 - draw.size());
    arbiter.next();
    arbiter.draw(draw);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ann.turn().turn == 2; }, 5000));
    EXPECT_EQ(ann.turn().draw, core::sortedTiles(draw));
    // An empty board is 15 × 15 = 225 dots, so fewer means the first top has been laid on it.
    EXPECT_LT(ann.turn().board.join(QString()).count(u'.'), 225);
    arbiter.bell();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ann.tops().size() == 2 && bob.tops().size() == 2; }, 10000));
    EXPECT_EQ(ann.ranking().size(), 2);
    EXPECT_EQ(ann.ranking()[0].player, 1);

    arbiter.end();
    ASSERT_TRUE(waitPhase(ann, Player::Phase::Ended));
    ASSERT_TRUE(waitPhase(bob, Player::Phase::Ended));
    // Nobody answered turn 2, so Ann's total is still that of turn 1.
    EXPECT_EQ(ann.ranking()[0].total, annPoints);

    // The results sheet from the server's results: the club sheet's columns, names escaped.
    QJsonObject results;
    bool got = false;
    arbiter.fetchResults([&](const QJsonObject& r) {
        results = r;
        got = true;
    });
    // The results come through a callback that writes to the locals above, so the flag is waited
    // for: an empty object alone wouldn't tell a late reply from an empty one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got; }, 5000));
    const clubclient::ResultsSheet sheet = clubclient::ResultsSheet::fromJson(results);
    ASSERT_EQ(sheet.turns.size(), 2);
    const QStringList csv = QString::fromUtf8(sheet.csv()).split(u'\n', Qt::SkipEmptyParts);
    // One heading and one line a player. Empty parts are skipped so that a final newline doesn't
    // count as a fourth line.
    ASSERT_EQ(csv.size(), 3);
    EXPECT_EQ(csv[0], QStringLiteral("rang;joueur;nom;tour 1;tour 2;total;écart"));
    // arg() replaces both %1, the turn's points and the total: with 74 points the line starts
    // 1;1;Ann;74;0;74; and the gap after it is left unchecked, as it depends on turn 2's top.
    EXPECT_TRUE(csv[1].startsWith(QStringLiteral("1;1;Ann;%1;0;%1;").arg(annPoints)))
        << csv[1].toStdString();
    EXPECT_TRUE(csv[2].startsWith(QStringLiteral("2;2;Bob <i>;0;0;0;"))) << csv[2].toStdString();
    const QString html = sheet.html();
    // The CSV above keeps the name as typed, while the HTML must escape it. The next check makes
    // sure no raw tag slips through beside the escaped one.
    EXPECT_TRUE(html.contains(QStringLiteral("Bob &lt;i&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<i>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Club &lt;b&gt;du jeudi&lt;/b&gt;")));
}

TEST_F(Session, ADroppedConnectionComesBackWithItsAnswerAndAPaperSlipCounts) {
    create(1, false);
    Player ann;
    join(ann, QStringLiteral("Ann"));
    arbiter.addPaperPlayer(QStringLiteral("Claude"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbiter.paperPlayers().size() == 1; }, 5000));
    // A paper player has no connection of their own: the arbiter learns the number from the server
    // and uses it for each slip. Ann holds 1, so Claude gets 2.
    const int claude = arbiter.paperPlayers().firstKey();
    EXPECT_EQ(claude, 2);

    arbiter.start();
    ASSERT_TRUE(waitPhase(ann, Player::Phase::Thinking));
    // Ann and the arbiter hear of the turn separately. The arbiter must know of it too before
    // slips and the bell are sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbiter.thinking(); }, 5000));
    ann.answer(QStringLiteral("ZZZ"), QStringLiteral("H8"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ann.acknowledged().has_value(); }, 5000));
    EXPECT_FALSE(ann.acknowledged()->judged); // not announced: judged at the top only

    // The network drops: the player comes back by itself, as themselves, with their answer.
    QSignalSpy restored(&ann, &Player::connectionChanged);
    ann.dropConnection();
    // Two signals are expected, one for the loss and one for the return. connected() alone might
    // still be true from before the drop was noticed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return restored.size() >= 2 && ann.connected(); }, 10000));
    EXPECT_EQ(ann.number(), 1);
    EXPECT_EQ(ann.phase(), Player::Phase::Thinking);
    ASSERT_TRUE(ann.given().has_value());
    EXPECT_EQ(ann.given()->word, QStringLiteral("ZZZ"));

    // Another player, on a fresh connection with the token, finds the answer again.
    Player again;
    // The spy is set up before rejoin(), so the signal can't be missed. The token takes the place
    // of the code and the name.
    QSignalSpy answered(&again, &Player::answerRestored);
    again.rejoin(server.address(), arbiter.session(), ann.token());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == 1; }, 5000));
    EXPECT_EQ(answered[0][0].toString(), QStringLiteral("ZZZ"));
    EXPECT_EQ(answered[0][1].toString(), QStringLiteral("H8"));
    again.leave();

    // A slip for the paper player, then its correction: the last counts.
    QSignalSpy slips(&arbiter, &clubclient::Arbiter::slipAcknowledged);
    arbiter.slip(claude, QStringLiteral("QQQ"), QStringLiteral("H8"));
    arbiter.slip(claude, QStringLiteral("WWW"), QStringLiteral("8H"));
    // Both slips must be acknowledged before the bell rings further down, or the correction might
    // not be in yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slips.size() == 2; }, 5000));

    // The bell rings while Ann is away: back, she is given the top she missed.
    ann.setRetryMs(1500);
    ann.dropConnection();
    arbiter.bell();
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbiter.tops().size() == 1; }, 10000));
    EXPECT_EQ(ann.phase(), Player::Phase::Thinking);
    ASSERT_TRUE(waitPhase(ann, Player::Phase::Top));
    ASSERT_EQ(ann.tops().size(), 1);
    EXPECT_EQ(ann.tops()[0].turn, 1);
    EXPECT_EQ(ann.ranking().size(), 2);
    EXPECT_EQ(ann.title(), QStringLiteral("Club <b>du jeudi</b>"));
    const clubclient::Top& top = arbiter.tops().back();
    ASSERT_EQ(top.answers.size(), 2);
    // Even with an illegal word the answer appears in the top, with no points. For Claude it is
    // the second slip, WWW at 8H, that stands.
    EXPECT_EQ(top.answers[0].word, QStringLiteral("ZZZ"));
    EXPECT_EQ(top.answers[0].points, 0);
    EXPECT_EQ(top.answers[1].name, QStringLiteral("Claude"));
    EXPECT_EQ(top.answers[1].word, QStringLiteral("WWW"));
    EXPECT_EQ(top.answers[1].coord, QStringLiteral("8H"));
}

TEST(Written, AWordThenACoordinate) {
    // A null word marks a text that must be refused. Rows go from A to O and columns from 1 to 15,
    // so H16 and P4 fail, while the letter and the number may come in either order.
    const struct {
        const char* text;
        const char* word;
        const char* coord;
    } cases[] = {
        {"PAIES H4", "PAIES", "H4"},    {"  paiEs   4h ", "paiEs", "4H"},
        {"MOT o15", "MOT", "O15"},      {"MOT 15O", "MOT", "15O"},
        {"MOT H16", nullptr, nullptr},  {"MOT P4", nullptr, nullptr},
        {"MOT", nullptr, nullptr},      {"MO1 H4", nullptr, nullptr},
        {"MOT H4 X", nullptr, nullptr}, {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto w = clubclient::parseWritten(QString::fromUtf8(c.text));
        ASSERT_EQ(w.has_value(), c.word != nullptr) << c.text;
        if (w) {
            // The word keeps its case, because a small letter stands for a blank, as in MAiSON
            // further down; only the coordinate is put in capitals.
            EXPECT_EQ(w->word, QString::fromUtf8(c.word)) << c.text;
            EXPECT_EQ(w->coord, QString::fromUtf8(c.coord)) << c.text;
        }
    }
}

TEST(Addresses, SocketAndPagesOfWhatIsTyped) {
    EXPECT_EQ(clubclient::socketUrl(QStringLiteral("192.168.1.5:8950")).toString(),
              QStringLiteral("ws://192.168.1.5:8950/ws"));
    // Without a port, 8950 is added; without a scheme, plain ws is used. https turns into wss, and
    // a slash at the end is dropped before /ws is added.
    EXPECT_EQ(clubclient::socketUrl(QStringLiteral("club.example.org")).toString(),
              QStringLiteral("ws://club.example.org:8950/ws"));
    EXPECT_EQ(clubclient::socketUrl(QStringLiteral("https://club.example.org:443/")).toString(),
              QStringLiteral("wss://club.example.org:443/ws"));
    // The path is already encoded and must stay so: encoding it a second time would turn %20 into
    // %2520.
    EXPECT_EQ(clubclient::httpUrl(QStringLiteral("10.0.0.2:9000"),
                                  QStringLiteral("/api/v1/groups/Nord%20Est/results"))
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("http://10.0.0.2:9000/api/v1/groups/Nord%20Est/results"));
}

TEST(Clock, TheServersTimeNotOurs) {
    // The server's clock is 10 s ahead of ours: 60 s announced leave 60 s, not 70.
    const QDateTime ours =
        QDateTime::fromString(QStringLiteral("2027-01-04T20:00:00.000Z"), Qt::ISODateWithMs);
    const QJsonObject turn{{"type", "turn"},
                           {"turn", 1},
                           {"deadline", "2027-01-04T20:01:10.000Z"},
                           {"server_time", "2027-01-04T20:00:10.000Z"},
                           {"seconds", 60}};
    // The offset is server_time less the local time of receipt: 20:00:10 - 20:00:00 = 10,000 ms.
    // The time left is the deadline less the local time with that offset added: 20:01:10 -
    // 20:00:10 = 60 seconds.
    const clubclient::Turn t = clubclient::Turn::fromJson(turn, ours);
    EXPECT_EQ(t.clockOffsetMs, 10'000);
    EXPECT_EQ(t.msLeft(ours), 60'000);
    EXPECT_EQ(t.msLeft(ours.addSecs(59)), 1'000);
    // After 90 seconds the deadline is 30 seconds past, and the time left stops at 0 instead of
    // going negative.
    EXPECT_EQ(t.msLeft(ours.addSecs(90)), 0);
}

TEST(Played, TheSessionAsADuplicateRecordReadBack) {
    clubclient::Turn turn;
    turn.turn = 2;
    turn.draw = QStringLiteral("EERSTU?");
    turn.board = QStringList(15, QString(15, u'.'));
    turn.board[7] = QStringLiteral("...MAiSON......"); // row H, a blank's I at H6
    game::Grid letters{}, blanks{};
    clubclient::boardOf(turn.board, letters, blanks);
    // The grids are indexed by column and then row, both from 1: the M after three dots in row H
    // is at [4][8]. A blank's letter is stored as a capital, with '?' in the second grid, and an
    // empty square holds a space.
    EXPECT_EQ(letters[4][8], u'M');
    EXPECT_EQ(letters[6][8], u'I');
    EXPECT_EQ(blanks[6][8], u'?');
    EXPECT_EQ(letters[8][8], u'O');
    EXPECT_EQ(letters[1][1], u' ');

    clubclient::Top top;
    top.turn = 2;
    // The word runs from H4 to H13. MAiSON already covers H4 to H9, so the top lays only n, E, E
    // and S, the n being the draw's blank.
    top.word = QStringLiteral("MAiSONnEES");
    top.coord = QStringLiteral("H4");
    top.points = 40;
    top.ways = 1;
    top.answers = {{1, QStringLiteral("Ann"), QStringLiteral("DIRAS"), QStringLiteral("9B"), 20},
                   {2, QStringLiteral("Bob"), {}, {}, 0}};
    const duplicate::Turn t = clubclient::turnOf(turn, top, 1);
    EXPECT_TRUE(t.hasTop);
    EXPECT_EQ(t.top.col, 4);
    EXPECT_EQ(t.top.row, 8);
    EXPECT_TRUE(t.top.horizontal);
    EXPECT_EQ(t.topTiles, QStringLiteral("?EES")); // the tiles after MAISON, the blank's n first
    EXPECT_TRUE(t.answer.given);
    EXPECT_TRUE(t.answer.legal);
    EXPECT_EQ(t.answer.points, 20);
    // Bob's entry has an empty word, which counts as no answer given.
    EXPECT_FALSE(clubclient::turnOf(turn, top, 2).answer.given);

    const duplicate::ClubPart part = clubclient::clubPartOf(
        QStringLiteral("ABCD1234"), QStringLiteral("Jeudi"), 1, QStringLiteral("Ann"),
        {{1, 1, QStringLiteral("Ann"), 20, -20, {}}, {2, 2, QStringLiteral("Bob"), 0, -40, {}}},
        40);
    const duplicate::Record r =
        clubclient::recordOf({t}, part, QDateTime::currentDateTime(), 180, true);
    QString why;
    // The record is written out and read back, so the checks below cover what survives the file
    // format and not just what recordOf() built.
    const auto back = duplicate::fromJsonLines(duplicate::toJsonLines(r), &why);
    ASSERT_TRUE(back) << why.toStdString();
    ASSERT_TRUE(back->club);
    EXPECT_EQ(back->club->title, QStringLiteral("Jeudi"));
    EXPECT_EQ(back->club->ranking.size(), 2);
    EXPECT_EQ(back->club->ranking[1].name, QStringLiteral("Bob"));
    // The score is Ann's 20 points and the sum of tops the 40 of the single turn; the 180 seconds
    // a turn come back as 3 minutes.
    EXPECT_EQ(back->score, 20);
    EXPECT_EQ(back->topSum, 40);
    EXPECT_EQ(back->minutes, 3);
    EXPECT_TRUE(back->finished());
}

TEST(Qr, TheJoinLinkAsModules) {
    const clubclient::QrModules m =
        clubclient::qrModules(QStringLiteral("http://192.168.1.5:8950/?session=ABCD1234"));
    ASSERT_FALSE(m.empty());
    // A QR code of version v has 17 + 4v modules a side, so the size always leaves 1 when divided
    // by 4.
    EXPECT_EQ(m.size() % 4, 1u);                // 21, 25, 29…: a QR code's sizes
    EXPECT_TRUE(m[0][0] && m[0][6] && m[6][0]); // the finder pattern's corners
    // Inside the finder pattern's dark border runs a light ring, and [1][1] is on it. A matrix
    // filled with dark modules would pass the line above but not this one.
    EXPECT_FALSE(m[1][1]);
    EXPECT_TRUE(clubclient::qrSvg(QStringLiteral("x")).startsWith("<svg"));
}

} // namespace

// A main of its own is needed because Qt's application object must be there before any test opens
// a socket or waits for a signal.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
