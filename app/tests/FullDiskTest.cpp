// Every file the game writes, written on a disk that is truly full: the old file stays whole, the
// reason says there is no room left, and nothing half-written is left beside it.
#include "files/tests/FullDisk.h"
#include "app/report/Report.h"
#include "classic/Lifecycle.h"
#include "coach/Record.h"
#include "coach/Review.h"
#include "dict/PlayerLists.h"
#include "duplicate/Record.h"
#include "learn/Cards.h"
#include "libre/Leaves.h"
#include "study/Progress.h"
#include "testing/PlayedDuplicate.h"
#include "testing/PlayedGame.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::OnAFullDisk;

// The static is filled on the first call and shared afterwards, so both played games below rest on
// the same words.
std::shared_ptr<const dict::Lexicon> fixtureWords() {
    static const std::shared_ptr<const dict::Lexicon> words =
        dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_FIXTURE_OS));
    return words;
}

// One row of the table in the test. Its function runs three times on the same folder: the first
// version while there is room, the second on the full disk, and the second again once room is
// back. The two versions must differ, or an old file kept and a new file written would look alike.
struct Writer {
    const char* name;
    // This must match the key that contents() gives the file, with "/" between folder and name.
    QString file; // relative to the disk
    // Writes the file; `second` for the later version. The French reason, empty on success.
    std::function<QString(const QString& disk, bool second)> write;
};

// Every content of all the files the folder holds, the disk's filler aside.
std::map<QString, QByteArray> contents(const QString& folder) {
    // Keys are paths relative to the folder asked for. The call for "etude" returns "Os.json", and
    // the caller stores it as "etude/Os.json".
    std::map<QString, QByteArray> all;
    QDir dir(folder);
    // Hidden entries are listed too, so a temporary file left under a dotted name would also break
    // the comparison.
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.fileName().startsWith(QStringLiteral(".filler")))
            continue;
        if (info.isDir()) {
            for (const auto& [name, bytes] : contents(info.filePath()))
                all[info.fileName() + u'/' + name] = bytes;
        } else {
            QFile f(info.filePath());
            // A file that cannot be opened still gets an entry, so it shows up as changed and not
            // as absent.
            all[info.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : "<unreadable>";
        }
    }
    return all;
}

