// Import of the player's lists: encoding, line rules, report, and the build into place.
#include "dict/PlayerLists.h"

#include "dict/Fold.h"
#include "dict/Lookup.h"
#include "files/ListName.h"
#include "files/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <iterator>

namespace dict {

namespace {

// The cap is on the lines quoted per reason, not on the count: with 7 lines dropped for one
// reason, the report gives the number 7, quotes 5 and ends with an ellipsis.
constexpr int ExampleCount = 5;

// The reasons a line is dropped, in the order the report gives them.
enum Reason { Empty, Header, Count, NotLetters, OneLetter, TooLong, Twice, ReasonCount };

// Indexed by Reason, so the texts must stay in the order of the enum; a new reason needs its text
// at the same place.
const char* const ReasonTexts[ReasonCount] = {"vides",
                                              "en-tête de la liste",
                                              "nombre de mots annoncé",
                                              "autre chose que des lettres",
                                              "une seule lettre",
                                              "plus de 15 lettres",
                                              "en double (la même orthographe une fois pliée)"};

// Grouped the French way whatever the locale of the system, since the sentences around the numbers
// are French.
QString number(qsizetype n) {
    return QLocale(QLocale::French).toString(n);
}

// Latin-1, with the letters Windows puts in 0x80..0x9F (a list saved by a French Windows text
// editor spells œ as 0x9C); the other bytes there stay control characters and drop their line.
QString fromLatin1(QByteArrayView bytes) {
    // Each byte becomes the character of the same code, so the text can be patched in place
    // without changing its length.
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        // In Latin-1 proper these codes are control characters, so no real letter of such a list
        // is changed here.
        switch (c.unicode()) {
        case 0x8A:
            c = QChar(0x160);
            break;
        case 0x8C:
            c = QChar(0x152);
            break;
        case 0x8E:
            c = QChar(0x17D);
            break;
        case 0x9A:
            c = QChar(0x161);
            break;
        case 0x9C:
            c = QChar(0x153);
            break;
        case 0x9E:
            c = QChar(0x17E);
            break;
        case 0x9F:
            c = QChar(0x178);
            break;
        default:
            break;
        }
    }
    return text;
}

} // namespace

// Entries 0 and 1 of `kept` stay at zero, because readPlayerList counts a word only under its
// folded length, 2 to 15.
qsizetype ImportReport::words() const {
    qsizetype n = 0;
    for (const qsizetype k : kept)
        n += k;
    return n;
}

// In a report filled by readPlayerList each line is either kept or dropped, blank ones included,
// so words() + droppedLines() == lines: 10 lines with 7 words kept give 3 here.
qsizetype ImportReport::droppedLines() const {
    qsizetype n = 0;
    for (const Dropped& d : dropped)
        n += d.count;
    return n;
}

