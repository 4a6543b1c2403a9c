// « Listes de mots… »: from the coach's window, an import with its report, the choice reaching
// the lookups of the game, and a kept choice whose list has gone.
#include "app/wordlists/WordListsWindow.h"
#include "app/classic/TForm1.h"
#include "app/coach/CoachWindow.h"
#include "app/wordlists/WordListChoice.h"
#include "dict/PlayerLists.h"
#include "files/SafeFile.h"
#include "testing/Files.h"
#include "testing/ScriptedPorts.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

#include <gtest/gtest.h>

namespace {

// Follows the choice of a word list through the real windows: the main form opens the coach's
// window, whose button opens the window of lists, and a list chosen there must reach the form's
// state and the coach's caption. Windows are found by object name among the visible top-level
// widgets. The tests share the process's settings path and data folder, so those that import a
// list delete the lists folder at the end.
template <typename T> T* topLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return qobject_cast<T*>(w);
    return nullptr;
}

TEST(WordListsWindow, ImportsFromTheCoachsWindowAndTheChoiceReachesTheLookups) {
    QTemporaryDir in;
    ASSERT_TRUE(in.isValid());
    const QString file = in.filePath(QStringLiteral("club.txt"));
    ASSERT_TRUE(testing_support::writeFile(file, "qi\r\nwok\r\n1\r\n"));

    testing_support::ScriptedDialogs dialogs;
    app::TForm1 form(dialogs, QStringLiteral("https://example.org/site"));
    form.toggleCoach();
    auto* coach = topLevel<app::CoachWindow>("CoachWindow");
    ASSERT_NE(coach, nullptr);
    auto* caption = coach->findChild<QLabel*>(QStringLiteral("WordList"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("Liste : celle du jeu"));
    coach->findChild<QPushButton*>(QStringLiteral("WordListsButton"))->click();
    auto* lists = topLevel<app::WordListsWindow>("WordListsWindow");
    ASSERT_NE(lists, nullptr);
    // Said once, where lists are chosen: the game's list is not the clubs' own, and how to bring
    // one's own.
    const QString said = lists->findChild<QLabel*>(QStringLiteral("ListsCaption"))->text();
    EXPECT_TRUE(said.contains(QStringLiteral("ce n'est pas la liste officielle des clubs et des "
                                             "tournois francophones")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("« Importer une liste… »")));

    lists->startImport(file, QStringLiteral("Club"));
    QElapsedTimer clock;
    clock.start();
    while ((lists->importing() || lists->reportText().contains(QStringLiteral("en cours"))) &&
           clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(lists->reportText().contains(
        QStringLiteral("Liste « Club » : 2 mots gardés sur 3 lignes (UTF-8).")))
        << lists->reportText().toStdString();
    // The "1" of the last line is the count of words such lists end with, checked.
    EXPECT_TRUE(lists->reportText().contains(QStringLiteral("nombre de mots annoncé : 1 (« 1 »)")));
    EXPECT_TRUE(
        lists->reportText().contains(QStringLiteral("La liste annonce 1 mot, 2 ont été lus.")))
        << lists->reportText().toStdString();
    EXPECT_TRUE(lists->reportText().contains(
        QStringLiteral("« Utiliser cette liste » la met en service.")));

    // The new list is selected; « Utiliser cette liste » puts it to use everywhere.
    auto* view = lists->findChild<QListWidget*>(QStringLiteral("Lists"));
    ASSERT_EQ(view->count(), 2);
    EXPECT_EQ(view->currentItem()->text(), QStringLiteral("« Club »"));
    lists->findChild<QPushButton*>(QStringLiteral("UseButton"))->click();
    const QString folder = dict::playerListFolder(files::dataFolder(), QStringLiteral("Club"));
    EXPECT_EQ(form.wordLists().name(), QStringLiteral("Club"));
    EXPECT_EQ(form.state().WordFolder, folder);
    EXPECT_EQ(caption->text(), QStringLiteral("Liste : « Club »"));
    EXPECT_TRUE(lists->reportText().contains(QStringLiteral("(2 mots)")));

    // A damaged list is refused with its reason; the list in use stays.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/Mo2.dat")));
    lists->findChild<QPushButton*>(QStringLiteral("UseButton"))->click();
    EXPECT_TRUE(lists->reportText().contains(QStringLiteral("ne peut pas servir")));
    EXPECT_TRUE(lists->reportText().contains(QStringLiteral("Mo2.dat")));
    EXPECT_EQ(form.state().WordFolder, folder);

    view->setCurrentRow(0);
    lists->findChild<QPushButton*>(QStringLiteral("UseButton"))->click();
    EXPECT_EQ(form.state().WordFolder, QStringLiteral("Os"));
    EXPECT_EQ(caption->text(), QStringLiteral("Liste : celle du jeu"));
    QDir(dict::listsFolder(files::dataFolder())).removeRecursively();
}

// A list file dropped on the window: its name asked as with the button, then imported, with
// what it adds to and lacks from the game's list.
TEST(WordListsWindow, AFileDroppedOnTheWindowIsImported) {
    QTemporaryDir in;
    ASSERT_TRUE(in.isValid());
    const QString file = in.filePath(QStringLiteral("edition 2.txt"));
    ASSERT_TRUE(testing_support::writeFile(file, "LISTE DU CLUB :\nqi\nwok\nzzz\n"));
    app::WordListChoice choice;
    app::WordListsWindow window(choice);
    window.show();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The name box opens modal: named, it is accepted.
    QString offered;
    QTimer::singleShot(0, [&offered] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        offered = box->textValue();
        box->setTextValue(QStringLiteral("Édition 2"));
        box->accept();
    });
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    EXPECT_EQ(offered, QStringLiteral("edition 2"));
    QElapsedTimer clock;
    clock.start();
    while ((window.importing() || window.reportText().contains(QStringLiteral("en cours"))) &&
           clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QString report = window.reportText();
    EXPECT_TRUE(report.contains(QStringLiteral("Liste « Édition 2 » : 3 mots gardés sur 4 lignes")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("en-tête de la liste : 1 (« LISTE DU CLUB : »)")));
    // Against the game's list, or why not, at once.
    EXPECT_TRUE(report.contains(QStringLiteral("Par rapport à la liste du jeu")) ||
                report.contains(QStringLiteral("Pas de comparaison avec la liste du jeu")));
    EXPECT_EQ(dict::playerListNames(files::dataFolder()), QStringList{QStringLiteral("Édition 2")});
    QDir(dict::listsFolder(files::dataFolder())).removeRecursively();
}

TEST(WordListsWindow, AKeptListThatHasGoneIsReportedAndTheGamesOwnServes) {
    QTemporaryDir settingsDir;
    // The path holds for the whole process and for QSettings objects made after this call, so it
    // comes before the choice is written. No list called Partie is ever imported here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings().setValue(QStringLiteral("wordlist/name"), QStringLiteral("Partie"));

    testing_support::ScriptedDialogs dialogs;
    app::TForm1 form(dialogs, QStringLiteral("https://example.org/site"));
    form.rememberWordList();
    // Lets a message that was queued rather than shown at once reach the log before it is counted.
    // Exactly one is expected, and the ASSERT guards the reads of log[0].
    QApplication::processEvents();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(
        dialogs.log[0].startsWith(QStringLiteral("MSG La liste « Partie » ne peut pas servir")))
        << dialogs.log[0].toStdString();
    EXPECT_TRUE(dialogs.log[0].endsWith(QStringLiteral("\nLa liste du jeu sert à sa place.")));
    EXPECT_EQ(form.state().WordFolder, QStringLiteral("Os"));
    // Nothing lost: the choice stays for the day the list comes back.
    EXPECT_EQ(QSettings().value(QStringLiteral("wordlist/name")).toString(),
              QStringLiteral("Partie"));
}

TEST(WordListsWindow, AKeptListCheckedOffTheInterfaceThreadServesOnceRemembered) {
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QTemporaryDir in;
    ASSERT_TRUE(in.isValid());
    const QString file = in.filePath(QStringLiteral("club.txt"));
    ASSERT_TRUE(testing_support::writeFile(file, "qi\nwok\n"));
    QString error;
    // Unlike startImport, this call has finished the import when it returns, so no event loop is
    // needed.
    ASSERT_TRUE(dict::importPlayerList(file, QStringLiteral("Club"), files::dataFolder(), &error))
        << error.toStdString();
    // Must be written before the check starts, because the pool thread looks up the kept name in
    // the settings.
    QSettings().setValue(QStringLiteral("wordlist/name"), QStringLiteral("Club"));

    // As the game starts: the list is checked on a pool thread while the window is built.
    QFuture<app::WordListChoice::Kept> kept = QtConcurrent::run(&app::WordListChoice::checkKept);
    testing_support::ScriptedDialogs dialogs;
    app::TForm1 form(dialogs, QStringLiteral("https://example.org/site"));
    // takeResult waits for the pool thread if it is still checking, so the outcome does not depend
    // on which side is faster. The result is moved out and can be taken once.
    form.rememberWordList(kept.takeResult());
    QApplication::processEvents();
    // Pending events have run by now, so an empty log means that no complaint about the list was
    // waiting to be shown.
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(form.wordLists().name(), QStringLiteral("Club"));
    EXPECT_EQ(form.state().WordFolder,
              dict::playerListFolder(files::dataFolder(), QStringLiteral("Club")));
    QDir(dict::listsFolder(files::dataFolder())).removeRecursively();
}

} // namespace
