// The session's rules, headless: answers, the last one counting, late ones, ranks with ties,
// gaps, the draws of the numbered game, the arbiter's own draws, and the replay of its events.
#include "club/Session.h"

#include "dict/Lexicon.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

// Failures show the texts, not their code units.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using club::Error;
using club::Session;

// The list is loaded once, on the first call, and shared read-only by the tests in this program.
// The first test asserts that the pointer is not null; the others hand it straight to the session.
std::shared_ptr<const dict::Lexicon> realList() {
    static std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_GAME_DIR "/Os"));
    return lexicon;
}

// Times are in milliseconds: a turn of 60 seconds opened at T0 must end at T0 + 60'000. A fixed
// instant keeps the tests independent of the clock.
constexpr qint64 T0 = 1'800'000'000'000;

// A session and the events it stored, driven as the server does: a command, its events
// stored, then applied.
struct Played {
    std::unique_ptr<Session> session;
    // Holds the created event first, then each stored event in the order it was applied, which is
    // the order a replay needs.
    QList<QJsonObject> events;

    // The session is built from the created event rather than from the settings, so that it starts
    // the same way as the replays further down.
    explicit Played(club::Settings s) {
        const QJsonObject created = club::createdEvent(s, T0);
        session = Session::fromCreated(created, realList());
        events << created;
    }
    // Only a successful outcome leaves a trace: a refused command adds no event and applies
    // nothing, so tests can try bad commands between good ones without disturbing the replay. The
    // outcome is handed back for its error to be checked.
    club::Outcome run(club::Outcome o) {
        if (o.ok())
            for (const QJsonObject& e : o.events) {
                events << e;
                session->apply(e);
            }
        return o;
    }
    Error join(const QString& name) {
        return run(session->join(name, QStringLiteral("hash-%1").arg(name), T0)).error;
    }
    // Turn 0 stands for the latest turn: turns count from 1 and the open one is already in the
    // list, so its number is the list's size. A non-zero turn aims at another one. The closing
    // false marks the answer as not being a slip.
    Error answer(int player, const QString& word, const QString& coord, qint64 at, int turn = 0) {
        return run(session->answer(player, turn ? turn : int(session->turns().size()), word, coord,
                                   at, false))
            .error;
    }
};

// Number 0 goes with a game whose draws are given by hand; the test that uses it sets own
// afterwards.
club::Settings numbered(quint32 n, int seconds = 60) {
    club::Settings s;
    s.id = QStringLiteral("ABCD1234");
    s.code = QStringLiteral("123456");
    s.title = QStringLiteral("Mardi soir");
    s.number = n;
    s.seconds = seconds;
    return s;
}

// One entry reads rank:name=total(gap), for example 1:Anne=76(0), so a whole ranking is compared
// as a single string and a failure shows all of it.
QString rankingText(const QList<club::RankEntry>& r) {
    QStringList parts;
    for (const club::RankEntry& e : r)
        parts << QStringLiteral("%1:%2=%3(%4)").arg(e.rank).arg(e.name).arg(e.total).arg(e.gap);
    return parts.join(u' ');
}

