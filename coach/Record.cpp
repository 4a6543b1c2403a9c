// Game records: the JSON-lines text and the folder of files.
#include "coach/Record.h"

#include "coach/Texts.h"
#include "files/IsoTime.h"
#include "files/ListName.h"
#include "files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace coach {

namespace {

// Far above any real game (a few kilobytes).
constexpr qint64 RecordMaxBytes = 16 << 20;
// Far above any real move or game; a value beyond them is a damaged record, and the sums of a
// file within them cannot overflow.
constexpr int MaxMovePoints = 10000;
// The sum is tested after each addition, so it peaks at 1,000,000 + 10,000 = 1,010,000, far inside
// an int.
constexpr int MaxGamePoints = 1000000;
// Columns and rows are counted from 1 to this number, both ends included.
constexpr int BoardSize = 15;
// Used both to name new files and to filter the folder in fileNames(): with another value, the
// records already there would no longer be listed.
const QString Extension = QStringLiteral(".jsonl");

// The `how` word of the end line. fromJsonLines() accepts exactly these two words, so both places
// must change together. Unfinished gives an empty text, which does not reach a file because
// toJsonLines() then leaves the end line out.
QString endName(GameEnd end) {
    switch (end) {
    case GameEnd::Bag:
        return QStringLiteral("bag");
    case GameEnd::Stop:
        return QStringLiteral("stop");
    case GameEnd::Unfinished:
        break;
    }
    return {};
}

// Compact output holds no raw line break, as JSON escapes those inside strings, so the '\n' added
// here is the one separator fromJsonLines() can split on. Qt writes the keys sorted, not in the
// order the caller lists them.
QByteArray line(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// At most seven tiles, each a capital or a blank; empty when the rack was not known.
bool isRackText(const QString& rack) {
    // An empty rack passes this test and the next one, since all_of is true of an empty range. A
    // lower-case letter is refused: a blank is kept as "?", not as the letter it stood for.
    if (rack.size() > 7)
        return false;
    return std::all_of(rack.begin(), rack.end(), [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('?');
    });
}

// `rack` holds every tile of `tiles`, counted with repeats.
bool holds(QString rack, const QString& tiles) {
    // `rack` is a copy taken by value, used up as tiles are matched: "AAB" holds "AA", but "AB"
    // does not, its single A being gone at the second look. A "?" in the rack matches a "?" in
    // `tiles` and does not stand in for a letter.
    for (const QChar tile : tiles) {
        const qsizetype at = rack.indexOf(tile);
        if (at < 0)
            return false;
        rack.remove(at, 1);
    }
    return true;
}

// For messages only; the paths handed to Qt keep their forward slashes.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

// In a game against the computer `moves` holds every seat's turns, so their sum would mix in the
// other seats' points; finalScore is used there even while the game runs.
int GameRecord::score() const {
    if (end != GameEnd::Unfinished || libre)
        return finalScore;
    int sum = 0;
    for (const MoveRecord& m : moves)
        sum += m.points;
    return sum;
}

int GameRecord::bestSum() const {
    int sum = 0;
    for (const MoveRecord& m : moves)
        sum += m.bestPoints;
    return sum;
}

// An ended game is measured by its finalScore, a running one by its points so far. With no move
// yet both arguments are 0, and sharePercent decides what that gives.
int GameRecord::share() const {
    return sharePercent(score(), bestSum());
}

int GameRecord::sevenPlayed() const {
    return static_cast<int>(std::count_if(moves.begin(), moves.end(),
                                          [](const MoveRecord& m) { return m.sevenPlayed; }));
}

int GameRecord::sevenPossible() const {
    return static_cast<int>(std::count_if(moves.begin(), moves.end(),
                                          [](const MoveRecord& m) { return m.sevenPossible; }));
}

// The version written is RecordVersion, not game.version: a version 1 record saved again becomes
// version 2, its unknown racks written as empty texts, which the reader accepts. The fields of
// duplicate and computer games are not written.
QByteArray toJsonLines(const GameRecord& game) {
    QByteArray text = line({{QStringLiteral("type"), QStringLiteral("game")},
                            {QStringLiteral("version"), RecordVersion},
                            {QStringLiteral("started"), files::isoWithOffset(game.started)},
                            {QStringLiteral("hint"), game.hintUsed},
                            {QStringLiteral("wordList"), game.wordList}});
    // The reader demands each of these keys with its type, so a key dropped or renamed here makes
    // every new file with a move unreadable.
    for (const MoveRecord& m : game.moves)
        text +=
            line({{QStringLiteral("type"), QStringLiteral("move")},
                  {QStringLiteral("word"), m.word},
                  {QStringLiteral("col"), m.col},
                  {QStringLiteral("row"), m.row},
                  {QStringLiteral("dir"), m.horizontal ? QStringLiteral("h") : QStringLiteral("v")},
                  {QStringLiteral("tiles"), m.tiles},
                  {QStringLiteral("rack"), m.rack},
                  {QStringLiteral("points"), m.points},
                  {QStringLiteral("best"), m.bestPoints},
                  {QStringLiteral("sevenPossible"), m.sevenPossible},
                  {QStringLiteral("sevenPlayed"), m.sevenPlayed},
                  {QStringLiteral("hint"), m.hintUsed}});
    // The missing end line is what marks a game as unfinished when it is read back.
    if (game.end != GameEnd::Unfinished)
        text += line({{QStringLiteral("type"), QStringLiteral("end")},
                      {QStringLiteral("how"), endName(game.end)},
                      {QStringLiteral("score"), game.finalScore}});
    return text;
}

// Strict reading: the first fault rejects the whole text, so a caller gets a complete game or
// none. The order of the checks decides which reason is given.
std::optional<GameRecord> fromJsonLines(const QByteArray& text, QString* reason) {
    // `reason` may be null. The lambda returns nullopt, which each `return fail(…)` turns into the
    // empty optional.
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    QList<QByteArray> lines = text.split('\n');
    // The final '\n' leaves one empty piece after it: "a\nb\n" splits into "a", "b" and "". Just
    // that one is dropped, so a blank line elsewhere fails as unreadable, while a last line
    // without its '\n' is still read.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return fail(QStringLiteral("fichier vide"));

    GameRecord game;
    bool ended = false;
    int pointsSum = 0, bestSum = 0; // each stays at most MaxGamePoints + MaxMovePoints
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString where = QStringLiteral("ligne %1").arg(i + 1);
        QJsonParseError parse;
        const QJsonDocument doc = QJsonDocument::fromJson(lines[i], &parse);
        // A line may be valid JSON and still be refused, an array for instance.
        if (parse.error != QJsonParseError::NoError || !doc.isObject())
            return fail(where + QStringLiteral(" illisible"));
        const QJsonObject o = doc.object();
        const QString type = o.value(QStringLiteral("type")).toString();
        // JSON numbers are doubles, and toInt() gives 0 for one that is not whole: 12.5 is
        // compared with 0 and refused, 12 with 12 and kept. A missing key or a quoted number fails
        // isDouble().
        auto isInt = [&o](const char* key, int low, int high) {
            const QJsonValue v = o.value(QLatin1String(key));
            return v.isDouble() && v.toDouble() >= low && v.toDouble() <= high &&
                   v.toDouble() == static_cast<double>(v.toInt());
        };
        // A missing key gives an undefined value, so this and isString test presence and type at
        // once.
        auto isBool = [&o](const char* key) { return o.value(QLatin1String(key)).isBool(); };
        auto isString = [&o](const char* key) { return o.value(QLatin1String(key)).isString(); };

        if (i == 0) {
            if (type != QLatin1String("game"))
                return fail(QStringLiteral("en-tête de partie manquant"));
            // The upper bound is INT_MAX rather than RecordVersion so that a newer file gets past
            // here and is told apart below from a damaged one.
            if (!isInt("version", 1, INT_MAX))
                return fail(where + QStringLiteral(" : version manquante"));
            game.version = o.value(QStringLiteral("version")).toInt();
            // Duplicate games keep records of their own kind, read by their window, with
            // versions of their own: the kind is told first.
            if (o.contains(QStringLiteral("kind")))
                return fail(QStringLiteral("une partie « %1 », que la fenêtre de ce jeu lit")
                                .arg(o.value(QStringLiteral("kind")).toString()));
            // Tested before the other header fields: a newer format that changed them is then
            // reported as newer, not as incomplete.
            if (game.version > RecordVersion)
                return fail(QStringLiteral("version %1, plus récente que ce programme (il lit "
                                           "jusqu'à la version %2) : mettez Brivane à jour")
                                .arg(game.version)
                                .arg(RecordVersion));
            // A missing or mistyped `started` reads as an empty text, which gives an invalid date
            // and is caught by the next test.
            game.started = QDateTime::fromString(o.value(QStringLiteral("started")).toString(),
                                                 Qt::ISODateWithMs);
            if (!game.started.isValid() || !isBool("hint"))
                return fail(where + QStringLiteral(" : en-tête incomplet"));
            game.hintUsed = o.value(QStringLiteral("hint")).toBool();
            // Records written before the list was named were played with the game's own.
            game.wordList = o.value(QStringLiteral("wordList")).toString();
            // The name becomes a folder under the data folder, as an imported list's name does.
            if (!game.wordList.isEmpty())
                if (const QString why = files::listNameProblem(game.wordList); !why.isEmpty())
                    return fail(where + QStringLiteral(" : liste de mots refusée : ") +
                                why.chopped(1));
        } else if (ended) {
            // Reached for whatever follows the end line, even a well-formed move or a second end.
            return fail(where + QStringLiteral(" : ligne après la fin de la partie"));
        } else if (type == QLatin1String("move")) {
            const QString dir = o.value(QStringLiteral("dir")).toString();
            // The full int range makes this a test of presence and type alone; the limits come
            // later with their own message, so a missing number and an absurd one are reported
            // differently.
            if (!isString("word") || !isInt("col", INT_MIN, INT_MAX) ||
                !isInt("row", INT_MIN, INT_MAX) || !isString("tiles") ||
                !isInt("points", INT_MIN, INT_MAX) || !isInt("best", INT_MIN, INT_MAX) ||
                !isBool("sevenPossible") || !isBool("sevenPlayed") || !isBool("hint") ||
                (dir != QLatin1String("h") && dir != QLatin1String("v")))
                return fail(where + QStringLiteral(" : coup incomplet"));
            // The whole word on the board, the points of a real move, the totals of a real game.
            const bool horizontal = dir == QLatin1String("h");
            // A word longer than the board leaves no start square: lastStart 0.
            const qsizetype length =
                std::max<qsizetype>(o.value(QStringLiteral("word")).toString().size(), 1);
            // The last square, along the word's direction, from which it still fits: 15 - 7 + 1 =
            // 9 for seven letters, covering 9 to 15. Sixteen letters give 0, and the range 1 to 0
            // below admits no start.
            const int lastStart = static_cast<int>(std::max<qsizetype>(BoardSize - length + 1, 0));
            // The limit applies along the word, the other axis being free: seven letters laid
            // vertically start at row 9 at most, in any column from 1 to 15.
            if (!isInt("col", 1, horizontal ? lastStart : BoardSize) ||
                !isInt("row", 1, horizontal ? BoardSize : lastStart) ||
                !isInt("points", 0, MaxMovePoints) || !isInt("best", 0, MaxMovePoints))
                return fail(where + QStringLiteral(" : valeur hors limites"));
            // Moves within their own limit can still add up too far: 100 moves of 10,000 points
            // reach 1,000,000 and pass, one more point is refused.
            pointsSum += o.value(QStringLiteral("points")).toInt();
            bestSum += o.value(QStringLiteral("best")).toInt();
            if (pointsSum > MaxGamePoints || bestSum > MaxGamePoints)
                return fail(where + QStringLiteral(" : valeur hors limites"));
            MoveRecord m;
            m.word = o.value(QStringLiteral("word")).toString();
            m.col = o.value(QStringLiteral("col")).toInt();
            m.row = o.value(QStringLiteral("row")).toInt();
            m.horizontal = dir == QLatin1String("h");
            m.tiles = o.value(QStringLiteral("tiles")).toString();
            m.points = o.value(QStringLiteral("points")).toInt();
            m.bestPoints = o.value(QStringLiteral("best")).toInt();
            m.sevenPossible = o.value(QStringLiteral("sevenPossible")).toBool();
            m.sevenPlayed = o.value(QStringLiteral("sevenPlayed")).toBool();
            m.hintUsed = o.value(QStringLiteral("hint")).toBool();
            // The version comes from the header, read on the first pass of the loop. In version 1
            // the rack stays empty, meaning unknown, and a `rack` key found there is ignored.
            if (game.version >= 2) {
                if (!isString("rack"))
                    return fail(where + QStringLiteral(" : coup incomplet"));
                m.rack = o.value(QStringLiteral("rack")).toString();
                // An empty rack means unknown, so the tiles laid are not checked against it; a
                // known one must contain them all.
                if (!isRackText(m.rack) || (!m.rack.isEmpty() && !holds(m.rack, m.tiles)))
                    return fail(where +
                                QStringLiteral(" : chevalet « %1 » impossible").arg(m.rack));
            }
            game.moves.append(m);
        } else if (type == QLatin1String("end")) {
            const QString how = o.value(QStringLiteral("how")).toString();
            if (!isInt("score", INT_MIN, INT_MAX) ||
                (how != QLatin1String("bag") && how != QLatin1String("stop")))
                return fail(where + QStringLiteral(" : fin de partie incomplète"));
            if (!isInt("score", 0, MaxGamePoints))
                return fail(where + QStringLiteral(" : valeur hors limites"));
            // `how` is one of the two words by now, so anything but "bag" is "stop".
            game.end = how == QLatin1String("bag") ? GameEnd::Bag : GameEnd::Stop;
            // Taken as written, within its limits; it is not compared with the sum of the moves'
            // points.
            game.finalScore = o.value(QStringLiteral("score")).toInt();
            ended = true;
        } else {
            // A second header ends up here too, "game" being accepted on the first line alone.
            return fail(where + QStringLiteral(" : type « %1 » inconnu").arg(type));
        }
    }
    // `end` is still Unfinished and `libre` unset, so score() adds up the points and does not read
    // the finalScore being set.
    if (!ended)
        game.finalScore = game.score();
    return game;
}

// Just builds the path; the folder is created by the first save().
RecordStore::RecordStore(const QString& dataFolder)
    : m_folder(QDir(dataFolder).filePath(QStringLiteral("parties"))) {}

// Undoes the constructor's join by dropping the last part of the path.
QString RecordStore::dataFolder() const {
    return QFileInfo(m_folder).path();
}

QString RecordStore::defaultDataFolder() {
    return files::dataFolder();
}

QString RecordStore::newFileName(const QDateTime& started) const {
    // Names sort as the games started; a second game in the same millisecond gets a suffix.
    const QString base = started.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // If the plain name is taken, the suffixes -2, -3 and so on are tried until one is free.
    // Nothing is reserved: until a file is saved under the name, another call with the same start
    // returns it again.
    QString name = base + Extension;
    for (int n = 2; QFileInfo::exists(QDir(m_folder).filePath(name)); ++n)
        name = QStringLiteral("%1-%2%3").arg(base).arg(n).arg(Extension);
    return name;
}

QString RecordStore::save(const QString& fileName, const GameRecord& game) const {
    const QString path = QDir(m_folder).filePath(fileName);
    auto fail = [&path](const QString& reason) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the path is left
        // as it is.
        return QStringLiteral("Impossible d'enregistrer la partie dans « %1 » : %2")
            .arg(shown(path), reason);
    };
    // mkpath also succeeds when the folder is already there, so it can run before each save.
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("le dossier « %1 » ne peut pas être créé").arg(shown(m_folder)));

    const QByteArray text = toJsonLines(game);
    // Every failed write is seen before the old record is replaced.
    if (const QString reason = files::replaceFile(path, text); !reason.isEmpty())
        return fail(reason);
    return {};
}

