// Turns the system's French word list into the game's fourteen dictionary files.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace dict {

// Why an entry of the sources is no word a player would play.
enum class DropRule {
    NoVowel,  // abbreviations and symbols written without a vowel
    Symbol,   // the hunspell dictionary's unit symbols (KEEPCASE)
    Listed,   // named in the exclusion file
    Elided,   // elided forms written without their apostrophe (qu, jusqu, lorsqu…)
    Locution, // a word hunspell knows only inside a locution (ad hoc, in vitro) and wfrench lacks
    WordListOnly, // a short entry of wfrench alone that hunspell does not know: abbreviations
    HunspellOnly, // a short invariable entry of hunspell alone, no interjection: abbreviations
    Participle,   // an agreed participle (-ée, -és, -ies…) of a verb hunspell knows only as
                  // intransitive, which no other reading makes valid
    Unsupported,  // a long entry of one source alone that no other lexicon and no inflection of
                  // a word of the other source supports
};
inline constexpr int DropRuleCount = 9;

// The words of each length, sorted and distinct, in capitals A..Z.
struct WordLists {
    // byLength[n] holds the words of n letters; only 2..15 are ever filled.
    std::array<QList<QByteArray>, 16> byLength;
    // Entries left out as no words of the game, folded, sorted and distinct, by rule.
    std::array<QList<QByteArray>, DropRuleCount> dropped;
    QList<QByteArray>& droppedBy(DropRule rule) { return dropped[int(rule)]; }
    const QList<QByteArray>& droppedBy(DropRule rule) const { return dropped[int(rule)]; }
    // What each source gave, in the order given: its distinct words kept, and how many of them
    // no source before it gave; then each vote, its number of forms, `added` -1.
    struct SourceCount {
        QString name;
        qsizetype words = 0;
        qsizetype added = 0;
    };
    QList<SourceCount> sources;
    // With the two compared sources: how many entries each rule dropped from the word list alone,
    // from the hunspell forms alone, and from both.
    std::array<std::array<qsizetype, 3>, DropRuleCount> droppedFrom{};
    // What kept a word of one source alone that a rule would have dropped, and how many: a vote
    // ("aspell-fr"), the inflection of a word of the other source ("morphology"), a symbol the
    // word list gives as a word, another reading of a participle, in the order first met.
    QList<std::pair<QString, qsizetype>> supported;
    // The words of the exclusion file's "+" lines that no source gives, added.
    QList<QByteArray> added;
    // Every judgement of a word of one source alone under the votes: the word, its source (0 the
    // word list, 1 the forms), and why it was kept or dropped; for the measures on samples.
    struct Decision {
        QByteArray word;
        int source = 0;
        bool kept = false;
        QString why; // the support, or the rule's name
    };
    QList<Decision> decisions;

    qsizetype total() const;
};

// One text of entries, one per line, and the name the report gives it.
struct WordSource {
    QString name;
    QByteArray text;
};

// Another French lexicon, made apart from the two sources, that votes for a word of one source
// alone: its forms folded, and those it reads as something other than a verb form (a noun, an
// adjective), which keep an agreed participle.
struct Vote {
    QString name;
    QSet<QByteArray> words;
    QSet<QByteArray> otherReadings;
    // Whether it votes on the hunspell forms too: a lexicon of hunspell's own project repeats it.
    bool onForms = true;
};
// A vote from a text of one form per line, UTF-8, optionally followed by a tab and the lexicon's
// tags (Grammalecte's: ":V1_i…:Q" a participle, ":N" a noun, ":A" an adjective).
Vote parseVote(const QString& name, const QByteArray& text, bool onForms);

// Abbreviations and unit symbols as a French hunspell dictionary knows them: its entries carrying
// the KEEPCASE flag (in the French dictionaries only symbols have it: km, kg, Hz, atm, ppm…), with
// the unit prefixes their prefix classes allow (k + m, c + m…).
class SymbolList {
  public:
    // From the text of a dictionary (.dic) and of its affix file (.aff).
    static SymbolList fromHunspell(const QByteArray& dic, const QByteArray& aff);

    // True when the entry, spelled as in the word list, is one of the symbols and no ordinary
    // entry of the dictionary gives the same spelling, bare or through one prefix or suffix
    // ("bar" and "mas" are words too; "bu" is a form of "boire"; "mol" one of "mou").
    bool isSymbolOnly(const QString& entry) const;
    qsizetype size() const { return m_symbols.size(); }

    // What the dictionary's ordinary entries (symbols aside) say of a spelling, read bare or
    // through one affix.
    struct Reading {
        QStringList tags;      // the entry's morphological fields: po:nom, is:inv…
        bool inflects = false; // through a suffix, or from an entry that has suffixes
        QString stem;          // the dictionary's entry read
    };
    QList<Reading> readings(const QString& word) const;

  private:
    struct Affix {
        bool suffix = true;
        QString strip;
        QString add;
        QString condition; // hunspell's: letters, [..], [^..] and "."
    };
    bool isOrdinaryWord(const QString& word) const;
    bool hasFlag(const QString& stem, const QString& flag) const;

    struct Entry {
        QStringList flags;
        QStringList tags;
    };

