// The club sheet of a few turns (draws called kept+new, gaps and totals, the seven-tile marks),
// its CSV, the best moves folded per word; and the judgements that name what is wrong.
#include "duplicate/Sheet.h"

#include <gtest/gtest.h>

using namespace duplicate;

namespace {

Turn turn(int number, const char* draw, const char* top, int col, int row, bool across, int points,
          const char* topTiles) {
    Turn t;
    t.number = number;
    t.draw = QString::fromLatin1(draw);
    t.hasTop = true;
    t.top = core::Move{QString::fromLatin1(top), col, row, across, points, 0, {}};
    t.topTiles = QString::fromLatin1(topTiles);
    return t;
}

Answer answer(const char* word, const char* place, bool legal, int points, int tiles = 3) {
    return Answer{
        true, QString::fromLatin1(word), QString::fromLatin1(place), legal, points, tiles, 20'000};
}

// Three turns: the top found; a refused answer after a rejected draw; nothing, a seven missed.
QList<Turn> threeTurns() {
    QList<Turn> turns;
    turns << turn(1, "AEMPRTT", "TEMPS", 4, 8, true, 24, "EMPT");
    turns.back().answer = answer("TEMPS", "h04", true, 24, 4);
    turns << turn(2, "AEILNRS", "RALENTIS", 8, 4, false, 80, "AEILNRS");
    turns.back().rejected = QStringList{QStringLiteral("BCDFGHJ")};
    turns.back().answer = answer("SWUC", "8H", false, 0);
    turns.back().sevenPossible = true;
    turns << turn(3, "ADEIOSU", "OSE", 3, 5, true, 12, "OSE");
    return turns;
}

} // namespace

TEST(Sheet, EachTurnCalledKeptPlusNewWithItsGapsAndTotals) {
    const QList<SheetRow> rows = sheetRows(threeTurns());
    ASSERT_EQ(rows.size(), 3);
    // Turn 1 keeps nothing; turn 2 follows a rejection, which took every tile back; turn 3 keeps
    // what turn 2's top left: nothing, its top laid the seven.
    EXPECT_EQ(rows[0].draw, QStringLiteral("AEMPRTT"));
    EXPECT_EQ(rows[1].draw, QStringLiteral("AEILNRS"));
    EXPECT_EQ(rows[1].rejected, QStringLiteral("BCDFGHJ"));
    struct Expected {
        const char* you;
        const char* gap;
        int total, topTotal, running;
        const char* seven;
    };
    const Expected expected[] = {{"TEMPS H4", "top", 24, 24, 0, ""},
                                 {"refusé : SWUC 8H", "−80", 24, 104, -80, "○"},
                                 {"—", "−12", 24, 116, -92, ""}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].yourText(), QString::fromUtf8(expected[i].you));
        EXPECT_EQ(gapText(rows[i].gap), QString::fromUtf8(expected[i].gap));
        EXPECT_EQ(rows[i].total, expected[i].total);
        EXPECT_EQ(rows[i].topTotal, expected[i].topTotal);
        EXPECT_EQ(rows[i].runningGap, expected[i].running);
        EXPECT_EQ(rows[i].sevenMark(), QString::fromUtf8(expected[i].seven));
    }
    const SheetTotals totals = sheetTotals(rows);
    EXPECT_EQ(totals.topsFound, 1);
    EXPECT_EQ(totals.sevenPossible, 1);
    EXPECT_EQ(totals.share(), 21);          // 24 of 116
    EXPECT_EQ(totals.averageSeconds(), 13); // 40 s over 3 turns
    const QString summary = summaryText(totals);
    for (const char* part : {"24 sur 116 (21 %), écart −92", "Tops trouvés : 1 sur 3",
                             "sept lettres trouvés : 0 sur 1", "13 secondes"})
        EXPECT_TRUE(summary.contains(QString::fromUtf8(part))) << summary.toStdString();
}

TEST(Sheet, KeptTilesAndTheArbitersCall) {
    QList<Turn> turns;
    turns << turn(1, "EIMORST", "MOTS", 8, 5, false, 20, "MOST");
    turns << turn(2, "EIOPRUV", "PROUVE", 4, 8, true, 30, "PROUVE");
    EXPECT_EQ(keptBefore(turns, 1), QStringLiteral("EIR"));
    EXPECT_EQ(announcedDraw(QStringLiteral("O"), QStringLiteral("IMOORST")),
              QStringLiteral("O+IMORST"));
    EXPECT_EQ(announcedDraw(QString(), QStringLiteral("IMOORST")), QStringLiteral("IMOORST"));
    EXPECT_EQ(placeText(QStringLiteral("h04")), QStringLiteral("H4"));
    EXPECT_EQ(placeText(QStringLiteral("04H")), QStringLiteral("4H"));
    EXPECT_EQ(placeText(QStringLiteral("Z99")), QStringLiteral("Z99"));
}

