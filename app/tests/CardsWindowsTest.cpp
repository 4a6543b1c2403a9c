// The windows of the cards on the small word list of the scenarios: « Mots manqués » asking a
// word missed in a game and recalling it, a refused word asked as none, the setting; « Listes à
// maîtriser » with its table and a drill; the tab « Progrès » of « Mes parties » from records.
#include "app/common/MissedCards.h"
#include "app/duplicate/DuplicateWindow.h"
#include "app/libre/LibreWindow.h"
#include "app/review/GamesProgress.h"
#include "app/study/StudyWindow.h"

#include "duplicate/Record.h"
#include "study/Progress.h"
#include "testing/WordLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Plays the part of the user in the real windows: a click or typed keys go into widgets found by
// object name, and the result is read both from their labels and from the card file loaded again
// from disk. A test gives its windows a temporary data folder, so the cards and records it starts
// from are those it put there. Windows load words and compute figures in the background, so a wait
// comes after opening and before reading. The setting that lets games feed the cards is shared by
// the whole process, so tests that turn it off turn it on again.
std::shared_ptr<const dict::Lexicon> fixture() {
    // Built at the first call and then shared by the callers of this function; the game windows
    // below take their own from buildLexicon instead.
    static std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(testing_support::fixtureOs());
    return lexicon;
}

// The folder is declared before the window, so it is destroyed after it: the window can still
// write while it closes. The window is held by pointer because a test may have to put cards on
// disk before it exists.
struct CardsFixture : ::testing::Test {
    QTemporaryDir data;
    std::unique_ptr<app::StudyWindow> window;

    // Called by the test rather than by SetUp, once the files the window must find are in place.
    void open() {
        // The future is already finished, but its watcher still reports through the event loop,
        // hence the waitForList() below. The empty list name selects the game's own list.
        window = std::make_unique<app::StudyWindow>(QtFuture::makeReadyFuture(fixture()), QString(),
                                                    data.path());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->waitForList();
    }
    // A value is returned, so a fatal ASSERT cannot be used here: a missing widget is reported by
    // name and the caller then receives null.
    template <class T> T* child(const char* name) {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Tabs are found by title, not by index, so a new tab does not shift the tests. An unknown
    // title leaves the current tab as it was, which the last check reports.
    void showTab(const QString& title) {
        auto* tabs = child<QTabWidget>("StudyTabs");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == title)
                tabs->setCurrentIndex(i);
        ASSERT_EQ(tabs->tabText(tabs->currentIndex()), title);
    }
    // Loads the file anew at each call, so a result is a snapshot: call it again after an answer
    // to see the change. load() returns an empty string on success.
    learn::Cards cardsOnDisk() {
        learn::Cards cards(data.filePath(QStringLiteral("etude/Os.json")));
        EXPECT_EQ(cards.load(), QString());
        return cards;
    }
};

