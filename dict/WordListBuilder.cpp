// Folding, filtering and writing of the dictionary files from a UTF-8 word list.
#include "dict/WordListBuilder.h"

#include "dict/Fold.h"
#include "dict/Lookup.h"
#include "files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <algorithm>
#include <memory>
#include <random>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace dict {

// buildWordLists reads a sum of zero as failure, so this adds up the length buckets as they stand
// and relies on them already being free of duplicates.
qsizetype WordLists::total() const {
    qsizetype n = 0;
    for (const auto& words : byLength)
        n += words.size();
    return n;
}

// Returns the entry in capitals A..Z, or an empty string when the game cannot use it. Callers need
// no separate test for a refusal: they ask for 2 to 15 letters, and an empty string has size 0.
QString foldEntry(const QString& entry) {
    // The list spells proper nouns with a capital; the game has no use for them.
    if (entry.isEmpty() || entry.front().isUpper())
        return {};
    // Accents are folded before the range check, so an accented word passes. Whatever still lies
    // outside A..Z after folding, such as an apostrophe or a hyphen, refuses the whole entry
    // instead of being cut out of it.
    const QString folded = foldLetters(entry);
    for (const QChar c : folded)
        if (c < u'A' || c > u'Z')
            return {};
    return folded;
}

namespace {

// foldEntry of a line of UTF-8, with a quick way for the plain a..z lines most entries are.
QString foldLine(QByteArrayView line) {
    // The bytes of a multi-byte UTF-8 sequence lie outside a..z, so a line that passes is pure
    // ASCII and reading it as Latin-1 is exact. An empty line passes too and gives an empty
    // string, which the callers' length test discards.
    if (std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return QString::fromLatin1(line).toUpper();
    return foldEntry(QString::fromUtf8(line));
}

// Whether a form holds a letter that folds to A..Z only through its compatibility decomposition:
// the superscripts of ordinals (xiᵉ, iᵉʳ) and the script ℓ of litres (mℓ, daℓ), no words.
bool hasCompatibilityLetter(QByteArrayView form) {
    // A byte below 0x80 is ASCII, and no ASCII character has a decomposition, so most forms are
    // answered without being decoded.
    if (std::all_of(form.begin(), form.end(), [](char c) { return (c & 0x80) == 0; }))
        return false;
    const QString text = QString::fromUtf8(form);
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        // An accented letter such as é decomposes canonically and must stay acceptable, and œ has
        // no decomposition at all. Just the other tags, superscript or font variants among them,
        // betray a letter that is no ordinary spelling.
        return c.decompositionTag() != QChar::NoDecomposition &&
               c.decompositionTag() != QChar::Canonical;
    });
}

// How the affix file writes the flags behind a stem's slash. The text "AB" is the two flags A and
// B under Char but the one flag AB under Long, and "12,7" is the flags 12 and 7 under Number. A
// wrong mode would make flag lookups miss.
enum class FlagMode { Char, Long, Number };

QStringList splitFlags(const QString& flags, FlagMode mode) {
    QStringList list;
    switch (mode) {
    case FlagMode::Long:
        // Steps two characters at a time, and the bound i + 1 leaves out a last character without
        // a partner: "ABC" gives the one flag AB.
        for (qsizetype i = 0; i + 1 < flags.size(); i += 2)
            list << flags.mid(i, 2);
        break;
    case FlagMode::Number:
        list = flags.split(u',', Qt::SkipEmptyParts);
        break;
    case FlagMode::Char:
        for (const QChar c : flags)
            list << QString(c);
        break;
    }
    return list;
}

// Splitting on runs of white space with empty parts skipped also removes a carriage return at the
// end of the line, so files with Windows line ends give the same fields.
QStringList fieldsOf(const QString& line) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return line.split(space, Qt::SkipEmptyParts);
}

// Whether `text` begins (prefix) or ends (suffix) with characters matching hunspell's condition,
// one position per letter, "[...]" or "[^...]" set, or ".".
bool matchesCondition(const QString& condition, const QString& text, bool atEnd) {
    struct Position {
        QString set;
        bool negated = false;
        bool any = false;
    };
    // The condition is first cut into positions, one for each letter it constrains, because its
    // text length says nothing of how many letters it covers: "[^c]er" has six characters but
    // three positions.
    QList<Position> positions;
    for (qsizetype i = 0; i < condition.size(); ++i) {
        Position p;
        if (condition[i] == u'.') {
            p.any = true;
        } else if (condition[i] == u'[') {
            const qsizetype close = condition.indexOf(u']', i + 1);
            // A set that is not closed cannot be read, so the rule is taken to match no text.
            if (close < 0)
                return false;
            QString set = condition.mid(i + 1, close - i - 1);
            if (set.startsWith(u'^')) {
                p.negated = true;
                set.remove(0, 1);
            }
            p.set = set;
            // Moves to the closing bracket; the loop's own increment then steps past it, so the
            // characters of the set are not read again as positions.
            i = close;
        } else {
            p.set = condition[i];
        }
        positions << p;
    }
    if (text.size() < positions.size())
        return false;
    // A suffix condition is laid against the last letters. For "[^c]er" and "manger" the start is
    // 6 - 3 = 3 and the letters g, e, r are tested, which matches; "lancer" fails on its c.
    const qsizetype start = atEnd ? text.size() - positions.size() : 0;
    for (qsizetype k = 0; k < positions.size(); ++k) {
        const Position& p = positions[k];
        const QChar c = text[start + k];
        // One comparison serves both kinds of set: a plain set fails when the letter is absent
        // (false == false), a negated one when it is present (true == true).
        if (!p.any && p.set.contains(c) == p.negated)
            return false;
    }
    return true;
}

// A lone "0" is how an affix rule writes an empty text, for nothing stripped or nothing added.
// What follows a slash is continuation flags, not letters, and is cut off first.
QString affixText(const QString& field) {
    const QString text = field.section(u'/', 0, 0);
    return text == QLatin1String("0") ? QString() : text;
}

} // namespace

