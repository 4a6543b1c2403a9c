// The report of a game: the HTML parsed (header, one table row per move, one inline diagram per
// chosen move, nothing outside the file), the PDF's pages, and the export's errors.
#include "app/report/Report.h"
#include "coach/Review.h"
#include "coach/Texts.h"
#include "duplicate/Sheet.h"
#include "libre/Game.h"
#include "libre/Leaves.h"
#include "libre/Record.h"
#include "testing/Files.h"
#include "testing/PlayedDuplicate.h"
#include "testing/PlayedGame.h"
#include "testing/WordLists.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

using testing_support::readAll;
using testing_support::writeFile;

// The lexicon is loaded from its folder on the first call and kept until the program ends, so the
// tests share one copy and the returned reference stays valid.
const dict::Lexicon& gameWords() {
    static const std::unique_ptr<dict::Lexicon> words =
        dict::Lexicon::fromFolder(testing_support::gameOs());
    return *words;
}

// The game is played once, on the first call, and shared as a constant. The tests below count on
// its nine moves: the numbers of diagrams and of PDF pages they expect depend on that length.
const testing_support::PlayedGame& played() {
    static const auto game = testing_support::playGame(gameWords(), 9, {0, 3, 1, 0, 6});
    return game;
}

// Replaying the record builds the review's steps, then findAllBest fills in the best moves of that
// same review, so the order matters. Each caller gets a copy of its own.
coach::GameReview reviewed() {
    coach::GameReview review = coach::replay(played().record);
    coach::findAllBest(review, gameWords());
    return review;
}

// What parse() gathers from one page. The lists keep the order of the page, so moveRows[i] is the
// row of move i + 1.
struct Parsed {
    QString error;
    QStringList headerKeys;
    QList<QStringList> moveRows; // the cells of each row of the moves table's body
    int diagrams = 0;
    // One entry per diagram counted; a picture that can't be decoded gives 0, so a bad picture
    // fails the width check instead of being passed over.
    QList<int> diagramSizes; // decoded PNG widths
    QStringList outside;     // any src or href that is not inline
};

// Reads the page as XML: it must be well formed, and every picture must be inline.
Parsed parse(const QString& html) {
    // The reader goes through the page once, and the locals below remember where it stands: which
    // table, whether in its body, the row being filled and the cell being read.
    Parsed p;
    QXmlStreamReader xml(html);
    // The class of the last table opened. A table without a class sets it to an empty string, so
    // its rows are not taken for those of the table before.
    QString table;
    bool inBody = false;
    QStringList row;
    QString cell;
    // A flag rather than a count: 1 between a cell's start and end tags, 0 elsewhere. Text outside
    // the cells is dropped.
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            const auto attributes = xml.attributes();
            // Checked on each element, whatever its name. Inline data and links within the page,
            // which start with #, are allowed; anything else would need a file or site beside the
            // report.
            for (const char* key : {"src", "href"}) {
                const QString value = attributes.value(QLatin1String(key)).toString();
                if (!value.isEmpty() && !value.startsWith(QLatin1String("data:")) &&
                    !value.startsWith(u'#'))
                    p.outside << value;
            }
            if (name == QLatin1String("table"))
                table = attributes.value(QLatin1String("class")).toString();
            else if (name == QLatin1String("tbody"))
                inBody = true;
            else if (name == QLatin1String("tr"))
                row.clear();
            else if (name == QLatin1String("td") || name == QLatin1String("th"))
                cell.clear(), depth = 1;
            else if (name == QLatin1String("img") &&
                     attributes.value(QLatin1String("class")) == QLatin1String("board")) {
                // Only pictures of class "board" count as diagrams. Other pictures are still held
                // to the inline rule above.
                ++p.diagrams;
                const QString src = attributes.value(QLatin1String("src")).toString();
                const QString prefix = QStringLiteral("data:image/png;base64,");
                // Stays null, with a width of 0, unless the source is a base64 PNG that decodes.
                QImage image;
                if (src.startsWith(prefix))
                    image.loadFromData(QByteArray::fromBase64(src.mid(prefix.size()).toLatin1()),
                                       "PNG");
                p.diagramSizes << image.width();
            }
        } else if (xml.isCharacters() && depth > 0) {
            // Added to, not assigned: the text of a cell with markup inside comes in several
            // pieces, and the cell is their sum.
            cell += xml.text();
        } else if (xml.isEndElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("td") || name == QLatin1String("th")) {
                depth = 0;
                // In the header table the th cells are the labels, and their texts are what the
                // tests look up; the values beside them are not kept apart.
                if (table == QLatin1String("header") && name == QLatin1String("th"))
                    p.headerKeys << cell;
                // Both td and th cells go into the row, so a row's column numbers hold whichever
                // tag a cell uses.
                row << cell;
            } else if (name == QLatin1String("tr") && table == QLatin1String("moves") && inBody) {
                // The body flag keeps the column titles and any totals in a tfoot out of moveRows,
                // so that its size can be compared with the number of moves or turns.
                p.moveRows << row;
            } else if (name == QLatin1String("tbody")) {
                inBody = false;
            }
        }
    }
    // Badly formed XML also ends the loop, leaving only what came before the error in the result.
    // That is why the tests look at the error before the counts.
    if (xml.hasError())
        p.error =
            xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
    return p;
}

