// The import of a player's own list: encodings, line rules, report, bad input, the build into
// place, and the check of a list folder before use.
#include "dict/PlayerLists.h"
#include "testing/Files.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

using testing_support::readAll;
using testing_support::writeFile;

// Joins the lists from the shortest words to the longest, so expected values are ordered by length
// first and by letter second: ZOO comes before OEUF.
QList<QByteArray> allWords(const dict::WordLists& lists) {
    QList<QByteArray> words;
    for (const auto& byLength : lists.byLength)
        words += byLength;
    return words;
}

TEST(PlayerList, FindsTheEncodingFromTheBytes) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* encoding;
        QList<QByteArray> words;
    };
    // Bytes that are valid UTF-8, plain ASCII included, are reported as UTF-8, and the others as
    // Latin-1. The bytes 9C and 8C are œ and Œ in the Windows code page only, yet the report still
    // says Latin-1. Folding comes before the sort by length, so œuf counts as the four letters
    // OEUF.
    const Case cases[] = {
        {"UTF-8, LF", "été\nœuf\nzoo\n", "UTF-8", {"ETE", "ZOO", "OEUF"}},
        {"UTF-8 with a byte-order mark, CR LF",
         "\xEF\xBB\xBFété\r\nZoo\r\n",
         "UTF-8",
         {"ETE", "ZOO"}},
        {"Latin-1, CR LF", "\xE9t\xE9\r\nGAR\xC7ON\r\n", "Latin-1", {"ETE", "GARCON"}},
        {"Windows Latin-1: oe",
         "\x9C"
         "uf\n\x8C"
         "UVRE\n",
         "Latin-1",
         {"OEUF", "OEUVRE"}},
        {"old Mac line ends, no last end", "rue\rzen\rmot", "UTF-8", {"MOT", "RUE", "ZEN"}},
        {"any case, blanks around", "  CaFé \n\tkiwi\t\n", "UTF-8", {"CAFE", "KIWI"}},
        {"plain ASCII", "qi\nwok\n", "UTF-8", {"QI", "WOK"}},
    };
    for (const Case& c : cases) {
        // A new report and error for each case, so nothing carries over from the one before.
        dict::ImportReport report;
        QString error;
        const auto lists = dict::readPlayerList(c.bytes, &report, &error);
        ASSERT_TRUE(lists) << c.what << ": " << error.toStdString();
        EXPECT_EQ(report.encoding, QString::fromLatin1(c.encoding)) << c.what;
        EXPECT_EQ(allWords(*lists), c.words) << c.what;
    }
}

