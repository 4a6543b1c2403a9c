// A duplicate game played by the duplicate game itself, every kind of answer given, with the
// finder's list of each turn under club rules kept aside: the reference the review of a
// duplicate record is checked against.
#pragma once

#include "duplicate/Record.h"
#include "finder/Finder.h"

#include <QList>

#include <algorithm>
#include <memory>

namespace testing_support {

struct PlayedDuplicate {
    duplicate::Record record;
    QList<game::Grid> before;      // the board as each turn found it
    QList<core::Move> finderFirst; // the finder's first move of each turn, under club rules
    QList<int> answerPoints;       // what each answer scored (0: none, or refused)
    QList<core::Move> answered;    // the move each answer gave; no word when none was a move
};

// Turn by turn: the top, nothing, a lesser move, a refused word; `turns` at most, and the game
// left unfinished when it runs on. Game 0: one's own draws, one turn.
inline PlayedDuplicate playDuplicate(std::shared_ptr<const dict::Lexicon> words,
                                     std::uint32_t number, int turns) {
    duplicate::Game game(words);
    if (number)
        game.startNumbered(number);
    else
        game.startOwn();
    PlayedDuplicate played;
    for (int t = 0; t < turns; ++t) {
        // A game of one's own draws is given its first draw only.
        if (!number && t == 0)
            game.offerDraw(u"EARTSIN");
        if (game.phase() != duplicate::Game::Phase::Thinking)
            break;
        const std::vector<finder::Play> plays =
            finder::Finder(*words).allMoves(game.position(), move::Rules::club());
        if (plays.empty())
            break;
        played.before << game.board();
        played.finderFirst << finder::Finder::toMove(plays.front());
        const core::Move lesser =
            finder::Finder::toMove(plays[std::min<std::size_t>(3, plays.size() - 1)]);
        const std::size_t before = game.turns().size();
        core::Move answer;
        switch (t % 4) {
        case 0:
        case 2:
            answer = t % 4 == 0 ? played.finderFirst.last() : lesser;
            game.submit(answer.word,
                        core::coordinateText(answer.col, answer.row, answer.horizontal));
            break;
        case 1:
            game.submitNothing();
            break;
        default:
            game.submit(u"ZZZZ", u"H8");
            break;
        }
        if (std::size_t(game.turns().size()) == before)
            break;
        const duplicate::Answer& a = game.turns().last().answer;
        played.answerPoints << (a.legal ? a.points : 0);
        played.answered << answer;
    }
    played.record = duplicate::recordOf(
        game, QDateTime(QDate(2026, 12, 1), QTime(9, 15, 30, 125), Qt::UTC).addDays(number % 20),
        0);
    return played;
}

} // namespace testing_support