    QSet<QString> m_symbols;
    // Ordinary stems and their entries; a stem that needs an affix is a word only through one.
    QHash<QString, QList<Entry>> m_stems;
    QSet<QString> m_bareWords;
    QString m_needAffix;
    QHash<QString, QList<Affix>> m_affixes; // by flag
    QSet<QString> m_suffixFlags;
    // The affixes by the text they add, with their flag, to undo one quickly.
    QHash<QString, QList<std::pair<QString, Affix>>> m_byAdded[2]; // [0] prefixes, [1] suffixes
};

// The exclusion file: the words no rule of the builder catches, each with its reason, and the
// words a rule would drop wrongly, marked "+". One word a line, then the reason; "#" starts a
// comment.
struct Exclusions {
    QHash<QByteArray, QString> dropped; // folded word → reason
    QHash<QByteArray, QString> kept;
};
// Reads the text of an exclusion file; on a bad line returns nothing and names it in `error`.
std::optional<Exclusions> parseExclusions(const QByteArray& text, QString* error);
std::optional<Exclusions> readExclusions(const QString& path, QString* error);

// Reads the hunspell dictionary at `dicPath` and its affix file beside it (same name, .aff).
std::optional<SymbolList> readSymbolList(const QString& dicPath, QString* error);

// True for a folded word that has no vowel (A, E, I, O, U, Y) and is none of the interjections
// the game keeps (BRRR, PFFT, PST): such entries of the list are abbreviations and symbols.
bool lacksVowel(const QString& folded);

// The entry folded to capitals A..Z by foldLetters, or an empty text when the entry is left
// out: a proper noun, or a character that does not fold to A..Z.
QString foldEntry(const QString& entry);

// Builds the lists from the UTF-8 text of a word list, one entry per line, leaving out the entries
// without a vowel and, when `symbols` is given, the abbreviations and unit symbols it knows. On
// bad input returns nothing and sets `error` to a message naming the problem.
std::optional<WordLists> buildWordLists(const QByteArray& source, const SymbolList* symbols,
                                        QString* error);
// The same from several sources merged, each counted in the report. A source that holds no word
// at all is refused too. With two sources, the word list then the hunspell forms, and the
// dictionary in `symbols`, the rules that compare them apply too (elided forms, locutions, short
// entries of one source alone), and `exclusions` has the last word.
// With `votes`, a long word of one source alone stays only when a vote or the inflection of a
// word of the other source supports it, a short one of the word list alone when a vote has it,
// and the agreed participles of intransitive verbs go.
std::optional<WordLists> buildWordLists(const QList<WordSource>& sources, const SymbolList* symbols,
                                        QString* error, const Exclusions* exclusions = nullptr,
                                        const QList<Vote>* votes = nullptr);

// The forms a hunspell dictionary accepts among those its affixes generate: the expansion of
// every stem by its affixes (`unmunch`, package hunspell-tools) over-generates, so each form that
// could be a word of the game is checked by hunspell itself (package hunspell) against the same
// dictionary, with no personal dictionary.
struct HunspellForms {
    QByteArray accepted;      // one form per line, UTF-8, in the order of the expansion
    qsizetype candidates = 0; // distinct forms of 2..15 letters after folding, lower case
    qsizetype acceptedCount = 0;
    QStringList refusedExamples; // the first few refused forms, sorted
};
std::optional<HunspellForms> expandHunspellForms(const QString& dicPath, QString* error);

// Reads the word list at `path` and builds the lists from it.
std::optional<WordLists> readWordListFile(const QString& path, const SymbolList* symbols,
                                          QString* error);

// Writes outDir/Os/Mo2.dat .. outDir/Os/Mx5.dat, one word per line with LF line ends. Every file
// is written in full before any replaces the one in place, so a failure leaves the old set as it
// was. Returns false and sets `error` on failure.
bool writeWordLists(const WordLists& lists, const QString& outDir, QString* error);

// The report of a build: words per file, the total, what each source gave, then what was left
// out and why (the first 40 of each), per source, and what kept the words of one source alone.
QString describeWordLists(const WordLists& lists);

// The whole job of the word-list tool: reads `sourcePath`, the hunspell dictionary
// `hunspellDicPath` and, when `formsPath` is given, the forms expandHunspellForms accepted, writes
// the files under `outDir` and returns the report to print. On failure returns nothing, sets
// `error` and leaves every file as it was.
// `exclusionsPath`, when given, is the exclusion file; `votePaths` the other lexicons' forms
// (parseVote), by name; a name ending in "/own" votes on the word list alone.
std::optional<QString> makeDictionaryFiles(const QString& sourcePath,
                                           const QString& hunspellDicPath, const QString& outDir,
                                           QString* error, const QString& formsPath = {},
                                           const QString& exclusionsPath = {},
                                           const QList<std::pair<QString, QString>>& votePaths = {},
                                           WordLists* built = nullptr);

// A fixed sample of the decisions on words of one source alone: up to `count` kept and `count`
// dropped, drawn with std::mt19937 from `seed`, sorted; one line each, "kept|dropped SOURCE WORD
// (why)".
QStringList sampleDecisions(const WordLists& lists, unsigned seed, int count);

} // namespace dict