// Counts the page objects in the raw bytes of the PDF. The word boundary after "Page" keeps out
// "/Type /Pages", the node that groups the pages. Latin-1 gives one character per byte, so binary
// data in the file does no harm to the search.
int pdfPages(const QByteArray& pdf) {
    return static_cast<int>(QString::fromLatin1(pdf).count(
        QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))));
}

TEST(Report, HtmlHoldsTheHeaderARowPerMoveAndADiagramPerChosenMove) {
    const coach::GameReview review = reviewed();
    const int moves = int(review.steps.size());
    ASSERT_EQ(moves, 9);
    // every, diagrams expected (the last move always has one)
    const std::pair<int, int> cases[] = {{1, 9}, {2, 5}, {4, 3}, {9, 1}, {20, 1}};
    // The expected counts are the multiples of the interval plus the last move, counted once. Of
    // nine moves, an interval of 4 gives 4, 8 and 9, so three; 9 gives only the ninth; 20 has no
    // multiple in the game, which leaves the last move alone.
    for (const auto& [every, diagrams] : cases) {
        SCOPED_TRACE(every);
        // The choice of moves and the pictures on the page are both held to the same number, so a
        // diagram chosen but not drawn shows up.
        EXPECT_EQ(app::diagramMoves(moves, every).size(), diagrams);
        const Parsed p = parse(app::reportHtml(review, {every, 200}));
        // Stops here on a page that can't be read: the counts below would be those of a part of
        // it.
        ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
        EXPECT_EQ(p.diagrams, diagrams);
        for (int width : p.diagramSizes)
            EXPECT_EQ(width, 400); // 200 logical pixels, drawn for a screen of ratio 2
        EXPECT_TRUE(p.outside.isEmpty()) << p.outside.join(u' ').toStdString();
        EXPECT_TRUE(p.headerKeys.contains(QStringLiteral("Score final")));
        EXPECT_TRUE(p.headerKeys.contains(QStringLiteral("Part du meilleur")));
        ASSERT_EQ(p.moveRows.size(), moves);
    }

    // Each row: number, rack, move, points, best, lost, totals, as the review has them.
    const Parsed p = parse(app::reportHtml(review));
    // Steps and rows run in the same order, so row i is compared with step i and carries the
    // number i + 1.
    for (int i = 0; i < moves; ++i) {
        const coach::ReviewStep& s = review.steps[i];
        const QStringList& row = p.moveRows[i];
        // An assertion that stops the test, because the lines below index the row up to 6.
        ASSERT_EQ(row.size(), 7);
        // The first cell may hold a flag after the number, as in "3 ⚑". Only the part before the
        // first space is the number.
        EXPECT_EQ(row[0].section(u' ', 0, 0), QString::number(i + 1));
        EXPECT_EQ(row[0].contains(QStringLiteral("⚑")), s.flagged);
        EXPECT_EQ(row[1], s.move.rack);
        // Only the start is compared, as the cell may say more than the word.
        EXPECT_TRUE(row[2].startsWith(s.move.word));
        EXPECT_EQ(row[3], QString::number(s.move.points));
        // The best move is compared only where points were lost. Where none were, this test says
        // nothing about that cell.
        if (s.lost > 0) {
            EXPECT_EQ(row[4], coach::moveText(s.bestMoves.first()));
        }
        EXPECT_EQ(row[5], QString::number(s.lost));
        EXPECT_EQ(row[6], QStringLiteral("%1 / %2").arg(s.scoreSoFar).arg(s.bestSoFar));
    }
}

