// A game played by the finder from a fixed bag, recorded as the game records it, with the
// finder's list of every position kept aside: the reference the review is checked against.
#pragma once

#include "coach/Record.h"
#include "finder/Finder.h"
#include "game/LetterTable.h"

#include <QList>

#include <algorithm>

#include <vector>

namespace testing_support {

struct PlayedGame {
    coach::GameRecord record;
    QList<int> bestPoints;               // the finder's best of each position
    QList<QStringList> bestWordsInOrder; // every word of each position's list, best first
};

// Each move is the finder's `ranks[i % ranks.size()]`-th move (capped to the list), so that some
// moves miss the best; stops early when a position has no move.
inline PlayedGame playGame(const dict::Lexicon& words, int moves, const QList<int>& ranks) {
    const QString bag = QStringLiteral("ESARTINULOEAIMDPCRSNETEOUAGBLIEVHSQFARTNEJOUXYEDIZKWSTLA"
                                       "ERNIEOUSTMAECRPOLDIEN?ESTRAUBIOEGNVAIREFHLTEOMCN?SIA");
    int drawn = 0;
    move::Position position;
    for (auto& column : position.SG)
        column.fill(QLatin1Char(' '));
    position.letterTable = game::standardLetterTable();
    position.firstMove = true;
    PlayedGame game;
    game.record.started = QDateTime(QDate(2025, 1, 12), QTime(18, 30, 5, 250), Qt::UTC);
    for (int i = 0; i < moves; ++i) {
        while (position.rack.size() < 7 && drawn < bag.size())
            position.rack += bag.at(drawn++);
        const std::vector<finder::Play> plays =
            finder::Finder(words).allMoves(position, move::Rules::own());
        if (plays.empty())
            break;
        const int rank = std::min<int>(ranks[i % ranks.size()], int(plays.size()) - 1);
        const finder::Play& play = plays[std::size_t(rank)];
        coach::MoveRecord m;
        const core::Move move = finder::Finder::toMove(play);
        m.word = move.word;
        m.col = move.col;
        m.row = move.row;
        m.horizontal = move.horizontal;
        m.points = move.points;
        m.bestPoints = plays.front().points;
        m.rack = position.rack;
        m.sevenPlayed = play.tilesLaid == 7;
        m.sevenPossible = std::any_of(plays.begin(), plays.end(),
                                      [](const finder::Play& p) { return p.tilesLaid == 7; });
        QStringList inOrder;
        for (const finder::Play& p : plays)
            inOrder << finder::Finder::toMove(p).word.toUpper();
        for (int p = 0; p < play.length; ++p) {
            if (!((play.newTiles >> p) & 1))
                continue;
            const bool blank = (play.blanks >> p) & 1;
            const QChar letter = QLatin1Char(play.letters[std::size_t(p)]);
            const int col = play.horizontal ? play.col + p : play.col;
            const int row = play.horizontal ? play.row : play.row + p;
            position.SG[col][row] = letter;
            if (blank)
                position.SG2[col][row] = QLatin1Char('?');
            const QChar tile = blank ? QLatin1Char('?') : letter;
            m.tiles += tile;
            position.rack.remove(position.rack.indexOf(tile), 1);
        }
        position.firstMove = false;
        game.record.moves << m;
        game.bestPoints << plays.front().points;
        game.bestWordsInOrder << inOrder;
    }
    game.record.finalScore = game.record.score(); // the sum, while the game is not ended
    game.record.end = coach::GameEnd::Stop;
    return game;
}

} // namespace testing_support
