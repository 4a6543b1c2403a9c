// The window « Vocabulaire » on the small word list of the scenarios: results as the player types,
// hooks on a click, the export, a draw drilled and resumed, a damaged progress file.
#include "app/study/StudyWindow.h"
#include "testing/WordLists.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "files/tests/FullDisk.h"

namespace {

// Gives a test its own data folder and a window opened on it, so no progress carries over between
// tests. The folder is declared before the window, so the window is destroyed first, while its
// folder still exists.
struct StudyFixture : ::testing::Test {
    QTemporaryDir data;
    std::unique_ptr<app::StudyWindow> window;

    void SetUp() override { open(); }
    // Also called from a test body, to play a restart on the same data folder. A failed ASSERT
    // leaves just this function; after SetUp, GoogleTest then skips the test body.
    void open() {
        window = std::make_unique<app::StudyWindow>(fixtureList(), QString(), data.path());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The list reaches the window through a future, so the fixture waits for it before a test
        // types anything.
        window->waitForList();
    }
    // Static, so that the full disk test can use it without the fixture. The list is loaded here,
    // on the spot, and the future handed over is already finished.
    static app::StudyWindow::LexiconFuture fixtureList() {
        return QtFuture::makeReadyFuture(std::shared_ptr<const dict::Lexicon>(
            dict::Lexicon::fromFolder(testing_support::fixtureOs())));
    }
    // ASSERT cannot be used in a function that returns a value, so a name not found is recorded by
    // EXPECT, with the name in the message, and null is returned.
    template <class T> T* child(const char* name) {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Key by key, as the player types: the field folds and searches after each.
    static void keys(QWidget* field, const QString& text) {
        // The field inserts the text the event carries, whatever the key code, so accented letters
        // such as the â of pârdon can be sent without a key of their own.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), {});
    }
    void type(const QString& text) {
        // The field is emptied through the keyboard too: everything selected, then one Backspace.
        // Otherwise the new letters would be added to the previous query.
        auto* field = child<QLineEdit>("QueryField");
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        keys(field, text);
    }
    // Each group's title, then its words, one line each.
    std::string results() { return window->resultsText().toStdString(); }
};

TEST_F(StudyFixture, ResultsAsThePlayerTypes) {
    EXPECT_TRUE(child<QLabel>("ListLabel")->text().contains(QStringLiteral("liste du jeu")));
    type(QStringLiteral("pârdon"));
    EXPECT_EQ(child<QLineEdit>("QueryField")->text(), QStringLiteral("PARDON"));
    // The words using exactly the letters typed come first, then a group for each letter that
    // makes a longer word when added: PARDON and an S give PARDONS.
    EXPECT_EQ(results(), std::string("6 lettres (1)\nPARDON\n+ 1 : S (1)\nPARDONS\n"));
    EXPECT_EQ(child<QLabel>("CountLabel")->text(), QStringLiteral("1 mot ; « + 1 » : 1 mot"));

    // Typed one key at a time: the results follow each key.
    type(QStringLiteral("RU"));
    EXPECT_EQ(
        results(),
        std::string("2 lettres (1)\nRU\n+ 1 : D (1)\nDUR\n+ 1 : E (1)\nRUE\n+ 1 : M (1)\nMUR\n"
                    "+ 1 : S (1)\nSUR\n"));

    // The searches are chosen by their place in the list: 0, the one just tested, is current at
    // opening; 1 finds the words made from some or all of the letters; 2 the hooks; 3 a pattern.
    child<QComboBox>("SearchKind")->setCurrentIndex(1);
    type(QStringLiteral("RUES"));
    // Longest words first, alphabetical within a length: RUES uses all four letters, RUE and SUR
    // three of them.
    EXPECT_EQ(results(), std::string("4 lettres (1)\nRUES\n3 lettres (2)\nRUE\nSUR\n2 lettres "
                                     "(6)\nES\nEU\nRE\nRU\nSE\nUS\n"));

    child<QComboBox>("SearchKind")->setCurrentIndex(2);
    type(QStringLiteral("RUE"));
    EXPECT_EQ(results(),
              std::string("Devant : aucune (0)\nDerrière : S (1)\nRUES\nBenjamins (0)\n"));

    child<QComboBox>("SearchKind")->setCurrentIndex(3);
    // A star stands for a run of letters of no fixed length: ARDON in PARDONS, ARI in PARIS.
    type(QStringLiteral("P*S"));
    EXPECT_EQ(results(), std::string("7 lettres (1)\nPARDONS\n5 lettres (1)\nPARIS\n"));
    // Three stars are one too many. The refusal is read in the count label, and the results of P*S
    // must not stay on screen.
    type(QStringLiteral("*A*B*"));
    EXPECT_TRUE(child<QLabel>("CountLabel")->text().contains(QStringLiteral("deux * au plus")));
    EXPECT_EQ(results(), "");
}

TEST_F(StudyFixture, AClickShowsTheHooksAndTheResultsExport) {
    child<QComboBox>("SearchKind")->setCurrentIndex(3);
    type(QStringLiteral("RU?"));
    auto* tree = child<QTreeWidget>("Results");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // The top level holds the group titles; the words are in the rows below them.
    QTreeWidgetItem* rue = tree->topLevelItem(0)->child(0);
    ASSERT_EQ(rue->text(0), QStringLiteral("RUE"));
    // The item must be in view before its rectangle is asked for. That rectangle is in viewport
    // coordinates, so the click is sent to the viewport and not to the tree itself.
    tree->scrollToItem(rue);
    const QRect cell = tree->visualItemRect(rue);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + 12, cell.center().y()));
    EXPECT_EQ(child<QLabel>("HooksLabel")->text(),
              QStringLiteral("Raccords de RUE : devant aucune, derrière S"));

