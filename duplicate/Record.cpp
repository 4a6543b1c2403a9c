// The record of a duplicate game as JSON lines.
#include "duplicate/Record.h"

#include "files/IsoTime.h"
#include "files/ListName.h"
#include "files/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace duplicate {

namespace {

// 3: the header says how rejected draws went back (`draws`); a club session's game says so in
// its header (`club`), as a training game does.
constexpr int Version = 3;
// 4 MiB, the limit given to each read of a record in this folder.
constexpr qint64 MaxRecordBytes = 4 << 20;
const QString Extension = QStringLiteral(".jsonl");

// Serves both directions: toJsonLines() writes these names and fromJsonLines() compares against
// them, so a changed name would make existing records unreadable. None has no name, since it is no
// ending.
QString endName(Game::End end) {
    switch (end) {
    case Game::End::Tiles:
        return QStringLiteral("tiles");
    case Game::End::NoMove:
        return QStringLiteral("nomove");
    case Game::End::Rejections:
        return QStringLiteral("rejections");
    case Game::End::None:
        break;
    }
    return {};
}

// The compact form holds no line break, and one inside a string is escaped, so each object takes
// exactly one line. The reader depends on this when it splits the text at line ends.
QByteArray line(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

// Takes a snapshot of the game as it stands, finished or not. The word list, the training mark and
// the club part are not known to the game and are not filled in here.
Record recordOf(const Game& game, const QDateTime& started, int minutes) {
    Record r;
    r.started = started;
    // Zero stands for a game of one's own draws; resume() chooses how to start the game by the
    // same test.
    r.number = game.isNumbered() ? game.number() : 0;
    r.minutes = minutes;
    r.drawRule = game.drawRule();
    r.turns = game.turns();
    r.end = game.end();
    r.score = game.score();
    r.topSum = game.topSum();
    return r;
}

// Starts the game afresh, so whatever it held is lost, then replays the turns in order. It stops
// at the first that does not fit and returns its reason, with the game left after the last turn
// that did. The totals and the end come from the replay and are not copied from the record.
QString resume(Game& game, const Record& record) {
    // The rule must be the recorded one: it decides how rejected draws go back, and so which draws
    // a numbered game deals next.
    if (record.number)
        game.startNumbered(record.number, record.drawRule);
    else
        game.startOwn(record.drawRule);
    for (const Turn& t : record.turns)
        if (const QString why = game.replay(t); !why.isEmpty())
            return why;
    return {};
}

// Writes the header, one line per turn and, for a finished game, an end line; fromJsonLines()
// accepts them in that order alone. A key renamed or dropped here must be matched there, and older
// records must still be read.
QByteArray toJsonLines(const Record& r) {
    QJsonObject header{{QStringLiteral("type"), QStringLiteral("game")},
                       {QStringLiteral("version"), Version},
                       {QStringLiteral("kind"), QStringLiteral("duplicate")},
                       {QStringLiteral("started"), files::isoWithOffset(r.started)},
                       {QStringLiteral("number"), qint64(r.number)},
                       {QStringLiteral("minutes"), r.minutes},
                       {QStringLiteral("draws"), int(r.drawRule)},
                       {QStringLiteral("wordList"), r.wordList}};
    // Only a training game says so: the header of a club game stays as it always was.
    if (r.training)
        header.insert(QStringLiteral("training"), true);
    // The key is written just for a club game, and the reader goes by its presence: a `club` key
    // with unusable content is refused, not ignored.
    if (r.club) {
        QJsonArray ranking;
        for (const ClubRanked& c : r.club->ranking)
            ranking.append(QJsonObject{{QStringLiteral("rank"), c.rank},
                                       {QStringLiteral("player"), c.player},
                                       {QStringLiteral("name"), c.name},
                                       {QStringLiteral("total"), c.total},
                                       {QStringLiteral("gap"), c.gap}});
        header.insert(QStringLiteral("club"),
                      QJsonObject{{QStringLiteral("session"), r.club->session},
                                  {QStringLiteral("title"), r.club->title},
                                  {QStringLiteral("player"), r.club->player},
                                  {QStringLiteral("name"), r.club->name},
                                  {QStringLiteral("topsTotal"), r.club->topsTotal},
                                  {QStringLiteral("ranking"), ranking}});
    }
    QByteArray text = line(header);
    for (const Turn& t : r.turns) {
        QJsonArray rejected;
        for (const QString& d : t.rejected)
            rejected.append(d);
        // Absent parts are written as empty values, not left out: without a top the word is empty
        // and the column and row are 0, and without an answer its word is empty. The reader
        // requires these keys and turns an empty word back into "no top" or "no answer". The
        // turn's list of best moves is not saved, so a turn read back has none.
        text += line({{QStringLiteral("type"), QStringLiteral("turn")},
                      {QStringLiteral("turn"), t.number},
                      {QStringLiteral("rejected"), rejected},
                      {QStringLiteral("draw"), t.draw},
                      {QStringLiteral("word"), t.hasTop ? t.top.word : QString()},
                      {QStringLiteral("col"), t.hasTop ? t.top.col : 0},
                      {QStringLiteral("row"), t.hasTop ? t.top.row : 0},
                      {QStringLiteral("dir"), t.top.horizontal ? "h" : "v"},
                      {QStringLiteral("tiles"), t.topTiles},
                      {QStringLiteral("rack"), t.draw},
                      {QStringLiteral("points"), t.hasTop ? t.top.points : 0},
                      {QStringLiteral("ties"), t.ties},
                      {QStringLiteral("sevenPossible"), t.sevenPossible},
                      {QStringLiteral("answer"), t.answer.given ? t.answer.word : QString()},
                      {QStringLiteral("coord"), t.answer.given ? t.answer.coordinate : QString()},
                      {QStringLiteral("answerPoints"), t.answer.legal ? t.answer.points : 0},
                      {QStringLiteral("answerLegal"), t.answer.legal},
                      {QStringLiteral("answerTiles"), t.answer.tilesLaid},
                      {QStringLiteral("ms"), t.answer.ms}});
    }
    // An unfinished game has no such line, and its absence is what marks it as one to take up
    // again. The two totals are not read back by fromJsonLines(), which adds them up from the
    // turns.
    if (r.finished())
        text += line({{QStringLiteral("type"), QStringLiteral("end")},
                      {QStringLiteral("how"), endName(r.end)},
                      {QStringLiteral("score"), r.score},
                      {QStringLiteral("top"), r.topSum}});
    return text;
}

// Reads line by line: the header first, then turns, then at most one end. The first fault gives up
// the whole record, with the reason in `reason` if that is not null. What is checked is the form,
// the ranges and that the top's tiles come from the draw; whether the moves fit the board is found
// out by Game::replay().
std::optional<Record> fromJsonLines(const QByteArray& text, QString* reason) {
    auto fail = [reason](const QString& why) -> std::optional<Record> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    const QList<QByteArray> lines = text.split('\n');
    Record r;
    bool header = false;
    int score = 0;
    int topSum = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const QByteArray& raw = lines.at(n);
        // The text ends with a line break, so the split leaves an empty last piece. Empty lines
        // still count in the line numbers reported.
        if (raw.isEmpty())
            continue;
        const QString where = QStringLiteral("ligne %1").arg(n + 1);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(raw, &error);
        // Covers text that does not parse as well as valid JSON of another shape, such as an
        // array.
        if (!doc.isObject())
            return fail(where + QStringLiteral(" : ce n'est pas du JSON"));
        const QJsonObject o = doc.object();
        const QString type = o.value(QStringLiteral("type")).toString();
        // A missing key and a number written as a string both fail, since neither is a JSON
        // number: an absent value is never taken for 0. A column of 7.5 passes the range but fails
        // the comparison with its floor. `value` is left untouched on failure.
        auto number = [&](const char* key, qint64 low, qint64 high, qint64& value) {
            const QJsonValue v = o.value(QLatin1String(key));
            // The range first: a huge or fractional number never reaches the integer cast.
            const double d = v.toDouble();
            if (!v.isDouble() || !(d >= double(low) && d <= double(high)) || d != std::floor(d))
                return false;
            value = qint64(d);
            return true;
        };
        // An empty string is accepted, as it has a meaning in a turn. Only a missing key or a
        // value of another type fails.
        auto string = [&](const char* key, QString& value) {
            const QJsonValue v = o.value(QLatin1String(key));
            value = v.toString();
            return v.isString();
        };
        if (!header) {
            qint64 version = 0, gameNumber = 0, minutes = 0;
            QString started;
            if (type != QLatin1String("game") ||
                o.value(QStringLiteral("kind")).toString() != QLatin1String("duplicate"))
                return fail(where + QStringLiteral(" : ce n'est pas une partie duplicate"));
            // The version is looked at before the rest of the header, so a record from a newer
            // program is reported as such and not as an incomplete one, even if its other keys
            // have changed.
            if (!number("version", 1, INT_MAX, version))
                return fail(where + QStringLiteral(" : version manquante"));
            if (version > Version)
                return fail(QStringLiteral("version %1, plus récente que ce programme (il lit "
                                           "jusqu'à la version %2) : mettez Brivane à jour")
                                .arg(version)
                                .arg(Version));
            if (!number("number", 0, 2147483647, gameNumber) || !number("minutes", 0, 5, minutes) ||
                !string("started", started))
                return fail(where + QStringLiteral(" : en-tête incomplet"));
            qint64 draws = 1; // before the key, every game was dealt under the first rule
            // The range covers exactly the enumerators of Game::DrawRule, which is what makes the
            // cast below valid. A new rule needs this limit raised as well.
            if (o.contains(QStringLiteral("draws")) && !number("draws", 1, 2, draws))
                return fail(where + QStringLiteral(" : règle des tirages inconnue"));
            r.drawRule = Game::DrawRule(draws);
            r.version = int(version);
            r.number = std::uint32_t(gameNumber);
            r.minutes = int(minutes);
            r.started = QDateTime::fromString(started, Qt::ISODateWithMs);
            // Records written before the list was named were played with the game's own.
            r.wordList = o.value(QStringLiteral("wordList")).toString();
            // The name becomes a folder under the data folder, as an imported list's name does.
            if (!r.wordList.isEmpty())
                if (const QString why = files::listNameProblem(r.wordList); !why.isEmpty())
                    return fail(where + QStringLiteral(" : liste de mots refusée : ") +
                                why.chopped(1));
            r.training = o.value(QStringLiteral("training")).toBool();
            if (o.contains(QStringLiteral("club"))) {
                // A `club` value that is not an object becomes an empty one here. Its session is
                // then empty, and the test below refuses the record.
                const QJsonObject c = o.value(QStringLiteral("club")).toObject();
                ClubPart club;
                // Texts are cut to a fixed length without an error: a name of 35 characters keeps
                // its first 30.
                club.session = c.value(QStringLiteral("session")).toString().left(40);
                club.title = c.value(QStringLiteral("title")).toString().left(60);
                club.player = c.value(QStringLiteral("player")).toInt();
                club.name = c.value(QStringLiteral("name")).toString().left(30);
                club.topsTotal = c.value(QStringLiteral("topsTotal")).toInt();
                const QJsonArray ranking = c.value(QStringLiteral("ranking")).toArray();
                if (club.session.isEmpty() || club.player < 1 || ranking.size() > 100000)
                    return fail(where + QStringLiteral(" : séance de club incomplète"));
                for (const QJsonValue& v : ranking) {
                    const QJsonObject e = v.toObject();
                    club.ranking << ClubRanked{e.value(QStringLiteral("rank")).toInt(),
                                               e.value(QStringLiteral("player")).toInt(),
                                               e.value(QStringLiteral("name")).toString().left(30),
                                               e.value(QStringLiteral("total")).toInt(),
                                               e.value(QStringLiteral("gap")).toInt()};
                }
                r.club = club;
            }
            header = true;
            continue;
        }
        if (r.finished())
            return fail(where + QStringLiteral(" : une ligne après la fin de la partie"));
        if (type == QLatin1String("turn")) {
            Turn t;
            qint64 turn = 0, col = 0, row = 0, points = 0, ties = 0, answerPoints = 0,
                   answerTiles = 0, ms = 0;
            QString dir, word;
            // The chain stops at the first failure, so later variables may still be unset when
            // `ok` is false. Column and row may be 0 here because a turn without a top is written
            // that way; the stricter test for a turn with a top comes below. The last condition
            // requires the laid tiles to be found in the draw, each as often as it was laid.
            const bool ok =
                number("turn", 1, 1000, turn) && string("draw", t.draw) && string("word", word) &&
                number("col", 0, 15, col) && number("row", 0, 15, row) && string("dir", dir) &&
                string("tiles", t.topTiles) && number("points", 0, 10000, points) &&
                number("ties", 0, 1000000, ties) && string("answer", t.answer.word) &&
                string("coord", t.answer.coordinate) &&
                number("answerPoints", 0, 10000, answerPoints) &&
                number("answerTiles", 0, 7, answerTiles) && number("ms", 0, 1LL << 40, ms) &&
                o.value(QStringLiteral("rejected")).isArray() &&
                o.value(QStringLiteral("answerLegal")).isBool() &&
                o.value(QStringLiteral("sevenPossible")).isBool() && core::areTiles(t.draw) &&
                t.draw.size() <= 7 && core::areTiles(t.topTiles) &&
                core::without(t.draw, t.topTiles);
            if (!ok)
                return fail(where + QStringLiteral(" : tour incomplet ou faux"));
            // The same form is asked of each rejected draw as of the turn's own: valid tiles,
            // seven at most. An empty list is the usual case of a first draw that was accepted.
            for (const QJsonValue& d : o.value(QStringLiteral("rejected")).toArray()) {
                if (!d.isString() || !core::areTiles(d.toString()) || d.toString().size() > 7)
                    return fail(where + QStringLiteral(" : tirage rejeté faux"));
                t.rejected << d.toString();
            }
            t.number = int(turn);
            // There is no separate key for this: the empty word written for a turn without a top
            // is the mark.
            t.hasTop = !word.isEmpty();
            if (t.hasTop && (col < 1 || row < 1 || word.size() > 15))
                return fail(where + QStringLiteral(" : top faux"));
            t.top.word = word;
            t.top.col = int(col);
            t.top.row = int(row);
            t.top.horizontal = dir != QLatin1String("v");
            t.top.points = int(points);
            // Not stored as a number either: the tiles laid are counted from their string, so
            // "AE?" gives 3.
            t.top.tilesLaid = int(t.topTiles.size());
            t.ties = int(ties);
            t.sevenPossible = o.value(QStringLiteral("sevenPossible")).toBool();
            // An empty word means that nothing was entered, as toJsonLines() writes it.
            t.answer.given = !t.answer.word.isEmpty();
            t.answer.legal = o.value(QStringLiteral("answerLegal")).toBool();
            t.answer.points = int(answerPoints);
            t.answer.tilesLaid = int(answerTiles);
            t.answer.ms = ms;
            // Summed in the same way as Game::closeTurn() does, so the record's totals agree with
            // its turns: an answer that was not legal adds nothing, whatever points its line
            // carries.
            score += t.answer.legal ? t.answer.points : 0;
            topSum += t.hasTop ? t.top.points : 0;
            r.turns << t;
        } else if (type == QLatin1String("end")) {
            const QString how = o.value(QStringLiteral("how")).toString();
            // None is left out of the list, so an unknown or missing name leaves the record
            // unfinished and the test after the loop refuses it.
            for (Game::End e : {Game::End::Tiles, Game::End::NoMove, Game::End::Rejections})
                if (how == endName(e))
                    r.end = e;
            if (!r.finished())
                return fail(where + QStringLiteral(" : fin inconnue"));
        } else {
            return fail(where + QStringLiteral(" : ligne inconnue"));
        }
    }
    if (!header)
        return fail(QStringLiteral("fichier vide"));
    r.score = score;
    r.topSum = topSum;
    return r;
}

// Merely works out the path; the folder itself is made by save() when there is something to write.
RecordFolder::RecordFolder(const QString& dataFolder)
    : m_folder(QDir(dataFolder).filePath(QStringLiteral("duplicate"))) {}

// The start time is written with fixed-width fields from the year down to the milliseconds, so
// sorting by name follows the time. unfinished() relies on this to find the latest game.
QString RecordFolder::newFileName(const QDateTime& started) const {
    const QString base = started.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString name = base + Extension;
    // Two games started in the same millisecond share a base: the second gets "-2" before the
    // extension, the next "-3".
    for (int n = 2; QFileInfo::exists(QDir(m_folder).filePath(name)); ++n)
        name = QStringLiteral("%1-%2%3").arg(base).arg(n).arg(Extension);
    return name;
}

// Writes the whole record each time instead of adding a line, so the same file name can be used
// after every turn. Returns an empty string on success, otherwise a full French sentence with the
// path.
QString RecordFolder::save(const QString& fileName, const Record& record) const {
    const QString path = QDir(m_folder).filePath(fileName);
    auto fail = [&path](const QString& reason) {
        return QStringLiteral("Impossible d'enregistrer la partie duplicate dans « %1 » : %2")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    // mkpath() also succeeds when the folder is already there, so this can run at each save.
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("le dossier ne peut pas être créé"));
    if (const QString reason = files::replaceFile(path, toJsonLines(record)); !reason.isEmpty())
        return fail(reason);
    return {};
}

// Looks at the last file by name and no other: an older game left unfinished is not offered. There
// are three results: nothing to take up, a record to resume, or a file name with the reason it
// could not be read, so that the caller can tell the player.
std::optional<RecordFolder::Loaded> RecordFolder::unfinished() const {
    const QStringList names =
        QDir(m_folder).entryList({QStringLiteral("*") + Extension}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return std::nullopt;
    QString why;
    // `why` is filled either by this read or by the parsing below, whichever fails first, and
    // serves for both.
    const std::optional<QByteArray> text =
        files::readRegularFile(pathOf(names.back()), MaxRecordBytes, &why);
    std::optional<Record> record;
    if (text)
        record = fromJsonLines(*text, &why);
    if (!record)
        return Loaded{names.back(), {}, why};
    // A club session goes on at its server, never here.
    if (record->finished() || record->turns.isEmpty() || record->club)
        return std::nullopt;
    return Loaded{names.back(), *record, {}};
}

// Joins the folder and the name without looking at the disk, so the path may be that of a file not
// yet written.
QString RecordFolder::pathOf(const QString& fileName) const {
    return QDir(m_folder).filePath(fileName);
}

QStringList RecordFolder::fileNames() const {
    // Pipes, devices and broken links named like a record included: what cannot be read is
    // reported, never passed over.
    return QDir(m_folder).entryList(
        {QStringLiteral("*") + Extension},
        QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The error is a whole sentence with the path, ready to show, unlike the bare reason returned by
// unfinished(). `error` may be null and is left as it was on success.
std::optional<Record> RecordFolder::readFile(const QString& path, QString* error) {
    QString why;
    const std::optional<QByteArray> text = files::readRegularFile(path, MaxRecordBytes, &why);
    std::optional<Record> record;
    if (text)
        record = fromJsonLines(*text, &why);
    if (!record && error)
        *error = QStringLiteral("Partie duplicate illisible « %1 » : %2")
                     .arg(QDir::toNativeSeparators(path), why);
    return record;
}

// One bad file does not stop the others: it is left out of the list and its message added to
// `errors`, if given. The records come in the order of their file names.
QList<RecordFolder::Loaded> RecordFolder::readAll(QStringList* errors) const {
    QList<Loaded> all;
    for (const QString& name : fileNames()) {
        QString error;
        if (std::optional<Record> record = readFile(QDir(m_folder).filePath(name), &error))
            all.append({name, std::move(*record), {}});
        else if (errors)
            *errors << error;
    }
    return all;
}

// Uses nothing but the folder it is given and touches no member, so the slow reading stays apart
// from the state that readDone() and finished() change. Files that cannot be read are passed over,
// as no error list is handed on.
FinishedShares::Entries FinishedShares::read(const QString& dataFolder) {
    Entries entries;
    for (const auto& loaded : RecordFolder(dataFolder).readAll())
        if (loaded.record.finished())
            entries.append({loaded.fileName, loaded.record.share()});
    return entries;
}

// Merges the games that finished while the files were being read. They are added after the read
// ones and win over them: if the read found 80 for a file and the game reported 85 meanwhile, 85
// stays and the file is counted once.
void FinishedShares::readDone(const Entries& read) {
    Entries entries = read;
    for (const auto& [fileName, share] : std::as_const(m_meanwhile))
        add(entries, fileName, share);
    m_meanwhile.clear();
    // From here on finished() adds straight to the known entries. The waiting list must be merged
    // before this, or its games would be missing until another read.
    m_known = std::move(entries);
    m_reading = false;
}

// Where the share goes depends on how far the reading is: into the known entries once there are
// any, into the waiting list while a read is under way, and nowhere before that.
void FinishedShares::finished(const QString& fileName, int share) {
    if (m_known)
        add(*m_known, fileName, share);
    else if (m_reading)
        add(m_meanwhile, fileName, share);
    // Else the read to come finds its record.
}

// Empty both when no game has been finished and when the records have not been read yet; the
// result alone does not tell these apart.
QList<int> FinishedShares::shares() const {
    QList<int> shares;
    if (m_known)
        for (const auto& entry : *m_known)
            shares << entry.second;
    return shares;
}

// Keeps one entry per file name: a second report for the same game replaces its share in place,
// and a new name goes to the end. Without this, a game both read from disk and reported would
// count twice.
void FinishedShares::add(Entries& entries, const QString& fileName, int share) {
    for (auto& entry : entries)
        if (entry.first == fileName) {
            entry.second = share;
            return;
        }
    entries.append({fileName, share});
}

} // namespace duplicate