// Reads the affix text first, because the flag mode and the prefix rules found there are needed to
// interpret the entries of the dictionary text. The result separates case-bound symbols
// (m_symbols) from stems with their flags and tags (m_stems) and from stems usable as they stand
// (m_bareWords).
SymbolList SymbolList::fromHunspell(const QByteArray& dic, const QByteArray& aff) {
    SymbolList list;
    FlagMode mode = FlagMode::Char;
    QString keepCase, needAffix, forbidden;
    QHash<QString, QList<Affix>> prefixes;
    for (const QString& line : QString::fromUtf8(aff).split(u'\n')) {
        const QStringList f = fieldsOf(line);
        if (f.size() < 2)
            continue;
        if (f[0] == QLatin1String("FLAG"))
            mode = f[1] == QLatin1String("long")  ? FlagMode::Long
                   : f[1] == QLatin1String("num") ? FlagMode::Number
                                                  : FlagMode::Char;
        else if (f[0] == QLatin1String("KEEPCASE"))
            keepCase = f[1];
        else if (f[0] == QLatin1String("NEEDAFFIX"))
            needAffix = f[1];
        else if (f[0] == QLatin1String("FORBIDDENWORD"))
            forbidden = f[1];
        else if ((f[0] == QLatin1String("PFX") || f[0] == QLatin1String("SFX")) && f.size() >= 4) {
            // "SFX flag Y count" opens a class; its rules are "SFX flag strip add condition …".
            bool isCount = false;
            // The header of a class and a rule without a condition both have four fields. A header
            // has Y or N in the third and a number in the fourth; "SFX A Y 12" is skipped, while
            // "SFX A 0 s" is stored as a rule adding s.
            f[3].toInt(&isCount);
            if (f.size() == 4 && isCount &&
                (f[2] == QLatin1String("Y") || f[2] == QLatin1String("N")))
                continue;
            Affix affix;
            affix.suffix = f[0] == QLatin1String("SFX");
            affix.strip = affixText(f[2]);
            affix.add = affixText(f[3]);
            // A rule without a condition gets ".", which accepts any letter but still asks for a
            // stem of at least one.
            affix.condition = f.size() >= 5 ? f[4] : QStringLiteral(".");
            list.m_affixes[f[1]].append(affix);
            // The same rule is indexed twice: by flag for isOrdinaryWord, which walks the classes,
            // and by the text it adds for readings, which looks up the beginnings and ends of a
            // word. Slot 1 holds suffixes, slot 0 prefixes, and readings uses the same numbering.
            list.m_byAdded[affix.suffix ? 1 : 0][affix.add].append({f[1], affix});
            if (affix.suffix)
                list.m_suffixFlags.insert(f[1]);
            else
                prefixes[f[1]].append(affix);
        }
    }

    const QStringList lines = QString::fromUtf8(dic).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList f = fieldsOf(lines[i]);
        // The first line of a dictionary file normally holds its entry count. It is skipped just
        // when it is a single positive number, so a text without a count loses no entry.
        if (f.isEmpty() || (i == 0 && f.size() == 1 && f[0].toInt() > 0))
            continue;
        const QString stem = f[0].section(u'/', 0, 0);
        const QStringList flags = splitFlags(f[0].section(u'/', 1), mode);
        // An entry marked as forbidden is recorded nowhere, so it can serve neither as a word nor
        // as the stem of one.
        if (stem.isEmpty() || (!forbidden.isEmpty() && flags.contains(forbidden)))
            continue;
        // An entry that must keep its case is treated as a symbol, together with the forms its
        // prefixes build: a rule adding k to the stem g also records kg. It does not enter
        // m_stems, so it gives no reading; the same spelling can still come in through another
        // entry.
        if (!keepCase.isEmpty() && flags.contains(keepCase)) {
            list.m_symbols.insert(stem);
            for (const QString& flag : flags) {
                for (const Affix& p : prefixes.value(flag)) {
                    if (stem.startsWith(p.strip) && matchesCondition(p.condition, stem, false))
                        list.m_symbols.insert(p.add + stem.mid(p.strip.size()));
                }
            }
            continue;
        }
        QStringList tags;
        for (qsizetype k = 1; k < f.size(); ++k)
            if (f[k].startsWith(QLatin1String("po:")) || f[k].startsWith(QLatin1String("is:")))
                tags << f[k];
        // Homographs are appended side by side, not merged, so the flags and tags of one entry are
        // not mistaken for those of another.
        list.m_stems[stem].append({flags, tags});
        // A stem flagged as needing an affix is no word by itself. It stays in m_stems, where its
        // inflected forms find it, but is kept out of the bare words.
        if (needAffix.isEmpty() || !flags.contains(needAffix))
            list.m_bareWords.insert(stem);
    }
    list.m_needAffix = needAffix;
    return list;
}

// True when at least one homograph of the stem carries the flag; an unknown stem carries none.
bool SymbolList::hasFlag(const QString& stem, const QString& flag) const {
    const auto it = m_stems.constFind(stem);
    if (it == m_stems.constEnd())
        return false;
    return std::any_of(it->begin(), it->end(),
                       [&flag](const Entry& entry) { return entry.flags.contains(flag); });
}

// Collects the ways the dictionary can explain a word: as a bare entry, or as an entry with one
// prefix or one suffix undone. Two affixes on the same word are not undone together. An empty
// result means that the dictionary has no explanation, which judge treats differently from a bad
// one.
QList<SymbolList::Reading> SymbolList::readings(const QString& word) const {
    QList<Reading> found;
    auto add = [&](const Entry& entry, bool throughSuffix, const QString& stem) {
        // A reading counts as inflecting when it was reached through a suffix or when its entry
        // accepts one. A bare singular that can take a plural ending therefore counts, and judge
        // uses this to tell it from a short invariable word.
        const bool hasSuffixes =
            std::any_of(entry.flags.begin(), entry.flags.end(),
                        [this](const QString& f) { return m_suffixFlags.contains(f); });
        found.append({entry.tags, throughSuffix || hasSuffixes, stem});
    };
    for (const Entry& entry : m_stems.value(word))
        if (m_needAffix.isEmpty() || !entry.flags.contains(m_needAffix))
            add(entry, false, word);
    for (int suffix = 0; suffix < 2; ++suffix) {
        // k is the length of the affix being undone. Zero is included for rules that strip letters
        // and add none, and the word's full length is excluded, so some letter of the word remains
        // in the stem.
        for (qsizetype k = 0; k < word.size(); ++k) {
            const QString added = suffix ? word.right(k) : word.left(k);
            const auto it = m_byAdded[suffix].constFind(added);
            if (it == m_byAdded[suffix].constEnd())
                continue;
            for (const auto& [flag, a] : *it) {
                // Takes the added text off and puts the stripped text back. For chevaux and a
                // suffix that replaces al by aux, k = 3 leaves chev and the stem becomes cheval.
                // The condition is then tested on that restored stem, since it describes the word
                // before the affix.
                const QString stem = suffix ? word.chopped(k) + a.strip : a.strip + word.mid(k);
                if (stem.isEmpty() || !matchesCondition(a.condition, stem, suffix))
                    continue;
                // The flag is checked on the single entry, not through hasFlag, because the tags
                // handed on must belong to the homograph that really allows this affix.
                for (const Entry& entry : m_stems.value(stem))
                    if (entry.flags.contains(flag))
                        add(entry, suffix, stem);
            }
        }
    }
    return found;
}

bool SymbolList::isOrdinaryWord(const QString& word) const {
    if (m_bareWords.contains(word))
        return true;
    // Undo one affix and look for an ordinary entry that allows it.
    for (auto it = m_affixes.constBegin(); it != m_affixes.constEnd(); ++it) {
        // The inverse of applying a rule, as in readings, but stopping at the first stem that
        // accepts it. The text removed is the rule's addition, and its strip goes back at the same
        // end of the word.
        for (const Affix& a : it.value()) {
            QString stem;
            if (a.suffix && word.endsWith(a.add))
                stem = word.chopped(a.add.size()) + a.strip;
            else if (!a.suffix && word.startsWith(a.add))
                stem = a.strip + word.mid(a.add.size());
            else
                continue;
            // The three tests go together: a stem must remain, it must meet the rule's condition,
            // and an entry for it must carry the flag of the rule's class. Without the last one,
            // chance endings would pass as inflections.
            if (!stem.isEmpty() && matchesCondition(a.condition, stem, a.suffix) &&
                hasFlag(stem, it.key()))
                return true;
        }
    }
    return false;
}

// The comparison uses the entry as spelled, before folding, since case and accents are what tell a
// symbol from a word. A spelling that is both a symbol and an ordinary word is not reported here.
bool SymbolList::isSymbolOnly(const QString& entry) const {
    return m_symbols.contains(entry) && !isOrdinaryWord(entry);
}