QString ImportReport::text() const {
    // The values go in through one arg() call, which fills the places in a single pass: a "%2"
    // inside a value is not taken for a place. The plurals start above 1, as French puts zero in
    // the singular.
    QString out =
        QStringLiteral("Liste « %1 » : %2 %3 sur %4 %5 (%6).\n")
            .arg(name, number(words()),
                 words() > 1 ? QStringLiteral("mots gardés") : QStringLiteral("mot gardé"),
                 number(lines), lines > 1 ? QStringLiteral("lignes") : QStringLiteral("ligne"),
                 encoding);
    out += QStringLiteral("Mots gardés par longueur :\n");
    for (int length = 2; length <= 15; ++length)
        if (kept[length] > 0)
            out += QStringLiteral("  %1 lettres : %2\n").arg(length).arg(number(kept[length]));
    // The stated number is compared with the words kept, after duplicates and refused lines are
    // gone: a list that announces 100 and repeats one word is reported as 99 read.
    if (statedCount)
        out += *statedCount == words()
                   ? QStringLiteral("Le nombre de mots annoncé (%1) est bien celui lu.\n")
                         .arg(number(*statedCount))
                   : QStringLiteral("La liste annonce %1 %2, %3 %4 lus.\n")
                         .arg(number(*statedCount),
                              *statedCount > 1 ? QStringLiteral("mots") : QStringLiteral("mot"),
                              number(words()),
                              words() > 1 ? QStringLiteral("ont été") : QStringLiteral("a été"));
    // Both are empty when no game folder was given to the import; the report then says nothing of
    // a comparison.
    if (difference)
        out += difference->text();
    else if (!differenceProblem.isEmpty())
        out +=
            QStringLiteral("Pas de comparaison avec la liste du jeu : %1\n").arg(differenceProblem);
    if (dropped.isEmpty()) {
        out += QStringLiteral("Aucune ligne écartée.\n");
        return out;
    }
    out += QStringLiteral("Lignes écartées : %1\n").arg(number(droppedLines()));
    // Blank lines are counted without examples, so their entry ends after the number, with no
    // parentheses.
    for (const Dropped& d : dropped) {
        out += QStringLiteral("  %1 : %2").arg(d.reason, number(d.count));
        QStringList shown;
        for (const QString& e : d.examples)
            shown << QStringLiteral("« %1 »").arg(e);
        if (!shown.isEmpty())
            out += QStringLiteral(" (%1%2)").arg(shown.join(QStringLiteral(", ")),
                                                 d.count > shown.size() ? QStringLiteral(", …")
                                                                        : QString());
        out += u'\n';
    }
    return out;
}

