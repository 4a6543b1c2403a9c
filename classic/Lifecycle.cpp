// Start-up, the bag and the rack draw, the end of the game and the score file.
#include "classic/Lifecycle.h"

#include "classic/ScoreFile.h"
#include "files/SafeFile.h"
#include "game/LetterTable.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <random>

namespace classic {

using game::Grid;
using game::letterOfTileNumber;
using game::standardLetterTable;
using game::tileIndexOf;

namespace {

void clearBoard(Grid& board, QChar value) {
    for (auto& column : board)
        column.fill(value);
}

QString scoreQuestionHead(int score) {
    return QStringLiteral("Cette partie est maintenant terminée!\n\nVotre score est de : ") +
           QString::number(score) + QStringLiteral(" Points.");
}

// The shuffle of the 102 tile numbers into bag order, as a rejection loop over uniform draws.
void shuffleBag(GameState& s) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    std::mt19937 generator(static_cast<std::mt19937::result_type>(seconds));
    std::uniform_int_distribution<int> draw(0, LastBagPosition);
    // TileTaken, ListTirs and Lettres must come in cleared. The 102 rounds use up all 102 numbers,
    // so a mark left over from an earlier game would leave the last round searching forever, and
    // at(j) below finds the number just appended only if the list started empty.
    for (int j = 0; j < TileCount; ++j) {
        int n = draw(generator);
        while (s.TileTaken[static_cast<std::size_t>(n)] == 1)
            n = draw(generator);
        s.TileTaken[static_cast<std::size_t>(n)] = 1;
        // The number goes through text padded to three digits: 7 is stored as "007" and toInt
        // reads it back as 7 in base ten.
        s.ListTirs.append(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
        s.Lettres.append(QString(letterOfTileNumber(s.ListTirs.at(j).toInt())));
    }
}

} // namespace

void StartUp(Context& c, const QString& currentDir) {
    c.s.StartDir = currentDir;
    clearBoard(c.s.SG, QLatin1Char(' '));
    c.s.LetterTable = standardLetterTable();
    NewGame(c);
}

// Resets the per-game state only. The letter table, the folders and a fixed bag survive, and the
// score lines are left to StartAnotherGame.
void NewGame(Context& c) {
    GameState& s = c.s;
    s.MoveCount = 0;
    s.WordLen = 0;
    s.Score = 0;
    s.WordText.clear();
    s.Lettres.clear();
    s.TileTaken.fill(0);
    s.ListTirs.clear();

    c.pictures.settleRack();
    // A fixed bag is taken letter by letter in its given order; the deal below stops at its end if
    // it holds fewer than seven.
    if (s.FixedBag) {
        for (QChar letter : *s.FixedBag)
            s.Lettres.append(QString(letter));
    } else {
        shuffleBag(s);
    }
    // The slots show the tiles in bag order while the rack text set below is sorted, so slot k
    // need not match letter k of Jai. A negative tile index falls back to picture 0, the blank.
    for (int j = 0; j < 7 && j < s.Lettres.size(); ++j)
        c.pictures.setSlotTile(j + 1, std::max(0, tileIndexOf(s.Lettres.at(j).at(0))));
    s.ListTirs.clear();

    s.Jai = sortRackText(s.Lettres.mid(0, 7).join(QString()));
    // DrawIndex is the bag position of the last tile drawn, not a count: positions 0 to 6 are
    // dealt, so it is 6 and Edit1 shows 7.
    s.DrawIndex = 6;
    s.Edit1 = QString::number(s.DrawIndex + 1);
    clearBoard(s.SG, QLatin1Char(' '));
    clearBoard(s.SG2, QChar());
    // Told last, so a listener that reads the state finds the new rack and the cleared board.
    if (c.events)
        c.events->newGameStarted();
}

void RackRefill(Context& c) {
    GameState& s = c.s;
    // With 3 letters left and DrawIndex 98, the rack lacks 4 but only positions 99 to 101 remain,
    // so k is 3 and DrawIndex ends at 101, which makes RefreshRack end the game.
    const int lacking = 7 - static_cast<int>(s.Jai.size());
    // Near the end of the bag a move may use a rack letter whose slot is no longer shown, so
    // the rack can lack more tiles than the bag holds: draw what is left.
    const int k = std::min(lacking, LastBagPosition - s.DrawIndex);
    for (int i = 1; i <= k; ++i)
        s.Jai += s.Lettres.value(s.DrawIndex + i);
    // A full rack or a used-up bag gives k of zero or less, and DrawIndex must not move back.
    if (k > 0)
        s.DrawIndex += k;
    s.Edit1 = QString::number(s.DrawIndex + 1);
    RefreshRack(c);
}

int slotsShown(int drawIndex) {
    if (drawIndex >= LastBagPosition)
        return 0;
    // At 94 seven tiles remain and all slots show; 95 leaves 101 - 95 = 6, and 100 leaves 1.
    if (drawIndex >= 95)
        return LastBagPosition - drawIndex;
    return 7;
}

void RefreshRack(Context& c) {
    GameState& s = c.s;
    c.pictures.settleRack();
    if (s.DrawIndex >= LastBagPosition) {
        // Sent before the question, so a listener hears the end of this game before the start of
        // the next.
        if (c.events)
            c.events->gameEnded(false);
        const bool again = c.dialogs.ask(scoreQuestionHead(s.Score) +
                                             QStringLiteral("\n\nVoulez-vous en faire une autre ?"),
                                         EndQuestionPlace);
        // The next game is dealt inside this call, so a caller such as RackRefill gets control
        // back with the state already reset.
        if (again)
            StartAnotherGame(c);
        else
            c.dialogs.closeMainWindow();
        return;
    }
    const int n = slotsShown(s.DrawIndex);
    // Empty slots come first: if their picture cannot be read, the letter slots are not redrawn
    // and the rack text stays unsorted.
    for (int slot = n + 1; slot <= 7; ++slot) {
        const QString error = c.pictures.setSlotEmpty(slot);
        if (!error.isEmpty()) {
            c.dialogs.message(error);
            return;
        }
    }
    for (int slot = 1; slot <= n; ++slot) {
        // Slots follow the text before it is sorted, so letters just drawn take the last places. A
        // slot beyond the end of the text shows the blank.
        const int index = slot <= s.Jai.size() ? tileIndexOf(s.Jai.at(slot - 1)) : 0;
        c.pictures.setSlotTile(slot, std::max(0, index));
    }
    s.Jai = sortRackText(s.Jai);
}

QString sortRackText(const QString& rack) {
    QString sorted = rack;
    // Sorting by character code puts "?" (63) ahead of "A" (65): "E?AE" becomes "?AEE".
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool StartAnotherGame(Context& c) {
    // The board is reloaded before anything is cleared, so a failure leaves the finished game's
    // state whole.
    const QString error = c.pictures.reloadBoard();
    if (!error.isEmpty()) {
        c.dialogs.message(error);
        return false;
    }
    c.s.Edit1 = QStringLiteral("0");
    c.s.Label8.clear();
    c.s.Label9.clear();
    NewGame(c);
    return true;
}

void SpeedButton1Click(Context& c) {
    GameState& s = c.s;
    if (c.dialogs.ask(scoreQuestionHead(s.Score) +
                          QStringLiteral("\nDésirez-vous sauver votre score ?"),
                      std::nullopt)) {
        const QString error = appendScore(ScoreFileName, s.Score);
        // A failed save stops here, before gameEnded is told, so the game simply goes on and the
        // button can be pressed again. Declining to save does end the game.
        if (!error.isEmpty()) {
            c.dialogs.message(error);
            return;
        }
    }
    if (c.events)
        c.events->gameEnded(true);
    if (!c.dialogs.ask(QStringLiteral("Voulez-vous faire une nouvelle partie ?"),
                       EndQuestionPlace)) {
        c.dialogs.closeMainWindow();
        return;
    }
    StartAnotherGame(c);
}

QString appendScore(const QString& path, int score) {
    QByteArray old;
    // A missing file counts as an empty one, but a file that exists and cannot be read must stop
    // the save: going on would replace the earlier scores with this one alone.
    if (QFileInfo::exists(path)) {
        QString why;
        const auto read = files::readRegularFile(path, ScoreFileMaxBytes, &why);
        if (!read)
            return QStringLiteral("Impossible de lire le fichier « %1 » : %2").arg(path, why);
        old = *read;
    }
    if (const QString why = files::replaceFile(path, scoreFileContent(old, score)); !why.isEmpty())
        return QStringLiteral("Impossible d'écrire le fichier « %1 » : %2").arg(path, why);
    return {};
}

} // namespace classic