TEST_F(OnAFullDisk, EveryWriterKeepsTheOldFileAndSaysThereIsNoRoomLeft) {
    const testing_support::PlayedGame classic =
        testing_support::playGame(*fixtureWords(), 3, {0, 1, 0});
    const testing_support::PlayedDuplicate dup =
        testing_support::playDuplicate(fixtureWords(), 1, 3);
    const std::shared_ptr<const libre::Leaves> shipped =
        libre::Leaves::load(QStringLiteral(BRIVANE_LEAVES), nullptr);
    ASSERT_TRUE(shipped);
    // The shipped values' leaves of up to four tiles: the whole file is larger than the disk.
    auto leaves = std::make_shared<libre::Leaves>(*shipped);
    // The cut is made on the copy, as the loaded table is const. Entries with a key of 1,048,576
    // (2 to the power 20) or more go, and the rest stay.
    leaves->table.removeIf([](const auto& entry) { return entry.key() >= (1u << 20); });
    const QString listFile =
        QDir(QStringLiteral(BRIVANE_FIXTURE_OS)).filePath(QStringLiteral("Mo5.dat"));
    const Writer writers[] = {
        {"the classic game's record", QStringLiteral("parties/partie.jsonl"),
         [&](const QString& d, bool second) {
             // The full record is the second version, and the first version is the same game cut
             // to its first move.
             coach::GameRecord r = classic.record;
             if (!second)
                 r.moves = r.moves.mid(0, 1);
             return coach::RecordStore(d).save(QStringLiteral("partie.jsonl"), r);
         }},
        {"the duplicate record", QStringLiteral("duplicate/d.jsonl"),
         [&](const QString& d, bool second) {
             duplicate::Record r = dup.record;
             if (!second)
                 r.turns = r.turns.mid(0, 1);
             return duplicate::RecordFolder(d).save(QStringLiteral("d.jsonl"), r);
         }},
        {"the score file", QStringLiteral("Scores.txt"),
         [&](const QString& d, bool second) {
             // The two scores differ, 187 and then 243, so whatever the second call writes shows
             // in the file's bytes.
             return classic::appendScore(QDir(d).filePath(QStringLiteral("Scores.txt")),
                                         second ? 243 : 187);
         }},
        {"the leave values", QStringLiteral("Reliquats.txt"),
         [&](const QString& d, bool second) {
             // The table is the same both times, so the versions differ by the text passed along
             // with it.
             return leaves->save(QDir(d).filePath(QStringLiteral("Reliquats.txt")),
                                 second ? QStringLiteral("second") : QString());
         }},
        {"the progress of the drills", QStringLiteral("etude/Os.json"),
         [&](const QString& d, bool second) {
             // Each call builds a new object and loads before it changes anything, so the second
             // version starts from the file that the first one left.
             study::Progress p(d, {});
             p.load();
             p.box(study::Drill::ShortWords).answer(second ? "KA" : "QI", true);
             return p.save();
         }},
        {"the cards of the words missed", QStringLiteral("etude/Os.cartes.json"),
         [&](const QString& d, bool second) {
             // The constructor is given the path of the progress file, while the file checked is
             // Os.cartes.json beside it: the class works out its own name from that path.
             learn::Cards cards(QDir(d).filePath(QStringLiteral("etude/Os.json")));
             cards.load();
             cards.addOwn(second ? "KAYAK" : "ZOO");
             return cards.save();
         }},
        {"the report in PDF", QStringLiteral("rapport.pdf"),
         [&](const QString& d, bool second) {
             coach::GameRecord r = classic.record;
             if (!second)
                 r.moves = r.moves.mid(0, 1);
             return app::writeReport(coach::replay(r),
                                     QDir(d).filePath(QStringLiteral("rapport.pdf")));
         }},
        {"the report in HTML", QStringLiteral("rapport.html"),
         [&](const QString& d, bool second) {
             coach::GameRecord r = classic.record;
             if (!second)
                 r.moves = r.moves.mid(0, 1);
             return app::writeReport(coach::replay(r),
                                     QDir(d).filePath(QStringLiteral("rapport.html")));
         }},
        {"the club sheet in CSV", QStringLiteral("feuille.csv"),
         [&](const QString& d, bool second) {
             duplicate::Record r = dup.record;
             if (!second)
                 r.turns = r.turns.mid(0, 1);
             // The sheet is made from a record file, not from a record in memory, so that file has
             // to be in this row's folder first.
             const QString record = QDir(d).filePath(QStringLiteral("duplicate/d.jsonl"));
             // The record is on the disk already (the duplicate writer's case above).
             duplicate::RecordFolder(d).save(QStringLiteral("d.jsonl"), r);
             // The reason returned is the sheet's own. The result of the save above does not reach
             // the test.
             return app::writeSheetCsv(record, QDir(d).filePath(QStringLiteral("feuille.csv")));
         }},
        {"an imported list", QStringLiteral("lists/Mes mots/Os/Mo5.dat"),
         [&](const QString& d, bool second) {
             // The import gives its reason through this string, which stays empty when it
             // succeeds, as the table's other functions return it.
             QString why;
             // The second import brings another file, Mo6.dat, under the same list name. On the
             // full disk the list must remain as it was with Mo5.dat alone.
             const QString source =
                 second ? QStringLiteral(BRIVANE_FIXTURE_OS "/Mo6.dat") : listFile;
             dict::importPlayerList(source, QStringLiteral("Mes mots"), d, &why);
             return why;
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // Each writer gets a folder named after its row, such as "the-score-file", so contents()
        // compares the files of one writer at a time.
        const QString data = disk.filePath(QString::fromLatin1(w.name).replace(u' ', u'-'));
        QDir().mkpath(data);
        ASSERT_EQ(w.write(data, false), QString());
        const auto before = contents(data);
        // This catches a row whose path is wrong. Otherwise the comparison below could pass
        // without the file it is about.
        ASSERT_TRUE(before.count(w.file)) << w.file.toStdString();
        // The disk is filled after the first version is written and read back, so the old file is
        // whole before the trouble starts.
        disk.fill();
        const QString why = w.write(data, true);
        EXPECT_TRUE(why.contains(QString::fromUtf8(NoSpace))) << why.toStdString();
        // The maps compare names as well as bytes: a truncated file, a missing one and an extra
        // one all fail here.
        EXPECT_EQ(contents(data), before) << "the old files stay, and only they";
        // Room is needed again for the retry below and for the next row's first version. The retry
        // shows that a failed write leaves nothing behind that blocks a later one.
        disk.empty();
        EXPECT_EQ(w.write(data, true), QString()) << "once there is room";
    }
}

} // namespace

int main(int argc, char** argv) {
    // The PDF report lays out text, and Qt's fonts need a QGuiApplication. No widget is created
    // here, so a QApplication is not required.
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
