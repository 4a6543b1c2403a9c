// The computer's levels: facile draws among short moves, club takes the top, expert weighs the
// leave and, once the bag is empty, the opponent's reply; champion plays the expert's best
// moves out (libre/Champion.cpp).
#include "libre/Computer.h"

#include "libre/Champion.h"
#include "libre/fast/Bridge.h"

#include "core/Notation.h"
#include "core/Tiles.h"
#include "game/LetterTable.h"

#include <QHash>

#include <algorithm>

namespace libre {

std::optional<Level> levelOf(QStringView name) {
    if (name == u"facile")
        return Level::Facile;
    if (name == u"club")
        return Level::Club;
    if (name == u"expert")
        return Level::Expert;
    if (name == u"champion")
        return Level::Champion;
    return std::nullopt;
}

QString levelName(Level level) {
    switch (level) {
    case Level::Facile:
        return QStringLiteral("facile");
    case Level::Club:
        return QStringLiteral("club");
    case Level::Expert:
        return QStringLiteral("expert");
    case Level::Champion:
        return QStringLiteral("champion");
    }
    return {};
}

QString levelTitle(Level level) {
    const QString name = levelName(level);
    return name.left(1).toUpper() + name.mid(1);
}

QString tilesOf(const finder::Play& play) {
    QString tiles;
    for (int p = 0; p < play.length; ++p)
        if (play.newTiles & (1u << p))
            tiles += (play.blanks & (1u << p)) ? QChar(u'?')
                                               : QChar(QLatin1Char(play.letters[std::size_t(p)]));
    return tiles;
}

namespace {

int tilesValue(const TileCounts& counts) {
    const auto& table = game::standardLetterTable();
    int sum = 0;
    for (int t = 1; t < 27; ++t)
        sum += counts[std::size_t(t)] * game::letterValue(table, game::letterOfTileIndex(t));
    return sum;
}

int size(const TileCounts& counts) {
    int n = 0;
    for (int c : counts)
        n += c;
    return n;
}

// How many of the best candidates the expert looks at in depth once the bag is empty.
constexpr std::size_t EndgameCandidates = 12;

} // namespace

TileCounts leaveOf(const TileCounts& rack, const finder::Play& play) {
    TileCounts leave = rack;
    for (int p = 0; p < play.length; ++p) {
        if (!(play.newTiles & (1u << p)))
            continue;
        const int t = (play.blanks & (1u << p))
                          ? 0
                          : game::tileIndexOf(QLatin1Char(play.letters[std::size_t(p)]));
        --leave[std::size_t(t)];
    }
    return leave;
}

move::Position positionAfter(const move::Position& before, const finder::Play& play,
                             const QString& rack) {
    move::Position p = before;
    const game::Direction d =
        play.horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    for (int i = 0; i < play.length; ++i) {
        if (!(play.newTiles & (1u << i)))
            continue;
        const game::Square q = d.position({play.col, play.row}, i + 1);
        p.SG[q.col][q.row] = QLatin1Char(play.letters[std::size_t(i)]);
        p.SG2[q.col][q.row] = (play.blanks & (1u << i)) ? QChar(u'?') : QChar();
    }
    p.firstMove = false;
    p.rack = rack;
    return p;
}

double Judge::leaveValue(const TileCounts& leave) const {
    return m_leaves ? m_leaves->value(leave) : 0.0;
}

std::vector<Judge::Ranked> Judge::rank(const Situation& s,
                                       const std::vector<finder::Play>& plays) const {
    const TileCounts rack = core::countsOf(s.position.rack);
    std::vector<Ranked> ranked;
    ranked.reserve(plays.size());
    QHash<quint64, double> known;
    auto byEquity = [](const Ranked& a, const Ranked& b) { return a.equity > b.equity; };
    if (s.bag > 0) {
        for (const finder::Play& play : plays) {
            const TileCounts leave = leaveOf(rack, play);
            const quint64 key = Leaves::keyOf(leave);
            auto found = known.constFind(key);
            if (found == known.cend())
                found = known.insert(key, leaveValue(leave));
            ranked.push_back({play, play.points + *found, *found});
        }
        std::stable_sort(ranked.begin(), ranked.end(), byEquity);
        return ranked;
    }
    // The bag is empty: going out wins the others' racks; a tile kept may be lost twice over.
    const int unseenValue = core::tilesValue(s.unseen);
    const int rackSize = size(rack);
    for (const finder::Play& play : plays) {
        const TileCounts leave = leaveOf(rack, play);
        const bool out = play.tilesLaid == rackSize;
        const double kept = tilesValue(leave);
        ranked.push_back({play, play.points + (out ? 2.0 * unseenValue : -2.0 * kept), -kept});
    }
    std::stable_sort(ranked.begin(), ranked.end(), byEquity);
    if (s.opponents != 1 || s.unseen.isEmpty())
        return ranked;
    // One opponent, whose rack is every unseen tile: its best reply to each of the first moves.
    const finder::Finder finder(*m_lexicon);
    const std::size_t deep = std::min(ranked.size(), EndgameCandidates);
    for (std::size_t i = 0; i < deep; ++i) {
        Ranked& r = ranked[i];
        if (r.play.tilesLaid == rackSize)
            continue;
        const double kept = -r.leave;
        const auto replies =
            finder.allMoves(positionAfter(s.position, r.play, s.unseen), move::Rules::club());
        double reply = 0;
        for (const finder::Play& answer : replies) {
            const bool goesOut = answer.tilesLaid == s.unseen.size();
            reply = std::max(reply, answer.points + (goesOut ? 2.0 * kept : 0.0));
        }
        r.equity = r.play.points - reply - kept;
    }
    std::stable_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(deep), byEquity);
    return ranked;
}

