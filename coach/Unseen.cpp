// The tiles the player has not seen.
#include "coach/Unseen.h"

#include "game/LetterTable.h"

#include <QStringList>

#include <numeric>

namespace coach {

QString shownRackLetters(const std::array<int, 7>& slotImages) {
    QString letters;
    for (int image : slotImages) {
        // Indexes above 26 are skipped as well as negative ones, so the text can be shorter than
        // seven letters.
        if (image >= 0 && image <= 26)
            letters += game::letterOfTileIndex(image);
    }
    return letters;
}

// Starts from the full distribution and takes one off for each tile seen; nothing stops a count at
// zero.
TileCounts unseenTiles(const game::Grid& SG, const game::Grid& SG2, const QString& shownRack) {
    TileCounts counts{};
    for (int i = 0; i < 27; ++i)
        counts[static_cast<std::size_t>(i)] = game::tileCountOf(i);
    // A character with no tile index changes no count.
    auto take = [&counts](QChar letter) {
        const int index = game::tileIndexOf(letter);
        if (index >= 0)
            --counts[static_cast<std::size_t>(index)];
    };
    for (int col = 1; col <= 15; ++col) {
        for (int row = 1; row <= 15; ++row) {
            const QChar letter = SG[col][row];
            // A default QChar is null, so squares never filled count as empty too.
            if (game::isEmptySquare(letter) || letter.isNull())
                continue;
            // SG gives the letter a blank plays as: a blank laid as E lowers the count of "?" and
            // leaves E alone.
            take(game::isBlankMark(SG2[col][row]) ? QLatin1Char('?') : letter);
        }
    }
    for (const QChar letter : shownRack)
        take(letter);
    return counts;
}

int totalOf(const TileCounts& counts) {
    // With nothing on the board or rack this is the whole bag, 102.
    return std::accumulate(counts.begin(), counts.end(), 0);
}

QString countsText(const TileCounts& counts) {
    QStringList parts;
    for (int i = 0; i < 27; ++i)
        parts << QStringLiteral("%1%2")
                     .arg(game::letterOfTileIndex(i))
                     .arg(counts[static_cast<std::size_t>(i)]);
    return parts.join(QLatin1Char(' '));
}

} // namespace coach