// The affix file is looked for beside the dictionary under the same base name: "fr.dic" leads to
// "fr.aff". Returns nullopt when one of the two is missing or cannot be opened, with the reason in
// `error` if the caller passed one.
std::optional<SymbolList> readSymbolList(const QString& dicPath, QString* error) {
    QString affPath = dicPath;
    if (affPath.endsWith(QLatin1String(".dic")))
        affPath.chop(4);
    affPath += QStringLiteral(".aff");
    QByteArray texts[2];
    const QString paths[2] = {dicPath, affPath};
    for (int i = 0; i < 2; ++i) {
        QFile file(paths[i]);
        if (!QFileInfo::exists(paths[i])) {
            if (error)
                *error =
                    paths[i] +
                    QStringLiteral(": no such file (install the package hunspell-fr-classical)");
            return std::nullopt;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = paths[i] + QStringLiteral(": ") + file.errorString();
            return std::nullopt;
        }
        texts[i] = file.readAll();
    }
    return SymbolList::fromHunspell(texts[0], texts[1]);
}

// Expects folded capitals. Y counts as a vowel, so a word whose sole vowel is Y is not dropped,
// and the listed interjections are exempt although they have none.
bool lacksVowel(const QString& folded) {
    static const QSet<QString> interjections{QStringLiteral("BRRR"), QStringLiteral("PFFT"),
                                             QStringLiteral("PST")};
    for (const QChar c : folded) {
        if (QStringView(u"AEIOUY").contains(c))
            return false;
    }
    return !interjections.contains(folded);
}

std::optional<WordLists> buildWordLists(const QByteArray& source, const SymbolList* symbols,
                                        QString* error) {
    // With a single source the comparing rules stay off, and the name given here does not appear
    // in messages about bad lines, which name the source only when there are several.
    return buildWordLists(QList<WordSource>{{QStringLiteral("the word list"), source}}, symbols,
                          error);
}

namespace {

// std::unique removes equal neighbours only, so the sort must come first. The order is needed
// later as well, by the binary search in buildWordLists.
void sortDistinct(QList<QByteArray>& words) {
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

} // namespace

namespace {

// The longest entries the rules on one source alone judge: the abbreviations both sources hold
// are short (avr, nov, dpi, usa, fco, janv, févr), and so are the words a player learns by heart.
constexpr qsizetype ShortWordList = 3;
// Up to this length a form found in hunspell alone needs a reading that inflects or is an
// interjection. It is one more than ShortWordList, so four-letter forms that pass this test still
// go on to the votes.
constexpr qsizetype ShortHunspell = 4;

// The judge of the entries of two sources, the word list then the hunspell forms, by what each
// source and the dictionary say of them, and, when given, what the other lexicons say.
class Judge {
  public:
    // No rule means that the entry is kept. `alone` makes buildWordLists record the verdict among
    // its decisions, from which sampleDecisions draws; verdicts without it are counted but not
    // listed there.
    struct Verdict {
        std::optional<DropRule> rule;
        QString support;    // what kept an entry a rule would have dropped
        bool alone = false; // a word of one source alone judged under the votes
    };

    Judge(const SymbolList* symbols, const Exclusions* exclusions, const QSet<QByteArray>* inList,
          const QSet<QByteArray>* inForms, const QList<Vote>* votes)
        : m_symbols(symbols), m_exclusions(exclusions), m_inList(inList), m_inForms(inForms),
          m_votes(votes && !votes->isEmpty() ? votes : nullptr) {}

    static Verdict drop(DropRule rule, bool alone = false) { return {rule, {}, alone}; }
    static Verdict keep(const QString& support = {}, bool alone = false) {
        return {std::nullopt, support, alone};
    }

    // Why the entry, folded to `word`, is left out; nothing when it is kept.
    Verdict judge(const QString& entry, const QByteArray& word) const {
        // The order of the tests is part of the rules, as the first one that answers decides. The
        // vowel test precedes the exclusion file, so a "+" line does not change the verdict on an
        // entry without a vowel.
        if (lacksVowel(QString::fromLatin1(word)))
            return drop(DropRule::NoVowel);
        // A "+" line is consulted before the drop lines, so a word present in both is kept. It
        // also overrules the symbol test below, which is how a unit that is a word of its own gets
        // through.
        if (m_exclusions && m_exclusions->kept.contains(word))
            return keep();
        if (m_exclusions && m_exclusions->dropped.contains(word))
            return drop(DropRule::Listed);
        const bool compared = m_symbols && m_inList && m_inForms;
        const bool listed = compared && m_inList->contains(word);
        // Nothing in the sources tells a unit named by its own symbol (un rad, un tex) from the
        // others: those are "+" lines of the exclusion file.
        if (m_symbols && m_symbols->isSymbolOnly(entry))
            return drop(DropRule::Symbol);
        // Without a symbol list and both sources there is nothing to compare, and the entry has
        // already passed the vowel, exclusion and symbol rules.
        if (!compared)
            return keep();
        // No French word ends in QU: qu', jusqu', lorsqu'… without their apostrophe.
        if (word.endsWith("QU"))
            return drop(DropRule::Elided);
        const bool inForms = m_inForms->contains(word);
        const bool isShort = word.size() <= ShortWordList;
        // The common case ends here, before the costlier search for readings: a word of four
        // letters or more that both sources give, or that the word list gives when there are no
        // votes. Short listed words go on, since they are more often abbreviations.
        if (listed && !isShort && (inForms || !m_votes))
            return keep();
        const QList<SymbolList::Reading> readings = m_symbols->readings(entry);
        // The test for emptiness matters: std::all_of is true on an empty range, and a word
        // unknown to hunspell would otherwise satisfy the drop rules below.
        auto all = [&readings](auto test) {
            return !readings.isEmpty() && std::all_of(readings.begin(), readings.end(), test);
        };
        auto tagged = [](const SymbolList::Reading& r, QLatin1String prefix) {
            return std::any_of(r.tags.begin(), r.tags.end(),
                               [prefix](const QString& t) { return t.startsWith(prefix); });
        };
        // The entry falls only if each of its readings is tagged this way; a single ordinary
        // homograph saves it from this rule.
        if (all([&](const SymbolList::Reading& r) {
                return r.tags.contains(QLatin1String("po:err"));
            }))
            return drop(DropRule::Elided);
        if (listed) {
            // A listed word gets this far when it is short, or when it is longer, absent from the
            // forms, and votes exist. Being among the forms or having a reading is enough support
            // in either case.
            if (inForms || !readings.isEmpty())
                return keep();
            // Of the word list alone: hunspell neither gives it as a form nor has an entry for it.
            if (m_votes) {
                // Three outcomes: nullopt means that the entry is no such participle and judging
                // goes on, an empty text drops it, and a filled text names the vote that keeps it.
                // This runs before voteFor, so a vote that merely contains the word does not save
                // it; the vote must read it as something else.
                if (const auto other = participleOfIntransitive(entry, word)) {
                    if (other->isEmpty())
                        return drop(DropRule::Participle, true);
                    return keep(*other, true);
                }
            }
            const QString vote = voteFor(word, false);
            if (isShort) {
                if (!vote.isEmpty())
                    return keep(vote, true);
                // For a short word a vote is the one support accepted here, and the regular
                // agreement tried below for longer words is not consulted. This drop is not marked
                // `alone`, so it shows in the dropped words but not among the decisions.
                return drop(DropRule::WordListOnly);
            }
            if (!vote.isEmpty())
                return keep(vote, true);
            if (inflectsAForm(word))
                return keep(QStringLiteral("morphology"), true);
            return drop(DropRule::Unsupported, true);
        }
        // Each path for a listed word has returned by now, so what follows concerns words that the
        // hunspell forms alone give.
        if (all([&](const SymbolList::Reading& r) { return tagged(r, QLatin1String("po:loc")); }))
            return drop(DropRule::Locution);
        // For example, a four-letter form whose sole reading is an adverb without suffix flags is
        // dropped, while a noun that accepts a plural ending stays. A single reading that
        // inflects, or is an interjection, is enough to escape.
        if (word.size() <= ShortHunspell && all([&](const SymbolList::Reading& r) {
                return !r.inflects && !r.tags.contains(QLatin1String("po:interj"));
            }))
            return drop(DropRule::HunspellOnly);
        if (!m_votes || isShort)
            return keep();
        // Votes restricted to the word list are passed over here, which the second argument asks
        // for.
        if (const QString vote = voteFor(word, true); !vote.isEmpty())
            return keep(vote, true);
        // A form of an entry the word list or a vote gives: the dictionary's own inflection of
        // a word another source attests.
        for (const SymbolList::Reading& r : readings) {
            // The stem comes back with its accents, while the sets hold folded words, so it is
            // folded before the lookup. A stem equal to the word brings no new evidence and is
            // skipped.
            const QByteArray stem = foldLetters(r.stem).toLatin1();
            if (stem != word && attests(stem))
                return keep(QStringLiteral("morphology"), true);
        }
        // The weakest support comes last: the stem itself is attested nowhere, but removing a
        // prefix or exchanging an ending may lead to a word that is.
        for (const SymbolList::Reading& r : readings)
            if (derivesAWord(foldLetters(r.stem).toLatin1()))
                return keep(QStringLiteral("derivation"), true);
        return drop(DropRule::Unsupported, true);
    }