// The bytes are first refused or decoded, then cut into lines; each line is sorted into one drop
// reason or kept under its folded length. `report` is filled only once all lines are judged: a
// refusal of the bytes leaves it untouched, while a list without a word still gets its counts.
// Both `report` and `error` may be null.
std::optional<WordLists> readPlayerList(const QByteArray& bytes, ImportReport* report,
                                        QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // Filled apart and copied over the caller's report at the end, which is why the name the
    // caller set has to be carried along.
    ImportReport r;
    if (report)
        r.name = report->name;
    // Tested before the control characters: UTF-16 text is full of zero bytes and would otherwise
    // be reported as binary.
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xFF\xFE") || rest.startsWith("\xFE\xFF"))
        return fail(QStringLiteral("le fichier est en UTF-16 : enregistrez la liste en UTF-8 ou "
                                   "en Latin-1."));
    // A text list holds no control character but the line ends and tabs.
    int line = 1;
    // The cast matters where char is signed: an accented byte such as 0xE9 would be negative, fall
    // below 0x20 and make the list look binary.
    for (const char b : rest) {
        const auto u = static_cast<unsigned char>(b);
        if (u == '\n')
            ++line;
        else if (u < 0x20 && u != '\r' && u != '\t' && u != '\f')
            return fail(QStringLiteral("ce n'est pas une liste de mots en texte : octets binaires "
                                       "à la ligne %1.")
                            .arg(line));
    }
    // Taken off before either decoding: read as Latin-1, the mark would become three stray
    // characters stuck to the first word, and that line would be dropped.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    // Stateless makes a sequence cut off at the end of the file an error, instead of being held
    // back for a next call that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy result and the work happens on conversion to QString, so hasError()
    // means something only after this line.
    QString text = utf8.decode(rest);
    r.encoding = QStringLiteral("UTF-8");
    // One invalid sequence switches the whole file to Latin-1. "ÉTÉ" saved so is C9 54 C9: C9
    // announces a second byte that 54 cannot be. A list in plain ASCII has no error and is
    // reported as UTF-8.
    if (utf8.hasError()) {
        text = fromLatin1(rest);
        r.encoding = QStringLiteral("Latin-1");
    }

    // Indexed by word length; 0 and 1 stay empty.
    std::array<QList<QByteArray>, 16> words;
    QSet<QString> seen;
    std::array<ImportReport::Dropped, ReasonCount> dropped;
    // The count goes up before the test, so the sixth line of a reason is still counted but no
    // longer quoted.
    auto drop = [&dropped](Reason why, const QString& line) {
        ImportReport::Dropped& d = dropped[why];
        if (++d.count <= ExampleCount && why != Empty)
            d.examples << line;
    };
    // CR LF, LF, or a lone CR (old Mac editors) end a line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Must come after the pairs are replaced: otherwise each CR LF would turn into two line ends
    // and add a blank line to the counts.
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // "AS\nOS\n" splits into three parts and counts as two lines, the same as without the final
    // line end. Only one part is removed, so further blank lines at the end are counted as such;
    // an empty file ends up with no line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    r.lines = lines.size();
    // The first and the last lines that hold something: where a header and a count stand.
    qsizetype first = -1, last = -1;
    // Both stay -1 when every line is blank, and are equal when a single line holds something.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty()) {
            if (first < 0)
                first = i;
            last = i;
        }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString& entry = lines[i];
        // Trimmed in place, so the examples in the report show the line without its outer blanks.
        entry = entry.trimmed();
        if (entry.isEmpty()) {
            drop(Empty, entry);
            continue;
        }
        // Letters, length and duplicates are all judged on the folded form, the one that is
        // stored; the number is read from the entry itself.
        const QString folded = foldLetters(entry);
        const bool letters = std::all_of(folded.begin(), folded.end(),
                                         [](QChar c) { return c >= u'A' && c <= u'Z'; });
        bool isNumber = false;
        const qsizetype stated = entry.toLongLong(&isNumber);
        // The number is tested before the header, or a count on the first line would be taken for
        // a title. A file with a single filled line has neither: that line is judged like any
        // word. A number elsewhere is dropped as not letters, and when both ends hold one, the
        // last replaces the first.
        if ((i == first || i == last) && isNumber && stated >= 0 && first != last) {
            r.statedCount = stated;
            drop(Count, entry);
        } else if (i == first && !letters && first != last)
            drop(Header, entry);
        else if (!letters)
            drop(NotLetters, entry);
        else if (folded.size() < 2)
            drop(OneLetter, entry);
        else if (folded.size() > 15)
            drop(TooLong, entry);
        else if (seen.contains(folded))
            drop(Twice, entry);
        else {
            seen.insert(folded);
            // The branches above leave only A to Z and a length of 2 to 15, so the index stays in
            // the array and the conversion loses nothing.
            words[folded.size()].append(folded.toLatin1());
            ++r.kept[folded.size()];
        }
    }
    // Walking the enum gives the report its fixed order; reasons that dropped nothing are left
    // out.
    for (int why = 0; why < ReasonCount; ++why) {
        if (dropped[why].count == 0)
            continue;
        dropped[why].reason = QString::fromUtf8(ReasonTexts[why]);
        r.dropped << dropped[why];
    }
    // Before the check for an empty result, so that a caller can still see why no line was kept.
    if (report)
        *report = r;
    if (r.words() == 0)
        return fail(
            QStringLiteral("aucun mot de 2 à 15 lettres dans la liste (%1 lignes écartées).")
                .arg(number(r.droppedLines())));
    WordLists lists;
    // The sort compares bytes, which is alphabetical for capitals. With duplicates already dropped
    // the order is strictly rising, as checkWordFolder demands.
    for (int length = 2; length <= 15; ++length) {
        lists.byLength[length] = std::move(words[length]);
        std::sort(lists.byLength[length].begin(), lists.byLength[length].end());
    }
    return lists;
}

qsizetype ListDifference::addedCount() const {
    qsizetype n = 0;
    for (const auto& words : added)
        n += words.size();
    return n;
}

qsizetype ListDifference::lackingCount() const {
    qsizetype n = 0;
    for (const auto& words : lacking)
        n += words.size();
    return n;
}