// Two cards are written before the window opens, then answered until none is due. Which one comes
// first is read from the screen, and either order leads to the same end.
TEST_F(CardsFixture, AWordMissedInAGameComesBackAndIsRecalled) {
    // As a duplicate window adds them after a turn: a top missed, and a word refused.
    ASSERT_EQ(app::addMissedCards(data.path(), {},
                                  {learn::Missed{learn::Missed::Kind::Word,
                                                 "PARDONS",
                                                 QStringLiteral("P+ADNORS"),
                                                 {},
                                                 QStringLiteral("duplicate"),
                                                 1},
                                   learn::Missed{learn::Missed::Kind::NotAWord,
                                                 "ZOOS",
                                                 QStringLiteral("OOSZ"),
                                                 {},
                                                 QStringLiteral("duplicate"),
                                                 1}}),
              QString());
    open();
    showTab(QStringLiteral("Mots manqués"));
    auto* question = child<QLabel>("MissedQuestion");
    auto* count = child<QLabel>("MissedCount");
    EXPECT_TRUE(count->text().startsWith(QStringLiteral("2 mots manqués")))
        << count->text().toStdString();
    // Both due at once; the word of the lowest box and the longest due first: A–Z between equals.
    const bool wordFirst = question->text().startsWith(QStringLiteral("Avec"));
    // ZOOS is answered « non » when it comes first and « oui » when it comes second, so a run sees
    // the verdict of one of the two branches. In both, PARDONS is the question in between.
    if (!wordFirst) {
        EXPECT_EQ(question->text(), QStringLiteral("ZOOS : est-ce un mot ?"));
        // isVisibleTo() asks whether the widget would show with its window. A yes-or-no question
        // has its buttons and hides the text field.
        EXPECT_TRUE(child<QPushButton>("MissedNo")->isVisibleTo(window.get()));
        EXPECT_FALSE(child<QLineEdit>("MissedAnswer")->isVisibleTo(window.get()));
        QTest::mouseClick(child<QPushButton>("MissedNo"), Qt::LeftButton);
        EXPECT_EQ(child<QLabel>("MissedVerdict")->text(),
                  QStringLiteral("Juste — vous aviez tenté ZOOS, qui n’est pas un mot"));
    }
    EXPECT_EQ(question->text(),
              QStringLiteral("Avec P+ADNORS : le mot de 7 lettres que vous aviez manqué ?"));
    auto* answer = child<QLineEdit>("MissedAnswer");
    // Six of the seven letters, in lower case: a real attempt that falls short, so the verdict has
    // to name the missed word.
    QTest::keyClicks(answer, QStringLiteral("pardon"));
    QTest::keyClick(answer, Qt::Key_Return);
    EXPECT_EQ(child<QLabel>("MissedVerdict")->text(),
              QStringLiteral("Faux — vous aviez manqué PARDONS avec P+ADNORS"));
    learn::Cards cards = cardsOnDisk();
    EXPECT_EQ(cards.missedBox().cards().at("PARDONS").missed, 2) << "added, then missed";
    // A wrong answer leaves the card in box 1, whereas a right one takes a new card to box 2, as
    // the themed drill below shows.
    EXPECT_EQ(cards.missedBox().cards().at("PARDONS").box, 1);
    if (wordFirst) {
        EXPECT_EQ(question->text(), QStringLiteral("ZOOS : est-ce un mot ?"));
        QTest::mouseClick(child<QPushButton>("MissedYes"), Qt::LeftButton);
        EXPECT_EQ(child<QLabel>("MissedVerdict")->text(),
                  QStringLiteral("Faux — vous aviez tenté ZOOS, qui n’est pas un mot"));
    }
    // Both cards have been answered, and even the one just missed is not due again at once.
    EXPECT_EQ(question->text(), QStringLiteral("Rien à revoir pour l’instant."));

    // The setting: off, the games add nothing.
    auto* feed = child<QCheckBox>("FeedMissedBox");
    EXPECT_TRUE(feed->isChecked());
    // The box and missedCardsOn() must agree in both directions. It ends checked because the game
    // tests below need the setting on.
    feed->setChecked(false);
    EXPECT_FALSE(app::missedCardsOn());
    feed->setChecked(true);
    EXPECT_TRUE(app::missedCardsOn());
}