  private:
    // Whether another source than hunspell alone gives the entry `stem` as a word: the word
    // list, a vote, or the short words, kept or added one by one.
    bool attests(const QByteArray& stem) const {
        // A short stem counts as attested by the forms alone, whereas a longer one needs the word
        // list, a vote that applies to forms, or a "+" line.
        return m_inList->contains(stem) || !voteFor(stem, true).isEmpty() ||
               (m_exclusions && m_exclusions->kept.contains(stem)) ||
               (stem.size() <= ShortWordList && m_inForms->contains(stem));
    }

    // The first vote that has `word`; on the hunspell forms only those that vote on them.
    QString voteFor(const QByteArray& word, bool onForms) const {
        if (!m_votes)
            return {};
        // The order of the votes decides which name is reported when several contain the word;
        // whether the word is supported does not depend on it.
        for (const Vote& vote : *m_votes)
            if ((!onForms || vote.onForms) && vote.words.contains(word))
                return vote.name;
        return {};
    }

    // Whether the entry `stem` is a word another source attests with a productive prefix
    // (rebrancher, désocialiser, précharger) or suffix (engazonneur from engazonner, aspect from
    // a verb or a noun: -age, -ment, -ation, -isme, -iste, -able…) put on it.
    bool derivesAWord(const QByteArray& stem) const {
        auto attested = [this](const QByteArray& base) {
            // A base must have at least four letters, so that a short remainder left by chance
            // proves nothing: REGLE without RE leaves GLE, which is refused before any lookup.
            return base.size() >= 4 && attests(base);
        };
        static const char* const prefixes[] = {
            "RE",     "R",       "DE",    "DES",    "PRE",    "SUR",   "SOUS",  "INTER", "ANTI",
            "CONTRE", "AUTO",    "MULTI", "NON",    "SUPER",  "TRANS", "MICRO", "ENTRE", "HYPER",
            "HYPO",   "POST",    "PRO",   "CO",     "IN",     "IM",    "IR",    "IL",    "DIS",
            "MONO",   "POLY",    "NEO",   "PSEUDO", "SEMI",   "EX",    "EN",    "EM",    "MAL",
            "MES",    "OUTRE",   "ULTRA", "EXTRA",  "RETRO",  "EURO",  "TELE",  "VIDEO", "PHOTO",
            "RADIO",  "ELECTRO", "BIO",   "ECO",    "AERO",   "AGRO",  "CYBER", "NANO",  "MACRO",
            "MEGA",   "MINI",    "PHYTO", "HYDRO",  "THERMO", "GEO",   "PALEO", "PROTO", "NEURO",
            "PSYCHO", "SOCIO",   "CRYPTO"};
        // A prefix that leads nowhere does not end the search, because several can fit the same
        // stem, such as DE and DES. REBRANCHER without RE gives BRANCHER, which counts if another
        // source attests it.
        for (const char* prefix : prefixes)
            if (stem.startsWith(prefix) && attested(stem.sliced(qstrlen(prefix))))
                return true;
        // The derived ending, then the endings of the word it is made from.
        static const std::pair<const char*, std::array<const char*, 3>> suffixes[] = {
            {"EUR", {"ER", "", "E"}},    {"ATEUR", {"ER", "ATION", ""}}, {"AGE", {"ER", "", "E"}},
            {"EMENT", {"ER", "", "E"}},  {"MENT", {"", "E", "ER"}},      {"ATION", {"ER", "", "E"}},
            {"ISME", {"", "E", "IQUE"}}, {"ISTE", {"", "E", "ISME"}},    {"ABLE", {"ER", "", "E"}},
            {"IQUE", {"", "E", "IE"}},   {"ISER", {"", "E", "IQUE"}},    {"ITE", {"", "E", "IQUE"}},
            {"IEN", {"", "E", "IE"}},    {"AIRE", {"", "E", "ER"}},      {"OIS", {"", "E", ""}},
            {"ETTE", {"", "E", ""}},     {"ERIE", {"ER", "", "E"}},      {"EUX", {"", "E", ""}},
            {"IER", {"", "E", ""}},      {"OLOGIE", {"", "E", "IQUE"}},  {"IE", {"", "E", ""}}};
        // Endings overlap as well: a stem in ATEUR also ends in EUR, and both are tried. An empty
        // base stands for the root by itself, and where a row repeats it the second lookup merely
        // gives the same answer.
        for (const auto& [ending, bases] : suffixes) {
            if (!stem.endsWith(ending))
                continue;
            // ENGAZONNEUR loses EUR, leaving ENGAZONN, and the base ER rebuilds ENGAZONNER, the
            // word then looked up.
            const QByteArray root = stem.chopped(qstrlen(ending));
            for (const char* base : bases)
                if (attested(root + base))
                    return true;
        }
        return false;
    }

    // A plural or feminine of a hunspell form: the regular agreement of a word it knows.
    bool inflectsAForm(const QByteArray& word) const {
        // At least two letters must remain after the cut. GRANDES is tried as GRANDE by removing
        // S, then as GRAND by removing ES, and one hit among the forms is enough.
        for (const char* ending : {"S", "X", "E", "ES"}) {
            const qsizetype n = qsizetype(qstrlen(ending));
            if (word.size() - n >= 2 && word.endsWith(ending) &&
                m_inForms->contains(word.chopped(n)))
                return true;
        }
        return false;
    }

    // When the entry is the agreed form (-ée, -és, -ées, -ie, -is, -ue…) of the past participle
    // of a verb hunspell knows only as intransitive (the participle then stays invariable):
    // empty, or the vote that reads it otherwise (a noun, an adjective). Nothing when it is not.
    std::optional<QString> participleOfIntransitive(const QString& entry,
                                                    const QByteArray& word) const {
        for (const QLatin1String ending :
             {QLatin1String("es"), QLatin1String("e"), QLatin1String("s")}) {
            if (!entry.endsWith(ending))
                continue;
            const QString participle = entry.chopped(ending.size());
            // The accented entry is examined instead of the folded word, since folding would make
            // é and e alike. Brillées without es leaves brillé, which ends in é and goes on;
            // cutting s alone leaves brillée, whose last letter is a plain e, and is refused.
            if (participle.size() < 2 || !QStringView(u"éiu").contains(participle.back()))
                continue;
            if (!m_inForms->contains(foldLetters(participle).toLatin1()))
                continue;
            const QList<SymbolList::Reading> readings = m_symbols->readings(participle);
            // Each reading must be a verb without agreement for the rule to apply. One noun,
            // adjective or transitive reading of the participle, or no reading at all, leaves the
            // entry to the later tests.
            const bool intransitive =
                !readings.isEmpty() &&
                std::all_of(readings.begin(), readings.end(), [](const SymbolList::Reading& r) {
                    return std::any_of(r.tags.begin(), r.tags.end(), [](const QString& t) {
                        return t.startsWith(QLatin1String("po:v")) && !agrees(t);
                    });
                });
            if (!intransitive)
                continue;
            if (m_votes)
                for (const Vote& vote : *m_votes)
                    if (vote.otherReadings.contains(word))
                        return QStringLiteral("another reading in %1").arg(vote.name);
            // An empty string inside the optional, not nullopt: the caller takes the first as a
            // reason to drop and the second as no finding.
            return QString();
        }
        return std::nullopt;
    }