// The order of steps matters: turns 1 and 2 are closed and turn 3 is left open when the replay is
// compared, so that the open turn is compared too. Ending the session comes last because it drops
// that turn.
TEST(ClubSession, NumberedGameHasTheDrawsAndTopsOfTheDuplicateGame) {
    ASSERT_TRUE(realList());
    Played p(numbered(1));
    for (const char* name : {"Anne", "Bruno", "Chloé"})
        ASSERT_EQ(p.join(QString::fromUtf8(name)), Error::None);
    EXPECT_EQ(p.join(QStringLiteral("anne")), Error::Name)
        << "names are told apart whatever their case";
    EXPECT_EQ(p.join(QString()), Error::Name);
    // A name of 31 characters is already too long.
    EXPECT_EQ(p.join(QString(31, u'x')), Error::Name);

    ASSERT_TRUE(p.run(p.session->open(T0)).ok());
    // This pointer is read only before the next command; the checks after an applied event ask the
    // session for its current turn again.
    const club::TurnState* t = p.session->currentTurn();
    EXPECT_EQ(t->draw, QStringLiteral("AEMPRTT"));
    EXPECT_EQ(t->kept, QString());
    EXPECT_EQ(t->deadline, T0 + 60'000);
    EXPECT_EQ(p.session->turnMessage().value(QStringLiteral("board")).toArray().size(), 15);

    // Anne's top; Bruno's refused word, then his lower move: the last one counts; Chloé nothing.
    EXPECT_EQ(p.answer(1, QStringLiteral("TREMPAT"), QStringLiteral("08h"), T0 + 1000),
              Error::None);
    // TRAMPET uses exactly the letters of AEMPRTT, so it is the word that fails, not the draw. The
    // command still succeeds: a bad word is stored as an answer that is not legal, with a reason.
    EXPECT_EQ(p.answer(2, QStringLiteral("TRAMPET"), QStringLiteral("H8"), T0 + 2000), Error::None);
    EXPECT_FALSE(p.session->currentTurn()->answers.at(2).legal);
    EXPECT_FALSE(p.session->currentTurn()->answers.at(2).reason.isEmpty());
    EXPECT_EQ(p.answer(2, QStringLiteral("PATTE"), QStringLiteral("H8"), T0 + 3000), Error::None);
    EXPECT_EQ(p.answer(3, QStringLiteral("PRÉ"), QStringLiteral("H8"), T0 + 4000), Error::None);
    EXPECT_FALSE(p.session->currentTurn()->answers.at(3).legal);
    // The deadline itself is already too late: the last accepted instant is T0 + 59'999.
    EXPECT_EQ(p.answer(3, QStringLiteral("TREMPAT"), QStringLiteral("H8"), T0 + 60'000),
              Error::TooLate);
    // The time is fine here, but turn 2 does not exist yet, which gives another error than a turn
    // that is over.
    EXPECT_EQ(p.answer(1, QStringLiteral("TREMPAT"), QStringLiteral("H8"), T0 + 100, 2),
              Error::NotNow);
    EXPECT_EQ(p.run(p.session->open(T0)).error, Error::NotNow) << "no next before the top";

    ASSERT_TRUE(p.run(p.session->close(T0 + 60'000)).ok());
    const club::TurnState& first = p.session->turns().front();
    ASSERT_TRUE(first.top);
    EXPECT_EQ(first.top->points, 76);
    EXPECT_EQ(first.top->word, QStringLiteral("TREMPAT"));
    EXPECT_EQ(first.top->coord, QStringLiteral("H8"));
    EXPECT_EQ(first.top->ways, 2);
    // The score of PATTE is bounded rather than fixed, and the expected ranking is built from it.
    // A gap is the player's total minus the sum of the tops, so Chloé, with nothing legal, has 0 -
    // 76 = -76.
    const int bruno = first.answers.at(2).points;
    EXPECT_GT(bruno, 0);
    EXPECT_LT(bruno, 76);
    EXPECT_EQ(rankingText(p.session->ranking()).toStdString(),
              QStringLiteral("1:Anne=76(0) 2:Bruno=%1(%2) 3:Chloé=0(-76)")
                  .arg(bruno)
                  .arg(bruno - 76)
                  .toStdString());
    // The timestamp lies within turn 1's minute, yet the answer is refused because the turn has
    // been closed.
    EXPECT_EQ(p.answer(3, QStringLiteral("TREMPAT"), QStringLiteral("H8"), T0 + 100, 1),
              Error::TooLate);

    // Turn 2 of game 1: DEEIINY, top YEN I13; turn 3 keeps what YEN left: DEII.
    ASSERT_TRUE(p.run(p.session->open(T0 + 70'000)).ok());
    EXPECT_EQ(p.session->currentTurn()->draw, QStringLiteral("DEEIINY"));
    // Row H is the eighth, index 7. TREMPAT from column 8 leaves seven empty squares before it and
    // one after, and it is the top that goes on the board, not a player's answer.
    EXPECT_EQ(p.session->currentTurn()->board.value(7), QStringLiteral(".......TREMPAT."));
    EXPECT_EQ(p.answer(1, QStringLiteral("DIRE"), QStringLiteral("9F"), T0 + 71'000), Error::None);
    EXPECT_EQ(p.session->currentTurn()->answers.at(1).points, 7);
    ASSERT_TRUE(p.run(p.session->close(T0 + 72'000)).ok());
    EXPECT_EQ(p.session->turns().back().top->points, 45);
    ASSERT_TRUE(p.run(p.session->open(T0 + 80'000)).ok());
    EXPECT_EQ(p.session->currentTurn()->kept, QStringLiteral("DEII"));
    // DEII was kept and E, G and S were added; the draw is written in alphabetical order, not with
    // the kept letters first.
    EXPECT_EQ(p.session->currentTurn()->draw, QStringLiteral("DEEGIIS"));
    // The tops so far are 76 + 45 = 121, while Anne's own total is 76 + 7 = 83.
    EXPECT_EQ(p.session->topsTotal(), 121);
    EXPECT_EQ(p.session->ranking(1).value(0).total, 76)
        << "the ranking after turn 1 stays as it was";
    EXPECT_EQ(p.session->ranking().value(0).total, 83);

    // The top message names every player, in player order, and no one's answer before it.
    const QJsonObject top = p.session->topMessage(p.session->turns()[1]);
    EXPECT_EQ(top.value(QStringLiteral("tops_total")).toInt(), 121);
    const QJsonArray answers = top.value(QStringLiteral("answers")).toArray();
    ASSERT_EQ(answers.size(), 3);
    // Bruno gave no answer in turn 2, but he keeps his place in the list, at his player number
    // less one, with a null word.
    EXPECT_TRUE(answers[1].toObject().value(QStringLiteral("word")).isNull());
    EXPECT_EQ(answers[0].toObject().value(QStringLiteral("points")).toInt(), 7);
    EXPECT_FALSE(p.session->turnMessage().contains(QStringLiteral("answers")));

    // Replayed from its events, without the finder, the session is the same.
    std::unique_ptr<Session> again = Session::fromCreated(p.events.first(), realList());
    // Starts at 1 because the created event, at 0, has already been used to build the session.
    for (qsizetype i = 1; i < p.events.size(); ++i)
        again->apply(p.events[i]);
    EXPECT_EQ(QJsonDocument(again->results()).toJson(),
              QJsonDocument(p.session->results()).toJson());
    EXPECT_EQ(again->currentTurn()->draw, QStringLiteral("DEEGIIS"));
    EXPECT_EQ(again->currentTurn()->board, p.session->currentTurn()->board);
    EXPECT_EQ(again->phase(), Session::Phase::Open);

    ASSERT_TRUE(p.run(p.session->end(T0 + 90'000)).ok());
    EXPECT_EQ(p.session->phase(), Session::Phase::Ended);
    EXPECT_EQ(p.session->turns().size(), 2u) << "the turn cut short by the end counts for no one";
    EXPECT_EQ(p.join(QStringLiteral("Denis")), Error::NotNow);
    EXPECT_EQ(p.run(p.session->end(T0)).error, Error::NotNow);
}

TEST(ClubSession, RanksShareTiesAndListInPlayerOrder) {
    struct Case {
        std::vector<int> totals;
        const char* ranks;
    };
    // Tied players share a rank and the next rank skips the places they took. With 10, 20, 20, 5,
    // players 2 and 3 are both first, player 1 is third and player 4 fourth.
    const Case cases[] = {
        {{10, 20, 20, 5}, "1:2 1:3 3:1 4:4"},
        {{0, 0, 0}, "1:1 1:2 1:3"},
        {{30, 10, 30, 10, 40}, "1:5 2:1 2:3 4:2 4:4"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        QList<club::RankEntry> entries;
        // Rank and gap go in as 0 and are filled in by rankTotals, here against a tops total of
        // 50: a total of 20 gives a gap of -30.
        for (std::size_t i = 0; i < c.totals.size(); ++i)
            entries << club::RankEntry{0, int(i + 1), QString(), c.totals[i], 0};
        QStringList text;
        for (const club::RankEntry& e : club::rankTotals(entries, 50)) {
            text << QStringLiteral("%1:%2").arg(e.rank).arg(e.player);
            EXPECT_EQ(e.gap, e.total - 50);
        }
        EXPECT_EQ(text.join(u' '), QLatin1String(c.ranks));
    }
}

TEST(ClubSession, OwnDrawsAreCheckedRejectedAndReplayed) {
    club::Settings s = numbered(0);
    s.own = true;
    Played p(s);
    ASSERT_EQ(p.join(QStringLiteral("Anne")), Error::None);
    EXPECT_EQ(p.run(p.session->open(T0)).error, Error::NotNow)
        << "an own game's turn comes with its draw";
    EXPECT_EQ(p.run(p.session->draw(QStringLiteral("AEIOU"), T0)).error, Error::Draw);
    // Seven characters long, like the digit case after it, so length is not what refuses either of
    // them. None of these refusals stores an event.
    EXPECT_EQ(p.run(p.session->draw(QStringLiteral("ZZABCDE"), T0)).error, Error::Draw);
    EXPECT_EQ(p.run(p.session->draw(QStringLiteral("A1BCDEF"), T0)).error, Error::Draw);
    // Too few vowels: stored, sent back to the bag, no turn.
    ASSERT_TRUE(p.run(p.session->draw(QStringLiteral("BCDFGHA"), T0)).ok());
    EXPECT_EQ(p.session->phase(), Session::Phase::Waiting);
    ASSERT_TRUE(p.run(p.session->draw(QStringLiteral("AEMPRTT"), T0 + 10)).ok());
    ASSERT_EQ(p.session->phase(), Session::Phase::Open);
    // The draw sent back is remembered on the turn that finally opens, with its letters sorted:
    // BCDFGHA becomes ABCDFGH.
    EXPECT_EQ(p.session->currentTurn()->rejected, QStringList{QStringLiteral("ABCDFGH")});
    EXPECT_EQ(p.run(p.session->draw(QStringLiteral("AEMPRTT"), T0)).error, Error::NotNow);
    EXPECT_EQ(p.answer(1, QStringLiteral("TEMPS"), QStringLiteral("H8"), T0 + 20), Error::None);
    EXPECT_FALSE(p.session->currentTurn()->answers.at(1).legal) << "no S in the draw";
    // This replaces TEMPS. Only its acceptance is checked, not whether it is legal.
    EXPECT_EQ(p.answer(1, QStringLiteral("TEMPA"), QStringLiteral("H8"), T0 + 20), Error::None);
    ASSERT_TRUE(p.run(p.session->close(T0 + 30)).ok());
    // The next draw must hold what the top left: TREMPAT left nothing, so any 7 of the bag.
    EXPECT_EQ(p.run(p.session->draw(QStringLiteral("DEEIINY"), T0 + 40)).error, Error::None);
    // The rejected draw did not use up a turn number.
    EXPECT_EQ(p.session->currentTurn()->number, 2);

    std::unique_ptr<Session> again = Session::fromCreated(p.events.first(), realList());
    for (qsizetype i = 1; i < p.events.size(); ++i)
        again->apply(p.events[i]);
    EXPECT_EQ(QJsonDocument(again->results()).toJson(),
              QJsonDocument(p.session->results()).toJson());
    EXPECT_EQ(again->currentTurn()->draw, QStringLiteral("DEEIINY"));
    // The bags must match as well: the replay has to return the rejected letters and take out the
    // drawn ones just as the live session did.
    EXPECT_EQ(again->game().bag(), p.session->game().bag());
}

TEST(ClubSession, SlipsCountAsAnswersAndCorrectionsReplaceThem) {
    Played p(numbered(1));
    ASSERT_EQ(p.join(QStringLiteral("Papier")), Error::None);
    ASSERT_TRUE(p.run(p.session->open(T0)).ok());
    ASSERT_TRUE(
        p.run(p.session->answer(1, 1, QStringLiteral("TEMPS"), QStringLiteral("H4"), T0 + 1, true))
            .ok());
    ASSERT_TRUE(p.run(p.session->answer(1, 1, QStringLiteral("TREMPAT"), QStringLiteral("H8"),
                                        T0 + 2, true))
                    .ok());
    EXPECT_TRUE(p.session->currentTurn()->answers.at(1).slip);
    // Only one player has joined, so a slip for player 2 names nobody. It is refused and stores
    // nothing, which is why the count below is 2 and not 3.
    EXPECT_EQ(p.run(p.session->answer(2, 1, QStringLiteral("TREMPAT"), QStringLiteral("H8"), T0 + 3,
                                      true))
                  .error,
              Error::BadToken);
    ASSERT_TRUE(p.run(p.session->close(T0 + 5)).ok());
    EXPECT_EQ(p.session->ranking().value(0).total, 76);
    // Both slips stay in the history.
    int slips = 0;
    // An event without a slip field counts as false and adds 0.
    for (const QJsonObject& e : p.events)
        slips += e.value(QStringLiteral("slip")).toBool();
    EXPECT_EQ(slips, 2);
}

TEST(ClubSession, CsvQuotesWhatWouldBreakItsFields) {
    const QJsonArray ranking{
        QJsonObject{{"rank", 1},
                    {"session", "AB12CD34"},
                    {"player", 2},
                    {"name", "Dupont; \"Jo\""},
                    {"total", 80},
                    {"gap", -4}},
        QJsonObject{{"rank", 2},
                    {"session", "AB12CD34"},
                    {"player", 1},
                    {"name", "Élise"},
                    {"total", 70},
                    {"gap", -14}},
    };
    // Fields are separated by semicolons, so a name holding one, or a quote, is wrapped in quotes
    // and its inner quotes are doubled. Élise needs none and stays bare.
    EXPECT_EQ(club::rankingCsv(ranking, false).toStdString(),
              "rank;player;name;total;gap\n1;2;\"Dupont; \"\"Jo\"\"\";80;-4\n2;1;Élise;70;-14\n");
    // With true, the session column is added just after the rank.
    EXPECT_EQ(club::rankingCsv(ranking, true).toStdString(),
              "rank;session;player;name;total;gap\n1;AB12CD34;2;\"Dupont; "
              "\"\"Jo\"\"\";80;-4\n2;AB12CD34;1;Élise;70;-14\n");
}

TEST(ClubSession, OddAnswersAreJudgedNotLegal) {
    Played p(numbered(1));
    ASSERT_EQ(p.join(QStringLiteral("Anne")), Error::None);
    ASSERT_TRUE(p.run(p.session->open(T0)).ok());
    // The order matters for the last entry only: it must be a legal way to write the top, since
    // the checks after the loop read the answer it leaves.
    const char* const answers[][2] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", "A1"},
        {"TREMPATTREMPAT", "O15"},
        {"TREMPAT", "15O"},
        {"TREMPAT", "H16"},
        {"TREMPAT", "P8"},
        {"T", "H8"},
        {"trempat", "H8"},
        {"TREMPAT", "H008"},
        {"TREMPAT", "8"},
        {"TREMPAT", "HH"},
        {"TRÈMPAT", "H8"},
        {"TREM PAT", "H8"},
        {"?", "H8"},
        {"TREMPAT", "h8"},
    };
    for (const auto& [word, coord] : answers) {
        // Each answer carries the same timestamp, so the last one counts by order of arrival, not
        // by time.
        ASSERT_EQ(p.answer(1, QString::fromUtf8(word), QString::fromUtf8(coord), T0 + 1),
                  Error::None)
            << word;
        const club::PlayerAnswer& a = p.session->currentTurn()->answers.at(1);
        // Which spellings are legal is left open; what must hold is that a legal answer scores
        // something and one that is not legal says why.
        EXPECT_FALSE(a.legal && a.points == 0) << word << ' ' << coord;
        if (!a.legal) {
            EXPECT_FALSE(a.reason.isEmpty()) << word << ' ' << coord;
        }
    }
    // The last one, a lower-case row letter, is the top written another way.
    EXPECT_EQ(p.session->currentTurn()->answers.at(1).points, 76);
    ASSERT_TRUE(p.run(p.session->close(T0 + 2)).ok());
    EXPECT_EQ(p.session->ranking().value(0).total, 76);
}

} // namespace