    const QString path = data.filePath(QStringLiteral("mots.txt"));
    // An empty string means success; otherwise the text returned is the error, as below, where the
    // folder none does not exist.
    EXPECT_EQ(window->exportResults(path), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("3 lettres (1)\nRUE\n"));
    EXPECT_FALSE(window->exportResults(data.filePath(QStringLiteral("none/mots.txt"))).isEmpty());
}

TEST_F(StudyFixture, ADrawIsDrilledAndResumedWhereItStopped) {
    child<QPushButton>("DrawButton")->click();
    // The label spaces the letters out; without the spaces the draw can be compared with a plain
    // string.
    const QString draw = child<QLabel>("DrawLabel")->text().remove(u' ');
    // Either draw may come up, so the test accepts both and picks its answer accordingly further
    // down.
    ASSERT_TRUE(draw == QStringLiteral("ABEIRST") || draw == QStringLiteral("ADNOPRS"))
        << draw.toStdString();

    // Closed mid-draw: the same draw comes back first.
    window.reset();
    // The old window has to be gone first: open() builds the new one before the assignment would
    // destroy the old, and two windows would share the data folder for a moment.
    open();
    child<QPushButton>("DrawButton")->click();
    EXPECT_EQ(child<QLabel>("DrawLabel")->text().remove(u' '), draw);

    auto* answer = child<QLineEdit>("AnswerField");
    // Both draws have one word to find, hence the "1 sur 1" expected below. The accents of abrités
    // are typed on purpose.
    keys(answer,
         draw == QStringLiteral("ABEIRST") ? QStringLiteral("abrités") : QStringLiteral("pardons"));
    QTest::keyClick(answer, Qt::Key_Return);
    EXPECT_EQ(child<QListWidget>("TypedList")->count(), 1);
    child<QPushButton>("FinishButton")->click();
    EXPECT_TRUE(child<QTextBrowser>("DrawResults")
                    ->toPlainText()
                    .contains(QStringLiteral("1 sur 1 trouvés")));
    QFile progress(data.filePath(QStringLiteral("etude/Os.json")));
    ASSERT_TRUE(progress.open(QIODevice::ReadOnly));
    const QByteArray saved = progress.readAll();
    // A draw fully found is saved with "boite" at 2, and it is no longer the draw under way, so it
    // would not be resumed at the next opening.
    EXPECT_TRUE(saved.contains("\"boite\": 2")) << saved.constData();
    EXPECT_FALSE(saved.contains("en-cours\": \"" + draw.toLatin1()));
}