// The 20 lines split into 4 kept and 16 dropped. Kept are ETE, ZOO, QI and the 15-letter word.
// Dropped are 2 blank lines, 11 with something other than letters (five phrases or words and x1 to
// x6), 1 single letter, 1 word that is too long and 1 duplicate.
TEST(PlayerList, ReportsWhatItKeptAndDroppedWithExamples) {
    const QByteArray list = "été\n"
                            "\n"
                            "ete\n" // the same spelling once folded
                            "a\n"   // one letter
                            "aujourd'hui\n"
                            "arc-en-ciel\n"
                            "3D\n"
                            "pomme de terre\n"
                            "straße\n"
                            "anticonstitutionnellement\n"
                            "zoo\n"
                            "qi\n"
                            "   \n"
                            "abcdefghijklmno\n"
                            "x1\nx2\nx3\nx4\nx5\nx6\n";
    dict::ImportReport report;
    // The caller fills in the name, because readPlayerList is given only the bytes. The first line
    // of the text shows it.
    report.name = QStringLiteral("club");
    QString error;
    const auto lists = dict::readPlayerList(list, &report, &error);
    ASSERT_TRUE(lists) << error.toStdString();
    EXPECT_EQ(report.lines, 20);
    EXPECT_EQ(report.words(), 4);
    EXPECT_EQ(report.droppedLines(), 16);
    EXPECT_EQ(report.kept[2], 1);
    EXPECT_EQ(report.kept[3], 2);
    EXPECT_EQ(report.kept[15], 1);
    // Examples are quoted as the player wrote them, not folded. Five are shown at most, then an
    // ellipsis, which is why x1 to x6 don't appear among the 11.
    const QString text = report.text();
    for (const char* line :
         {"Liste « club » : 4 mots gardés sur 20 lignes (UTF-8).\n", "  2 lettres : 1\n",
          "  3 lettres : 2\n", "  15 lettres : 1\n", "Lignes écartées : 16\n", "  vides : 2\n",
          "  autre chose que des lettres : 11 (« aujourd'hui », « arc-en-ciel », « 3D », "
          "« pomme de terre », « straße », …)\n",
          "  une seule lettre : 1 (« a »)\n",
          "  plus de 15 lettres : 1 (« anticonstitutionnellement »)\n",
          "  en double (la même orthographe une fois pliée) : 1 (« ete »)\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
}

TEST(PlayerList, RefusesBytesThatAreNoTextAndListsWithoutAWord) {
    // The first case gives its length, 9, because the literal holds a NUL that would otherwise end
    // it. The UTF-16 literal does stop at its first NUL, so three bytes are left and the
    // byte-order mark has to be enough. "ELF" is a separate literal because its E would be read as
    // another hex digit of the escape before it.
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray("zoo\nr\0ue\n", 9), "octets binaires à la ligne 2"},
        {"\x7F"
         "ELF\x02\x01\x01\n",
         "octets binaires à la ligne 1"},
        {"\xFF\xFEz\0o\0o\0", "UTF-16"},
        {"", "aucun mot"},
        {"a\n\n1234\nl'été\n", "aucun mot de 2 à 15 lettres dans la liste (4 lignes écartées)"},
    };
    for (const auto& [bytes, problem] : cases) {
        QString error;
        // The report is optional: a null pointer is accepted, and the error is still filled in.
        EXPECT_FALSE(dict::readPlayerList(bytes, nullptr, &error)) << problem;
        EXPECT_TRUE(error.contains(QString::fromUtf8(problem))) << error.toStdString();
    }
}

TEST(PlayerList, NamesThatCannotBeAFolderAreRefused) {
    // The name becomes a folder under data/lists, so separators, control characters and names that
    // climb out are refused. A leading dot is refused too, as hidden names there are used for
    // scratch folders and for lists set aside. Dots and blanks inside a name are fine, as in
    // "v1.2", but not two dots in a row or a blank at either end.
    for (const char* name :
         {"", " ", "a/b", "../x", "..", ".", ".cachée", "x..y", "a\\b", " club", "club ",
          "tab\tname", "a*b", "un nom beaucoup trop long pour un dossier de listes"})
        EXPECT_FALSE(dict::listNameProblem(QString::fromUtf8(name)).isEmpty()) << name;
    for (const char* name : {"ODS9", "Liste du club", "ODS 8 (2020)", "mots_à_moi", "v1.2"})
        EXPECT_TRUE(dict::listNameProblem(QString::fromUtf8(name)).isEmpty()) << name;
}

// Inputs go in "in" and results in "data", both under one scratch folder. A test can then list
// everything except the inputs and notice a file written in the wrong place, even beside data/.
class PlayerListImport : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("in")));
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString data() const { return path(QStringLiteral("data")); }
    // No game folder is passed here, so these imports don't ask for a comparison with the game's
    // list.
    std::optional<dict::ImportReport> import(const QString& file, const QString& name,
                                             QString* error) const {
        return dict::importPlayerList(file, name, data(), error);
    }
    // Every file and folder under the scratch folder, but the inputs.
    QStringList tree() const {
        QStringList all;
        // Hidden entries must be listed, because the scratch folders of an import start with a dot
        // and would otherwise be missed.
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (!p.startsWith(path(QStringLiteral("in"))))
                all << p;
        }
        // QDirIterator promises no order, so the paths are sorted to let two listings be compared.
        all.sort();
        return all;
    }

  private:
    QTemporaryDir m_dir;
};