TEST(Report, PdfHoldsThePagesOfItsLayoutMoreForMoreDiagrams) {
    const coach::GameReview review = reviewed();
    int everyPages = 0, fewPages = 0;
    // An interval of 1 draws all nine diagrams, one of 9 only the last. The page count handed back
    // comes from the layout, and is compared below with the pages found in the bytes.
    const QByteArray every = app::reportPdf(review, {1, 300}, &everyPages);
    const QByteArray few = app::reportPdf(review, {9, 300}, &fewPages);
    ASSERT_TRUE(every.startsWith("%PDF-"));
    // Trimmed first, since the end marker may be followed by a line break.
    EXPECT_TRUE(every.trimmed().endsWith("%%EOF"));
    // The writer makes the pages the layout has, no blank one and none lost.
    EXPECT_EQ(pdfPages(every), everyPages);
    EXPECT_EQ(pdfPages(few), fewPages);
    // Nine diagrams two a row run onto a page of their own; one diagram fits after the table.
    EXPECT_GE(everyPages, 2);
    EXPECT_EQ(fewPages, 1);
}

TEST(Report, ExportWritesByExtensionOrFailsWithoutLeavingAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const coach::RecordStore store(dir.path());
    // save() returns an error message, so an empty string means that the record was written.
    ASSERT_EQ(store.save(QStringLiteral("game.jsonl"), played().record), QString());
    const QString record = QDir(store.folder()).filePath(QStringLiteral("game.jsonl"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.jsonl"));
    // The first 200 bytes of a good record: the file exists and can be read, but the game in it is
    // cut short.
    ASSERT_TRUE(writeFile(damaged, readAll(record).left(200)));
    const QString os = testing_support::gameOs();

    QString errors;
    EXPECT_EQ(app::exportRecord(record, dir.filePath(QStringLiteral("a.html")), os, &errors), 0);
    EXPECT_EQ(errors, QString());
    EXPECT_TRUE(
        parse(QString::fromUtf8(readAll(dir.filePath(QStringLiteral("a.html"))))).error.isEmpty());
    // The capital letters check that the extension is matched without regard to case and that the
    // file keeps the name it was given.
    EXPECT_EQ(app::exportRecord(record, dir.filePath(QStringLiteral("b.PDF")), os, &errors), 0);
    EXPECT_TRUE(readAll(dir.filePath(QStringLiteral("b.PDF"))).startsWith("%PDF-"));

    // Without word lists: written all the same, with the stored best points, and a note.
    errors.clear();
    // The message is a note here, not a failure: the result is still 0. Callers have to go by the
    // result, not by whether the message is empty.
    EXPECT_EQ(app::exportRecord(record, dir.filePath(QStringLiteral("c.html")),
                                dir.filePath(QStringLiteral("nowhere")), &errors),
              0);
    EXPECT_TRUE(errors.contains(QStringLiteral("listes de mots"))) << errors.toStdString();

    // record, out, a word of the message
    const QString existing = dir.filePath(QStringLiteral("kept.html"));
    // Two outputs that are in the way: a file with known content, which a failed export must leave
    // as it is, and a folder whose name has a valid extension but which can't be written as a
    // file.
    ASSERT_TRUE(writeFile(existing, "kept"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.html")));
    const std::tuple<QString, QString, const char*> failures[] = {
        {damaged, dir.filePath(QStringLiteral("d.html")), "damaged.jsonl"},
        {dir.filePath(QStringLiteral("missing.jsonl")), dir.filePath(QStringLiteral("e.html")),
         "missing.jsonl"},
        {record, dir.filePath(QStringLiteral("f.txt")), "extension"},
        {record, dir.filePath(QStringLiteral("no/such/folder/g.pdf")), "g.pdf"},
        {record, dir.filePath(QStringLiteral("folder.html")), "folder.html"},
        {damaged, existing, "damaged.jsonl"},
    };
    // Each message has to name what was wrong: the record when the input is bad, the output when
    // it can't be written, or the extension. The message is cleared each time so that an earlier
    // one can't satisfy the check.
    for (const auto& [in, out, why] : failures) {
        SCOPED_TRACE(out.toStdString());
        errors.clear();
        EXPECT_EQ(app::exportRecord(in, out, os, &errors), 1);
        EXPECT_TRUE(errors.contains(QLatin1String(why))) << errors.toStdString();
    }
    // Nothing half-written, nothing replaced.
    EXPECT_EQ(readAll(existing), QByteArray("kept"));
    for (const char* name : {"d.html", "e.html", "f.txt"})
        EXPECT_FALSE(QFile::exists(dir.filePath(QLatin1String(name)))) << name;
    // The whole folder is listed, hidden files too, so a temporary file left by a failed export
    // would show. The folder folder.html is not listed, being no file, nor is game.jsonl, which
    // the store keeps in a folder of its own. The order is QDir's default, by name without regard
    // to case.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"a.html", "b.PDF", "c.html", "damaged.jsonl", "kept.html"}));
}

TEST(Report, ADuplicateRecordExportsItsGameAndARowPerTurn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString os = testing_support::fixtureOs();
    const std::shared_ptr<const dict::Lexicon> words = dict::Lexicon::fromFolder(os);
    // number, turns played, the header's words
    const std::tuple<std::uint32_t, int, QString> games[] = {
        {5, 6, QStringLiteral("Duplicate n° 5")},
        {0, 1, QStringLiteral("Duplicate, tirages personnels")}};
    // A numbered game of six turns, then a game numbered 0, whose draws are the player's own, with
    // a single turn. The number also names the files, so the two games don't overwrite each other.
    for (const auto& [number, turns, kind] : games) {
        SCOPED_TRACE(number);
        // Within this loop the name hides the played() function above: it is the duplicate game,
        // with its record, its answers and their points.
        const auto played = testing_support::playDuplicate(words, number, turns);
        ASSERT_EQ(played.record.turns.size(), turns);
        const duplicate::RecordFolder folder(dir.path());
        const QString name = QStringLiteral("%1.jsonl").arg(number);
        ASSERT_EQ(folder.save(name, played.record), QString());
        const QString out = dir.filePath(QStringLiteral("%1.html").arg(number));
        QString errors;
        ASSERT_EQ(app::exportRecord(QDir(folder.folder()).filePath(name), out, os, &errors), 0)
            << errors.toStdString();
        const QString html = QString::fromUtf8(readAll(out));
        const Parsed p = parse(html);
        ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
        EXPECT_TRUE(html.contains(kind));
        EXPECT_TRUE(p.headerKeys.contains(QStringLiteral("Part des tops")));
        // The draws have an entry of their own in the header only for the game numbered 0.
        EXPECT_EQ(p.headerKeys.contains(QStringLiteral("Tirages")), number == 0);
        // The export is given no interval, and has to draw a diagram for each turn: six for the
        // first game, one for the second.
        EXPECT_EQ(p.diagrams, turns);
        // The club sheet, a row a turn: number, draw (kept+new), rejections, top, its points,
        // your move, its points, the gap, your total, the tops' total, the running gap, 7.
        ASSERT_EQ(p.moveRows.size(), turns);
        // The draw column is compared with these rows; the points and totals are worked out again
        // below from the turns.
        const QList<duplicate::SheetRow> rows = duplicate::sheetRows(played.record.turns);
        // Running totals, added to before each row's comparison, since a row's totals include its
        // own turn.
        int score = 0, tops = 0;
        for (int i = 0; i < turns; ++i) {
            const duplicate::Turn& t = played.record.turns[i];
            const QStringList& row = p.moveRows[i];
            ASSERT_EQ(row.size(), 12);
            EXPECT_EQ(row[1], rows[i].draw);
            // The space after the word matters: without it a longer word with the same beginning
            // would pass.
            EXPECT_TRUE(row[3].startsWith(t.top.word + u' ')) << row[3].toStdString();
            EXPECT_EQ(row[4], QString::number(t.top.points));
            score += played.answerPoints[i];
            tops += t.top.points;
            EXPECT_EQ(row[6], QString::number(played.answerPoints[i]));
            // The gap is the answer's points less the top's, so 22 points against a top of 30 is a
            // gap of -8, put into words by gapText.
            EXPECT_EQ(row[7], duplicate::gapText(played.answerPoints[i] - t.top.points));
            EXPECT_EQ(row[8], QString::number(score));
            EXPECT_EQ(row[9], QString::number(tops));
        }
        const core::Move& top = played.answered[0]; // the first answer was the top
        EXPECT_EQ(p.moveRows[0][5],
                  QStringLiteral("%1 %2").arg(
                      top.word, coach::squareLabel(top.col, top.row, top.horizontal)));
        // Only the six-turn game has a second row, and its second turn was left without an answer.
        if (turns > 1) {
            EXPECT_EQ(p.moveRows[1][5], QStringLiteral("pas de réponse"));
        }
        EXPECT_TRUE(html.contains(QStringLiteral("<tfoot><tr><td>Total</td>")));

        // The same sheet as CSV, from the command line's export.
        const QString csv = dir.filePath(QStringLiteral("%1.csv").arg(number));
        // Only the output's extension differs from the call above; it selects the CSV, which must
        // match sheetCsv byte for byte.
        ASSERT_EQ(app::exportRecord(QDir(folder.folder()).filePath(name), csv, os, &errors), 0)
            << errors.toStdString();
        EXPECT_EQ(readAll(csv), duplicate::sheetCsv(played.record));
    }
}

// The csv extension is accepted for a duplicate record but refused for this one: the kind of game
// decides as well as the extension, and the refusal must come before a file is made.
TEST(Report, AClassicGameHasNoClubSheet) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("classic.jsonl"));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(coach::toJsonLines(played().record));
    // Closing writes out what is still buffered, so the export reads the whole record.
    file.close();
    QString errors;
    const QString out = dir.filePath(QStringLiteral("sheet.csv"));
    EXPECT_EQ(app::exportRecord(record, out, testing_support::fixtureOs(), &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("n'est pas une partie duplicate")))
        << errors.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// A game against the computer played to its end, one exchange in it: the report states both
// sides, the exchange as one, the seven-tile moves of each, and the end's gains and losses so
// that its last row is the final score.
TEST(Report, AGameAgainstTheComputerIsStatedWholeForBothSides) {
    const std::shared_ptr<const dict::Lexicon> words =
        dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_GAME_OS));
    const auto leaves = libre::Leaves::load(QStringLiteral(BRIVANE_LEAVES));
    ASSERT_TRUE(leaves);
    libre::Game game(words, leaves);
    // Seat 0 is the human, whose moves the loop below makes, and seat 1 the computer at the Expert
    // level, the two columns looked for in the report.
    game.start(17, {libre::Seat{}, libre::Seat{false, libre::Level::Expert}});
    bool exchanged = false;
    // The limit of 60 turns ends the loop even if the game doesn't, and the assertion after it
    // then fails instead of the test hanging.
    for (int turn = 0; turn < 60 && !game.over(); ++turn) {
        ASSERT_TRUE(game.humanToPlay());
        const libre::Choice c = game.advice();
        // On the second turn three tiles are exchanged whatever the advice, so that the game holds
        // an exchange without relying on the advice for one. The assertion after the loop makes
        // sure it took place.
        if (!exchanged && turn == 1 && game.canExchange()) {
            game.exchange(game.rack(0).left(3));
            exchanged = true;
        } else if (c.kind == libre::Choice::Kind::Move) {
            // The advised play is turned back into a word and its coordinate, the form in which
            // play() takes a move.
            const core::Move m = finder::Finder::toMove(c.play);
            game.play(m.word, core::coordinateText(m.col, m.row, m.horizontal));
        } else if (c.kind == libre::Choice::Kind::Exchange && game.canExchange()) {
            game.exchange(c.exchange);
        } else {
            // Reached when the advice is neither a move nor an exchange that is still allowed, so
            // the turn is always used up.
            game.pass();
        }
        // The computer's turn is played here, so that it is the human's turn again at the top of
        // the loop unless the game is over.
        game.playComputers();
    }
    ASSERT_TRUE(game.over());
    ASSERT_TRUE(exchanged);
    QString why;
    // Written out and read back before the review, so the report is made from what a saved game
    // holds and not from the game in memory.
    const auto record =
        libre::fromJsonLines(libre::toJsonLines(game, QDateTime::currentDateTime()), &why);
    ASSERT_TRUE(record) << why.toStdString();
    coach::GameReview review = coach::replay(coach::fromLibre(*record));
    coach::findAllBest(review, *words, leaves);
    const QString html = app::reportHtml(review);
    const Parsed p = parse(html);
    ASSERT_EQ(p.error, QString()) << p.error.toStdString();

    // Both sides' columns, and a row a turn, the exchange said as one.
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Vous</th><th>Expert</th>")))
        << html.left(3000).toStdString();
    // A row for each turn of either side, passes and exchanges included.
    ASSERT_EQ(p.moveRows.size(), game.turns().size());
    bool exchangeRow = false;
    // value(3) gives an empty string for a row that is too short, where an index would stop the
    // program.
    for (const QStringList& row : p.moveRows)
        exchangeRow = exchangeRow || row.value(3).startsWith(QStringLiteral("change "));
    EXPECT_TRUE(exchangeRow);
    EXPECT_FALSE(html.contains(QStringLiteral("@"))) << "no exchange as a word";
    // The last rows: the end's gains and losses, then the final scores.
    const QList<int> finals = game.scores();
    // The two scores are matched together with their label and cells, in seat order, so a swap of
    // the columns would fail.
    const QString finalRow =
        QStringLiteral("Score final</td><td class=\"n\">%1</td><td class=\"n\">%2</td>")
            .arg(finals[0])
            .arg(finals[1]);
    EXPECT_TRUE(html.contains(finalRow)) << finalRow.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Fin de la partie (")));
    // The seven-tile moves of each side.
    int mine = 0, theirs = 0;
    // Counted from the turns themselves, apart from the report: a move counts when it lays seven
    // tiles, not when its word has seven letters.
    for (const libre::Turn& t : game.turns())
        if (t.kind == libre::Turn::Kind::Move && t.move.tiles.size() == 7)
            (t.seat == 0 ? mine : theirs) += 1;
    const QRegularExpression sevens(
        QStringLiteral("Coups de sept lettres joués / possibles</th><td>vous (\\d+) / (\\d+), "
                       "l'ordinateur (\\d+)</td>"));
    // The captures are your sevens played, your sevens possible, and the computer's played. The
    // possible ones can't be fewer than those played, hence the looser comparison for the second.
    const QRegularExpressionMatch m = sevens.match(html);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1).toInt(), mine);
    EXPECT_GE(m.captured(2).toInt(), mine);
    EXPECT_EQ(m.captured(3).toInt(), theirs);
}

