// Scripted dialogs and recorded pictures for headless rule tests.
#pragma once

#include "classic/Ports.h"
#include "game/LetterTable.h"

#include <QStringList>

#include <array>
#include <deque>
#include <functional>
#include <stdexcept>

namespace testing_support {

// The boxes answered from a script, each one logged; the scenario runner prints the lines as
// they come.
class ScriptedDialogs : public classic::Dialogs {
  public:
    QStringList log; // "MSG text", "ASK text @X,Y -> oui", "CLOSED", "OPEN target"
    std::deque<bool> answers;
    bool closed = false;
    bool openResult = true;
    // Told each line as it is logged.
    std::function<void(const QString& line)> onLine;
    // A question with no answer left; by default an exception. Never returns.
    std::function<void(const QString& question)> onUnanswered;

    void message(const QString& text) override { note(QStringLiteral("MSG ") + text); }
    bool ask(const QString& text, std::optional<QPoint> at) override {
        if (answers.empty() && onUnanswered)
            onUnanswered(text);
        if (answers.empty())
            throw std::runtime_error("unanswered question: " + text.toStdString());
        const bool yes = answers.front();
        answers.pop_front();
        const QString where =
            at ? QStringLiteral("@%1,%2").arg(at->x()).arg(at->y()) : QStringLiteral("@centre");
        note(QStringLiteral("ASK %1 %2 -> %3").arg(text, where, yes ? "oui" : "non"));
        return yes;
    }
    void closeMainWindow() override {
        closed = true;
        note(QStringLiteral("CLOSED"));
    }
    bool openPage(const QString& target) override {
        note(QStringLiteral("OPEN ") + target);
        return openResult;
    }

  private:
    void note(const QString& line) {
        log << line;
        if (onLine)
            onLine(line);
    }
};

// Records what the pictures show: -1 unpainted / the empty-slot picture, else a tile index.
class RecordedPictures : public classic::Pictures {
  public:
    std::array<std::array<int, 16>, 16> board{}; // [col][row], 1..15 used
    std::array<int, 8> rack{};                   // 1..7 used
    QString slotError;                           // returned by setSlotEmpty when set
    QString boardError;                          // returned by reloadBoard when set
    int paints = 0;

    RecordedPictures() { clearBoard(); }
    void clearBoard() {
        for (auto& column : board)
            column.fill(-1);
    }
    void paintTile(int col, int row, int tileIndex) override {
        if (col < 1 || col > 15 || row < 1 || row > 15)
            throw std::runtime_error("paint outside the board");
        board[col][row] = tileIndex;
        ++paints;
    }
    void setSlotTile(int slot, int tileIndex) override { rack.at(slot) = tileIndex; }
    QString setSlotEmpty(int slot) override {
        if (slotError.isEmpty())
            rack.at(slot) = -1;
        return slotError;
    }
    QString reloadBoard() override {
        if (boardError.isEmpty())
            clearBoard();
        return boardError;
    }
    // The slots as letters, '.' for the empty-slot picture.
    QString slotLetters() const {
        QString text;
        for (int k = 1; k <= 7; ++k)
            text += rack[k] < 0 ? QLatin1Char('.') : game::letterOfTileIndex(rack[k]);
        return text;
    }
};

// A full bag in a given order: `head` first, then the rest of the distribution.
inline QString bagStartingWith(const QString& head) {
    std::array<int, 27> left{};
    for (int i = 0; i < 27; ++i)
        left[i] = game::tileCountOf(i);
    for (QChar ch : head)
        --left[game::tileIndexOf(ch)];
    QString bag = head;
    for (int i = 0; i < 27; ++i)
        bag += QString(left[i], game::letterOfTileIndex(i));
    return bag;
}

} // namespace testing_support
