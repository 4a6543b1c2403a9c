// The player's progress in the drills, one file per word list in the data folder.
#include "study/Progress.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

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

// A list's name as a file name: letters, digits and a few marks kept, everything else `_`.
QString fileNameOf(const QString& list) {
    // The other names start with "liste-", so a list called "Os" gets "liste-Os.json" and cannot
    // collide with this one.
    if (list.isEmpty())
        return QStringLiteral("Os.json");
    // Separators and dots are replaced too, so the name stays a single path component: "a/b.c"
    // gives "liste-a_b_c.json".
    QString name;
    for (QChar c : list)
        name += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : QChar(u'_');
    return QStringLiteral("liste-") + name + QStringLiteral(".json");
}

} // namespace

// Only the path and empty boxes are set up here; nothing is read until load(). The boxes stand in
// the order of the Drill values, which box() uses as indexes.
Progress::Progress(const QString& dataFolder, const QString& list, Clock clock)
    : m_path(QDir(dataFolder).filePath(QStringLiteral("etude/") + fileNameOf(list))),
      m_boxes{CardBox(clock), CardBox(clock), CardBox(clock)} {}

QString Progress::load() {
    QFile file(m_path);
    if (!file.exists())
        return {};
    // `why` carries the first fault found: once it is set, the remaining parts are skipped and the
    // file goes aside.
    QString why;
    QJsonObject root;
    const QFileInfo info(m_path);
    if (!info.isFile()) {
        why = QStringLiteral("ce n’est pas un fichier");
    } else if (info.size() > MaxBytes) {
        // The size is tested before opening, so an oversized file is never read into memory.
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
    // Parts are read into copies, so a fault in the last drill does not leave the first two half
    // loaded. The copies keep their clocks.
    std::array<CardBox, 3> boxes = m_boxes;
    std::array<std::string, 3> current;
    for (Drill d : AllDrills) {
        if (!why.isEmpty())
            break;
        const QJsonValue part = root.value(QString::fromLatin1(keyOf(d)));
        // A drill absent from the file is no fault; it keeps the box it had and gets no pending
        // question.
        if (part.isUndefined())
            continue;
        const QJsonObject o = part.toObject();
        const QJsonValue cards = o.value(QStringLiteral("cartes"));
        const QJsonValue now = o.value(QStringLiteral("en-cours"));
        if (!part.isObject() || !cards.isObject() || !(now.isString() || now.isUndefined()) ||
            now.toString().size() > 15) {
            why = QStringLiteral("la partie « %1 » est illisible").arg(QString::fromLatin1(keyOf(d)));
            break;
        }
        if (!boxes[std::size_t(d)].fromJson(cards.toObject(), &why))
            break;
        current[std::size_t(d)] = now.toString().toStdString();
    }
    if (why.isEmpty()) {
        m_boxes = std::move(boxes);
        m_current = std::move(current);
        return {};
    }
    // Kept aside under a name not yet taken, so that nothing is ever lost.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_path + QStringLiteral(".abime-") + stamp;
    // Tries the plain stamp, then "-2", "-3" and so on. exists() follows links and is false for a
    // broken one, hence the separate link test.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = m_path + QStringLiteral(".abime-%1-%2").arg(stamp).arg(n);
    // Once the rename succeeds the path is free, and the next save() writes a new file there.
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

QString Progress::save() const {
    // Nothing resets the flag, so it holds for the life of this object.
    if (m_readOnly)
        return QStringLiteral("Les progrès ne sont pas enregistrés : le fichier « %1 » n’a pas pu "
                              "être lu.")
            .arg(QDir::toNativeSeparators(m_path));
    QJsonObject root{{QStringLiteral("version"), Version}};
    for (Drill d : AllDrills) {
        QJsonObject part{{QStringLiteral("cartes"), box(d).toJson()}};
        // An empty question is left out, and load() reads the missing field back as empty.
        if (!current(d).empty())
            part.insert(QStringLiteral("en-cours"), QString::fromStdString(current(d)));
        root.insert(QString::fromLatin1(keyOf(d)), part);
    }
    // QSaveFile does not create folders, so the path must exist before it is opened.
    if (!QDir().mkpath(QFileInfo(m_path).path()))
        return QStringLiteral("Le dossier « %1 » ne peut pas être créé.")
            .arg(QDir::toNativeSeparators(QFileInfo(m_path).path()));
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Les progrès ne peuvent pas être enregistrés dans « %1 » (%2).")
            .arg(QDir::toNativeSeparators(m_path), file.errorString());
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // Data goes to a temporary file that replaces the old one only here. A failed write also makes
    // commit() return false, so this one check covers both and the old file survives.
    if (!file.commit())
        return QStringLiteral("Les progrès ne peuvent pas être enregistrés dans « %1 » (%2).")
            .arg(QDir::toNativeSeparators(m_path), file.errorString());
    return {};
}

} // namespace study
