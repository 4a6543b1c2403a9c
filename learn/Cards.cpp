// The cards of the list in use besides the three drills': missed words, themed lists, and the
// days cards were learned.
#include "learn/Cards.h"

#include "files/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace learn {

namespace {

// fromJson() accepts this number alone; a file without a version reads as 0 and is refused.
constexpr int Version = 1;
// 64 MiB (67108864 bytes), the size limit load() passes on for the file.
constexpr qint64 MaxBytes = 64 << 20;

bool isWord(const QString& s, int max = 15) {
    if (s.isEmpty() || s.size() > max)
        return false;
    for (QChar c : s)
        if (c < u'A' || c > u'Z')
            return false;
    return true;
}

// Letters of a draw as shown: capitals, `?` and at most one `+`.
bool isDraw(const QString& s) {
    // An empty draw passes, and so does an empty board in isBoard(). A card file that lacks either
    // text is therefore still readable.
    if (s.size() > 16 || s.count(u'+') > 1)
        return false;
    for (QChar c : s)
        if (!((c >= u'A' && c <= u'Z') || c == u'?' || c == u'+'))
            return false;
    return true;
}

bool isBoard(const QString& s) {
    if (s.size() > 15)
        return false;
    for (QChar c : s)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

// Two card boxes as one: of a card both hold, the one answered more often (it has seen the
// other's answers too, or more of them).
QJsonObject mergedCards(const QJsonObject& mine, const QJsonObject& theirs) {
    // Starts from their cards, so those only they hold are kept. Mine replaces a card on a tie: 3
    // right and 1 missed against 2 and 2 keeps mine. Counts are compared and not added, because
    // save() merges with the file each time and a sum would count the same answers again.
    QJsonObject out = theirs;
    const auto answers = [](const QJsonObject& card) {
        return card.value(QStringLiteral("justes")).toInt() +
               card.value(QStringLiteral("manquees")).toInt();
    };
    for (auto it = mine.begin(); it != mine.end(); ++it) {
        const QJsonValue other = theirs.value(it.key());
        if (other.isUndefined() || answers(it.value().toObject()) >= answers(other.toObject()))
            out.insert(it.key(), it.value());
    }
    return out;
}

void mergeBox(study::CardBox& into, const study::CardBox& other) {
    QString ignored;
    into.fromJson(mergedCards(into.toJson(), other.toJson()), &ignored);
}

// The empty result for any other source is what makes fromJson() refuse the entry.
QString sourceOk(const QString& s) {
    return s == QLatin1String("duplicate") || s == QLatin1String("libre") ? s : QString();
}

} // namespace

// These strings are the names of the theme boxes in the saved file, used by toJson() and
// fromJson() alike. Changing one would leave the box saved under the old name unread.
const char* keyOf(Theme theme) {
    switch (theme) {
    case Theme::Sevens:
        return "probables-7";
    case Theme::Eights:
        return "probables-8";
    case Theme::Rare:
        return "kwxyz";
    case Theme::Added:
        return "ajouts";
    case Theme::Own:
        return "perso";
    }
    return "";
}

QString titleOf(Theme theme) {
    switch (theme) {
    case Theme::Sevens:
        return QStringLiteral("Les tirages de sept lettres les plus probables");
    case Theme::Eights:
        return QStringLiteral("Les tirages de huit lettres les plus probables");
    case Theme::Rare:
        return QStringLiteral("Les mots avec K, W, X, Y ou Z");
    case Theme::Added:
        return QStringLiteral("Les mots que la liste ajoute à celle du jeu");
    case Theme::Own:
        return QStringLiteral("Ma liste");
    }
    return {};
}

Cards::Cards(const QString& progressPath, study::Clock clock)
    : m_clock(clock),
      m_missed(clock), m_themes{study::CardBox(clock), study::CardBox(clock), study::CardBox(clock),
                                study::CardBox(clock), study::CardBox(clock)} {
    QString base = progressPath;
    // `liste.json` becomes `liste.cartes.json`, next to the progress file. learnedInFolder()
    // relies on this rule when it turns the name back.
    if (base.endsWith(QLatin1String(".json")))
        base.chop(5);
    m_path = base + QStringLiteral(".cartes.json");
}

// Returns how many cards are new. Anything but 1 to 15 capitals A to Z is passed over, and a word
// given twice counts once, since the first has already put its card in the object.
int Cards::add(const std::vector<Missed>& words) {
    int added = 0;
    QJsonObject cards = m_missed.toJson();
    for (const Missed& m : words) {
        const QString key = QString::fromStdString(m.word);
        if (!isWord(key))
            continue;
        // A word missed again gets the newer origin, while the card it already has keeps its box,
        // due time and counts.
        m_origins[m.word] = m;
        if (!cards.contains(key)) {
            // A new card is due at once, in the first box, the game's miss counted.
            cards.insert(key, QJsonObject{{QStringLiteral("boite"), 1},
                                          {QStringLiteral("echeance"), double(m_clock())},
                                          {QStringLiteral("justes"), 0},
                                          {QStringLiteral("manquees"), 1}});
            ++added;
        }
    }
    QString ignored;
    // The box is rebuilt from the object only now, so no new card is in it before the whole list
    // has been gone through.
    m_missed.fromJson(cards, &ignored);
    return added;
}

void Cards::answer(study::CardBox& box, const std::string& what, const std::string& key,
                   bool right) {
    // The box number has to be read before the answer changes it; 0 stands for a card not held
    // yet. The day is recorded only when the card enters the last box, so further right answers
    // there add nothing, while a card that has left it and climbs back is recorded again.
    const int before = box.holds(key) ? box.cards().at(key).box : 0;
    box.answer(key, right);
    if (box.cards().at(key).box == study::CardBox::Boxes && before < study::CardBox::Boxes)
        markLearned(what, key);
}

void Cards::markLearned(const std::string& what, const std::string& key) {
    // The day is the local one. In ISO form, such as 2024-03-09, days sort as text in calendar
    // order, which gives learnedPerDay() its order.
    const QString day = QDateTime::fromSecsSinceEpoch(m_clock()).date().toString(Qt::ISODate);
    // The prefix keeps the same word in two lists apart. fromJson() refuses an entry of more than
    // 40 characters, so with a key of 15 letters and the colon, `what` may have 24 at most.
    m_learned.insert({day, what + ':' + key});
}

std::map<QString, int> Cards::learnedPerDay() const {
    std::map<QString, int> days;
    for (const auto& [day, card] : m_learned)
        ++days[day];
    return days;
}

// Each name written here is read back by fromJson(), so the two have to change together. The words
// in m_ownRemoved are not written: they matter only to merges made by this object.
QByteArray Cards::toJson() const {
    QJsonObject origins;
    for (const auto& [word, m] : m_origins)
        origins.insert(QString::fromStdString(word),
                       QJsonObject{{QStringLiteral("sorte"), m.kind == Missed::Kind::Word
                                                                 ? QStringLiteral("mot")
                                                                 : QStringLiteral("non-mot")},
                                   {QStringLiteral("tirage"), m.draw},
                                   {QStringLiteral("plateau"), m.board},
                                   {QStringLiteral("source"), m.source},
                                   {QStringLiteral("quand"), double(m.when)}});
    QJsonObject themes;
    for (Theme t : AllThemes)
        themes.insert(QString::fromLatin1(keyOf(t)), box(t).toJson());
    QJsonArray own;
    for (const std::string& w : m_own)
        own.append(QString::fromStdString(w));
    QJsonArray learned;
    for (const auto& [day, card] : m_learned)
        learned.append(QJsonArray{day, QString::fromStdString(card)});
    const QJsonObject root{
        {QStringLiteral("version"), Version},
        {QStringLiteral("manques"), QJsonObject{{QStringLiteral("cartes"), m_missed.toJson()},
                                                {QStringLiteral("origines"), origins}}},
        {QStringLiteral("listes"), themes},
        {QStringLiteral("ma-liste"), own},
        {QStringLiteral("apprises"), learned}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Fills `into` as it reads and may stop halfway, so after a failure `into` holds part of the file.
// That is why load() hands it a separate object and merges only after success.
bool Cards::fromJson(const QByteArray& bytes, Cards& into, QString* why) const {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = doc.object();
    const auto fail = [&](const QString& reason) {
        *why = reason;
        return false;
    };
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return fail(QStringLiteral("ce n’est pas du JSON lisible"));
    if (root.value(QStringLiteral("version")).toInt() != Version)
        return fail(QStringLiteral("sa version est inconnue"));
    const QJsonObject missed = root.value(QStringLiteral("manques")).toObject();
    if (!into.m_missed.fromJson(missed.value(QStringLiteral("cartes")).toObject(), why))
        return false;
    const QJsonObject origins = missed.value(QStringLiteral("origines")).toObject();
    for (auto it = origins.begin(); it != origins.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        const QString kind = o.value(QStringLiteral("sorte")).toString();
        const QString draw = o.value(QStringLiteral("tirage")).toString();
        const QString board = o.value(QStringLiteral("plateau")).toString();
        const QString source = sourceOk(o.value(QStringLiteral("source")).toString());
        // A missing or non-numeric time becomes -1 and is refused by the range check below.
        const double when = o.value(QStringLiteral("quand")).toDouble(-1);
        // Seconds within the years a game can have been played in.
        if (!isWord(it.key()) ||
            (kind != QLatin1String("mot") && kind != QLatin1String("non-mot")) || !isDraw(draw) ||
            !isBoard(board) || source.isEmpty() || !std::isfinite(when) || when < 0 || when > 1e11)
            return fail(
                QStringLiteral("le mot manqué « %1 » est illisible").arg(it.key().left(20)));
        into.m_origins[it.key().toStdString()] =
            Missed{kind == QLatin1String("mot") ? Missed::Kind::Word : Missed::Kind::NotAWord,
                   it.key().toStdString(),
                   draw,
                   board,
                   source,
                   qint64(when)};
    }
    // A card is asked from its origin: one without is dropped, an origin without its card gets
    // one, due at once.
    QJsonObject cards = into.m_missed.toJson();
    // keys() returns a list of its own, so cards can be removed from the object during the loop.
    for (const QString& key : cards.keys())
        if (!into.m_origins.count(key.toStdString()))
            cards.remove(key);
    // The time of the origin serves as the due time here, where add() takes the clock's.
    for (const auto& [word, m] : into.m_origins)
        if (!cards.contains(QString::fromStdString(word)))
            cards.insert(QString::fromStdString(word),
                         QJsonObject{{QStringLiteral("boite"), 1},
                                     {QStringLiteral("echeance"), double(m.when)},
                                     {QStringLiteral("justes"), 0},
                                     {QStringLiteral("manquees"), 1}});
    into.m_missed.fromJson(cards, why);
    const QJsonObject themes = root.value(QStringLiteral("listes")).toObject();
    for (Theme t : AllThemes)
        if (!into.box(t).fromJson(themes.value(QString::fromLatin1(keyOf(t))).toObject(), why))
            return false;
    // An entry that is not a string reads as empty, fails isWord() and makes the whole file
    // unreadable instead of being dropped.
    for (const QJsonValue& w : root.value(QStringLiteral("ma-liste")).toArray()) {
        if (!isWord(w.toString()))
            return fail(QStringLiteral("un mot de « Ma liste » est illisible"));
        into.m_own.insert(w.toString().toStdString());
    }
    for (const QJsonValue& v : root.value(QStringLiteral("apprises")).toArray()) {
        const QJsonArray pair = v.toArray();
        // at() past the end of a JSON array gives an undefined value, hence an empty text and an
        // invalid date. A short pair can therefore be read before its size is tested.
        const QDate day = QDate::fromString(pair.at(0).toString(), Qt::ISODate);
        const QString card = pair.at(1).toString();
        if (pair.size() != 2 || !day.isValid() || card.isEmpty() || card.size() > 40)
            return fail(QStringLiteral("une carte apprise est illisible"));
        into.m_learned.insert({day.toString(Qt::ISODate), card.toStdString()});
    }
    return true;
}

QString Cards::load() {
    // exists() follows links and is false for one whose target is gone. The second test keeps such
    // a link from passing for a file that was never written, which is no error and gives an empty
    // message.
    if (!QFileInfo::exists(m_path) && !QFileInfo(m_path).isSymLink())
        return {};
    QString error;
    const std::optional<QByteArray> bytes = files::readRegularFile(m_path, MaxBytes, &error);
    // Read into a separate object, so a file that fails halfway leaves the cards in memory as they
    // were.
    Cards read(QString(), m_clock);
    read.m_path = m_path;
    QString why;
    if (!bytes)
        why = error;
    else if (!fromJson(*bytes, read, &why))
        why = QStringLiteral("il est abîmé : %1").arg(why);
    if (!why.isEmpty()) {
        // From here on save() refuses to write, which keeps the unreadable file from being
        // replaced by the few cards of this session.
        m_damaged = true;
        return QStringLiteral("Le fichier des mots manqués et des listes « %1 » ne peut pas être "
                              "lu (%2) : il est laissé tel quel, et ses cartes ne seront pas "
                              "enregistrées pendant cette séance.")
            .arg(QDir::toNativeSeparators(m_path), why);
    }
    // Merged and not assigned, so cards added before loading stay.
    mergeFrom(read);
    return {};
}

void Cards::mergeFrom(const Cards& other) {
    mergeBox(m_missed, other.m_missed);
    // An origin already held here wins over the other one, so what add() has just noted is not
    // undone by the older entry in the file.
    for (const auto& [word, m] : other.m_origins)
        m_origins.try_emplace(word, m);
    for (Theme t : AllThemes)
        mergeBox(box(t), other.box(t));
    // A word taken out here is still in the file until the next save. Without this test, the merge
    // that save() does first would bring it back.
    for (const std::string& w : other.m_own)
        if (!m_ownRemoved.count(w))
            m_own.insert(w);
    m_learned.insert(other.m_learned.begin(), other.m_learned.end());
}

// Returns an empty text on success, otherwise the message to show. The file is read and merged
// before it is replaced; writing first would lose the cards another instance has saved since
// load().
QString Cards::save() {
    if (m_damaged)
        return QStringLiteral("Les mots manqués et les listes ne sont pas enregistrés : le fichier "
                              "« %1 » n’a pas pu être lu.")
            .arg(QDir::toNativeSeparators(m_path));
    if (QFileInfo::exists(m_path)) {
        // What another instance wrote meanwhile is kept.
        Cards disk(QString(), m_clock);
        // The constructor made a path from an empty name, so the real one has to be set before
        // load().
        disk.m_path = m_path;
        // If the file has become unreadable, nothing is written. The damage is noted in `disk` and
        // not in this object, so a later save tries the file again.
        const QString why = disk.load();
        if (!why.isEmpty())
            return why;
        mergeFrom(disk);
    }
    const QString folder = QFileInfo(m_path).path();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Le dossier « %1 » ne peut pas être créé.")
            .arg(QDir::toNativeSeparators(folder));
    const QString why = files::replaceFile(m_path, toJson());
    if (!why.isEmpty())
        return QStringLiteral("Les mots manqués et les listes ne peuvent pas être enregistrés dans "
                              "« %1 » (%2).")
            .arg(QDir::toNativeSeparators(m_path), why);
    return {};
}

// Adds up the learned cards of all lists in the folder by day: 3 in one file and 2 in another on
// the same day give 5. It only reads.
std::map<QString, int> learnedInFolder(const QString& dataFolder) {
    std::map<QString, int> days;
    const QDir folder(QDir(dataFolder).filePath(QStringLiteral("etude")));
    // sizeof counts the closing zero, so 13 - 1 = 12 characters are cut: `liste.cartes.json` gives
    // `liste`, then `liste.json`, from which the constructor makes the first name again.
    for (const QString& name :
         folder.entryList({QStringLiteral("*.cartes.json")}, QDir::Files, QDir::Name)) {
        // The constructor's name turned back: `<list>.cartes.json` from `<list>.json`.
        Cards cards(folder.filePath(name.chopped(int(sizeof(".cartes.json")) - 1) +
                                    QStringLiteral(".json")));
        // A file that cannot be read is left out of the totals without a message.
        if (!cards.load().isEmpty())
            continue;
        for (const auto& [day, n] : cards.learnedPerDay())
            days[day] += n;
    }
    return days;
}

} // namespace learn
