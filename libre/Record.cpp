// Records of games against the computer.
#include "libre/Record.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace libre {

namespace {

// Turns a game into JSON lines and reads such text back. Writing makes one compact object per
// line: a header, one line per turn, and an end line once the game is over. Reading takes the
// lines in that order, fills a Record as it goes and stops at the first line it refuses. Both
// sides must agree on the key names, on the words for a turn's kind, and on seats counted from 1
// in the text but from 0 in memory. Choosing a file name is separate and only looks at the folder.
QByteArray line(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

// fromJsonLines compares "play" with these same words, so a change here needs the same change
// there. A kind outside the switch would be written as an empty word, which the reader refuses.
QString kindName(Turn::Kind k) {
    switch (k) {
    case Turn::Kind::Move:
        return QStringLiteral("move");
    case Turn::Kind::Pass:
        return QStringLiteral("pass");
    case Turn::Kind::Exchange:
        return QStringLiteral("exchange");
    }
    return {};
}

} // namespace

// Builds the whole text from the game as it stands, keeping nothing between calls, so it can be
// called again after each turn.
QByteArray toJsonLines(const Game& game, const QDateTime& started) {
    QJsonArray seats;
    for (const Seat& s : game.seats())
        seats.append(s.name());
    // The seed is widened to a signed 64-bit number: above 2147483647 it would turn negative in a
    // signed 32-bit one.
    QByteArray text = line({{"type", "game"},
                            {"kind", "libre"},
                            {"version", 2},
                            {"started", started.toString(Qt::ISODateWithMs)},
                            {"seed", qint64(game.seed())},
                            {"seats", seats}});
    for (const Turn& t : game.turns()) {
        QJsonObject o{{"type", "turn"},
                      {"seat", t.seat + 1},
                      {"rack", t.rack},
                      {"play", kindName(t.kind)},
                      {"bag", t.bag}};
        // Only the keys that the kind needs are added; a pass has none beyond the common ones.
        if (t.kind == Turn::Kind::Move) {
            o.insert("word", t.move.word);
            o.insert("col", t.move.col);
            o.insert("row", t.move.row);
            o.insert("dir", t.move.horizontal ? "h" : "v");
            o.insert("tiles", t.move.tiles);
            o.insert("points", t.move.points);
        } else if (t.kind == Turn::Kind::Exchange) {
            o.insert("tiles", t.exchanged);
        }
        text += line(o);
    }
    // An unfinished game gets no end line, and that absence is how the reader tells it from a
    // finished one.
    if (game.over()) {
        QJsonArray scores;
        for (int s : game.scores())
            scores.append(s);
        text += line({{"type", "end"},
                      {"how", game.end() == Game::End::Out ? "out" : "scoreless"},
                      {"scores", scores}});
    }
    return text;
}

// Gives nothing on the first bad line, with the reason in `why` when the caller passed one. The
// record is built locally, so a half-read one never gets out.
std::optional<Record> fromJsonLines(const QByteArray& text, QString* why) {
    Record r;
    int number = 0;
    // Holds `number` by reference, so the message names the line being read when the failure
    // happens.
    auto fail = [&](const char* reason) {
        if (why)
            *why = QStringLiteral("ligne %1 : %2").arg(number).arg(QString::fromUtf8(reason));
        return std::nullopt;
    };
    // The newline ending the last line yields one more, empty piece, skipped below. Blank lines
    // are counted before being skipped, which keeps the numbers in messages true to the file.
    for (const QByteArray& raw : text.split('\n')) {
        ++number;
        if (raw.isEmpty())
            continue;
        // Text that is not a JSON object gives an empty object here, hence an empty type, which is
        // refused like an unknown line.
        const QJsonObject o = QJsonDocument::fromJson(raw).object();
        const QString type = o.value("type").toString();
        // The header is accepted on the first line only; a second one further down falls through
        // to the unknown line.
        if (number == 1) {
            if (type != QLatin1String("game") || o.value("kind").toString() != QLatin1String("libre"))
                return fail("ce n'est pas une partie libre");
            r.seed = std::uint32_t(o.value("seed").toInteger());
            for (const QJsonValue& v : o.value("seats").toArray()) {
                const auto seat = Seat::parse(v.toString());
                if (!seat)
                    return fail("joueur inconnu");
                r.seats << *seat;
            }
            // A missing or unreadable seed reads as 0 and is refused here.
            if (r.seed < 1 || r.seats.size() < 2 || r.seats.size() > 4)
                return fail("en-tête mal formé");
        } else if (type == QLatin1String("turn")) {
            Turn t;
            // A missing seat reads as 0, so becomes -1 and fails the range check below.
            t.seat = o.value("seat").toInt() - 1;
            t.rack = o.value("rack").toString();
            t.bag = o.value("bag").toInt();
            const QString play = o.value("play").toString();
            if (play == QLatin1String("move")) {
                t.kind = Turn::Kind::Move;
                t.move.word = o.value("word").toString();
                t.move.col = o.value("col").toInt();
                t.move.row = o.value("row").toInt();
                t.move.horizontal = o.value("dir").toString() == QLatin1String("h");
                t.move.tiles = o.value("tiles").toString();
                t.move.points = o.value("points").toInt();
                // Not stored in the text: it is the length of `tiles`, so three characters there
                // give 3.
                t.move.tilesLaid = int(t.move.tiles.size());
            } else if (play == QLatin1String("exchange")) {
                t.kind = Turn::Kind::Exchange;
                t.exchanged = o.value("tiles").toString();
            } else if (play != QLatin1String("pass")) {
                return fail("tour mal formé");
            }
            if (t.seat < 0 || t.seat >= r.seats.size())
                return fail("tour mal formé");
            r.turns << t;
        } else if (type == QLatin1String("end")) {
            r.finished = true;
            for (const QJsonValue& v : o.value("scores").toArray())
                r.scores << v.toInt();
        } else {
            return fail("ligne inconnue");
        }
    }
    // Reached with no seats when the text is empty or holds blank lines only.
    if (number == 0 || r.seats.isEmpty())
        return fail("fichier vide");
    return r;
}

// Tries the start time alone, to the millisecond, then the same with -2, -3 and so on until no
// such file exists. The name is not reserved: the caller has to create the file.
QString newRecordName(const QString& folder, const QDateTime& started) {
    const QString base = started.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QDir dir(folder);
    QString name = base + QStringLiteral(".jsonl");
    for (int n = 2; dir.exists(name); ++n)
        name = QStringLiteral("%1-%2.jsonl").arg(base).arg(n);
    return name;
}

} // namespace libre