    // Whether a verb's tag (po:v1_it_q__a: intransitive, transitive, indirect, pronominal,
    // impersonal, then the auxiliaries) allows an agreed participle: a direct object, a
    // pronominal use, or the auxiliary être.
    static bool agrees(const QString& tag) {
        const qsizetype at = tag.indexOf(u'_');
        if (at < 0)
            return true; // no transitivity given: no ground to drop
        // Positions are counted after the first underscore. For po:v1_it_q__a the text is
        // "it_q__a", and the t at position 1 allows agreement. Without that t, the q at position 3
        // and the underscore at position 5 would not.
        const QStringView use = QStringView(tag).mid(at + 1);
        // The bound check lets a shorter tag answer no for the positions it does not have.
        auto is = [&use](qsizetype i, QChar c) { return i < use.size() && use[i] == c; };
        return is(1, u't') || is(3, u'p') || is(3, u'e') || is(5, u'e');
    }

    // These pointers are borrowed, so what they point to must outlive the judge. Null means that
    // the source of evidence is not available, and the rules that need it are skipped.
    const SymbolList* m_symbols;
    const Exclusions* m_exclusions;
    const QSet<QByteArray>* m_inList;
    const QSet<QByteArray>* m_inForms;
    const QList<Vote>* m_votes;
};

// Both spellings travel together: `text` keeps the case and accents that the symbol test and the
// readings need, while `word` is the folded form used for sets, counts and files.
struct Entry {
    QString text;
    QByteArray word;
};

} // namespace

// Works in two passes, because judging an entry of one source requires the complete word set of
// the other. The order of two sources has meaning: index 0 is the word list and index 1 the
// hunspell forms. On failure it returns nullopt and sets `error` if given; null symbols,
// exclusions or votes switch off the rules that use them.
std::optional<WordLists> buildWordLists(const QList<WordSource>& sources, const SymbolList* symbols,
                                        QString* error, const Exclusions* exclusions,
                                        const QList<Vote>* votes) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // First every entry of every source, folded; then the judgement, which compares them.
    QList<QList<Entry>> entries;
    for (const WordSource& source : sources) {
        const bool several = sources.size() > 1;
        auto where = [&](const QString& text) {
            return several ? source.name + QStringLiteral(": ") + text : text;
        };
        QByteArrayView rest(source.text);
        // A byte-order mark is no part of the first entry.
        if (rest.startsWith("\xEF\xBB\xBF"))
            rest = rest.sliced(3);
        // Tested after the byte-order mark is removed, so a file that holds nothing else counts as
        // empty.
        if (rest.isEmpty())
            return fail(where(QStringLiteral("the word list is empty")));

        QList<Entry>& read = entries.emplace_back();
        int lineNumber = 0;
        while (!rest.isEmpty()) {
            ++lineNumber;
            // A last line without a newline is still read, and a newline at the very end adds no
            // further empty line, because the loop stops once nothing is left.
            const qsizetype end = rest.indexOf('\n');
            QByteArrayView line = end < 0 ? rest : rest.first(end);
            rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
            if (line.endsWith('\r'))
                line.chop(1);

            // Decoding replaces every bad sequence, so only valid UTF-8 comes back unchanged.
            const QString entry = QString::fromUtf8(line);
            if (entry.toUtf8() != line)
                return fail(where(QStringLiteral("line %1 is not valid UTF-8").arg(lineNumber)));

            const QString word = foldLine(line);
            // This also discards the entries that foldLine refused, which come back empty. What
            // remains is A..Z, so the conversion to Latin-1 below loses nothing, and its length
            // can index byLength directly.
            if (word.size() < 2 || word.size() > 15)
                continue;
            read.append({entry, word.toLatin1()});
        }
        if (several && read.isEmpty())
            return fail(where(QStringLiteral("no word of 2 to 15 letters")));
    }

    // The rules that compare the sources need both: the word list, then the hunspell forms.
    QSet<QByteArray> inSource[2];
    // The inputs for comparison go to the judge together or not at all. With one source, or
    // without symbols, it receives null sets and no votes and applies just the rules that look at
    // a single entry.
    const bool compared = entries.size() == 2 && symbols;
    if (compared)
        for (int k = 0; k < 2; ++k)
            for (const Entry& e : std::as_const(entries[k]))
                inSource[k].insert(e.word);
    const Judge judge(symbols, exclusions, compared ? &inSource[0] : nullptr,
                      compared ? &inSource[1] : nullptr, compared ? votes : nullptr);