QString ListDifference::text(int fullUpTo) const {
    static constexpr qsizetype Shown = 8;
    QString out = QStringLiteral("Par rapport à la liste du jeu : %1 en plus, %2 en moins.\n")
                      .arg(number(addedCount()), number(lackingCount()));
    // With the default `fullUpTo` of 3, twenty words of 3 letters are all listed, while twenty of
    // 7 letters give the first 8 and an ellipsis.
    auto words = [fullUpTo](const QList<QByteArray>& list, int length) {
        QStringList shown;
        const qsizetype n = length <= fullUpTo ? list.size() : std::min(list.size(), Shown);
        for (qsizetype i = 0; i < n; ++i)
            shown << QString::fromLatin1(list[i]);
        if (n < list.size())
            shown << QStringLiteral("…");
        return shown.join(u' ');
    };
    for (int length = 2; length <= 15; ++length) {
        if (added[length].isEmpty() && lacking[length].isEmpty())
            continue;
        // The first arg() fills %1 with the length; the second then fills the two lowest places
        // left, %2 and %3.
        out += QStringLiteral("  %1 lettres : %2 en plus, %3 en moins\n")
                   .arg(length)
                   .arg(number(added[length].size()), number(lacking[length].size()));
        if (!added[length].isEmpty())
            out += QStringLiteral("    en plus : %1\n").arg(words(added[length], length));
        if (!lacking[length].isEmpty())
            out += QStringLiteral("    en moins : %1\n").arg(words(lacking[length], length));
    }
    return out;
}

// The folder is checked as a whole before any comparison, because the set differences below rely
// on sorted files; one unreadable file gives up the entire result rather than returning a partial
// one.
std::optional<ListDifference> compareWithFolder(const WordLists& lists, const QString& folder,
                                                QString* why) {
    if (!checkWordFolder(folder, why))
        return std::nullopt;
    ListDifference difference;
    for (int length = 2; length <= 15; ++length) {
        // `folder` is already the "Os" folder, so the "Os/" prefix is cut from the name:
        // "Os/Mo2.dat" becomes "Mo2.dat".
        const QString path = QDir(folder).filePath(dictionaryFileName(length).mid(3));
        QString problem;
        const auto bytes = files::readRegularFile(path, WordFileMaxBytes, &problem);
        if (!bytes) {
            if (why)
                *why = QStringLiteral("« %1 » ne peut pas être lu (%2).").arg(path, problem);
            return std::nullopt;
        }
        // The LF that ends the last word leaves an empty part behind, which would otherwise be
        // reported as a word the list lacks.
        QList<QByteArray> game = bytes->split('\n');
        if (!game.isEmpty() && game.back().isEmpty())
            game.removeLast(); // the files are checked: sorted, one word a line
        // A sorted copy, since `lists` is const and the caller may have filled it in any order.
        QList<QByteArray> mine = lists.byLength[length];
        std::sort(mine.begin(), mine.end());
        // Both sides must be in the same byte order. With AA, AS, OS here and AA, OS, TU in the
        // game, AS is added and TU is lacking.
        std::set_difference(mine.begin(), mine.end(), game.begin(), game.end(),
                            std::back_inserter(difference.added[length]));
        std::set_difference(game.begin(), game.end(), mine.begin(), mine.end(),
                            std::back_inserter(difference.lacking[length]));
    }
    return difference;
}

QString listNameProblem(const QString& name) {
    return files::listNameProblem(name);
}

QString listsFolder(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("lists"));
}

// Only joins the path: `name` should have passed listNameProblem first, and the folder need not
// exist.
QString playerListFolder(const QString& dataFolder, const QString& name) {
    return QDir(listsFolder(dataFolder)).filePath(name + QStringLiteral("/Os"));
}

