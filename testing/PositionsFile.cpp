// Reading positions written as text.
#include "testing/PositionsFile.h"

#include "game/LetterTable.h"

#include <QFile>

namespace testing_support {

std::vector<NamedPosition> readPositions(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QStringList lines;
    // Blank lines are dropped and the others trimmed before any counting, so an empty square at
    // the start of a row must be written as '.', not as a space.
    for (const QString& l : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (!l.trimmed().isEmpty())
            lines << l.trimmed();
    std::vector<NamedPosition> out;
    for (qsizetype i = 0; i < lines.size();) {
        // A position needs its header plus 16 more lines, so i + 16 must be a valid index.
        // Otherwise only one line is skipped and the search for a header goes on.
        if (!lines[i].startsWith(u'#') || i + 16 >= lines.size()) {
            ++i;
            continue;
        }
        NamedPosition b;
        b.id = lines[i].mid(1).trimmed().section(u' ', 0, 0);
        move::Position& pos = b.position;
        for (auto& column : pos.SG)
            column.fill(QLatin1Char(' '));
        for (int row = 1; row <= 15; ++row) {
            const QString& l = lines[i + row];
            // A short row leaves its remaining squares empty; characters past the fifteenth are
            // ignored.
            for (int col = 1; col <= 15 && col <= l.size(); ++col) {
                const QChar c = l.at(col - 1);
                if (c == u'.')
                    continue;
                pos.SG[col][row] = c.toUpper();
                if (c.isLower())
                    pos.SG2[col][row] = QLatin1Char('?');
            }
        }
        pos.rack = lines[i + 16];
        pos.firstMove = false;
        pos.letterTable = game::standardLetterTable();
        out.push_back(std::move(b));
        // One header, 15 rows and the rack make 17 lines.
        i += 17;
    }
    return out;
}

} // namespace testing_support
