// Game records: the JSON-lines text and the folder of files.
#include "coach/Record.h"

#include "coach/Texts.h"
#include "files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace coach {

namespace {

constexpr int FormatVersion = 1;
// Far above any real game (a few kilobytes).
constexpr qint64 RecordMaxBytes = 16 << 20;
const QString Extension = QStringLiteral(".jsonl");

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

QByteArray line(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

int GameRecord::score() const {
    if (end != GameEnd::Unfinished)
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

QByteArray toJsonLines(const GameRecord& game) {
    QByteArray text = line({{QStringLiteral("type"), QStringLiteral("game")},
                            {QStringLiteral("version"), FormatVersion},
                            {QStringLiteral("started"), game.started.toString(Qt::ISODateWithMs)},
                            {QStringLiteral("hint"), game.hintUsed}});
    for (const MoveRecord& m : game.moves)
        text +=
            line({{QStringLiteral("type"), QStringLiteral("move")},
                  {QStringLiteral("word"), m.word},
                  {QStringLiteral("col"), m.col},
                  {QStringLiteral("row"), m.row},
                  {QStringLiteral("dir"), m.horizontal ? QStringLiteral("h") : QStringLiteral("v")},
                  {QStringLiteral("tiles"), m.tiles},
                  {QStringLiteral("points"), m.points},
                  {QStringLiteral("best"), m.bestPoints},
                  {QStringLiteral("sevenPossible"), m.sevenPossible},
                  {QStringLiteral("sevenPlayed"), m.sevenPlayed},
                  {QStringLiteral("hint"), m.hintUsed}});
    if (game.end != GameEnd::Unfinished)
        text += line({{QStringLiteral("type"), QStringLiteral("end")},
                      {QStringLiteral("how"), endName(game.end)},
                      {QStringLiteral("score"), game.finalScore}});
    return text;
}

std::optional<GameRecord> fromJsonLines(const QByteArray& text, QString* reason) {
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return fail(QStringLiteral("fichier vide"));

    GameRecord game;
    bool ended = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString where = QStringLiteral("ligne %1").arg(i + 1);
        QJsonParseError parse;
        const QJsonDocument doc = QJsonDocument::fromJson(lines[i], &parse);
        if (parse.error != QJsonParseError::NoError || !doc.isObject())
            return fail(where + QStringLiteral(" illisible"));
        const QJsonObject o = doc.object();
        const QString type = o.value(QStringLiteral("type")).toString();
        auto isInt = [&o](const char* key) {
            const QJsonValue v = o.value(QLatin1String(key));
            return v.isDouble() && v.toDouble() == static_cast<double>(v.toInt());
        };
        auto isBool = [&o](const char* key) { return o.value(QLatin1String(key)).isBool(); };
        auto isString = [&o](const char* key) { return o.value(QLatin1String(key)).isString(); };

        if (i == 0) {
            if (type != QLatin1String("game"))
                return fail(QStringLiteral("en-tête de partie manquant"));
            const int version = o.value(QStringLiteral("version")).toInt();
            if (version != FormatVersion)
                return fail(QStringLiteral("version %1 inconnue").arg(version));
            game.started = QDateTime::fromString(o.value(QStringLiteral("started")).toString(),
                                                 Qt::ISODateWithMs);
            if (!game.started.isValid() || !isBool("hint"))
                return fail(where + QStringLiteral(" : en-tête incomplet"));
            game.hintUsed = o.value(QStringLiteral("hint")).toBool();
        } else if (ended) {
            return fail(where + QStringLiteral(" : ligne après la fin de la partie"));
        } else if (type == QLatin1String("move")) {
            const QString dir = o.value(QStringLiteral("dir")).toString();
            if (!isString("word") || !isInt("col") || !isInt("row") || !isString("tiles") ||
                !isInt("points") || !isInt("best") || !isBool("sevenPossible") ||
                !isBool("sevenPlayed") || !isBool("hint") ||
                (dir != QLatin1String("h") && dir != QLatin1String("v")))
                return fail(where + QStringLiteral(" : coup incomplet"));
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
            game.moves.append(m);
        } else if (type == QLatin1String("end")) {
            const QString how = o.value(QStringLiteral("how")).toString();
            if (!isInt("score") || (how != QLatin1String("bag") && how != QLatin1String("stop")))
                return fail(where + QStringLiteral(" : fin de partie incomplète"));
            game.end = how == QLatin1String("bag") ? GameEnd::Bag : GameEnd::Stop;
            game.finalScore = o.value(QStringLiteral("score")).toInt();
            ended = true;
        } else {
            return fail(where + QStringLiteral(" : type « %1 » inconnu").arg(type));
        }
    }
    if (!ended)
        game.finalScore = game.score();
    return game;
}

RecordStore::RecordStore(const QString& dataFolder)
    : m_folder(QDir(dataFolder).filePath(QStringLiteral("parties"))) {}

QString RecordStore::defaultDataFolder() {
    return files::dataFolder();
}

QString RecordStore::newFileName(const QDateTime& started) const {
    // Names sort as the games started; a second game in the same millisecond gets a suffix.
    const QString base = started.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString name = base + Extension;
    for (int n = 2; QFileInfo::exists(QDir(m_folder).filePath(name)); ++n)
        name = QStringLiteral("%1-%2%3").arg(base).arg(n).arg(Extension);
    return name;
}

QString RecordStore::save(const QString& fileName, const GameRecord& game) const {
    const QString path = QDir(m_folder).filePath(fileName);
    auto fail = [&path](const QString& reason) {
        return QStringLiteral("Impossible d'enregistrer la partie dans « %1 » : %2")
            .arg(shown(path), reason);
    };
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("le dossier « %1 » ne peut pas être créé").arg(shown(m_folder)));

    const QByteArray text = toJsonLines(game);
    // Every failed write is seen before the old record is replaced.
    if (const QString reason = files::replaceFile(path, text); !reason.isEmpty())
        return fail(reason);
    return {};
}

RecordStore::ReadResult RecordStore::readAll() const {
    ReadResult result;
    const QDir dir(m_folder);
    if (!dir.exists())
        return result;
    const QStringList names =
        dir.entryList({QStringLiteral("*") + Extension},
                      QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        auto error = [&path](const QString& reason) {
            return QStringLiteral("Partie illisible « %1 » : %2").arg(shown(path), reason);
        };
        if (QFileInfo(path).isDir()) {
            result.errors << error(QStringLiteral("c'est un dossier"));
            continue;
        }
        // A pipe or a device in the folder must not stall the chart: regular files only.
        QString reason;
        const std::optional<QByteArray> text =
            files::readRegularFile(path, RecordMaxBytes, &reason);
        if (!text) {
            result.errors << error(reason);
            continue;
        }
        auto game = fromJsonLines(*text, &reason);
        if (!game) {
            result.errors << error(reason);
            continue;
        }
        result.games.append({name, *game});
    }
    return result;
}

} // namespace coach
