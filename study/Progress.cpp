// The player's progress in the drills, one file per word list in the data folder.
#include "study/Progress.h"

#include "files/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <optional>

namespace study {

namespace {

// Loads and saves the card boxes and pending questions of the three drills as one JSON file per
// word list. load() should run before save(), because it decides whether the existing file may be
// replaced: a good file fills the boxes, a damaged one is renamed out of the way, and one that can
// be neither read nor moved sets m_readOnly, which makes save() refuse. Both return a French
// message for the player, or an empty string when there is nothing to report.
constexpr int Version = 1;
// Far above any real progress: a bigger file is no file of ours.
constexpr qint64 MaxBytes = 64 << 20;

// A list's name as a file name that no other name gives: letters, digits and `-` kept, every
// other character (`_` too) written `_` and its four hexadecimal digits.
QString fileNameOf(const QString& list) {
    if (list.isEmpty())
        return QStringLiteral("Os.json");
    QString name;
    for (QChar c : list)
        name += c.isLetterOrNumber() || c == u'-'
                    ? QString(c)
                    : QStringLiteral("_%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("liste-") + name + QStringLiteral(".json");
}

// The name earlier versions gave a list's file, every mark folded to `_`: several lists could
// share it.
QString legacyNameOf(const QString& list) {
    QString name;
    for (QChar c : list)
        name += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : QChar(u'_');
    return QStringLiteral("liste-") + name + QStringLiteral(".json");
}

// Whether `fileName` is what fileNameOf gives some list: every `_` followed by four hexadecimal
// digits.
bool isNewName(const QString& fileName) {
    static const QRegularExpression shape(QStringLiteral("^liste-([^_]|_[0-9A-F]{4})*\\.json$"));
    return shape.match(fileName).hasMatch();
}

struct Read {
    std::array<CardBox, 3> boxes;
    std::array<std::string, 3> current;
    QStringList dropped;
};

// The boxes of a progress file's JSON; the reason in `why` when it is none of ours.
std::optional<Read> readRoot(const QJsonObject& root, const std::array<CardBox, 3>& fresh,
                             QString* why) {
    Read r{fresh, {}, {}};
    for (Drill d : AllDrills) {
        const QString key = QString::fromLatin1(keyOf(d));
        const QJsonValue part = root.value(key);
        if (part.isUndefined())
            continue;
        const QJsonObject o = part.toObject();
        const QJsonValue cards = o.value(QStringLiteral("cartes"));
        const QJsonValue now = o.value(QStringLiteral("en-cours"));
        if (!part.isObject() || !cards.isObject() || !(now.isString() || now.isUndefined()) ||
            now.toString().size() > 15) {
            *why = QStringLiteral("la partie « %1 » est illisible").arg(key);
            return std::nullopt;
        }
        QStringList dropped;
        CardBox& box = r.boxes[std::size_t(d)];
        if (!box.fromJson(cards.toObject(), why, &dropped))
            return std::nullopt;
        // A card or a question of another drill (or of no drill) is no question of this one.
        CardBox fitting(fresh[std::size_t(d)]);
        QJsonObject kept;
        const QJsonObject all = cards.toObject();
        for (const auto& [question, card] : box.cards()) {
            if (fitsDrill(d, question))
                kept.insert(QString::fromStdString(question),
                            all.value(QString::fromStdString(question)));
            else
                dropped << QString::fromStdString(question);
        }
        if (kept.size() != qsizetype(box.cards().size()))
            box.fromJson(kept, why);
        const std::string asked = now.toString().toStdString();
        if (!asked.empty() && !fitsDrill(d, asked))
            dropped << now.toString();
        else
            r.current[std::size_t(d)] = asked;
        for (const QString& q : dropped)
            r.dropped << QStringLiteral("%1 (%2)").arg(q.isEmpty() ? QStringLiteral("«  »") : q,
                                                       key);
    }
    return r;
}

} // namespace

Progress::Progress(const QString& dataFolder, const QString& list, Clock clock)
    : m_path(QDir(dataFolder).filePath(QStringLiteral("etude/") + fileNameOf(list))),
      m_boxes{CardBox(clock), CardBox(clock), CardBox(clock)} {
    // A file of the earlier name is this list's when no other imported list had that name too:
    // it takes the new name once. One that could be another's is left where it is.
    if (list.isEmpty() || QFileInfo::exists(m_path))
        return;
    const QString legacy = QDir(dataFolder).filePath(QStringLiteral("etude/") + legacyNameOf(list));
    // A name that is also the new name of another list may be that list's own file.
    if (legacy == m_path || !QFileInfo(legacy).isFile() || isNewName(legacyNameOf(list)))
        return;
    int sharing = 0;
    for (const QString& other : QDir(QDir(dataFolder).filePath(QStringLiteral("lists")))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sharing += legacyNameOf(other) == legacyNameOf(list);
    if (sharing <= 1)
        QFile::rename(legacy, m_path);
}

QString Progress::load() {
    QFile file(m_path);
    if (!file.exists())
        return {};
    QString why;
    QJsonObject root;
    const QFileInfo info(m_path);
    if (!info.isFile()) {
        why = QStringLiteral("ce n’est pas un fichier");
    } else if (info.size() > MaxBytes) {
        why = QStringLiteral("il est bien trop gros");
    } else if (!file.open(QIODevice::ReadOnly)) {
        // Unreadable but perhaps whole: left where it is, and not written over.
        m_readOnly = true;
        return QStringLiteral("Le fichier de progression « %1 » ne peut pas être lu (%2) : les "
                              "progrès de cette séance ne seront pas enregistrés.")
            .arg(QDir::toNativeSeparators(m_path), file.errorString());
    } else {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        root = doc.object();
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            why = QStringLiteral("ce n’est pas du JSON lisible");
        else if (root.value(QStringLiteral("version")).toInt() != Version)
            why = QStringLiteral("sa version est inconnue");
    }
    std::optional<Read> read;
    if (why.isEmpty())
        read = readRoot(root, m_boxes, &why);
    if (read) {
        m_boxes = std::move(read->boxes);
        m_current = std::move(read->current);
        if (read->dropped.isEmpty())
            return {};
        return QStringLiteral("Le fichier de progression « %1 » contenait des questions qui ne "
                              "vont pas dans leur exercice ; elles sont écartées : %2.")
            .arg(QDir::toNativeSeparators(m_path), read->dropped.join(QStringLiteral(", ")));
    }
    // Kept aside under a name not yet taken, so that nothing is ever lost.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_path + QStringLiteral(".abime-") + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = m_path + QStringLiteral(".abime-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(m_path, aside)) {
        m_readOnly = true;
        return QStringLiteral("Le fichier de progression « %1 » est abîmé (%2) et n’a pas pu être "
                              "mis de côté : il est laissé tel quel, et les progrès de cette "
                              "séance ne seront pas enregistrés.")
            .arg(QDir::toNativeSeparators(m_path), why);
    }
    return QStringLiteral("Le fichier de progression « %1 » était abîmé (%2) : il est gardé sous "
                          "« %3 », et l’entraînement repart de zéro.")
        .arg(QDir::toNativeSeparators(m_path), why, QDir::toNativeSeparators(aside));
}

QString Progress::save() {
    if (m_readOnly)
        return QStringLiteral("Les progrès ne sont pas enregistrés : le fichier « %1 » n’a pas pu "
                              "être lu.")
            .arg(QDir::toNativeSeparators(m_path));
    if (!QDir().mkpath(QFileInfo(m_path).path()))
        return QStringLiteral("Le dossier « %1 » ne peut pas être créé.")
            .arg(QDir::toNativeSeparators(QFileInfo(m_path).path()));
    // Another instance on the same folder may have saved its answers since this one read the
    // file: its cards are taken, this one's answers kept over them.
    std::array<CardBox, 3> boxes = m_boxes;
    if (const auto bytes = files::readRegularFile(m_path, MaxBytes, nullptr)) {
        const QJsonDocument doc = QJsonDocument::fromJson(*bytes);
        QString why;
        if (doc.isObject() && doc.object().value(QStringLiteral("version")).toInt() == Version)
            if (const std::optional<Read> disk = readRoot(doc.object(), m_boxes, &why))
                for (Drill d : AllDrills)
                    boxes[std::size_t(d)].mergeFrom(disk->boxes[std::size_t(d)]);
    }
    QJsonObject root{{QStringLiteral("version"), Version}};
    for (Drill d : AllDrills) {
        QJsonObject part{{QStringLiteral("cartes"), boxes[std::size_t(d)].toJson()}};
        if (!current(d).empty())
            part.insert(QStringLiteral("en-cours"), QString::fromStdString(current(d)));
        root.insert(QString::fromLatin1(keyOf(d)), part);
    }
    // Written like every file of the game: the old one kept until the new one is whole.
    if (const QString why =
            files::replaceFile(m_path, QJsonDocument(root).toJson(QJsonDocument::Indented));
        !why.isEmpty())
        return QStringLiteral("Les progrès ne peuvent pas être enregistrés dans « %1 » (%2) : "
                              "le fichier garde ceux d’avant.")
            .arg(QDir::toNativeSeparators(m_path), why);
    m_boxes = std::move(boxes);
    return {};
}

} // namespace study