std::optional<Choice> Judge::bestExchange(const Situation& s) const {
    const QString& rack = s.position.rack;
    if (s.bag < 7 || rack.isEmpty())
        return std::nullopt;
    const int n = int(rack.size());
    std::optional<Choice> best;
    for (int mask = 1; mask < (1 << n); ++mask) {
        QString back;
        QString kept;
        for (int i = 0; i < n; ++i)
            ((mask >> i) & 1 ? back : kept) += rack.at(i);
        const double v = leaveValue(core::countsOf(kept));
        if (!best || v > best->equity) {
            best = Choice{Choice::Kind::Exchange, {}, core::sortedTiles(back), v};
        }
    }
    return best;
}

Computer::Computer(Level level, std::uint32_t seed, const dict::Lexicon& lexicon,
                   std::shared_ptr<const Leaves> leaves)
    : m_level(level), m_random(seed), m_lexicon(&lexicon), m_judge(lexicon, leaves) {
    if (level == Level::Champion)
        m_table = std::make_shared<const fast::LeaveTable>(leaves.get());
}

Choice Computer::choose(const Situation& s) {
    const std::vector<finder::Play> plays =
        finder::Finder(*m_lexicon).allMoves(s.position, move::Rules::club());
    Choice choice;
    if (plays.empty()) {
        // Nothing to lay: new tiles while the bag allows it.
        if (s.bag >= 7) {
            if (m_level == Level::Expert || m_level == Level::Champion)
                return *m_judge.bestExchange(s);
            choice.kind = Choice::Kind::Exchange;
            choice.exchange = core::sortedTiles(s.position.rack);
        }
        return choice;
    }
    choice.kind = Choice::Kind::Move;
    switch (m_level) {
    case Level::Facile: {
        // A beginner sees short words: one of the moves of at most five letters laying at most
        // four tiles, drawn at random (any move when there is none).
        std::vector<const finder::Play*> simple;
        for (const finder::Play& p : plays)
            if (p.length <= 5 && p.tilesLaid <= 4)
                simple.push_back(&p);
        if (simple.empty())
            for (const finder::Play& p : plays)
                simple.push_back(&p);
        choice.play = *simple[m_random() % simple.size()];
        break;
    }
    case Level::Club:
        choice.play = plays.front();
        break;
    case Level::Expert:
    case Level::Champion: {
        // With the bag empty and one opponent both racks are known: the end is searched.
        if (s.bag == 0 && s.opponents == 1 && !s.unseen.isEmpty())
            return endgameChoice(
                s, *m_lexicon, m_level == Level::Champion ? ChampionEndgameBudget : EndgameBudget);
        // Against one opponent the champion plays its candidates out, exchanges among them.
        if (m_level == Level::Champion && s.opponents == 1 && s.bag > 0)
            return simulatedChoice(s, *m_lexicon, *m_table, m_random);
        const std::vector<Judge::Ranked> ranked = m_judge.rank(s, plays);
        choice.play = ranked.front().play;
        choice.equity = ranked.front().equity;
        if (const auto exchange = m_judge.bestExchange(s);
            exchange && exchange->equity > choice.equity)
            return *exchange;
        // With the bag empty the expert already weighs the opponent's reply to the known rack.
        if (m_level == Level::Champion && s.bag > 0)
            return championChoice(s, ranked, m_judge, *m_lexicon, m_random);
        break;
    }
    }
    choice.equity = m_level == Level::Expert ? choice.equity : choice.play.points;
    return choice;
}

} // namespace libre