    WordLists lists;
    QHash<QString, qsizetype> supportIndex;
    QSet<QByteArray> before; // the words of the sources already read
    for (qsizetype k = 0; k < sources.size(); ++k) {
        const bool several = sources.size() > 1;
        QList<QByteArray> kept;
        for (const Entry& e : std::as_const(entries[k])) {
            const Judge::Verdict verdict = judge.judge(e.text, e.word);
            if (verdict.rule)
                lists.droppedBy(*verdict.rule).append(e.word);
            else
                kept.append(e.word);
            // Counts entries, not distinct words, for each kind of support. The hash holds the
            // position in lists.supported, so that list keeps the order in which the kinds first
            // appeared.
            if (!verdict.rule && !verdict.support.isEmpty()) {
                auto at = supportIndex.constFind(verdict.support);
                if (at == supportIndex.constEnd()) {
                    at = supportIndex.insert(verdict.support, lists.supported.size());
                    lists.supported.append({verdict.support, 0});
                }
                ++lists.supported[*at].second;
            }
            if (verdict.alone) {
                // Indexed by the numeric value of DropRule, so the order must follow the
                // enumeration, as must the table in describeWordLists. A rule added or moved there
                // has to be matched in both.
                static const char* const ruleNames[DropRuleCount] = {
                    "no vowel",
                    "symbol",
                    "exclusion file",
                    "elided",
                    "locution",
                    "short, word list alone",
                    "short, hunspell alone",
                    "agreed participle of an intransitive verb",
                    "no other source"};
                lists.decisions.append({e.word, int(k), !verdict.rule,
                                        verdict.rule
                                            ? QString::fromLatin1(ruleNames[int(*verdict.rule)])
                                            : verdict.support});
            }
        }
        // Duplicates go before counting, so the figures for a source are distinct words. A word is
        // new if no earlier source kept it: CHAT and MAISON, then CHAT and CHIEN, count 2 words
        // with 2 added, then 2 words with 1 added.
        sortDistinct(kept);
        if (several && kept.isEmpty())
            return fail(sources[k].name + QStringLiteral(": no word of 2 to 15 letters"));
        WordLists::SourceCount count{sources[k].name, kept.size(), 0};
        for (const QByteArray& word : std::as_const(kept)) {
            if (!before.contains(word)) {
                ++count.added;
                lists.byLength[word.size()].append(word);
            }
        }
        lists.sources.append(count);
        if (k + 1 < sources.size())
            for (const QByteArray& word : std::as_const(kept))
                before.insert(word);
    }
    // The words of the file's "+" lines that no source gives: words of the game all the same.
    if (exclusions) {
        for (auto it = exclusions->kept.constBegin(); it != exclusions->kept.constEnd(); ++it) {
            const QByteArray& word = it.key();
            if (word.size() < 2 || word.size() > 15)
                continue;
            // The question is whether a source contained the word at all, not whether it was kept,
            // so `added` lists just what the exclusion file contributes itself. The hash sets
            // answer when they were filled; otherwise the entries are scanned.
            const bool given =
                compared ? inSource[0].contains(word) || inSource[1].contains(word)
                         : std::any_of(entries.begin(), entries.end(), [&word](const auto& es) {
                               return std::any_of(es.begin(), es.end(), [&word](const Entry& e) {
                                   return e.word == word;
                               });
                           });
            if (!given)
                lists.added.append(word);
        }
        sortDistinct(lists.added);
        for (const QByteArray& word : std::as_const(lists.added))
            lists.byLength[word.size()].append(word);
    }
    // Must follow the merging of sources and added words and precede the cleaning of the dropped
    // lists, whose binary search needs sorted buckets. The files are written in this order too.
    for (auto& words : lists.byLength)
        sortDistinct(words);
    // A spelling dropped from one entry may still come from another, an ordinary word.
    for (int rule = 0; rule < DropRuleCount; ++rule) {
        QList<QByteArray>& dropped = lists.dropped[rule];
        sortDistinct(dropped);
        dropped.removeIf([&lists](const QByteArray& word) {
            const auto& kept = lists.byLength[word.size()];
            return std::binary_search(kept.begin(), kept.end(), word);
        });
        // Slot 0 counts words of the word list alone, slot 1 words of the forms alone, and slot 2
        // words of both. It runs after the removal above, so the three add up to the number of
        // words still listed as dropped.
        if (compared)
            for (const QByteArray& word : std::as_const(dropped)) {
                const bool a = inSource[0].contains(word), b = inSource[1].contains(word);
                ++lists.droppedFrom[rule][a && b ? 2 : a ? 0 : 1];
            }
    }
    // One decision a word and source (a spelling may come from several entries).
    std::sort(lists.decisions.begin(), lists.decisions.end(), [](const auto& x, const auto& y) {
        return std::tie(x.source, x.word) < std::tie(y.source, y.word);
    });
    // Sorting on the same two fields has put equal decisions next to each other, which std::unique
    // depends on.
    lists.decisions.erase(std::unique(lists.decisions.begin(), lists.decisions.end(),
                                      [](const auto& x, const auto& y) {
                                          return x.source == y.source && x.word == y.word;
                                      }),
                          lists.decisions.end());
    // Catches what the earlier checks let pass, notably a single source whose entries were all
    // refused; for several sources an empty one has already failed by name.
    if (lists.total() == 0)
        return fail(QStringLiteral("the word list holds no word of 2 to 15 letters"));
    return lists;
}

// Reads one word and its reason from each line, "#" opening a comment. "+rad unit of dose" goes to
// kept as RAD with the reason "unit of dose"; without the plus it goes to dropped. The first
// malformed line fails the whole text, so a typing mistake cannot silently lose a rule.
std::optional<Exclusions> parseExclusions(const QByteArray& text, QString* error) {
    Exclusions found;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes a carriage return, and a line holding just a comment becomes empty
        // and is skipped.
        const QString line = lines[i].section(u'#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        QString word = line.section(u' ', 0, 0, QString::SectionSkipEmpty);
        const QString reason = line.section(u' ', 1, -1, QString::SectionSkipEmpty).trimmed();
        const bool keep = word.startsWith(u'+');
        if (keep)
            word.remove(0, 1);
        const QString folded = foldLetters(word).toUpper();
        const bool letters =
            !folded.isEmpty() && std::all_of(folded.begin(), folded.end(),
                                             [](QChar c) { return c >= u'A' && c <= u'Z'; });
        // A reason is compulsory. A plus separated from its word by a space fails here as well,
        // because the first field is then the plus alone and nothing is left after removing it.
        if (!letters || reason.isEmpty()) {
            if (error)
                *error = QStringLiteral("line %1: a word then its reason, not \"%2\"")
                             .arg(i + 1)
                             .arg(lines[i].trimmed());
            return std::nullopt;
        }
        (keep ? found.kept : found.dropped).insert(folded.toLatin1(), reason);
    }
    return found;
}

std::optional<Exclusions> readExclusions(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    QString problem;
    // The parser knows line numbers but not the file, so the path is put in front of its message
    // here.
    auto found = parseExclusions(file.readAll(), &problem);
    if (!found && error)
        *error = path + QStringLiteral(": ") + problem;
    return found;
}

std::optional<WordLists> readWordListFile(const QString& path, const SymbolList* symbols,
                                          QString* error) {
    auto fail = [error, &path](const QString& text) {
        if (error)
            *error = path + QStringLiteral(": ") + text;
        return std::nullopt;
    };
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("no such file (install the package wfrench)"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray source = file.readAll();
    // readAll returns whatever it obtained before an error, so the error state is checked
    // separately; a truncated list would otherwise be built as if complete.
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());

    QString problem;
    auto lists = buildWordLists(source, symbols, &problem);
    if (!lists)
        return fail(problem);
    return lists;
}

bool writeWordLists(const WordLists& lists, const QString& outDir, QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QDir dir(outDir);
    // The names from dictionaryFileName already begin with "Os/", so this folder has to exist
    // under outDir before the files are opened.
    if (!dir.mkpath(QStringLiteral("Os")))
        return fail(
            QStringLiteral("cannot create the folder %1").arg(dir.filePath(QStringLiteral("Os"))));

    // All files are written to their temporary names first; they replace the old ones only once
    // every one of them is complete. An uncommitted QSaveFile leaves the old file untouched.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (int length = 2; length <= 15; ++length) {
        auto file = std::make_unique<QSaveFile>(dir.filePath(dictionaryFileName(length)));
        QByteArray text;
        // Each line takes the letters of the word and one newline, so 1000 words of 3 letters need
        // 4000 bytes.
        text.reserve(lists.byLength[length].size() * (length + 1));
        for (const QByteArray& word : lists.byLength[length])
            text.append(word).append('\n');
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(file->fileName() + QStringLiteral(": ") + file->errorString());
        if (const QString why = files::writeAll(*file, text); !why.isEmpty())
            return fail(file->fileName() + QStringLiteral(": ") + why);
        // The open file is handed over uncommitted and stays pending until the loop below. If a
        // later length fails, destroying the vector discards the temporary files.
        files.push_back(std::move(file));
    }
    for (const auto& file : files) {
        if (!file->commit())
            return fail(file->fileName() + QStringLiteral(": ") + file->errorString());
    }
    return true;
}

namespace {

// Runs `program` with `arguments`, its input and output in files; an error text on failure.
QString runTool(const QString& program, const char* package, const QStringList& arguments,
                const QString& input, const QString& output) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return QStringLiteral("%1 not found (install the package %2)")
            .arg(program, QLatin1String(package));
    QProcess process;
    process.setProgram(found);
    process.setArguments(arguments);
    // Without an input file the program reads from the null device, so it meets the end of its
    // input at once instead of waiting on the caller's.
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    else
        process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(output);
    // unmunch reports every line of the affix file it parses: noise.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    // Waits without a time limit. A program that could not start, one that crashed and one that
    // returned a non-zero code are all reported as failures, so the output file is used only after
    // a normal exit with code 0.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(program, process.errorString());
    return {};
}

} // namespace