// There is one file for each length from 2 to 15, which makes 14, including the lengths for which
// the list has no word.
TEST_F(PlayerListImport, BuildsTheFourteenFilesInPlace) {
    const QString file = path(QStringLiteral("in/club.txt"));
    ASSERT_TRUE(writeFile(file, "qi\nwok\nzoo\nTONTONS\nété\n"));
    QString error;
    const auto report = import(file, QStringLiteral("Liste du club"), &error);
    ASSERT_TRUE(report) << error.toStdString();
    EXPECT_EQ(report->words(), 5);
    const QString folder = dict::playerListFolder(data(), QStringLiteral("Liste du club"));
    EXPECT_EQ(folder, data() + QStringLiteral("/lists/Liste du club/Os"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 14);
    EXPECT_EQ(readAll(folder + QStringLiteral("/Mo3.dat")), "ETE\nWOK\nZOO\n");
    // On success the check returns the number of words it read, here QI, ETE, WOK, ZOO and
    // TONTONS.
    EXPECT_EQ(dict::checkWordFolder(folder, &error), 5);
    EXPECT_EQ(dict::playerListNames(data()), QStringList{QStringLiteral("Liste du club")});

    // Imported again under the same name, the new list replaces the old one whole; a failed
    // import leaves it as it was.
    ASSERT_TRUE(writeFile(file, "rue\n"));
    ASSERT_TRUE(import(file, QStringLiteral("Liste du club"), &error));
    EXPECT_EQ(readAll(folder + QStringLiteral("/Mo3.dat")), "RUE\n");
    // The listing holds paths only and says nothing of contents, so Mo3.dat is read again after
    // the failed import as well.
    const QStringList before = tree();
    // Neither line is a word, so the import fails for want of any word while a good list of that
    // name is already in place.
    ASSERT_TRUE(writeFile(file, "1\n2\n"));
    EXPECT_FALSE(import(file, QStringLiteral("Liste du club"), &error));
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(readAll(folder + QStringLiteral("/Mo3.dat")), "RUE\n");
}

// The shapes club lists come in: a header line, a count of words at the end (or at the top),
// and at once what the list adds to the game's own and what it lacks, short words in full.
TEST_F(PlayerListImport, HeaderAndCountAreReadAndTheDifferenceWithTheGameListShown) {
    // The game has 9 words: AH, KA, QI, RUE, ZOO, MAISON, MOTIF, MAISONS and TONTONS. Each club
    // list below has 8. It lacks 4 of the game's (KA, RUE, MAISON, TONTONS) and adds 3 (AA, KEA,
    // MOTS): 9 - 4 + 3 = 8.
    dict::WordLists game;
    game.byLength[2] = {"AH", "KA", "QI"};
    game.byLength[3] = {"RUE", "ZOO"};
    for (const char* word : {"MAISONS", "MAISON", "MOTIF", "TONTONS"})
        game.byLength[qstrlen(word)].append(word);
    // Each file has to be in byte order: checkWordFolder refuses a folder whose words are out of
    // order.
    for (auto& words : game.byLength)
        std::sort(words.begin(), words.end());
    const QString gameFolder = path(QStringLiteral("game"));
    QString error;
    // The files go into an Os folder below the one named here, which is why the import further
    // down is given the path with /Os added.
    ASSERT_TRUE(dict::writeWordLists(game, gameFolder, &error)) << error.toStdString();

    struct Case {
        const char* what;
        QByteArray bytes;
        std::optional<qsizetype> stated;
        const char* droppedLine;
    };
    // The three cases hold the same 8 words, so one set of expected differences serves them all.
    // In the first, "mots" just before the count is still kept as a word. In the last, the stated
    // 12 disagrees with the 8 words read, and the import succeeds all the same.
    const Case cases[] = {
        {"a header, a trailing count",
         "Liste officielle 2024 :\nAA\nah\nqi\nzoo\nkea\nmaisons\nmotif\n"
         "mots\n8\n",
         8, "  en-tête de la liste : 1 (« Liste officielle 2024 : »)\n"},
        {"a count on the first line, CR LF",
         "8\r\nAA\r\nah\r\nqi\r\nzoo\r\nkea\r\nmaisons\r\n"
         "motif\r\nmots\r\n",
         8, "  nombre de mots annoncé : 1 (« 8 »)\n"},
        {"a count that is wrong", "AA\nah\nqi\nzoo\nkea\nmaisons\nmotif\nmots\n12\n", 12,
         "  nombre de mots annoncé : 1 (« 12 »)\n"},
    };
    for (const Case& c : cases) {
        const QString file = path(QStringLiteral("in/club.txt"));
        ASSERT_TRUE(writeFile(file, c.bytes));
        // Every case imports under the same name, so the second and third replace the list made
        // before them.
        const auto report = dict::importPlayerList(file, QStringLiteral("Club"), data(), &error,
                                                   gameFolder + QStringLiteral("/Os"));
        ASSERT_TRUE(report) << c.what << ": " << error.toStdString();
        EXPECT_EQ(report->words(), 8) << c.what;
        EXPECT_EQ(report->statedCount, c.stated) << c.what;
        // Fatal on failure, because the difference is dereferenced just below.
        ASSERT_TRUE(report->difference)
            << c.what << ": " << report->differenceProblem.toStdString();
        const dict::ListDifference& d = *report->difference;
        EXPECT_EQ(d.added[2], (QList<QByteArray>{"AA"})) << c.what;
        EXPECT_EQ(d.lacking[2], (QList<QByteArray>{"KA"})) << c.what;
        EXPECT_EQ(d.added[3], (QList<QByteArray>{"KEA"})) << c.what;
        EXPECT_EQ(d.lacking[3], (QList<QByteArray>{"RUE"})) << c.what;
        EXPECT_EQ(d.added[4], (QList<QByteArray>{"MOTS"})) << c.what;
        EXPECT_EQ(d.lacking[6], (QList<QByteArray>{"MAISON"})) << c.what;
        EXPECT_EQ(d.lacking[7], (QList<QByteArray>{"TONTONS"})) << c.what;
        EXPECT_EQ(d.addedCount(), 3);
        EXPECT_EQ(d.lackingCount(), 4);
        const QString text = report->text();
        for (const char* line : {"Par rapport à la liste du jeu : 3 en plus, 4 en moins.\n",
                                 "  2 lettres : 1 en plus, 1 en moins\n", "    en plus : AA\n",
                                 "    en moins : KA\n", "    en plus : KEA\n", c.droppedLine})
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << c.what << ": " << line << "\n"
                                                                << text.toStdString();
        // The text confirms the stated count only when it equals the number of words read: for 8,
        // not for 12.
        EXPECT_EQ(text.contains(QStringLiteral("est bien celui lu")), c.stated == 8) << c.what;
    }

    // Long words are shown by their first few; a game list that cannot be read is said so.
    dict::ListDifference many;
    // Twenty words of 8 letters, MAISONAA to MAISONAT. The text shows the first eight and then an
    // ellipsis.
    for (int i = 0; i < 20; ++i)
        many.added[8].append(QByteArray("MAISONA") + char('A' + i));
    EXPECT_TRUE(many.text().contains(
        QStringLiteral("    en plus : MAISONAA MAISONAB MAISONAC MAISONAD MAISONAE MAISONAF "
                       "MAISONAG MAISONAH …\n")))
        << many.text().toStdString();
    const QString file = path(QStringLiteral("in/club.txt"));
    // The comparison is an extra: with no game list to read, the import still succeeds, the
    // difference stays empty and the text says there is none.
    const auto alone = dict::importPlayerList(file, QStringLiteral("Club"), data(), &error,
                                              path(QStringLiteral("nowhere")));
    ASSERT_TRUE(alone);
    EXPECT_FALSE(alone->difference);
    EXPECT_TRUE(alone->text().contains(QStringLiteral("Pas de comparaison avec la liste du jeu")));
}

TEST_F(PlayerListImport, BadInputsAreRefusedClearlyAndLeaveNothingBehind) {
    const QString big = path(QStringLiteral("in/big.txt"));
    {
        // The inner block closes the file before it is imported.
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 200 shifted left by 20 is 209715200 bytes, the size quoted in the message below. The
        // limit there is 33554432, which is 32 shifted the same way.
        ASSERT_TRUE(file.resize(qint64(200) << 20)); // sparse: nothing really written
    }
    const QString binary = path(QStringLiteral("in/picture.png"));
    // The size is given because the literal holds NULs: 8 bytes of PNG signature, 4 of length and
    // 4 of type make 16.
    ASSERT_TRUE(writeFile(binary, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    const QString fifo = path(QStringLiteral("in/pipe"));
    // Opening a pipe for reading normally waits until something opens it for writing. It has to be
    // refused for its kind before any read, or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString empty = path(QStringLiteral("in/nothing.txt"));
    ASSERT_TRUE(writeFile(empty, "\n1\n-\n"));
    const QString good = path(QStringLiteral("in/good.txt"));
    ASSERT_TRUE(writeFile(good, "zoo\n"));

    struct Case {
        QString file;
        const char* name;
        const char* message;
    };
    // Each case has one thing wrong: either a bad file under a good name, or the good file under a
    // bad name. The thin spaces between groups of digits are U+202F and must match exactly.
    const Case cases[] = {
        {big, "big",
         "est trop gros (209\u202f715\u202f200 octets) : une liste de mots fait au plus "
         "33\u202f554\u202f432 octets (32 Mo)"},
        {binary, "binary", "octets binaires"},
        {fifo, "pipe", "n'est pas un fichier ordinaire"},
        {path(QStringLiteral("in")), "folder", "est un dossier"},
        {path(QStringLiteral("in/none.txt")), "none", "n'existe pas"},
        {empty, "nothing", "aucun mot de 2 à 15 lettres"},
        {good, "../outside", "Nom refusé"},
        {good, "a/b", "barre oblique"},
        {good, "..", "Nom refusé"},
        {good, "", "Nom refusé"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(import(c.file, QString::fromUtf8(c.name), &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        // No list, no scratch folder, nothing beside data/.
        EXPECT_EQ(tree(), QStringList{data()}) << c.name;
    }
}

// An import killed while it built its list left a hidden scratch folder that nothing removed.
TEST_F(PlayerListImport, ScratchFoldersOfKilledImportsAreCleared) {
    const QString home = dict::listsFolder(data());
    const QString stale = home + QStringLiteral("/.import-AbCdEf");
    const QString running = home + QStringLiteral("/.import-GhIjKl");
    // Both folders get their Os subfolder before any time is set, because creating an entry in a
    // folder renews that folder's modification time.
    for (const QString& folder : {stale, running})
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Os")));
    const qint64 anHourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
    const struct utimbuf times { anHourAgo, anHourAgo };
    // Only the outer folder is made to look an hour old, while its Os keeps the present time. The
    // age that counts is therefore that of the .import- folder itself.
    ASSERT_EQ(::utime(QFile::encodeName(stale).constData(), &times), 0);
    dict::clearStaleImports(data());
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(running)); // perhaps another import, still at work
}

// A replace killed between its two renames left the player's only copy aside, under a hidden
// name: it comes back when its replacement never arrived, and goes once the replacement is in
// place and it is stale. A hidden folder of no list of ours is left alone.
TEST_F(PlayerListImport, AListLeftAsideByAReplaceCutShortComesBack) {
    const QString file = path(QStringLiteral("in/list.txt"));
    ASSERT_TRUE(writeFile(file, "rue\nzoo\n"));
    QString error;
    ASSERT_TRUE(import(file, QStringLiteral("club (2)"), &error)) << error.toStdString();
    ASSERT_TRUE(import(file, QStringLiteral("other"), &error)) << error.toStdString();
    const QString home = dict::listsFolder(data());
    const QString id = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString aside = home + QStringLiteral("/.old-") + id + QStringLiteral("-club (2)");
    // Moving the list by hand gives the state left by a replace stopped after its first rename:
    // the old list is aside and nothing stands under its own name. The aside name is ".old-", 32
    // hex digits, a dash, then the name of the list, which may itself hold blanks and brackets.
    ASSERT_TRUE(QDir().rename(home + QStringLiteral("/club (2)"), aside));
    // Here "other" is still in place, so this aside copy has been replaced and may go once it is
    // old. The fresh one below differs only in its id and its age, and must stay.
    const QString replaced = home + QStringLiteral("/.old-") + id + QStringLiteral("-other");
    ASSERT_TRUE(QDir().mkpath(replaced + QStringLiteral("/Os")));
    const QString fresh = home + QStringLiteral("/.old-fedcba9876543210fedcba9876543210-other");
    ASSERT_TRUE(QDir().mkpath(fresh + QStringLiteral("/Os")));
    const QString unknown = home + QStringLiteral("/.old-") + id; // no name: not ours to judge
    ASSERT_TRUE(QDir().mkpath(unknown));
    const qint64 anHourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
    const struct utimbuf times { anHourAgo, anHourAgo };
    // The copy of "club (2)" is not aged: a list with nothing in its place comes back however
    // recent it is. The unknown folder is aged, so that only its lack of a name can be what spares
    // it.
    for (const QString& folder : {replaced, unknown})
        ASSERT_EQ(::utime(QFile::encodeName(folder).constData(), &times), 0);

    dict::clearStaleImports(data());
    // Counting both words, RUE and ZOO, shows that the list came back whole and usable and not
    // just as a folder.
    EXPECT_EQ(
        dict::checkWordFolder(dict::playerListFolder(data(), QStringLiteral("club (2)")), &error),
        2)
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(aside));
    EXPECT_FALSE(QFileInfo::exists(replaced));
    EXPECT_TRUE(QFileInfo::exists(fresh)); // perhaps a replace still at work
    EXPECT_TRUE(QFileInfo::exists(unknown));
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/other")));

    // A replace that completes leaves nothing aside.
    ASSERT_TRUE(import(file, QStringLiteral("club (2)"), &error)) << error.toStdString();
    for (const QString& name :
         QDir(home).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_FALSE(name.startsWith(u'.') && name.contains(QStringLiteral("club")))
            << name.toStdString();
}

TEST_F(PlayerListImport, ADamagedListIsNotPutToUse) {
    const QString file = path(QStringLiteral("in/list.txt"));
    ASSERT_TRUE(writeFile(file, "rue\nzoo\nmots\n"));
    QString error;
    ASSERT_TRUE(import(file, QStringLiteral("mine"), &error)) << error.toStdString();
    const QString folder = dict::playerListFolder(data(), QStringLiteral("mine"));
    // The list passes before any damage, so each refusal below comes from the damage alone.
    ASSERT_EQ(dict::checkWordFolder(folder, &error), 3);

    // Each content breaks one rule where it can: in "RUE, zoo" the bytes are still in order, as
    // small letters sort after capitals, and in "MOTS, RUE" the order is right and only the length
    // is wrong.
    const std::pair<const char*, QByteArray> damages[] = {
        {"Mo3.dat", "RUE\nZO"},     // cut short
        {"Mo3.dat", "ZOO\nRUE\n"},  // out of order
        {"Mo3.dat", "RUE\nzoo\n"},  // not capitals
        {"Mo4.dat", "MOTS\nRUE\n"}, // a word of another length
    };
    for (const auto& [name, content] : damages) {
        const QString target = folder + u'/' + QString::fromLatin1(name);
        // The good content is put back at the end of each pass, so damages don't add up and the
        // next case is judged alone.
        const QByteArray kept = readAll(target);
        ASSERT_TRUE(writeFile(target, content));
        error.clear();
        EXPECT_FALSE(dict::checkWordFolder(folder, &error)) << content.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("abîmé"))) << error.toStdString();
        ASSERT_TRUE(writeFile(target, kept));
    }
    // The list has no word of 15 letters, so Mx5.dat was empty. Its absence is still refused, by
    // name: a folder needs all its files, even the empty ones.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/Mx5.dat")));
    EXPECT_FALSE(dict::checkWordFolder(folder, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Mx5.dat"))) << error.toStdString();
    EXPECT_FALSE(dict::checkWordFolder(path(QStringLiteral("nowhere")), &error));
}

} // namespace
