// Points of a move: letter values, letter and word premiums, blanks, word totals.
#include "move/Scoring.h"

#include "board/PremiumLayout.h"
#include "game/LetterTable.h"

namespace move {

namespace {

void addLetter(game::GameState& s, QChar letter) {
    const int value = game::letterValue(s.LetterTable, letter);
    if (value < 0)
        return;
    s.LetterPoints = value * s.LetterFactor;
    s.WordPoints += s.LetterPoints;
}

} // namespace

void ScoreFirstSquare(game::GameState& s, int position) {
    s.LetterFactor = 1;
    s.LetterPoints = 0;
    switch (board::PremiumLayout(s.CellA, s.CellB)) {
    case board::SquareType::LetterDouble:
        s.LetterFactor = 2;
        break;
    case board::SquareType::LetterTriple:
        s.LetterFactor = 3;
        break;
    default:
        break;
    }
    if (position >= 1 && position <= s.JeVeInt.size())
        addLetter(s, s.JeVeInt.at(position - 1));
}

void ScoreSquare(game::GameState& s) {
    s.WordFactor = 1;
    s.LetterFactor = 1;
    s.LetterPoints = 0;
    switch (board::PremiumLayout(s.CellA, s.CellB)) {
    case board::SquareType::WordDouble:
        s.WordFactor = 2;
        break;
    case board::SquareType::WordTriple:
        s.WordFactor = 3;
        break;
    case board::SquareType::LetterDouble:
        s.LetterFactor = 2;
        break;
    case board::SquareType::LetterTriple:
        s.LetterFactor = 3;
        break;
    default: // the centre doubles the first word only
        break;
    }
    if (s.CrossPos < 1 || s.CrossPos > s.CrossText.size())
        return;
    if (game::isBlankMark(s.SG2[s.CellA][s.CellB]))
        return;
    addLetter(s, s.CrossText.at(s.CrossPos - 1));
}

void WordMultiplier::update(int wordFactor) {
    if (wordFactor == 2 && (m_value == 1 || m_value == 2))
        m_value *= 2;
    else if (wordFactor == 3 && (m_value == 1 || m_value == 3 || m_value == 9))
        m_value *= 3;
}

void wordTotal(game::GameState& s, WordMultiplier& multiplier) {
    s.MovePoints += s.WordPoints * multiplier.value();
    s.WordPoints = 0;
    multiplier.reset();
    s.WordFactor = 1;
}

QString moveText(int points) {
    return QStringLiteral("Ce coup vous rapporte: ") + QString::number(points) +
           QStringLiteral(" Points.");
}

QString scoreText(int score) {
    return QStringLiteral("Votre score actuel: ") + QString::number(score) +
           QStringLiteral(" Points.");
}

} // namespace move