// Follows one list from untouched to its first right answer, comparing the table, the next
// question and the saved box, then does the same for the player's own list.
TEST_F(CardsFixture, ThemedListsShowWhatIsKnownAndDrillTheirCards) {
    open();
    showTab(QStringLiteral("Listes à maîtriser"));
    // The lists are built in the background; without this wait the table could still be empty.
    window->waitForThemes();
    auto* table = child<QTreeWidget>("ThemeTable");
    ASSERT_EQ(table->topLevelItemCount(), 5);
    // The fixture's seven-letter words: two draws; its words with K, W, X, Y, Z: EUX, JEUX, RIZ,
    // ZEN, ZOO.
    const auto row = [&](int i) {
        // Joins the name and the seven figures of a row into one string, so that a single
        // comparison shows a count moving from one column to another.
        QStringList cells;
        for (int c = 0; c < 8; ++c)
            cells << table->topLevelItem(i)->text(c);
        return cells.join(u'|').toStdString();
    };
    EXPECT_EQ(row(0), "Les tirages de sept lettres les plus probables|2|2|0|0|0|0|0");
    EXPECT_EQ(row(2), "Les mots avec K, W, X, Y ou Z|5|5|0|0|0|0|0");
    // The window runs on the game's own list, so there is no added word to count.
    EXPECT_EQ(row(3), "Les mots que la liste ajoute à celle du jeu|0|0|0|0|0|0|0");

    auto* choice = child<QComboBox>("ThemeChoice");
    // The choices stand in the order of the table's rows: 2 is the list with K, W, X, Y or Z, and
    // 4 is the player's own.
    choice->setCurrentIndex(2);
    auto* question = child<QLabel>("ThemeQuestion");
    // A question is a set of letters in alphabetical order, and the cards are sorted by those
    // letters, not by the words: ZEN gives ENZ, which precedes EUX although the word EUX precedes
    // ZEN.
    EXPECT_EQ(question->text(), QStringLiteral("E N Z   (1 mot)")) << "the shortest first, A–Z";
    QTest::keyClicks(child<QLineEdit>("ThemeAnswer"), QStringLiteral("zen"));
    QTest::keyClick(child<QLineEdit>("ThemeAnswer"), Qt::Key_Return);
    EXPECT_TRUE(
        child<QTextBrowser>("ThemeVerdict")->toPlainText().contains(QStringLiteral("juste")));
    // The five cards are now four untouched and one in box 2: the second figure drops from 5 to 4
    // and the fourth rises to 1.
    EXPECT_EQ(row(2), "Les mots avec K, W, X, Y ou Z|5|4|0|1|0|0|0");
    // The card's key is the sorted letters ENZ, not the word ZEN.
    EXPECT_EQ(cardsOnDisk().box(learn::Theme::Rare).cards().at("ENZ").box, 2);
    EXPECT_EQ(question->text(), QStringLiteral("E U X   (1 mot)"));

    // One's own list: a word of the list goes in, another is refused.
    choice->setCurrentIndex(4);
    auto* own = child<QLineEdit>("OwnWord");
    EXPECT_TRUE(own->isVisibleTo(window.get()));
    QTest::keyClicks(own, QStringLiteral("SALON"));
    QTest::mouseClick(child<QPushButton>("OwnAdd"), Qt::LeftButton);
    QTest::keyClicks(own, QStringLiteral("SALONS"));
    QTest::mouseClick(child<QPushButton>("OwnAdd"), Qt::LeftButton);
    // The refusal is seen in three places: the message names the word, the row still counts one
    // card, and the saved set holds SALON alone.
    EXPECT_TRUE(child<QLabel>("StatusLabel")->text().contains(QStringLiteral("SALONS")));
    EXPECT_EQ(row(4), "Ma liste|1|1|0|0|0|0|0");
    EXPECT_EQ(question->text(), QStringLiteral("A L N O S   (1 mot)"));
    EXPECT_EQ(cardsOnDisk().ownWords(), std::set<std::string>{"SALON"});
}

// The cards of the game's own list under `data`, as they are on disk now.
learn::Cards cardsIn(const QString& data) {
    // The path comes from study::Progress rather than from a literal, so it follows the place
    // where progress is kept; the empty list name means the game's own list. The file is read at
    // each call, which lets the polling checks below see a late write.
    learn::Cards cards(study::Progress(data, {}).filePath());
    EXPECT_EQ(cards.load(), QString());
    return cards;
}

// One turn is played with the setting on and one with it off, both without an answer, so the
// setting is what differs between them.
TEST(MissedCardsOfGames, ADuplicateTurnWithoutAnswerPutsItsTopInTheCards) {
    QTemporaryDir data;
    app::DuplicateWindow window(app::DuplicateWindow::buildLexicon(testing_support::fixtureOs()),
                                data.path());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.waitUntilReady();
    window.startNumbered(7, 0);
    ASSERT_EQ(window.game()->phase(), duplicate::Game::Phase::Thinking);
    window.submitEntered(); // nothing entered
    const duplicate::Turn& turn = window.game()->turns().front();
    ASSERT_TRUE(turn.hasTop);
    // A blank's letter is in lower case in a move's word, while the cards are keyed in capitals.
    const std::string top = turn.top.word.toUpper().toStdString();
    // The card may reach the disk after submitEntered() has returned, so the file is polled for up
    // to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(cardsIn(data.path()).missedBox().holds(top), 5000);
    EXPECT_EQ(cardsIn(data.path()).missed().at(top).source, QStringLiteral("duplicate"));

    // Turned off: the next turn adds nothing.
    const std::size_t held = cardsIn(data.path()).missedBox().cards().size();
    app::setMissedCardsOn(false);
    window.nextDraw();
    ASSERT_EQ(window.game()->phase(), duplicate::Game::Phase::Thinking);
    window.submitEntered();
    ASSERT_EQ(window.game()->turns().size(), 2);
    const duplicate::Turn& next = window.game()->turns().back();
    ASSERT_TRUE(next.hasTop);
    // If this top were already held, an unchanged count would prove nothing, so that case is ruled
    // out first.
    ASSERT_FALSE(cardsIn(data.path()).missedBox().holds(next.top.word.toUpper().toStdString()))
        << "a top the setting on would have added";
    // An absence cannot be polled for: the pause gives a late write time to land before the count
    // is compared.
    QTest::qWait(300);
    EXPECT_EQ(cardsIn(data.path()).missedBox().cards().size(), held);
    app::setMissedCardsOn(true);
}