TEST_F(StudyFixture, ADamagedProgressFileIsReportedAndKept) {
    // The window opened by SetUp is closed before the file is damaged, so that the one opened
    // afterwards is the one that meets the bad contents.
    window.reset();
    QDir().mkpath(data.filePath(QStringLiteral("etude")));
    QFile file(data.filePath(QStringLiteral("etude/Os.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ broken");
    file.close();
    open();
    auto* status = child<QLabel>("StatusLabel");
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(status->text().contains(QStringLiteral("abîmé"))) << status->text().toStdString();
    // The damaged file is kept under a new name whose ending varies, hence the wildcard; exactly
    // one such copy is expected.
    EXPECT_EQ(QDir(data.filePath(QStringLiteral("etude")))
                  .entryList({QStringLiteral("Os.json.abime-*")})
                  .size(),
              1);
}

// On a full disk: an export over an older one of the same name keeps the older whole and says
// there is no room left; a drill answered says at once that the progress could not be saved.
// « Exporter… » opens Qt's own dialog in the documents folder the first time, then where the last
// export went.
TEST_F(StudyFixture, TheExportDialogOpensInTheDocumentsThenWhereTheLastExportWent) {
    QTemporaryDir home;
    const QString documents = home.filePath(QStringLiteral("Documents"));
    QDir().mkpath(documents);
    // The documents folder as the desktop names it.
    QDir().mkpath(home.filePath(QStringLiteral("config")));
    // On Linux desktops Qt finds the documents folder through this file, looked up under
    // XDG_CONFIG_HOME. Pointing that variable at a temporary folder keeps the player's real
    // documents out of the test.
    QFile dirs(home.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toLocal8Bit() + "\"\n");
    dirs.close();
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    // Settings outlive a window and a run, so a folder remembered earlier would spoil the "first
    // time" of round 0.
    QSettings().remove(QStringLiteral("export/folder"));
    type(QStringLiteral("RUE"));
    QStringList opened;
    const QString chosen = home.filePath(QStringLiteral("ailleurs"));
    QDir().mkpath(chosen);
    // Round 0 must open in Documents and saves into ailleurs; round 1 must then open in ailleurs.
    for (int round = 0; round < 2; ++round) {
        // Answered from inside its own event loop, as soon as it shows; closed even if wrong.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QFileDialog* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                    dialog = d;
            // Not on screen yet: the timer keeps running and looks again 10 ms later.
            if (!dialog)
                return;
            poll.stop();
            // EXPECT and not ASSERT, which would return before accept() and leave the dialog open,
            // with the click below still waiting on it.
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            // Noted before selectFile, whose absolute path moves the dialog to another folder.
            opened << QDir(dialog->directory()).absolutePath();
            dialog->selectFile(QDir(chosen).filePath(QStringLiteral("rue%1.txt").arg(round)));
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        // Started before the click, which does not return until the dialog is closed.
        poll.start();
        child<QPushButton>("ExportButton")->click();
    }
    // Restored ahead of the ASSERT below, which could leave the test early with the variable still
    // changed for the tests that follow.
    if (config.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QDir(documents).absolutePath());
    EXPECT_EQ(opened[1], QDir(chosen).absolutePath());
    EXPECT_TRUE(QFile::exists(QDir(chosen).filePath(QStringLiteral("rue1.txt"))));
}

// The results use the width: the words of a group in columns, in their order; the letters the
// blanks stand for in lower case, as the game writes a blank's letter; a click on any word shows
// its hooks.
TEST_F(StudyFixture, ResultsInColumnsAndTheBlanksLettersMarked) {
    window->resize(900, 600);
    // Lets the new size reach the tree, since the number of columns depends on its width.
    QApplication::processEvents();
    child<QComboBox>("SearchKind")->setCurrentIndex(1);
    type(QStringLiteral("RUES"));
    auto* tree = child<QTreeWidget>("Results");
    QApplication::processEvents();
    EXPECT_GT(tree->columnCount(), 3);
    // Saves a picture of the window when the variable names a file; it plays no part in the
    // checks.
    if (const QByteArray shot = qgetenv("BRIVANE_STUDY_SHOT"); !shot.isEmpty())
        window->grab().save(QString::fromLocal8Bit(shot));
    // The same words as one a line, in the same order.
    EXPECT_EQ(results(), std::string("4 lettres (1)\nRUES\n3 lettres (2)\nRUE\nSUR\n2 lettres "
                                     "(6)\nES\nEU\nRE\nRU\nSE\nUS\n"));
    // Groups run from four letters to two, so index 2 holds ES, EU, RE, RU, SE and US, in columns
    // 0 to 5.
    QTreeWidgetItem* twos = tree->topLevelItem(2);
    ASSERT_EQ(twos->childCount(), 1) << "six two-letter words on one line";
    EXPECT_EQ(twos->child(0)->text(5), QStringLiteral("US"));
    const QRect row = tree->visualItemRect(twos->child(0));
    // The row gives the height of the click and the header the left edge of column 5; 6 pixels
    // further in falls on US.
    const int x = tree->header()->sectionViewportPosition(5) + 6;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(x, row.center().y()));
    EXPECT_TRUE(child<QLabel>("HooksLabel")->text().startsWith(QStringLiteral("Raccords de US")))
        << child<QLabel>("HooksLabel")->text().toStdString();

    // A blank: its letter in lower case, the hooks of the word in capitals.
    child<QComboBox>("SearchKind")->setCurrentIndex(0);
    type(QStringLiteral("RU?"));
    // The first 30 characters are exactly the first group: 14 for its title line and 4 for each of
    // the four words. The order follows the word and ignores case, so dUR precedes mUR.
    EXPECT_EQ(results().substr(0, 30), std::string("3 lettres (4)\ndUR\nmUR\nRUe\nsUR\n"))
        << results();
}

// The using declaration makes read public, so that a test not derived from OnAFullDisk can call
// it.
struct OnDisk : testing_support::OnAFullDisk {
    using OnAFullDisk::read;
};

// A plain TEST, because the data folder must lie on the small disk and not in the fixture's
// temporary folder.
TEST(StudyOnAFullDisk, AnExportAndAnAnswerSayThereIsNoRoomAndLoseNothing) {
    testing_support::FullDisk disk;
    // Mounting may not be possible on this machine; the test is then skipped with the reason
    // instead of failing.
    if (const QString why = disk.mount(); !why.isEmpty())
        GTEST_SKIP() << "No full disk to test on: " << why.toStdString();
    const QString data = disk.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    app::StudyWindow window(StudyFixture::fixtureList(), QString(), data);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.waitForList();
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("QueryField"));
    StudyFixture::keys(field, QStringLiteral("RUE"));
    const QString path = disk.filePath(QStringLiteral("mots.txt"));
    ASSERT_EQ(window.exportResults(path), QString());
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    ASSERT_FALSE(old.isEmpty());
    // A draw asked while there was room: the progress file is there, with that draw.
    window.findChild<QPushButton*>(QStringLiteral("DrawButton"))->click();
    const QByteArray progress = OnDisk::read(data + QStringLiteral("/etude/Os.json"));
    ASSERT_TRUE(progress.contains("en-cours")) << progress.constData();
    // From here on nothing more fits. The older export and the progress file had to be written and
    // read beforehand, to serve as the comparison.
    disk.fill();
    const QString why = window.exportResults(path);
    EXPECT_TRUE(why.contains(QStringLiteral("plus de place sur le disque"))) << why.toStdString();
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);

    auto* answer = window.findChild<QLineEdit*>(QStringLiteral("AnswerField"));
    // The same word is typed whichever draw came up: right or wrong, finishing the drill has a
    // result to save, and the failed save is what matters here.
    StudyFixture::keys(answer, QStringLiteral("pardons"));
    QTest::keyClick(answer, Qt::Key_Return);
    window.findChild<QPushButton*>(QStringLiteral("FinishButton"))->click();
    auto* status = window.findChild<QLabel*>(QStringLiteral("StatusLabel"));
    EXPECT_TRUE(status->isVisibleTo(&window));
    EXPECT_TRUE(status->text().contains(QStringLiteral("plus de place sur le disque")))
        << status->text().toStdString();
    // Byte for byte the file from before the disk filled up: a failed save must not cut it short
    // or empty it.
    EXPECT_EQ(OnDisk::read(data + QStringLiteral("/etude/Os.json")), progress);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir data;
    qputenv("BRIVANE_DATA_DIR", data.path().toLocal8Bit());
    // A default QSettings is filed under the organization name, so the tests' settings,
    // export/folder among them, stay apart from the player's.
    QApplication::setOrganizationName(QStringLiteral("BrivaneTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