TEST(Sheet, AGameOfNoTurnHasNoShare) {
    const SheetTotals none = sheetTotals({});
    EXPECT_FALSE(none.share().has_value());
    EXPECT_FALSE(summaryText(none).contains(u'%'));
}

TEST(Sheet, CsvHasAHeaderAndOneRowPerTurnInUtf8) {
    Record record;
    record.number = 12;
    record.turns = threeTurns();
    const QByteArray csv = sheetCsv(record);
    // A French spreadsheet's columns: semicolons, and a byte-order mark for the accents.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBFTour;"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Tour;Tirage;Rejets;Top;Coordonnée du top")));
    EXPECT_TRUE(csv.contains("Coordonn\xc3\xa9"
                             "e")); // UTF-8
    const int columns = int(lines[0].split(u';').size());
    EXPECT_EQ(columns, 17);
    for (const QString& line : lines)
        EXPECT_EQ(line.split(u';').size(), columns) << line.toStdString();
    EXPECT_EQ(lines[1],
              QStringLiteral("1;AEMPRTT;;TEMPS;H4;24;TEMPS;H4;24;non;0;24;24;0;non;non;20"));
    EXPECT_TRUE(
        lines[2].startsWith(QStringLiteral("2;AEILNRS;BCDFGHJ;RALENTIS;8D;80;SWUC;8H;0;oui;-80;")));
}

TEST(Sheet, TheBestMovesFoldedPerWordWithTheirCount) {
    auto play = [](const char* word, int points, int col, bool across) {
        finder::Play p;
        p.points = points;
        p.col = std::uint8_t(col);
        p.row = 8;
        p.horizontal = across;
        p.length = std::uint8_t(std::strlen(word));
        for (std::size_t i = 0; i < p.length; ++i)
            p.letters[i] = word[i];
        return p;
    };
    // In the finder's order: points first.
    const std::vector<finder::Play> plays = {
        play("PARDONS", 80, 4, true),  play("PARDONS", 80, 5, true), play("PRODS", 80, 8, false),
        play("PARDONS", 76, 8, false), play("DORS", 30, 8, true),    play("PRODS", 20, 4, true)};
    const QList<BestWord> words = foldBest(plays, 10);
    ASSERT_EQ(words.size(), 3);
    EXPECT_EQ(words[0].move.word, QStringLiteral("PARDONS"));
    EXPECT_EQ(words[0].move.col, 4);
    EXPECT_EQ(words[0].ways, 3);
    EXPECT_EQ(words[1].move.word, QStringLiteral("PRODS"));
    EXPECT_EQ(words[1].ways, 2);
    EXPECT_EQ(words[2].move.points, 30);
    EXPECT_EQ(foldBest(plays, 1).size(), 1);
    EXPECT_EQ(tiesText(204, 3), QStringLiteral("204 façons, 3 mots"));
    EXPECT_EQ(tiesText(2, 1), QStringLiteral("2 façons, 1 mot"));
    EXPECT_EQ(tiesText(1, 1), QStringLiteral("seul à ce score"));
    EXPECT_EQ(core::countText(1, QStringLiteral("tour"), QStringLiteral("tours")),
              QStringLiteral("1 tour"));
    EXPECT_EQ(core::countText(2, QStringLiteral("tour"), QStringLiteral("tours")),
              QStringLiteral("2 tours"));
}

// A refusal names what is wrong: the cross-word and its place, a blank asked for by a lower-case
// letter when the draw has none.
TEST(Judgement, TheRefusalNamesTheCrossWordAndTheBlankAskedFor) {
    Game game(dict::Lexicon::fromWords({"BRAS", "ET", "TA", "AS", "SA"}));
    game.startOwn();
    // BRAS laid across from H5, as a recorded turn lays its top.
    Turn first = turn(1, "ABERSTU", "BRAS", 5, 8, true, 12, "BRAS");
    first.answer = answer("BRAS", "H5", true, 12);
    ASSERT_EQ(game.replay(first), QString());
    ASSERT_EQ(game.offerDraw(u"ETUAIOS").value(0).kind, Event::Kind::Draw);
    EXPECT_EQ(game.judge(u"eT", u"G7").reason,
              QStringLiteral("Le tirage n'a pas de joker (minuscule = joker) : écrivez ses "
                             "lettres en majuscules."));
    // ET on row G over the A and the S of BRAS: down column 7, EA.
    EXPECT_EQ(game.judge(u"ET", u"G7").reason,
              QStringLiteral("Le mot croisé EA (7G) n'est pas dans la liste de mots."));
    EXPECT_TRUE(game.judge(u"TA", u"G7").legal);
    // Across: a word down column 4 before the B makes a word along row H.
    EXPECT_EQ(game.judge(u"ET", u"4G").reason,
              QStringLiteral("Le mot croisé TBRAS (H4) n'est pas dans la liste de mots."));
}