// The human's first turn is a pass, which should bring back the move the advice held best; the
// second is a word the list refuses.
TEST(MissedCardsOfGames, APassAgainstTheComputerPutsTheExpertsChoiceInTheCards) {
    QTemporaryDir data;
    app::LibreWindow window(app::DuplicateWindow::buildLexicon(testing_support::fixtureOs()),
                            QString(), data.path());
    window.setPause(0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.waitUntilReady();
    // The default seat is the human, who begins, and the second is the computer at Club level.
    window.start(5, {libre::Seat{}, libre::Seat{false, libre::Level::Club}});
    ASSERT_TRUE(window.game()->humanToPlay());
    // Asked before the pass, because the advice depends on the position and the pass changes it.
    // It has to be a move, or there would be no word to look for.
    const libre::Choice expert = window.game()->advice();
    ASSERT_EQ(expert.kind, libre::Choice::Kind::Move);
    const std::string word = finder::Finder::toMove(expert.play).word.toUpper().toStdString();
    window.pass();
    QTRY_VERIFY_WITH_TIMEOUT(cardsIn(data.path()).missedBox().holds(word), 10000);
    // A copy, not a reference: the cards it comes from are a temporary that is gone at the end of
    // this statement.
    const learn::Missed m = cardsIn(data.path()).missed().at(word);
    EXPECT_EQ(m.source, QStringLiteral("libre"));
    // The draw is stored with its tiles sorted, so the rack is sorted before the comparison.
    EXPECT_EQ(m.draw, core::sortedTiles(window.game()->turns().front().rack));
    // The computer must have finished its turn before the human can enter another move.
    QTRY_VERIFY_WITH_TIMEOUT(!window.computerPending(), 5000);

    // A word the list refuses, entered: asked back as none.
    ASSERT_TRUE(window.game()->humanToPlay());
    window.moveField()->setText(QStringLiteral("ZOZO H8"));
    window.playEntered();
    QTRY_VERIFY_WITH_TIMEOUT(cardsIn(data.path()).missedBox().holds("ZOZO"), 5000);
    EXPECT_EQ(cardsIn(data.path()).missed().at("ZOZO").kind, learn::Missed::Kind::NotAWord);
}

// A game played in memory is saved as a record, and the page has to rebuild its figures from that
// file alone.
TEST(ProgressPage, TheFiguresOfTheRecordsInTheTable) {
    QTemporaryDir data;
    duplicate::Game game(fixture());
    game.startNumbered(7);
    // Three turns at most, fewer if the game ends before; with no answer given, the share of the
    // tops is 0 %.
    for (int i = 0; i < 3 && game.phase() == duplicate::Game::Phase::Thinking; ++i)
        game.submitNothing();
    // A Tuesday. The page groups by week first and names the week by its Monday, hence « 4 janv.
    // 2027 » below.
    const QDateTime started(QDate(2027, 1, 5), QTime(20, 0));
    const duplicate::RecordFolder folder(data.path());
    // The folder is made first, as a new data folder does not contain it yet.
    ASSERT_TRUE(QDir().mkpath(folder.folder()));
    ASSERT_EQ(folder.save(folder.newFileName(started), duplicate::recordOf(game, started, 0)),
              QString());
    // Counted from the game itself, so the expected cell follows its draws: with two such turns it
    // reads « 0 / 2 », and with none a dash rather than « 0 / 0 ».
    int sevens = 0;
    for (const duplicate::Turn& t : game.turns())
        sevens += t.sevenPossible;

    app::ProgressPage page(data.path());
    page.resize(1100, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.waitForFigures();
    auto* table = page.findChild<QTableWidget*>(QStringLiteral("ProgressTable"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("4 janv. 2027"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("0 %"));
    EXPECT_EQ(table->item(0, 2)->text(),
              sevens ? QStringLiteral("0 / %1").arg(sevens) : QStringLiteral("–"));
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("–"));
    // Index 1 groups by month. The figures are computed again, so a second wait is needed before
    // the same cell is read.
    page.findChild<QComboBox*>(QStringLiteral("ProgressPeriod"))->setCurrentIndex(1);
    page.waitForFigures();
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("janvier 2027"));
}

} // namespace

// A main of its own, since the widgets need a QApplication before the first test runs.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir home;
    // The settings in a folder of the test's own.
    QApplication::setOrganizationName(QStringLiteral("BrivaneTests"));
    // Set before any QSettings object exists, because the path has no effect on those already
    // created. The temporary folder lives until the tests have returned.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    qputenv("BRIVANE_DATA_DIR", home.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
