// The whole state of a running game: the members of the main form, as plain data.
#pragma once

#include "game/Grid.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace classic {

inline constexpr int TileCount = 102;
inline constexpr int LastBagPosition = TileCount - 1;

struct GameState {
    // Per-move texts.
    QString WordText;

    // Per run.
    std::array<QString, 27> LetterTable;
    QString StartDir;
    // The folder of the word-list files the lookups read: "Os" under the current directory (the
    // game folder's list) unless the player chose one of their own lists.
    QString WordFolder = QStringLiteral("Os");

    int MoveCount = 0;
    int DrawIndex = 0;
    int WordLen = 0;
    int StartCol = 0;
    int StartRow = 0;
    std::array<int, TileCount> TileTaken{};
    int Score = 0;

    // Board model: " " for an empty square, else the capital letter (a blank holds its letter).
    game::Grid SG{};
    // Blank marks: '?' where a blank lies, a null character otherwise.
    game::Grid SG2{};

    QStringList Lettres;  // the bag, item k = letter at bag position k
    QStringList ListTirs; // shuffle scratch, empty outside NewGame
    QString Jai;          // rack text, "?" for a blank
    QString Ls;           // tiles the move being checked takes from the rack
    QString JeVe2;        // copy of the word being checked
    QString JeVeInt;      // the word as laid, read by painting and scoring

    // Texts of the visible controls that carry state.
    QString JeVe;
    QString Edit1 = QStringLiteral("0");
    QString Label8;
    QString Label9;
    QString ST = QStringLiteral("9");
    QString ST2 = QStringLiteral("9");
    QString Val;

    // When set, every NewGame deals this bag (102 letters) instead of shuffling: for tests and
    // replays.
    std::optional<QString> FixedBag;
};

} // namespace classic