// Goes in two steps: unmunch applies the affix rules to the stems, which yields more than the real
// words, then hunspell checks the candidates that survive a cheap filter. The accepted text
// returned is in the form that buildWordLists takes as its second source.
std::optional<HunspellForms> expandHunspellForms(const QString& dicPath, QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // The name without extension is needed twice: to find the affix file and as the dictionary
    // name passed to hunspell's -d option, which adds the extensions itself.
    QString base = dicPath;
    if (base.endsWith(QLatin1String(".dic")))
        base.chop(4);
    const QString affPath = base + QStringLiteral(".aff");
    for (const QString& path : {dicPath, affPath})
        if (!QFileInfo(path).isFile())
            return fail(path + QStringLiteral(
                                   ": no such file (install the package hunspell-fr-classical)"));
    // The folder and the files in it disappear when this function returns, so the results are read
    // into memory before then.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("no scratch folder: ") + scratch.errorString());
    const QString expanded = scratch.filePath(QStringLiteral("expanded"));
    const QString personal = scratch.filePath(QStringLiteral("personal"));

    if (const QString why =
            runTool(QStringLiteral("unmunch"), "hunspell-tools", {dicPath, affPath}, {}, expanded);
        !why.isEmpty())
        return fail(why);

    // unmunch writes a form per line, sometimes followed by "/" and flags it could not apply
    // (the elided prefixes l', d'…, never a word of the game on their own).
    QFile file(expanded);
    if (!file.open(QIODevice::ReadOnly))
        return fail(expanded + QStringLiteral(": ") + file.errorString());
    // Scanned in place, line by line, with no copy of the lines it passes over.
    const qint64 size = file.size();
    // An empty file cannot be mapped, so size zero is kept apart and leads to an empty view, not
    // to an error.
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (size > 0 && !mapped)
        return fail(expanded + QStringLiteral(": ") + file.errorString());
    const std::string_view all(reinterpret_cast<const char*>(mapped), size_t(size));
    QList<QByteArray> candidates;
    std::unordered_set<std::string_view> seen; // views into the mapped expansion
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(at, end - at);
        at = end + 1;
        // Cuts the flags off, so "mot/ab" becomes "mot"; without a slash the whole line stays.
        // This and the trimming come before the duplicate check, so lines that differ just in
        // flags or trailing blanks count as one form.
        line = line.substr(0, line.find('/'));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        // Most lines are elided forms (l', d'…): a test on the bytes spares them the folding. A
        // capital anywhere is a proper noun or a unit symbol (mA, kHz), no word of the game.
        if (line.empty() ||
            line.find_first_of("' \tABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos)
            continue;
        if (!seen.insert(line).second)
            continue;
        // A copy of its own, in the original spelling: hunspell has to see the accents, so the
        // folded version is used below for its length alone.
        const QByteArray form(line.data(), qsizetype(line.size()));
        if (hasCompatibilityLetter(form))
            continue;
        const qsizetype letters = foldLine(form).size();
        if (letters >= 2 && letters <= 15)
            candidates.append(form);
    }
    seen.clear();
    file.close();

    // The check is the long part: two halves, two hunspell processes side by side.
    const qsizetype half = candidates.size() / 2;
    const QString parts[2] = {scratch.filePath(QStringLiteral("candidates-1")),
                              scratch.filePath(QStringLiteral("candidates-2"))};
    const QString results[2] = {scratch.filePath(QStringLiteral("accepted-1")),
                                scratch.filePath(QStringLiteral("accepted-2"))};
    for (int k = 0; k < 2; ++k) {
        QByteArray text;
        // With 5 candidates half is 2: the first part takes indexes 0 and 1, the second 2 to 4, so
        // an odd one out goes to the second part.
        for (qsizetype i = k == 0 ? 0 : half; i < (k == 0 ? half : candidates.size()); ++i)
            text.append(candidates[i]).append('\n');
        if (const QString why = files::replaceFile(parts[k], text); !why.isEmpty())
            return fail(parts[k] + QStringLiteral(": ") + why);
    }
    if (const QString why = files::replaceFile(personal, {}); !why.isEmpty())
        return fail(personal + QStringLiteral(": ") + why);
    // -G prints the correct words of the input; -p an empty personal dictionary, so that the
    // user's own never adds any.
    const QStringList check = {QStringLiteral("-d"), base,
                               QStringLiteral("-p"), personal,
                               QStringLiteral("-i"), QStringLiteral("utf-8"),
                               QStringLiteral("-G")};
    QString whys[2];
    {
        // The second half runs on a pool thread while this one handles the first. The lambda works
        // on local variables by reference, so the wait below must come before `whys` is read or
        // the function returns. The two runs write to separate slots and separate files.
        auto second = QtConcurrent::run([&] {
            whys[1] = runTool(QStringLiteral("hunspell"), "hunspell", check, parts[1], results[1]);
        });
        whys[0] = runTool(QStringLiteral("hunspell"), "hunspell", check, parts[0], results[0]);
        second.waitForFinished();
    }
    for (const QString& why : whys)
        if (!why.isEmpty())
            return fail(why);

    HunspellForms forms;
    for (const QString& path : results) {
        QFile accepted(path);
        if (!accepted.open(QIODevice::ReadOnly))
            return fail(path + QStringLiteral(": ") + accepted.errorString());
        forms.accepted += accepted.readAll();
    }
    forms.candidates = candidates.size();
    // A set, so that acceptedCount is the number of distinct forms and the search for refused
    // candidates below stays quick.
    QSet<QByteArray> good;
    for (const QByteArray& line : forms.accepted.split('\n'))
        if (!line.isEmpty())
            good.insert(line);
    forms.acceptedCount = good.size();
    QList<QByteArray> refused;
    for (const QByteArray& c : std::as_const(candidates))
        if (!good.contains(c))
            refused.append(c);
    // Sorted before the cut, so the examples are the first 20 in byte order whatever order the
    // expansion had.
    std::sort(refused.begin(), refused.end());
    for (qsizetype i = 0; i < refused.size() && i < 20; ++i)
        forms.refusedExamples << QString::fromUtf8(refused[i]);
    return forms;
}

QString describeWordLists(const WordLists& lists) {
    QString report;
    for (int length = 2; length <= 15; ++length)
        report += QStringLiteral("%1: %2 words\n")
                      .arg(dictionaryFileName(length))
                      .arg(lists.byLength[length].size());
    report += QStringLiteral("total: %1 words\n").arg(lists.total());
    for (qsizetype i = 0; i < lists.sources.size(); ++i) {
        const WordLists::SourceCount& source = lists.sources[i];
        report += QStringLiteral("from %1: %2 words").arg(source.name).arg(source.words);
        // A negative count marks a vote, which makeDictionaryFiles appends for the report; votes
        // support words but bring none of their own.
        if (source.added < 0)
            report += QStringLiteral(", a vote on the words of one source alone");
        else if (i > 0)
            report += QStringLiteral(", %1 of them new").arg(source.added);
        report += u'\n';
    }
    static const char* const why[DropRuleCount] = {
        "without a vowel",
        "as abbreviations or unit symbols",
        "as listed in the exclusion file",
        "as elided forms",
        "as fragments of locutions",
        "as short entries of the word list alone",
        "as short invariable entries of hunspell alone",
        "as agreed participles of intransitive verbs",
        "as long words of one source alone that nothing else supports",
    };
    // Votes are left out of the count, so this is true for exactly two real sources. The split by
    // origin is filled in by buildWordLists only when it compared two sources.
    const bool compared =
        std::count_if(lists.sources.begin(), lists.sources.end(),
                      [](const WordLists::SourceCount& s) { return s.added >= 0; }) == 2;
    for (int rule = 0; rule < DropRuleCount; ++rule) {
        const QList<QByteArray>& words = lists.dropped[rule];
        QStringList shown;
        // Shows at most 40 words and then an ellipsis if some are left: 41 dropped words print 40
        // and "...". The figure printed before them is the full number.
        for (qsizetype i = 0; i < words.size() && i < 40; ++i)
            shown << QString::fromLatin1(words[i]);
        if (words.size() > shown.size())
            shown << QStringLiteral("...");
        report += QStringLiteral("dropped %1: %2 words (%3)")
                      .arg(QLatin1String(why[rule]))
                      .arg(words.size())
                      .arg(shown.join(QStringLiteral(", ")));
        if (compared && !words.isEmpty())
            report +=
                QStringLiteral(", of the word list alone %1, of hunspell alone %2, of both %3")
                    .arg(lists.droppedFrom[rule][0])
                    .arg(lists.droppedFrom[rule][1])
                    .arg(lists.droppedFrom[rule][2]);
        report += u'\n';
    }
    for (const auto& [support, count] : lists.supported)
        report += QStringLiteral("kept by %1: %2 entries\n").arg(support).arg(count);
    if (!lists.added.isEmpty()) {
        QStringList shown;
        for (const QByteArray& word : lists.added)
            shown << QString::fromLatin1(word);
        report += QStringLiteral("added by the exclusion file: %1 words (%2)\n")
                      .arg(lists.added.size())
                      .arg(shown.join(QStringLiteral(", ")));
    }
    return report;
}

// Reads lines of a form, a tab and its tags, and keeps the folded words. `onForms` says whether
// the vote may also support words given by hunspell alone; unusable lines are skipped without an
// error, and the caller checks for an empty result.
Vote parseVote(const QString& name, const QByteArray& text, bool onForms) {
    Vote vote;
    vote.name = name;
    vote.onForms = onForms;
    for (QByteArrayView rest(text); !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // A line without a tab is a bare form with no tags: it can enter `words` but not
        // `otherReadings`.
        const qsizetype tab = line.indexOf('\t');
        const QByteArrayView form = tab < 0 ? line : line.first(tab);
        const QByteArrayView tags = tab < 0 ? QByteArrayView() : line.sliced(tab + 1);
        // As with the hunspell forms: a capital anywhere is a proper noun or a unit symbol (pA,
        // mA), and so is what the lexicon tags as a symbol.
        const QString text = QString::fromUtf8(form);
        // The capital test works on decoded characters, so accented capitals are caught as well,
        // and it runs before folding, which would erase the difference.
        if (tags.contains(";S") ||
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.isUpper(); }))
            continue;
        const QString word = foldLine(form);
        if (word.size() < 2 || word.size() > 15)
            continue;
        const QByteArray folded = word.toLatin1();
        vote.words.insert(folded);
        // Judge consults these when an entry looks like the agreed participle of an intransitive
        // verb: a form tagged this way has another reading that justifies keeping it.
        if (tags.startsWith(":N") || tags.startsWith(":A"))
            vote.otherReadings.insert(folded);
    }
    return vote;
}

