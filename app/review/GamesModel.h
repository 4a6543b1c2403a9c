// « Mes parties »: the list of games, one row per game, sorted through a proxy on raw values.
#pragma once

#include "app/review/GamesParts.h"
#include "coach/Review.h"

#include <QAbstractTableModel>
#include <QFont>

namespace app {

// Holds the game summaries and presents them to Qt views as a flat, read-only table. setGames
// replaces the whole list; views then ask rowCount, columnCount, data and headerData for what to
// show. Each cell has two faces: a raw value under Qt::UserRole for sorting and a formatted text
// under Qt::DisplayRole. Free games, those with libre set, take their own path for some texts and
// for the tooltip.
class GamesModel : public QAbstractTableModel {
  public:
    // The order is that of the columns on screen and of the header lists in headerData. Columns
    // stays last, since its value serves as the column count, and the numeric columns stay from
    // Score on, since data right-aligns everything from there.
    enum Column { Date, Kind, Score, Share, Seven, Columns };
    using QAbstractTableModel::QAbstractTableModel;

    // The swap sits between the reset calls so that views and proxies drop their old indexes;
    // selections and persistent indexes do not survive it.
    void setGames(QList<coach::GameSummary> games) {
        beginResetModel();
        m_games = std::move(games);
        endResetModel();
    }
    // The row is one of this model, so a row from a sorted view must first be mapped back through
    // the proxy. It must be in range, and the reference holds only until the next setGames.
    const coach::GameSummary& game(int row) const { return m_games[row]; }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A valid parent is a cell, and cells have no children in a table.
        return parent.isValid() ? 0 : int(m_games.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : Columns;
    }
    // The index must be valid, as its row is used before any check. A role or column without a
    // case falls through to the empty value at the end, which leaves the view its default.
    QVariant data(const QModelIndex& index, int role) const override {
        const coach::GameSummary& g = m_games[index.row()];
        // Raw values keep the sort right: as text, "9 %" would come after "85 %", and dates would
        // sort by their written form.
        if (role == Qt::UserRole) {
            switch (index.column()) {
            case Date:
                return g.started;
            case Kind:
                return g.kind;
            case Score:
                return g.score;
            case Share:
                return g.share;
            case Seven:
                return g.sevenPlayed;
            }
        } else if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case Date:
                return games::dateText(g.started);
            case Kind:
                // An unfinished game is marked: its score and share are those so far.
                return g.end == coach::GameEnd::Unfinished ? g.kind + games::UnfinishedMark
                                                           : g.kind;
            case Score:
                return g.score;
            // A spread of 12 shows as "+12", 0 as "0" and -5 as "-5", since number() writes only
            // the minus sign.
            case Share:
                // A game against the computer: the spread against the best other player.
                if (g.libre)
                    return g.spread > 0 ? QStringLiteral("+%1").arg(g.spread)
                                        : QString::number(g.spread);
                return QStringLiteral("%1 %").arg(g.share);
            case Seven:
                // A free game shows only the count played, without the possible ones.
                if (g.libre)
                    return QString::number(g.sevenPlayed);
                return games::sevenText(g.sevenPlayed, g.sevenPossible);
            }
        } else if (role == Qt::FontRole && g.end == coach::GameEnd::Unfinished) {
            // Only the italic is set, so the view's own font still supplies the family and size.
            QFont italic;
            italic.setItalic(true);
            return italic;
        } else if (role == Qt::TextAlignmentRole && index.column() >= Score) {
            return int(Qt::AlignRight | Qt::AlignVCenter);
        } else if (role == Qt::ToolTipRole && g.libre) {
            // The players and levels, the scores and the result, the list it was played with.
            return QStringLiteral("%1 : %2 tours, %3 ; %4")
                .arg(g.kind)
                .arg(g.moves)
                .arg(g.result, g.wordList.isEmpty()
                                   ? QStringLiteral("liste du jeu")
                                   : QStringLiteral("liste « %1 »").arg(g.wordList));
        } else if (role == Qt::ToolTipRole) {
            // A duplicate game's kind, which may be too long for its column, then its turns.
            return QStringLiteral("%1%2 %3, partie %4")
                .arg(g.duplicate ? g.kind + QStringLiteral(" : ") : QString())
                .arg(g.moves)
                .arg(g.duplicate ? QStringLiteral("tours") : QStringLiteral("coups"))
                .arg(g.end == coach::GameEnd::Unfinished ? QStringLiteral("inachevée")
                     : g.duplicate                       ? QStringLiteral("finie")
                     : g.end == coach::GameEnd::Bag      ? QStringLiteral("finie au bout du sac")
                                                         : QStringLiteral("arrêtée"));
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Returning nothing for the vertical header replaces the row numbers the base class would
        // give.
        if (orientation != Qt::Horizontal)
            return {};
        // Short names over narrow columns; the whole name on hover.
        static const QStringList names = {QStringLiteral("Date"), QStringLiteral("Type"),
                                          QStringLiteral("Score"), QStringLiteral("Part"),
                                          QStringLiteral("Sept")};
        // Both lists are indexed by Column, so a new column needs an entry at the same place in
        // each. value() gives an empty text for a section out of range.
        static const QStringList tips = {
            QStringLiteral("Début de la partie"), QStringLiteral("Classique, duplicate ou libre"),
            QStringLiteral("Score final (le vôtre)"),
            QStringLiteral("Part du meilleur (ou des tops) ; écart avec le meilleur adversaire "
                           "dans une partie libre"),
            QStringLiteral("Coups de sept lettres joués / possibles")};
        if (role == Qt::DisplayRole)
            return names.value(section);
        if (role == Qt::ToolTipRole)
            return tips.value(section);
        return {};
    }

  private:
    // In the order given to setGames; sorting happens in the proxy and never moves these.
    QList<coach::GameSummary> m_games;
};

} // namespace app
