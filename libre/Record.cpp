// Records of games against the computer.
#include "libre/Record.h"

#include "files/IsoTime.h"
#include "files/ListName.h"
#include "files/SafeFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace libre {

namespace {

// Saves a game as JSON lines and brings it back to the same state. toJsonLines writes a header,
// then the turns, then an end line once the game is over; fromJsonLines checks those lines in that
// order and builds a Record. resume deals the game again from the recorded seed and replays the
// turns, comparing the outcome with the record. File names start with the start time, which lets
// lastUnfinished take the last name as the latest game.
constexpr qint64 MaxRecordBytes = 4 << 20;

// Compact JSON holds no raw newline, even within strings, so the reader can split the text on
// newlines before parsing anything.
QByteArray line(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

// These words are part of the format: fromJsonLines compares against the same ones.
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

// Columns and rows are counted from 1, so a missing number, which reads as 0, is refused too.
bool onBoard(int n) {
    return n >= 1 && n <= 15;
}

} // namespace

QByteArray toJsonLines(const Game& game, const QDateTime& started, const QString& wordList) {
    QJsonArray seats;
    for (const Seat& s : game.seats())
        seats.append(s.name());
    QByteArray text = line({{"type", "game"},
                            {"kind", "libre"},
                            {"version", RecordVersion},
                            {"started", files::isoWithOffset(started)},
                            {"seed", qint64(game.seed())},
                            {"seats", seats},
                            {"wordList", wordList}});
    for (const Turn& t : game.turns()) {
        // Seats are numbered from 1 in the file and from 0 in memory; fromJsonLines subtracts the
        // 1 again. A pass needs no fields beyond these.
        QJsonObject o{{"type", "turn"},
                      {"seat", t.seat + 1},
                      {"rack", t.rack},
                      {"play", kindName(t.kind)},
                      {"bag", t.bag}};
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
    // The absence of this line is what marks a game as unfinished when it is read back.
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

// Stops at the first line that breaks a rule and returns nothing, with the line number in the
// reason. It checks the form of the record; whether the turns can really be played is left to
// resume.
std::optional<Record> fromJsonLines(const QByteArray& text, QString* why) {
    Record r;
    int number = 0;
    auto fail = [&](const QString& reason) {
        if (why)
            *why = QStringLiteral("ligne %1 : %2").arg(number).arg(reason);
        return std::nullopt;
    };
    for (const QByteArray& raw : text.split('\n')) {
        ++number;
        if (raw.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(raw, &error);
        // A line cut short in the middle of writing ends up here, as it is no longer complete
        // JSON.
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return fail(QStringLiteral("ce n'est pas une ligne JSON entière"));
        const QJsonObject o = document.object();
        const QString type = o.value("type").toString();
        // Tested before the type, so anything but blank lines after the end is refused, a second
        // end line included.
        if (r.finished)
            return fail(QStringLiteral("une ligne après la fin de la partie"));
        if (number == 1) {
            if (type != QLatin1String("game") ||
                o.value("kind").toString() != QLatin1String("libre"))
                return fail(QStringLiteral("ce n'est pas une partie libre"));
            // Older versions go on; an absent version reads as 0 and counts as older.
            if (const int version = o.value("version").toInt(); version > RecordVersion)
                return fail(QStringLiteral("version %1, plus récente que ce programme (%2)")
                                .arg(version)
                                .arg(RecordVersion));
            r.started = QDateTime::fromString(o.value("started").toString(), Qt::ISODateWithMs);
            // Checked whole, before it is cut to 32 bits: 4,403,389,206 is no game 108,421,910.
            const qint64 seed = o.value("seed").toInteger();
            r.wordList = o.value("wordList").toString();
            // The name becomes a folder under the data folder, as an imported list's name does.
            if (!r.wordList.isEmpty())
                if (const QString why = files::listNameProblem(r.wordList); !why.isEmpty())
                    return fail(QStringLiteral("liste de mots refusée : ") + why.chopped(1));
            for (const QJsonValue& v : o.value("seats").toArray()) {
                const auto seat = Seat::parse(v.toString());
                if (!seat)
                    return fail(QStringLiteral("joueur inconnu"));
                r.seats << *seat;
            }
            // A missing seed reads as 0 and fails here. The upper bound is the largest signed
            // 32-bit number, so the cast below loses nothing.
            if (seed < 1 || seed > 2147483647 || r.seats.size() < 2 || r.seats.size() > 4)
                return fail(QStringLiteral("en-tête mal formé"));
            r.seed = std::uint32_t(seed);
        } else if (type == QLatin1String("turn")) {
            Turn t;
            // A missing seat becomes -1, which the seat test after the branches refuses.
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
                // Not stored in the file: it follows from the number of tiles.
                t.move.tilesLaid = int(t.move.tiles.size());
                // The tiles laid must all come out of the rack the turn was played from, so a rack
                // with one E cannot lay two.
                if (t.move.word.isEmpty() || !onBoard(t.move.col) || !onBoard(t.move.row) ||
                    t.move.tiles.isEmpty() || !core::without(t.rack, t.move.tiles))
                    return fail(QStringLiteral("coup mal formé"));
            } else if (play == QLatin1String("exchange")) {
                t.kind = Turn::Kind::Exchange;
                t.exchanged = o.value("tiles").toString();
            } else if (play != QLatin1String("pass")) {
                return fail(QStringLiteral("tour mal formé"));
            }
            // Common to the three kinds of turn, hence placed after their branches. A seat is
            // valid only below the header's number of seats: with two seats, the file may say 1 or
            // 2.
            if (t.seat < 0 || t.seat >= r.seats.size() || t.rack.size() > 7 ||
                !core::areTiles(t.rack))
                return fail(QStringLiteral("tour mal formé"));
            r.turns << t;
        } else if (type == QLatin1String("end")) {
            r.finished = true;
            // Mirrors the writer, which knows two endings: anything other than "out" reads as
            // scoreless.
            r.end = o.value("how").toString() == QLatin1String("out") ? Game::End::Out
                                                                      : Game::End::Scoreless;
            for (const QJsonValue& v : o.value("scores").toArray())
                r.scores << v.toInt();
            // One score for each seat is required, because resume compares the whole list with the
            // game's own.
            if (r.scores.size() != r.seats.size())
                return fail(QStringLiteral("fin mal formée"));
        } else {
            return fail(QStringLiteral("ligne inconnue"));
        }
    }
    // Reached without seats only when the text had nothing but blank lines, since any other first
    // line is either a valid header or an error.
    if (r.seats.isEmpty())
        return fail(QStringLiteral("fichier vide"));
    return r;
}

QString recordFolder(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("libre"));
}

// The fields run from year to milliseconds at fixed width, so sorting by name sorts by start time.
// If the name is taken, -2, -3 and so on are tried. Nothing is created here, so the name is free
// only at the moment of the test.
QString newRecordName(const QString& folder, const QDateTime& started) {
    const QString base = started.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QDir dir(folder);
    QString name = base + QStringLiteral(".jsonl");
    for (int n = 2; dir.exists(name); ++n)
        name = QStringLiteral("%1-%2.jsonl").arg(base).arg(n);
    return name;
}

// Asks for more than lastUnfinished does, which lists plain files: an odd entry shows up here but
// cannot hide the last game there.
QStringList recordNames(const QString& folder) {
    return QDir(folder).entryList(
        {QStringLiteral("*.jsonl")},
        QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

std::optional<Record> readRecordFile(const QString& path, QString* why) {
    // Gathered locally because the caller may pass null, and because the final message wraps it
    // with the path. On success the caller's text is left untouched.
    QString reason;
    const std::optional<QByteArray> text = files::readRegularFile(path, MaxRecordBytes, &reason);
    std::optional<Record> record;
    if (text)
        record = fromJsonLines(*text, &reason);
    if (!record && why)
        *why = QStringLiteral("Partie libre illisible « %1 » : %2")
                   .arg(QDir::toNativeSeparators(path), reason);
    return record;
}

// Looks at the last name alone: an older unfinished game is not offered once a later one exists.
std::optional<Unfinished> lastUnfinished(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return std::nullopt;
    QString why;
    const std::optional<QByteArray> text =
        files::readRegularFile(QDir(folder).filePath(names.back()), MaxRecordBytes, &why);
    std::optional<Record> record;
    if (text)
        record = fromJsonLines(*text, &why);
    // Returned as a result and not as nothing, so that the caller can tell an unreadable last game
    // from no game to resume.
    if (!record)
        return Unfinished{names.back(), std::nullopt, why};
    // A game without a single turn has nothing to resume and is treated like a finished one.
    if (record->finished || record->turns.isEmpty())
        return std::nullopt;
    return Unfinished{names.back(), std::move(record), {}};
}

// The game must be started first, since the recorded turns only make sense on the deal that this
// seed and these seats give.
QString resume(Game& game, const Record& record) {
    game.start(record.seed, record.seats);
    if (const QString why = game.replay(record.turns); !why.isEmpty())
        return why;
    // Checked both ways: a record marked finished must end the game, and one without an end line
    // must leave it open.
    if (game.over() != record.finished)
        return record.finished ? QStringLiteral("la partie ne finit pas où elle a fini")
                               : QStringLiteral("la partie finit là où elle ne l'était pas");
    // Scores are compared for a finished game only, as an unfinished record holds none.
    if (record.finished && game.scores() != record.scores)
        return QStringLiteral("les scores de la fin ne sont pas ceux enregistrés");
    return {};
}

} // namespace libre