// Judges the names alone, not the files inside: a list named here can still fail checkWordFolder.
// Without a lists folder the result is empty.
QStringList playerListNames(const QString& dataFolder) {
    QStringList names;
    for (const QString& name :
         QDir(listsFolder(dataFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (listNameProblem(name).isEmpty())
            names << name; // the hidden folders are imports under way or left by a crash
    return names;
}

namespace {

// A list being replaced steps aside as ".old-<32 hex digits>-<name>" until the new one is in
// place, so that a replace cut short can tell whose list it was.
const QString OldPrefix = QStringLiteral(".old-");
// The length of a QUuid written as Id128, with neither braces nor hyphens. It must match the name
// importPlayerList builds, or a list set aside could not be recognised.
constexpr qsizetype OldIdLength = 32;

QString oldListName(const QString& folderName) {
    // 5 + 32 + 1 = 38: the dash before the name stands at index 37 and the name begins at 38. The
    // size is tested before that dash is read.
    const qsizetype start = OldPrefix.size() + OldIdLength + 1;
    if (!folderName.startsWith(OldPrefix) || folderName.size() <= start ||
        folderName.at(start - 1) != u'-')
        return {};
    const QString name = folderName.mid(start);
    // The name becomes a rename target in clearStaleImports, so it passes the same rule as a name
    // typed by the player.
    return listNameProblem(name).isEmpty() ? name : QString();
}

} // namespace

void clearStaleImports(const QString& dataFolder) {
    // When the folder does not exist yet both listings are empty and nothing happens, so a first
    // import can call this before creating it.
    const QDir home(listsFolder(dataFolder));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-600);
    // Names with a leading dot are listed only with Hidden on Unix. Symbolic links are left out,
    // so neither loop renames or removes one.
    const auto hidden = [&home](const QString& pattern) {
        return home.entryInfoList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot |
                                                 QDir::NoSymLinks);
    };
    for (const QFileInfo& scratch : hidden(QStringLiteral(".import-*")))
        if (scratch.lastModified().toUTC() < before)
            QDir(scratch.absoluteFilePath()).removeRecursively();
    // A replace cut short between its two renames: the player's list comes back where its
    // new one never arrived; once the new one is in place, the old one goes when stale.
    for (const QFileInfo& old : hidden(OldPrefix + u'*')) {
        const QString name = oldListName(old.fileName());
        if (name.isEmpty())
            continue; // not ours to judge: kept
        const QString target = home.filePath(name);
        if (!QFileInfo::exists(target))
            QDir().rename(old.absoluteFilePath(), target);
        else if (old.lastModified().toUTC() < before)
            QDir(old.absoluteFilePath()).removeRecursively();
    }
}

// All checks, the reading and the comparison come before the first change on disk. Then stale
// leftovers are cleared, the new list is built in a scratch folder, an older one steps aside and
// the new one takes its name; if that last rename fails, the older one is renamed back.
std::optional<ImportReport> importPlayerList(const QString& filePath, const QString& name,
                                             const QString& dataFolder, QString* error,
                                             const QString& gameFolder) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // Checked first, because the name is later joined into paths that are renamed and removed.
    if (const QString problem = listNameProblem(name); !problem.isEmpty())
        return fail(QStringLiteral("Nom refusé : ") + problem);
    const QFileInfo info(filePath);
    const QString shown = QStringLiteral("« %1 »").arg(filePath);
    if (!info.exists())
        return fail(QStringLiteral("Le fichier %1 n'existe pas.").arg(shown));
    if (info.isDir())
        return fail(QStringLiteral("%1 est un dossier, pas une liste de mots.").arg(shown));
    if (!info.isFile())
        return fail(
            QStringLiteral("%1 n'est pas un fichier ordinaire (un tube, un périphérique…) : "
                           "choisissez une liste de mots enregistrée sur le disque.")
                .arg(shown));
    // The cap is 32 << 20, or 33,554,432 bytes, and the shift back by 20 gives the 32 Mo of the
    // message. A file of exactly that size is accepted.
    if (info.size() > ImportMaxBytes) {
        // To the byte: a file just over the cap reads right too.
        const QLocale french(QLocale::French);
        return fail(QStringLiteral("Le fichier %1 est trop gros (%2 octets) : une liste de mots "
                                   "fait au plus %3 octets (%4 Mo).")
                        .arg(shown, french.toString(info.size()), french.toString(ImportMaxBytes))
                        .arg(ImportMaxBytes >> 20));
    }
    QString why;
    // The cap is passed again, as the file may have changed since its size was looked up.
    const auto bytes = files::readRegularFile(filePath, ImportMaxBytes, &why);
    if (!bytes)
        return fail(QStringLiteral("Le fichier %1 ne peut pas être lu : %2").arg(shown, why));

    ImportReport report;
    report.name = name;
    const auto lists = readPlayerList(*bytes, &report, &why);
    if (!lists)
        return fail(QStringLiteral("Le fichier %1 : %2").arg(shown, why));
    // A failed comparison does not stop the import: its reason goes into the report and the list
    // is still installed.
    if (!gameFolder.isEmpty())
        report.difference = compareWithFolder(*lists, gameFolder, &report.differenceProblem);

    // Built whole in a hidden folder beside the lists, then renamed into place: a failure at
    // any step leaves no half-built list, and a list of the same name stays as it was.
    const QString home = listsFolder(dataFolder);
    clearStaleImports(dataFolder);
    if (!QDir().mkpath(home))
        return fail(QStringLiteral("Le dossier « %1 » ne peut pas être créé.").arg(home));
    // Inside the lists folder, so the final rename stays on one file system. The prefix is the one
    // clearStaleImports looks for, and on the failure returns below the destructor removes the
    // folder.
    QTemporaryDir building(QDir(home).filePath(QStringLiteral(".import-XXXXXX")));
    if (!building.isValid())
        return fail(QStringLiteral("Le dossier « %1 » n'accepte pas de nouvelle liste : %2")
                        .arg(home, files::inFrench(building.errorString())));
    if (!writeWordLists(*lists, building.path(), &why))
        return fail(QStringLiteral("La liste ne peut pas être écrite : ") + why);

    const QString target = QDir(home).filePath(name);
    // Stays empty when no list had this name; the steps below use that to know whether there is
    // something to put back or to remove.
    QString old;
    if (QFileInfo::exists(target)) {
        old = QDir(home).filePath(OldPrefix + QUuid::createUuid().toString(QUuid::Id128) + u'-' +
                                  name);
        // The old list has to move away first, as QDir::rename does not replace an existing entry.
        if (!QDir().rename(target, old))
            return fail(
                QStringLiteral("L'ancienne liste « %1 » ne peut pas être remplacée.").arg(name));
    }
    if (!QDir().rename(building.path(), target)) {
        if (!old.isEmpty())
            QDir().rename(old, target);
        return fail(QStringLiteral("La liste « %1 » ne peut pas être mise en place.").arg(name));
    }
    // The folder now bears the list's name, so nothing is left at the scratch path for the
    // destructor to remove.
    building.setAutoRemove(false);
    // The import has succeeded by now, so a failed removal is not reported: the leftover keeps its
    // hidden name and a later clearStaleImports can take it once stale.
    if (!old.isEmpty() && !QDir(old).removeRecursively())
        QFile::remove(old); // a plain file stood in the list's place
    return report;
}