// On paper a long duplicate game's sheet keeps one line a turn: no draw and no word broken
// across lines (HINSU/VW, GLOME/RIs), on A4 in the orientation the report takes.
TEST(Report, TheSheetOnPaperKeepsOneLineATurn) {
    // Built by hand rather than played, to fill the sheet with wide texts on each of its 20 turns;
    // it need not be a game that could take place.
    duplicate::Record record;
    record.number = 12;
    record.started = QDateTime(QDate(2026, 5, 2), QTime(20, 0), Qt::UTC);
    for (int n = 1; n <= 20; ++n) {
        duplicate::Turn t;
        t.number = n;
        t.draw = QStringLiteral("EGLMORS");
        t.hasTop = true;
        t.top = core::Move{QStringLiteral("GLOMERIs"), 10, 12, n % 2 == 0, 98, 7, {}};
        t.topTiles = QStringLiteral("EGLMORS");
        t.sevenPossible = true;
        // Turns 3, 6, 9, 12, 15 and 18 also carry two rejected draws, the fullest that column gets
        // here.
        if (n % 3 == 0)
            t.rejected = QStringList{QStringLiteral("BCDFGHJ"), QStringLiteral("AADEEOU")};
        // Odd turns answer with the top, for 98 points, and even turns with HINSUVW for 0, so both
        // words pass through the answer column and the gaps differ.
        t.answer = duplicate::Answer{true,
                                     n % 2 ? QStringLiteral("GLOMERIs") : QStringLiteral("HINSUVW"),
                                     QStringLiteral("12J"),
                                     n % 2 == 1,
                                     n % 2 ? 98 : 0,
                                     7,
                                     20'000};
        record.turns << t;
    }
    const coach::GameReview review = coach::replay(coach::fromDuplicate(record));
    EXPECT_EQ(app::reportOrientation(review), QPageLayout::Landscape);
    QTextDocument document;
    // An interval of 50 is beyond the 20 turns, so no more than the last turn's diagram is drawn;
    // the sheet is what matters here.
    app::fillReportDocument(document, review, {.diagramEvery = 50});
    app::paginate(document, QPageLayout(QPageSize(QPageSize::A4), app::reportOrientation(review),
                                        QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    // Asking for the page count forces the layout to be completed. The line counts read below come
    // from that layout and would mean nothing before it.
    document.pageCount(); // laid out
    // When this variable holds a path, the first page is also saved there as a picture to look at.
    // Unset, it changes nothing, and the checks are the same either way.
    if (const QByteArray shot = qgetenv("BRIVANE_REPORT_SHOT"); !shot.isEmpty()) {
        QImage page(document.pageSize().toSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        document.drawContents(&painter, QRectF(QPointF(0, 0), document.pageSize()));
        painter.end();
        page.save(QString::fromLocal8Bit(shot));
    }
    int rowsSeen = 0;
    // Frames that are not tables give a null cast. Among the tables, the twelve columns single out
    // the sheet from the header and the others.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->columns() != 12)
            continue;
        for (int r = 0; r < table->rows(); ++r) {
            ++rowsSeen;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A cell can hold several blocks, so each one that starts within the cell is
                // checked. A block on more than one line means that its text was broken.
                for (QTextBlock b = cell.firstCursorPosition().block();
                     b.isValid() && b.position() <= cell.lastCursorPosition().position();
                     b = b.next())
                    EXPECT_LE(b.layout()->lineCount(), 1)
                        << "row " << r << " column " << c << ": " << b.text().toStdString();
            }
        }
    }
    // Without this count the test would pass if no table of twelve columns were found, since the
    // loops above would check nothing.
    EXPECT_EQ(rowsSeen, 1 + 20 + 1); // the header, a row a turn, the totals
}

} // namespace

int main(int argc, char** argv) {
    // Made before the tests run and alive until they end: the fonts, pictures and text layouts of
    // the reports need it. No widgets are used, so the GUI application is enough.
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The result is the exit code: 0 only when the tests that ran have passed.
    return RUN_ALL_TESTS();
}