QStringList sampleDecisions(const WordLists& lists, unsigned seed, int count) {
    // One generator serves both rounds, kept words first, so a given seed and the same lists
    // reproduce the same sample with the same standard library.
    std::mt19937 random(seed);
    QStringList lines;
    for (const bool kept : {true, false}) {
        // Holds pointers into lists.decisions, which is not changed while they are in use, so
        // shuffling moves no strings.
        QList<const WordLists::Decision*> pool;
        for (const WordLists::Decision& d : lists.decisions)
            if (d.kept == kept && d.word.size() > 3)
                pool.append(&d);
        std::shuffle(pool.begin(), pool.end(), random);
        // Cutting after the shuffle gives a random choice without repeats, and a pool smaller than
        // `count` is taken whole. The chosen words are then sorted to make the list easy to read.
        pool.resize(std::min<qsizetype>(pool.size(), count));
        std::sort(pool.begin(), pool.end(),
                  [](const auto* x, const auto* y) { return x->word < y->word; });
        for (const WordLists::Decision* d : pool)
            lines << QStringLiteral("%1 %2 %3 (%4)")
                         .arg(kept ? QStringLiteral("kept") : QStringLiteral("dropped"),
                              d->source == 0 ? QStringLiteral("wordlist")
                                             : QStringLiteral("hunspell"),
                              QString::fromLatin1(d->word), d->why);
    }
    return lines;
}

std::optional<QString> makeDictionaryFiles(const QString& sourcePath,
                                           const QString& hunspellDicPath, const QString& outDir,
                                           QString* error, const QString& formsPath,
                                           const QString& exclusionsPath,
                                           const QList<std::pair<QString, QString>>& votePaths,
                                           WordLists* built) {
    // The symbol list comes first and is compulsory. As elsewhere in this function, a failure
    // returns before anything has been written to outDir.
    const auto symbols = readSymbolList(hunspellDicPath, error);
    if (!symbols)
        return std::nullopt;
    std::optional<Exclusions> exclusions;
    if (!exclusionsPath.isEmpty()) {
        exclusions = readExclusions(exclusionsPath, error);
        if (!exclusions)
            return std::nullopt;
    }
    std::optional<WordLists> lists;
    if (formsPath.isEmpty()) {
        lists = readWordListFile(sourcePath, &*symbols, error);
    } else {
        QList<WordSource> sources;
        // The word list must come first and the forms second, since buildWordLists assigns their
        // roles by position.
        for (const QString& path : {sourcePath, formsPath}) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                if (error)
                    *error = path + QStringLiteral(": ") + file.errorString();
                return std::nullopt;
            }
            sources.append({path, file.readAll()});
        }
        sources[1].name = QStringLiteral("the hunspell forms %1").arg(formsPath);
        QList<Vote> votes;
        for (const auto& [name, path] : votePaths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                if (error)
                    *error = path + QStringLiteral(": ") + file.errorString();
                return std::nullopt;
            }
            // A name ending in "/own" marks a vote that counts for entries of the word list but
            // not for forms of hunspell alone: "lexicon/own" is shown as "lexicon", and parseVote
            // receives false for onForms.
            const bool own = name.endsWith(QLatin1String("/own"));
            votes.append(parseVote(own ? name.chopped(4) : name, file.readAll(), !own));
            // An empty vote more likely means a wrong file than a lexicon without words, and
            // ignoring it would drop words for lack of support, so it stops the build.
            if (votes.back().words.isEmpty()) {
                if (error)
                    *error = path + QStringLiteral(": no word of 2 to 15 letters");
                return std::nullopt;
            }
        }
        lists =
            buildWordLists(sources, &*symbols, error, exclusions ? &*exclusions : nullptr, &votes);
        // Appended once the building is done, so the votes show in the report without being taken
        // for sources; -1 is the mark that describeWordLists looks for.
        if (lists)
            for (const Vote& vote : std::as_const(votes))
                lists->sources.append(
                    {QStringLiteral("vote %1").arg(vote.name), vote.words.size(), -1});
    }
    if (!lists || !writeWordLists(*lists, outDir, error))
        return std::nullopt;
    // The report must be made before the lists are moved out to the caller, since their content
    // cannot be relied on afterwards. It is returned only when the files were written.
    QString report = describeWordLists(*lists);
    if (built)
        *built = std::move(*lists);
    return report;
}

} // namespace dict