// Stops at the first bad file or line and names it, so a count comes back only when all fourteen
// files pass.
std::optional<qsizetype> checkWordFolder(const QString& folder, QString* why) {
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return std::nullopt;
    };
    qsizetype count = 0;
    for (int length = 2; length <= 15; ++length) {
        const QString path = QDir(folder).filePath(dictionaryFileName(length).mid(3));
        QString problem;
        const auto bytes = files::readRegularFile(path, WordFileMaxBytes, &problem);
        if (!bytes)
            return fail(
                QStringLiteral("« %1 » manque ou ne peut pas être lu (%2).").arg(path, problem));
        QByteArrayView rest(*bytes);
        // A view into the bytes of the current file, started afresh for each length: the order is
        // checked within a file, not across files.
        QByteArrayView previous;
        // An empty file passes and adds no word.
        for (int line = 1; !rest.isEmpty(); ++line) {
            const qsizetype end = rest.indexOf('\n');
            const QByteArrayView word = end < 0 ? rest : rest.first(end);
            const bool good = end >= 0 && word.size() == length &&
                              std::all_of(word.begin(), word.end(),
                                          [](char c) { return c >= 'A' && c <= 'Z'; }) &&
                              (previous.isNull() || previous < word);
            if (!good)
                return fail(QStringLiteral("« %1 » est abîmé (ligne %2).").arg(path).arg(line));
            previous = word;
            rest = rest.sliced(end + 1);
            ++count;
        }
    }
    return count;
}

} // namespace dict
