// The table of the ways of playing.
#include "app/classic/Modes.h"

#include "app/classic/TForm1.h"
#include "app/club/ArbiterWindow.h"
#include "app/duplicate/DuplicateWindow.h"
#include "app/libre/LibreWindow.h"
#include "app/study/StudyWindow.h"
#include "libre/Leaves.h"

#include <QCoreApplication>
#include <QDir>

namespace app {

const std::vector<Mode>& modes() {
    static const std::vector<Mode> table = {
        {QStringLiteral("duplicate"),
         QStringLiteral("Partie duplicate"),
         Qt::Key_F3,
         // Above the coach's, right of the information line: the one free corner left.
         {QStringLiteral("DuplicateButton"), QStringLiteral("Duplicate\n(F3)"),
          QStringLiteral("Ouvrir la fenêtre de la partie duplicate"), QRect(1094, 658, 74, 42), 11,
          false},
         [](TForm1& form) -> std::unique_ptr<QWidget> {
             const ModeWindow::LexiconFuture words = form.lexiconInUse();
             auto window = std::make_unique<DuplicateWindow>(words);
             if (!form.wordLists().name().isEmpty())
                 window->useWordList(words, form.wordLists().name());
             QObject::connect(window.get(), &DuplicateWindow::gameFinished, &form,
                              &TForm1::duplicateFinished);
             return window;
         }},
        {QStringLiteral("libre"),
         QStringLiteral("Partie libre"),
         Qt::Key_F7,
         // Under the title: the corner beside the duplicate button is full.
         {QStringLiteral("LibreButton"), QStringLiteral("Partie libre (F7)"),
          QStringLiteral("Ouvrir la fenêtre de la partie libre contre l'ordinateur"),
          QRect(1017, 243, 151, 19), 11, false},
         [](TForm1& form) -> std::unique_ptr<QWidget> {
             auto window = std::make_unique<LibreWindow>(
                 form.lexiconInUse(),
                 QDir::current().filePath(QString::fromLatin1(libre::LeavesFileName)));
             window->setWordList(form.wordLists().name());
             QObject::connect(window.get(), &LibreWindow::gameFinished, &form,
                              &TForm1::gameRecorded);
             return window;
         }},
        {QStringLiteral("study"),
         QStringLiteral("Vocabulaire"),
         Qt::Key_F6,
         // In the commands panel's free corner, just above the duplicate's: the panel's
         // raising keeps it shown.
         {QStringLiteral("StudyButton"), QStringLiteral("Vocabulaire\n(F6)"),
          QStringLiteral("Ouvrir la fenêtre « Vocabulaire »"), QRect(401, 342, 68, 38), 9, true},
         [](TForm1& form) -> std::unique_ptr<QWidget> {
             return std::make_unique<StudyWindow>(form.lexiconInUse(), form.wordLists().name());
         }},
        {QStringLiteral("arbitre"),
         QStringLiteral("Arbitrage"),
         Qt::Key_F8,
         // A club session run from here: the commands panel's top corner.
         {QStringLiteral("ArbiterButton"), QStringLiteral("Arbitrage\n(F8)"),
          QStringLiteral("Ouvrir la fenêtre « Arbitrage » d'une partie de club"),
          QRect(401, 8, 68, 38), 9, true},
         [](TForm1&) -> std::unique_ptr<QWidget> {
             // The server is the game folder's own program, beside the game.
             return std::make_unique<ArbiterWindow>(QDir(QCoreApplication::applicationDirPath())
                                                        .filePath(QStringLiteral("brivane-club")));
         }},
    };
    return table;
}

const Mode* modeNamed(const QString& name) {
    for (const Mode& m : modes())
        if (m.name == name)
            return &m;
    return nullptr;
}

} // namespace app