std::optional<GameRecord> RecordStore::readFile(const QString& path, QString* error) {
    auto fail = [&path, error](const QString& reason) {
        if (error)
            *error = QStringLiteral("Partie illisible « %1 » : %2").arg(shown(path), reason);
        return std::nullopt;
    };
    // fileNames() lists folders as well, so one named like a record arrives here and gets its own
    // message.
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("c'est un dossier"));
    // A pipe or a device in the folder must not stall the chart: regular files only.
    QString reason;
    const std::optional<QByteArray> text = files::readRegularFile(path, RecordMaxBytes, &reason);
    if (!text)
        return fail(reason);
    // `reason` is used again: the read succeeded, and fromJsonLines() fills it if the text is
    // refused.
    auto game = fromJsonLines(*text, &reason);
    if (!game)
        return fail(reason);
    return game;
}

std::optional<GameRecord> RecordStore::read(const QString& fileName, QString* error) const {
    return readFile(QDir(m_folder).filePath(fileName), error);
}

QStringList RecordStore::fileNames() const {
    const QDir dir(m_folder);
    // Before the first save the folder may not exist; that is an empty list, not an error.
    if (!dir.exists())
        return {};
    // Everything named like a record, pipes, devices and broken links (System) included: what
    // cannot be read is reported, never passed over.
    return dir.entryList(
        {QStringLiteral("*") + Extension},
        QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Games and errors both follow the order of fileNames(). One unreadable file adds its error and
// the loop goes on, so it does not hide the others.
RecordStore::ReadResult RecordStore::readAll() const {
    ReadResult result;
    for (const QString& name : fileNames()) {
        QString error;
        if (auto game = read(name, &error))
            result.games.append({name, *game});
        else
            result.errors << error;
    }
    return result;
}

} // namespace coach
