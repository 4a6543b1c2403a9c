// The word-list tool's folding, filtering, file writing and refusal of bad input.
#include "dict/WordListBuilder.h"
#include "testing/Files.h"

#include "dict/Fold.h"

#include "dict/Lookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testing_support::readAll;
using testing_support::writeFile;

// Folding an entry is all or nothing: an apostrophe, hyphen, digit, space or ß anywhere gives back
// an empty string instead of a word with holes. A capital at the front has the same effect,
// accented or ligature included (Éric, Œdipe), yet capital ligatures further in are folded, as
// cÆcŒ to CAECOE.
TEST(WordListBuilder, FoldsToCapitalsOrLeavesOut) {
    const std::pair<const char*, const char*> cases[] = {{"été", "ETE"},
                                                         {"garçon", "GARCON"},
                                                         {"œuvre", "OEUVRE"},
                                                         {"cæcum", "CAECUM"},
                                                         {"cÆcŒ", "CAECOE"},
                                                         {"naïve", "NAIVE"},
                                                         {"noël", "NOEL"},
                                                         {"zoo", "ZOO"},
                                                         {"aujourd'hui", ""},
                                                         {"arc-en-ciel", ""},
                                                         {"b2b", ""},
                                                         {"pomme de terre", ""},
                                                         {"Paris", ""},
                                                         {"Éric", ""},
                                                         {"Œdipe", ""},
                                                         {"straße", ""},
                                                         {"", ""}};
    // QString treats a null and an empty string as equal, so the left-out cases pass with either.
    // The entry is printed on failure because the whole table shares one assertion.
    for (const auto& [entry, folded] : cases)
        EXPECT_EQ(dict::foldEntry(QString::fromUtf8(entry)), QString::fromLatin1(folded)) << entry;
}

// The one folding of the word lists and the word field: letters to A..Z, the rest untouched.
TEST(WordListBuilder, FoldsLettersAndKeepsEverythingElse) {
    // The escapes keep the combining accent U+0301 a code unit of its own, apart from its letter.
    // Folded text can be longer than its source: ﬁn ĳ is four code units and becomes six in FIN
    // IJ, so positions in one do not carry over to the other.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Été", u"ETE"},
        {u"ÇÀ ÔÛ", u"CA OU"},
        {u"Œuf cæcum", u"OEUF CAECUM"},
        {u"ﬁn ĳ", u"FIN IJ"},
        {u"e\u0301", u"E"},       // an accent typed apart from its letter
        {u"1\u0301", u"1\u0301"}, // ... but not after another character
        {u"l'été, 2 ß ø π 😀", u"L'ETE, 2 ß ø π 😀"},
        {u"™ ①", u"™ ①"}, // symbols stay, even those with letters inside
    };
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(dict::foldLetters(QString::fromUtf16(text)), QString::fromUtf16(folded))
            << QString::fromUtf16(text).toStdString();
}

// A small dictionary in the shape of Debian's French one: long flags, symbols marked KEEPCASE,
// unit prefixes as a prefix class, entries that need an affix, one verb form by a suffix.
const QByteArray FixtureAff = "SET UTF-8\n"
                              "FLAG long\n"
                              "NEEDAFFIX ()\n"
                              "FORBIDDENWORD {}\n"
                              "KEEPCASE ||\n"
                              "NOSUGGEST --\n"
                              "PFX U. N 3\n"
                              "PFX U. 0 k .\n"
                              "PFX U. 0 c .\n"
                              "PFX U. 0 m .\n"
                              "SFX S. Y 2\n"
                              "SFX S. 0 0/L'D' [^sxz] is:sg\n"
                              "SFX S. 0 s/D' [^sxz] is:pl\n"
                              "SFX F+ Y 2\n"
                              "SFX F+ 0 0 [^sxz] is:mas\n"
                              "SFX F+ u l u is:mas\n"
                              "SFX xC Y 1\n"
                              "SFX xC oire u/L'D' boire po:ppas\n";
// The first line is the entry count of the hunspell format and should follow any line added or
// removed. bar, mas and rad stand on two lines each, which sets a symbol beside an ordinary or
// forbidden homograph. Suffixes make two more: boire less oire plus u is bu, mou less u plus l is
// mol.
const QByteArray FixtureDic = "14\n"
                              "m/U.||-- po:nom is:mas is:inv\n"
                              "g/U.||-- po:nom is:mas is:inv\n"
                              "rad/U.||-- po:nom is:mas is:inv\n"
                              "mol/U.||-- po:nom is:fem is:inv\n"
                              "tex/||-- po:nom is:mas is:inv\n"
                              "bar/||-- po:nom is:mas is:inv\n"
                              "bar/S.() po:nom is:mas\n"
                              "mas/||-- po:nom is:fem is:inv\n"
                              "mas/L'D' po:nom is:mas is:inv\n"
                              "bu/||-- po:nom is:mas is:inv\n"
                              "boire/xC() po:v3\n"
                              "mou/F+() po:adj\n"
                              "ppm/||-- po:nom is:fem is:inv\n"
                              "rad/{} po:nom\n";

TEST(WordListBuilder, KeepsWordsDropsSymbolsAndVowellessEntries) {
    // Both arguments are byte arrays, so swapping them would still compile: the .dic text goes
    // first, the .aff text second.
    const dict::SymbolList symbols = dict::SymbolList::fromHunspell(FixtureDic, FixtureAff);
    // entry of the list, kept?
    const std::pair<const char*, bool> cases[] = {
        {"km", false},   {"cm", false},   {"kg", false},  {"ppm", false}, // symbols, no vowel
        {"qqn", false},  {"cpt", false},  {"bd", false},                  // no vowel, no symbol
        {"brrr", true},  {"pfft", true},  {"pst", true},                  // the interjections
        {"psst", false}, {"pfff", false},                                 // not among them
        {"lynx", true},  {"gym", true},   {"été", true},  {"œuf", true},  // vowels incl. Y, accents
        {"rad", false},  {"krad", false}, {"tex", false}, // symbols alone, "rad" forbidden
        {"kmol", false}, {"cmol", false},                 // prefixed units
        {"mol", true},                                    // also a form of "mou"
        {"bar", true},   {"bars", true},                  // also a noun
        {"mas", true},                                    // also a bare noun
        {"bu", true},                                     // also a form of "boire"
        {"kbar", true},  {"texte", true}, {"bus", true}}; // no unit prefix class
    QByteArray source;
    for (const auto& [entry, kept] : cases)
        source += QByteArray(entry) + '\n';
    QString error;
    const auto lists = dict::buildWordLists(source, &symbols, &error);
    ASSERT_TRUE(lists) << error.toStdString();
    for (const auto& [entry, kept] : cases) {
        // The lists hold folded words, so the entry is folded the same way and its folded length
        // picks the list: œuf has three letters but is sought as OEUF under 4. toLatin1 loses
        // nothing, as a folded entry is made of A to Z.
        const QByteArray word = dict::foldEntry(QString::fromUtf8(entry)).toLatin1();
        EXPECT_EQ(lists->byLength[word.size()].contains(word), kept) << entry;
        // An entry missing from the kept words must turn up under one of these two rules, so a
        // word lost without a trace, or dropped by some third rule, fails here.
        const bool dropped = lists->droppedBy(dict::DropRule::NoVowel).contains(word) ||
                             lists->droppedBy(dict::DropRule::Symbol).contains(word);
        EXPECT_EQ(dropped, !kept) << entry;
    }
    // The vowel rule wins over the symbol rule: KM, CM, KG and PPM are symbols too but are absent
    // here. The list comes out alphabetical although the table gives rad before kmol.
    EXPECT_EQ(lists->droppedBy(dict::DropRule::Symbol),
              (QList<QByteArray>{"CMOL", "KMOL", "KRAD", "RAD", "TEX"}));
    // The nine are KM, CM, KG, PPM, QQN, CPT, BD, PSST and PFFF.
    EXPECT_EQ(lists->droppedBy(dict::DropRule::NoVowel).size(), 9);
}

// The macro must expand to a string literal with the path of a French .dic, so the outcome depends
// on that dictionary's content as well as on the parser. Asking the symbol list directly keeps the
// vowel rule out of it: km has to be recognised as a symbol here, not just dropped for lack of a
// vowel.
TEST(WordListBuilder, RealHunspellDictionaryMarksUnitsAndKeepsWords) {
    QString error;
    const auto symbols = dict::readSymbolList(QStringLiteral(BRIVANE_HUNSPELL_FR), &error);
    ASSERT_TRUE(symbols) << error.toStdString();
    for (const char* symbol : {"km", "kg", "mm", "ml", "ph", "rad", "tex", "kmol", "ppm"})
        EXPECT_TRUE(symbols->isSymbolOnly(QString::fromLatin1(symbol))) << symbol;
    // An ordinary reading outweighs the symbol mark, the same rule the fixture sets up for bar,
    // mas, bu and mol.
    for (const char* word : {"bar", "mas", "bu", "mol", "erg", "as", "pi", "min", "maison"})
        EXPECT_FALSE(symbols->isSymbolOnly(QString::fromLatin1(word))) << word;
}

// The sample packs the line-level edge cases together: a CR LF ending, a blank line, a last line
// without a newline, three spellings that fold to ETE, and lengths on both sides of the limits.
// The sixteen-letter run goes, the fifteen-letter one stays.
TEST(WordListBuilder, SortsMergesAndSplitsByLength) {
    const QByteArray source = "zoo\n"
                              "été\r\n"
                              "ete\n"
                              "\n"
                              "êtê\n"
                              "abc\n"
                              "a\n"
                              "à\n"
                              "Paris\n"
                              "l'été\n"
                              "abcdefghijklmno\n"
                              "abcdefghijklmnop\n"
                              "œuvre\n"
                              "ou";
    QString error;
    // A null symbol list is allowed and turns off the filtering that needs one.
    const auto lists = dict::buildWordLists(source, nullptr, &error);
    ASSERT_TRUE(lists) << error.toStdString();
    EXPECT_EQ(lists->byLength[2], QList<QByteArray>{"OU"});
    EXPECT_EQ(lists->byLength[3], (QList<QByteArray>{"ABC", "ETE", "ZOO"}));
    EXPECT_EQ(lists->byLength[6], QList<QByteArray>{"OEUVRE"});
    EXPECT_EQ(lists->byLength[15], QList<QByteArray>{"ABCDEFGHIJKLMNO"});
    // Length 1 has a slot, so the lists can be indexed by word length directly, but it must stay
    // empty: a and à fall below the two-letter minimum.
    EXPECT_TRUE(lists->byLength[1].isEmpty());
    // OU, ABC, ETE, ZOO, OEUVRE and the fifteen-letter run make six; ETE counts once for its three
    // spellings.
    EXPECT_EQ(lists->total(), 6);
}

TEST(WordListBuilder, RefusesBadInputNamingTheProblem) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"", "empty"},
        {"\n\n", "no word"},
        {"a\nb'c\n", "no word"},
        {"zoo\nrue\ncaf\xc3\nabc\n", "line 3 is not valid UTF-8"},
        {"zoo\n\xc0\xaf\n", "line 2 is not valid UTF-8"},      // overlong form
        {"\xed\xa0\x80zoo\n", "line 1 is not valid UTF-8"},    // a lone surrogate
        {"zoo\nr\xe9sum\xe9\n", "line 2 is not valid UTF-8"}}; // Latin-1, not UTF-8
    for (const auto& [source, problem] : cases) {
        // The string is new for each case, so a message left by the one before cannot satisfy the
        // check.
        QString error;
        EXPECT_FALSE(dict::buildWordLists(source, nullptr, &error)) << problem;
        EXPECT_TRUE(error.contains(QString::fromLatin1(problem))) << error.toStdString();
    }
}

// A dictionary in the shape of Debian's French one, with its morphological tags: locution
// fragments, an elided form, abbreviations written as invariable nouns, an interjection, words
// that inflect.
const QByteArray TaggedAff = "SET UTF-8\n"
                             "FLAG long\n"
                             "NEEDAFFIX ()\n"
                             "KEEPCASE ||\n"
                             "PFX L' Y 1\n"
                             "PFX L' 0 l' .\n"
                             "SFX S. Y 1\n"
                             "SFX S. 0 s [^sxz]\n";
// The tags decide the outcome, not the affix flags: ab and avr both carry L', yet one falls as a
// locution fragment and the other as an invariable noun.
const QByteArray TaggedDic = "16\n"
                             "ab/L' po:loc.adv\n"
                             "hoc po:loc.adv\n"
                             "in/L' po:loc.adv\n"
                             "patati po:loc.adv\n"
                             "qu/-- po:mg po:cjsub po:err\n"
                             "avr/L' po:nom is:mas is:inv\n"
                             "janv/L' po:nom is:mas is:inv\n"
                             "qi/L' po:nom is:mas is:inv\n"
                             "ut/L' po:nom is:mas is:inv\n"
                             "bus/L' po:nom is:mas is:inv\n"
                             "hum/L' po:interj\n"
                             "wok/S.() po:nom is:mas\n"
                             "zoo/S.() po:nom is:mas\n"
                             "chat/S.() po:nom is:mas\n"
                             "km/|| po:nom is:mas is:inv\n"
                             "kg/|| po:nom is:mas is:inv\n";
// The forms hunspell accepts (what expandHunspellForms gives), and a word list with
// abbreviations, a Latin fragment, an elided form and words of its own.
const QByteArray TaggedForms = "ab\nhoc\nin\npatati\navr\njanv\nqi\nut\nbus\nhum\nwok\nwoks\nzoo\n"
                               "zoos\nchat\nchats\nkm\n";
// The two sources share in, bus, ut, chat and zoo. km comes from the forms alone and kg from the
// list alone, so the vowel rule is seen at work on both.
const QByteArray TaggedList = "in\nbus\nut\nusa\nand\npa\nay\nqu\nfacto\nchat\nzoo\nloup\n"
                              "tonton\ntontons\nkg\n";
// A line is a word, white space, then a reason; a plus in front means keep instead of drop. Case
// does not matter, as Qi is stored under QI, and a # after the reason cuts off the rest of the
// line.
const QByteArray TaggedExclusions = "# words no rule catches\n"
                                    "FACTO   Latin, only in « de facto »\n"
                                    "\n"
                                    "+ay     vin d'Aÿ\n"
                                    "+Qi     the vital breath   # a comment after the reason\n"
                                    "+patati « et patati et patata »\n";

// Runs the whole chain in memory: symbols from the dictionary, exclusions from their text, two
// named sources through the rules, then the report. The second build at the end repeats it without
// exclusions, which shows the words that the file alone decides.
TEST(WordListBuilder, DropsWhatNoPlayerWouldPlayByTheSourcesAndTheExclusionFile) {
    const dict::SymbolList symbols = dict::SymbolList::fromHunspell(TaggedDic, TaggedAff);
    QString error;
    const auto exclusions = dict::parseExclusions(TaggedExclusions, &error);
    ASSERT_TRUE(exclusions) << error.toStdString();
    EXPECT_EQ(exclusions->dropped.value("FACTO"), QString::fromUtf8("Latin, only in « de facto »"));
    // Both maps are keyed by the folded word, while the reason keeps its own spelling. Here the
    // trailing comment has been cut and the spaces around the reason trimmed.
    EXPECT_EQ(exclusions->kept.value("QI"), QStringLiteral("the vital breath"));
    EXPECT_EQ(exclusions->kept.size(), 3);

    const QList<dict::WordSource> sources{{QStringLiteral("list"), TaggedList},
                                          {QStringLiteral("forms"), TaggedForms}};
    // The exclusions are passed as a pointer into the optional, which outlives the call. Leaving
    // the argument out turns the file's rules off, as the second build does.
    const auto lists = dict::buildWordLists(sources, &symbols, &error, &*exclusions);
    ASSERT_TRUE(lists) << error.toStdString();
    QList<QByteArray> kept;
    for (const auto& words : lists->byLength)
        kept += words;
    // Joining the lists length by length puts ZOO before CHAT, so the result has to be sorted to
    // match one alphabetical list.
    std::sort(kept.begin(), kept.end());
    // IN and UT: both sources; BUS, HUM, WOK, ZOO: hunspell's forms inflect or are interjections;
    // AY, QI, PATATI: kept by the file; LOUP, TONTON(S): the word list's long words.
    EXPECT_EQ(kept,
              (QList<QByteArray>{"AY", "BUS", "CHAT", "CHATS", "HUM", "IN", "LOUP", "PATATI", "QI",
                                 "TONTON", "TONTONS", "UT", "WOK", "WOKS", "ZOO", "ZOOS"}));
    using dict::DropRule;
    // A word is reported under one rule even when several fit: KG and KM carry the symbol flag yet
    // Symbol stays empty, and QU is a short entry of the list alone yet counts as elided. The
    // three-letter USA falls where the four-letter LOUP stays.
    const std::pair<DropRule, QList<QByteArray>> dropped[] = {
        {DropRule::NoVowel, {"KG", "KM"}},
        {DropRule::Symbol, {}},
        {DropRule::Listed, {"FACTO"}},
        {DropRule::Elided, {"QU"}},
        {DropRule::Locution, {"AB", "HOC"}},
        {DropRule::WordListOnly, {"AND", "PA", "USA"}},
        {DropRule::HunspellOnly, {"AVR", "JANV"}}};
    for (const auto& [rule, words] : dropped)
        EXPECT_EQ(lists->droppedBy(rule), words) << int(rule);

    const QString report = dict::describeWordLists(*lists);
    EXPECT_TRUE(
        report.contains(QStringLiteral("dropped as fragments of locutions: 2 words (AB, HOC)")))
        << report.toStdString();
    // The report keeps the plural for a count of one, so the expected text reads 1 words.
    EXPECT_TRUE(report.contains(
        QStringLiteral("dropped as listed in the exclusion file: 1 words (FACTO)")));
    EXPECT_TRUE(report.contains(
        QStringLiteral("dropped as short entries of the word list alone: 3 words (AND, PA, USA)")));

    // Without the file, its words go back to the rules: FACTO is kept (both sources could have
    // it, and the list has it), AY and PATATI dropped.
    const auto bare = dict::buildWordLists(sources, &symbols, &error);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->byLength[5].contains("FACTO"));
    EXPECT_EQ(bare->droppedBy(DropRule::WordListOnly),
              (QList<QByteArray>{"AND", "AY", "PA", "USA"}));
    EXPECT_EQ(bare->droppedBy(DropRule::Locution), (QList<QByteArray>{"AB", "HOC", "PATATI"}));
    // QI goes back too: it is an invariable noun that the forms alone supply, like AVR and JANV,
    // and the plus line was what saved it.
    EXPECT_EQ(bare->droppedBy(DropRule::HunspellOnly), (QList<QByteArray>{"AVR", "JANV", "QI"}));
}

// Every rule at once, with the votes of two other lexicons: one made apart from both sources
// ("gut"), one of hunspell's own project ("gram", voting on the word list's words alone).
TEST(WordListBuilder, BuildsAFixtureThroughEveryRuleWithTheVotes) {
    const QByteArray aff = TaggedAff + "SFX V. Y 2\n"
                                       "SFX V. er é er\n"
                                       "SFX V. er ons er\n"
                                       "SFX T. Y 3\n"
                                       "SFX T. er é er\n"
                                       "SFX T. er ée er\n"
                                       "SFX T. er ons er\n"
                                       "KEEPCASE ||\n";
    const QByteArray dic = TaggedDic + "neiger/V. po:v1_i___mzz\n"
                                       "boiter/V. po:v1_i____zz\n"
                                       "aller/V. po:v1_i__e_e_\n"
                                       "manger/T. po:v1_it_x__a\n"
                                       "rebrancher/V. po:v1_it____a\n"
                                       "plouffer/V. po:v1_i____zz\n"
                                       "chaton/S.() po:nom is:mas\n"
                                       "zorglub/S.() po:nom is:mas\n"
                                       "rad/|| po:nom is:mas is:inv\n"
                                       "tex/|| po:nom is:mas is:inv\n";
    const dict::SymbolList symbols = dict::SymbolList::fromHunspell(dic, aff);
    const QByteArray forms = TaggedForms + "neigé\nneigeons\nboité\nallé\nmangé\nmangée\n"
                                           "mangeons\nrebranché\nploufferons\nchatons\nzorglub\n"
                                           "zorglubs\nbrancher\nchaton\n";
    const QByteArray list = TaggedList + "neigée\nneigées\nneigés\nboitée\nallée\nmangées\nshop\n"
                                         "brancher\nchaton\nhui\nrad\ntex\nneigé\nneigeons\n"
                                         "boité\nallé\nmangé\nmangée\nmangeons\n";
    QString error;
    const auto exclusions =
        dict::parseExclusions(TaggedExclusions + "+kea  a parrot of New Zealand\n"
                                                 "+rad  a unit, « un rad »\n",
                              &error);
    ASSERT_TRUE(exclusions) << error.toStdString();
    const QList<dict::Vote> votes{
        dict::parseVote(QStringLiteral("gut"), "loup\nhui\nploufferons\nzorglubs\nTonton\npA\n",
                        true),
        dict::parseVote(QStringLiteral("gram"),
                        "boitée\t:A:f:s\nzorglub\t:N:m:s\ntontons\t:N:m:p\nms\t:N:m:i;S\n", false)};
    EXPECT_FALSE(votes[0].words.contains("TONTON")) << "a capital: a proper noun";
    EXPECT_FALSE(votes[0].words.contains("PA")) << "a capital inside: a unit symbol";
    EXPECT_TRUE(votes[1].otherReadings.contains("BOITEE"));

    const QList<dict::WordSource> sources{{QStringLiteral("list"), list},
                                          {QStringLiteral("forms"), forms}};
    const auto lists = dict::buildWordLists(sources, &symbols, &error, &*exclusions, &votes);
    ASSERT_TRUE(lists) << error.toStdString();
    auto has = [&](const char* word) {
        return lists->byLength[qstrlen(word)].contains(QByteArray(word));
    };
    // kept, and why
    const std::pair<const char*, const char*> kept[] = {
        {"HUI", "gut"},                        // short, of the word list alone: a vote keeps it
        {"LOUP", "gut"},                       // long, of the word list alone: the same
        {"TONTONS", "gram"},                   // Grammalecte votes on the word list's words
        {"BOITEE", "another reading in gram"}, // a participle that is an adjective too
        {"ALLEE", "morphology"}, // aller takes être: the feminine of a form hunspell gives
        {"MANGEES", "morphology"},
        {"PLOUFFERONS", "gut"}, // of hunspell alone: a vote made apart keeps it
        {"ZORGLUBS", "gut"},
        {"CHATONS", "morphology"},   // a form of a word of the list
        {"WOKS", "morphology"},      // ... or of a short word, each reviewed by hand
        {"REBRANCHE", "derivation"}, // re + a verb of the list
    };
    for (const auto& [word, why] : kept) {
        EXPECT_TRUE(has(word)) << word;
        const auto d = std::find_if(lists->decisions.begin(), lists->decisions.end(),
                                    [&](const auto& d) { return d.word == word; });
        ASSERT_NE(d, lists->decisions.end()) << word;
        EXPECT_TRUE(d->kept) << word;
        EXPECT_EQ(d->why, QString::fromLatin1(why)) << word;
    }
    EXPECT_TRUE(has("KEA")) << "a \"+\" line no source gives";
    EXPECT_TRUE(has("RAD")) << "a \"+\" line over the symbol rule";
    EXPECT_EQ(lists->added, (QList<QByteArray>{"KEA"}));

    using dict::DropRule;
    const std::pair<DropRule, QList<QByteArray>> dropped[] = {
        {DropRule::NoVowel, {"KG", "KM"}},
        {DropRule::Symbol, {"TEX"}},
        {DropRule::Listed, {"FACTO"}},
        {DropRule::Elided, {"QU"}},
        {DropRule::Locution, {"AB", "HOC"}},
        {DropRule::WordListOnly, {"AND", "PA", "USA"}},
        {DropRule::HunspellOnly, {"AVR", "JANV"}},
        {DropRule::Participle, {"NEIGEE", "NEIGEES", "NEIGES"}},
        // SHOP and TONTON: the word list alone; ZORGLUB: hunspell alone, and the vote of
        // hunspell's own project does not count there.
        {DropRule::Unsupported, {"SHOP", "TONTON", "ZORGLUB"}}};
    for (const auto& [rule, words] : dropped)
        EXPECT_EQ(lists->droppedBy(rule), words) << int(rule);
    // Per source: the word list alone, hunspell alone, both.
    EXPECT_EQ(lists->droppedFrom[int(DropRule::Unsupported)], (std::array<qsizetype, 3>{2, 1, 0}));
    EXPECT_EQ(lists->droppedFrom[int(DropRule::NoVowel)], (std::array<qsizetype, 3>{1, 1, 0}));
    EXPECT_EQ(lists->droppedFrom[int(DropRule::Elided)], (std::array<qsizetype, 3>{1, 0, 0}));

    const QString report = dict::describeWordLists(*lists);
    for (const char* line :
         {"dropped as agreed participles of intransitive verbs: 3 words (NEIGEE, NEIGEES, NEIGES), "
          "of the word list alone 3, of hunspell alone 0, of both 0",
          "dropped as long words of one source alone that nothing else supports: 3 words (SHOP, "
          "TONTON, ZORGLUB), of the word list alone 2, of hunspell alone 1",
          "kept by gut: 4 entries", "kept by derivation: 1 entries",
          "added by the exclusion file: 1 words (KEA)"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(line))) << line << "\n"
                                                              << report.toStdString();

    // The sample is fixed by its seed, and holds both kinds.
    const QStringList sample = dict::sampleDecisions(*lists, 33, 3);
    EXPECT_EQ(sample, dict::sampleDecisions(*lists, 33, 3));
    EXPECT_EQ(sample.size(), 6);
    EXPECT_TRUE(sample.front().startsWith(QStringLiteral("kept ")));
    EXPECT_TRUE(sample.back().startsWith(QStringLiteral("dropped ")));
}

TEST(WordListBuilder, ExclusionFileLinesNeedAWordAndAReason) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"FACTO\n", "line 1"},                // no reason
        {"# fine\nl'on  elided\n", "line 2"}, // not only letters
        {"+\n", "line 1"},
        {"ok  fine\nk2  symbol\n", "line 2"}};
    for (const auto& [text, where] : cases) {
        QString error;
        EXPECT_FALSE(dict::parseExclusions(text, &error)) << text.constData();
        EXPECT_TRUE(error.contains(QString::fromLatin1(where))) << error.toStdString();
    }
}

class WordListFiles : public testing::Test {
  protected:
    // A fatal assertion in SetUp makes gtest skip the test body, so the tests can count on the
    // directory and both dictionary files being there.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(writeFile(path("fr.dic"), FixtureDic));
        ASSERT_TRUE(writeFile(path("fr.aff"), FixtureAff));
    }
    // Builds the name and touches nothing on disk, so it also serves for files that must not
    // exist, such as missing or none.dic.
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Passes neither forms nor exclusions. The list is then the sole source, and a short word such
    // as ZOO stays; the merged build further down drops it because its dictionary lacks it.
    std::optional<QString> make(const char* source, QString* error) const {
        return dict::makeDictionaryFiles(path(source), path("fr.dic"), path("game"), error);
    }

  private:
    // Deletes the directory and its content when the test object is destroyed, after a failed test
    // too.
    QTemporaryDir m_dir;
};

// Fourteen is one file for each length from 2 to 15. Of the ten entries, BD and KM fall to the
// vowel rule and RAD to the symbol rule, which leaves five words of three letters, RUES and the
// fifteen-letter run: seven in total.
TEST_F(WordListFiles, WritesFourteenFilesTheLookupReads) {
    ASSERT_TRUE(
        writeFile(path("french"), "zoo\nrue\nabc\nété\nrues\nabcdefghijklmno\nkm\nrad\nbar\nbd\n"));
    QString error;
    const auto report = make("french", &error);
    ASSERT_TRUE(report) << error.toStdString();
    EXPECT_TRUE(report->contains(QStringLiteral("Os/Mo3.dat: 5 words")));
    EXPECT_TRUE(report->contains(QStringLiteral("total: 7 words")));
    EXPECT_TRUE(report->contains(QStringLiteral("dropped without a vowel: 2 words (BD, KM)")));
    EXPECT_TRUE(report->contains(
        QStringLiteral("dropped as abbreviations or unit symbols: 1 words (RAD)")));

    // Lengths without a word still get a file, which is what brings the count to fourteen: this
    // source fills lengths 3, 4 and 15 alone.
    EXPECT_EQ(QDir(path("game/Os")).entryList(QDir::Files).size(), 14);
    EXPECT_EQ(readAll(path("game/Os/Mo3.dat")), "ABC\nBAR\nETE\nRUE\nZOO\n");
    EXPECT_EQ(readAll(path("game/Os/Mo4.dat")), "RUES\n");
    EXPECT_EQ(readAll(path("game/Os/Mo2.dat")), "");
    // Reads the file back through the lookup instead of comparing bytes, which holds writer and
    // reader to one format. Mx5.dat is the fifteen-letter file.
    EXPECT_EQ(dict::lookupInFile(path("game/Os/Mx5.dat"), QStringLiteral("ABCDEFGHIJKLMNO")),
              dict::Lookup::Found);
}

// Covers failures at both ends of the build: a source that cannot be used and an output file that
// cannot be replaced. In both cases the files already there must keep their content, so that old
// and new lists are not mixed in one set.
TEST_F(WordListFiles, FailureLeavesTheExistingSetIntact) {
    ASSERT_TRUE(writeFile(path("good"), "zoo\nrue\n"));
    QString error;
    ASSERT_TRUE(make("good", &error));
    const QByteArray before = readAll(path("game/Os/Mo3.dat"));

    ASSERT_TRUE(writeFile(path("bad"), "abc\nder\n\xff\n"));
    ASSERT_TRUE(writeFile(path("empty"), ""));
    // missing is not written at all, bad has an invalid byte on its third line after two good
    // words, and empty has no bytes. The good words of bad must not reach the disk.
    for (const char* source : {"missing", "bad", "empty"}) {
        error.clear();
        EXPECT_FALSE(make(source, &error)) << source;
        EXPECT_TRUE(error.contains(path(source))) << error.toStdString();
        EXPECT_EQ(readAll(path("game/Os/Mo3.dat")), before) << source;
    }
    EXPECT_TRUE(error.contains(QStringLiteral("empty")));

    // A file that cannot be replaced stops the whole set, even the files written before it.
    ASSERT_TRUE(QDir(path("game/Os")).removeRecursively());
    // A directory standing under the file's name makes the replacement fail whatever rights the
    // user has. The source below has three-letter words alone, so the file that fails is one that
    // would have been empty.
    ASSERT_TRUE(QDir().mkpath(path("game/Os/Mx5.dat")));
    // OLD differs from the ABC and DER of the new source, so a write to this file that was not
    // held back would show.
    ASSERT_TRUE(writeFile(path("game/Os/Mo3.dat"), "OLD\n"));
    ASSERT_TRUE(writeFile(path("other"), "abc\nder\n"));
    EXPECT_FALSE(make("other", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Mx5.dat"))) << error.toStdString();
    EXPECT_EQ(readAll(path("game/Os/Mo3.dat")), "OLD\n");
}

TEST_F(WordListFiles, MissingSourceAsksForThePackage) {
    QString error;
    EXPECT_FALSE(dict::readWordListFile(path("nowhere"), nullptr, &error));
    EXPECT_TRUE(error.contains(path("nowhere")));
    EXPECT_TRUE(error.contains(QStringLiteral("wfrench")));

    // The hunspell dictionary is needed whole: the .dic and the .aff beside it.
    ASSERT_TRUE(writeFile(path("french"), "zoo\n"));
    ASSERT_TRUE(writeFile(path("only.dic"), FixtureDic));
    // none.dic lacks both files, only.dic just its .aff. only.dic has to stay last, because the
    // check after the loop reads the error it left.
    for (const char* dic : {"none.dic", "only.dic"}) {
        error.clear();
        EXPECT_FALSE(dict::makeDictionaryFiles(path("french"), path(dic), path("game"), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("hunspell-fr"))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path("game/Os/Mo3.dat")));
    }
    // Callers pass the .dic path alone; the .aff is sought under the same base name, and the
    // message names the file that is missing.
    EXPECT_TRUE(error.contains(path("only.aff"))) << error.toStdString();
}

// A tiny dictionary whose affix expansion over-generates: a forbidden plural, a stem that is a
// word only with an affix, a proper noun, unit symbols with a unit prefix, an ordinal.
const QByteArray TinyAff = "SET UTF-8\n"
                           "FLAG long\n"
                           "NOSUGGEST --\n"
                           "NEEDAFFIX ()\n"
                           "FORBIDDENWORD {}\n"
                           "KEEPCASE ||\n"
                           "PFX U. N 1\n"
                           "PFX U. 0 k .\n"
                           "SFX S. Y 1\n"
                           "SFX S. 0 s [^sxz]\n"
                           "PFX re Y 1\n"
                           "PFX re 0 re .\n"
                           "SFX er Y 2\n"
                           "SFX er er é er\n"
                           "SFX er er ons er\n";
// Flags are two characters long, so erre on laver is er plus re: it gives laver, lavé and lavons,
// then the same three with re in front. The first line again counts the entries.
const QByteArray TinyDic = "11\n"
                           "chat/S.\n"
                           "voir/re\n"
                           "m/U.||\n"
                           "bar/S.()\n"
                           "chats/{}\n"
                           "laver/erre\n"
                           "œuf/S.\n"
                           "Paul/S.\n"
                           "xiᵉ/--\n"  // an ordinal, written with a superscript
                           "mℓ/U.||\n" // millilitre, with the script l
                           "mA/U.||\n";

TEST_F(WordListFiles, HunspellFormsAreTheOnesTheDictionaryAccepts) {
    ASSERT_TRUE(writeFile(path("tiny.dic"), TinyDic));
    ASSERT_TRUE(writeFile(path("tiny.aff"), TinyAff));
    QString error;
    const auto forms = dict::expandHunspellForms(path("tiny.dic"), &error);
    ASSERT_TRUE(forms) << error.toStdString();
    QStringList accepted = QString::fromUtf8(forms->accepted).split(u'\n', Qt::SkipEmptyParts);
    // The sort compares code units, which puts lavons before lavé and œuf after voir; the expected
    // string follows that order, not a French dictionary's.
    accepted.sort();
    // Not "chats" (forbidden), not "bar" (only with its suffix), nothing with a capital, nothing
    // of one letter.
    EXPECT_EQ(accepted.join(u' '),
              QString::fromUtf8("bars chat km laver lavons lavé relaver relavons relavé revoir "
                                "voir œuf œufs"));
    // The fifteen are the thirteen accepted forms plus bar and chats. Paul, mA and the entries
    // with ᵉ or ℓ are not candidates at all, so they do not count as refused.
    EXPECT_EQ(forms->candidates, 15);
    EXPECT_EQ(forms->acceptedCount, 13);
    EXPECT_EQ(forms->refusedExamples,
              (QStringList{QStringLiteral("bar"), QStringLiteral("chats")}));

    // Merged with a short list: the forms fill in what the list lacks, the same filters apply to
    // both, and each source is counted. The dictionary does not know ZOO: a short word of the
    // list alone is dropped, a long one kept.
    ASSERT_TRUE(writeFile(path("french"), "chat\nvoir\nzoo\nzoologie\nkm\n"));
    ASSERT_TRUE(writeFile(path("forms"), forms->accepted));
    const auto report = dict::makeDictionaryFiles(path("french"), path("tiny.dic"), path("game"),
                                                  &error, path("forms"));
    ASSERT_TRUE(report) << error.toStdString();
    // Forms are folded like list entries: LAVE comes from lavé, and the ligature moves the
    // three-letter œuf to the four-letter file.
    EXPECT_EQ(readAll(path("game/Os/Mo4.dat")), "BARS\nCHAT\nLAVE\nOEUF\nVOIR\n");
    EXPECT_EQ(readAll(path("game/Os/Mo5.dat")), "LAVER\nOEUFS\n");
    EXPECT_EQ(readAll(path("game/Os/Mo3.dat")), "");
    EXPECT_EQ(readAll(path("game/Os/Mo8.dat")), "RELAVONS\nZOOLOGIE\n");
    // By length that is 5 words of four letters, 2 of five, 3 of six (LAVONS, RELAVE, REVOIR),
    // RELAVER of seven and 2 of eight.
    EXPECT_TRUE(report->contains(QStringLiteral("total: 13 words"))) << report->toStdString();
    EXPECT_TRUE(report->contains(
        QStringLiteral("dropped as short entries of the word list alone: 1 words (ZOO)")));
    // Sources are counted after filtering: five entries less KM and ZOO leave three.
    EXPECT_TRUE(report->contains(QStringLiteral("from %1: 3 words\n").arg(path("french"))));
    // The thirteen forms less km give 12. CHAT and VOIR are in the list already, so 10 are new,
    // and 3 plus 10 is the total of 13.
    EXPECT_TRUE(report->contains(QStringLiteral(": 12 words, 10 of them new\n")))
        << report->toStdString();
    // KM stands in both sources but is counted once.
    EXPECT_TRUE(report->contains(QStringLiteral("dropped without a vowel: 1 words (KM)")));
}

TEST_F(WordListFiles, ExclusionFileIsReadAndApplied) {
    ASSERT_TRUE(writeFile(path("tagged.dic"), TaggedDic));
    ASSERT_TRUE(writeFile(path("tagged.aff"), TaggedAff));
    ASSERT_TRUE(writeFile(path("french"), TaggedList));
    ASSERT_TRUE(writeFile(path("forms"), TaggedForms));
    ASSERT_TRUE(writeFile(path("exclusions.txt"), TaggedExclusions));
    QString error;
    const auto report = dict::makeDictionaryFiles(path("french"), path("tagged.dic"), path("game"),
                                                  &error, path("forms"), path("exclusions.txt"));
    ASSERT_TRUE(report) << error.toStdString();
    EXPECT_EQ(readAll(path("game/Os/Mo2.dat")), "AY\nIN\nQI\nUT\n");
    // CHATS is alone because the exclusion file takes out FACTO, which would otherwise be the
    // other word of five letters.
    EXPECT_EQ(readAll(path("game/Os/Mo5.dat")), "CHATS\n");
    EXPECT_TRUE(report->contains(QStringLiteral("(FACTO)"))) << report->toStdString();

    // A damaged file stops the build, naming itself, and leaves the lists as they were.
    ASSERT_TRUE(writeFile(path("exclusions.txt"), "FACTO\n"));
    EXPECT_FALSE(dict::makeDictionaryFiles(path("french"), path("tagged.dic"), path("game"), &error,
                                           path("forms"), path("exclusions.txt")));
    EXPECT_TRUE(error.contains(path("exclusions.txt"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("line 1"))) << error.toStdString();
    EXPECT_EQ(readAll(path("game/Os/Mo2.dat")), "AY\nIN\nQI\nUT\n");
}

// The tool's votes are files of forms; a name ending in "/own" votes on the word list alone, and
// a vote that cannot be read stops the build, naming it.
TEST_F(WordListFiles, VoteFilesAreReadAndNamedInTheReport) {
    ASSERT_TRUE(writeFile(path("tagged.dic"), TaggedDic));
    ASSERT_TRUE(writeFile(path("tagged.aff"), TaggedAff));
    ASSERT_TRUE(writeFile(path("french"), TaggedList));
    ASSERT_TRUE(writeFile(path("forms"), TaggedForms));
    ASSERT_TRUE(writeFile(path("gut"), "loup\nwoks\n"));
    ASSERT_TRUE(writeFile(path("gram"), "tonton\t:N:m:s\nzoos\t:N:m:p\n"));
    QString error;
    dict::WordLists built;
    const auto report = dict::makeDictionaryFiles(
        path("french"), path("tagged.dic"), path("game"), &error, path("forms"), {},
        {{QStringLiteral("gut"), path("gut")}, {QStringLiteral("gram/own"), path("gram")}}, &built);
    ASSERT_TRUE(report) << error.toStdString();
    // ZOOS: hunspell alone, and "gram" does not vote there, but it is a form of ZOO.
    EXPECT_EQ(readAll(path("game/Os/Mo4.dat")), "CHAT\nLOUP\nWOKS\nZOOS\n");
    EXPECT_EQ(readAll(path("game/Os/Mo6.dat")), "TONTON\n");
    EXPECT_EQ(built.droppedBy(dict::DropRule::Unsupported),
              (QList<QByteArray>{"FACTO", "TONTONS"}));
    for (const char* line : {"from vote gut: 2 words, a vote on the words of one source alone",
                             "from vote gram: 2 words", "kept by gut: 2 entries",
                             "kept by gram: 1 entries", "(FACTO, TONTONS)"})
        EXPECT_TRUE(report->contains(QString::fromUtf8(line))) << line << "\n"
                                                               << report->toStdString();

    EXPECT_FALSE(dict::makeDictionaryFiles(path("french"), path("tagged.dic"), path("game"), &error,
                                           path("forms"), {},
                                           {{QStringLiteral("gut"), path("none")}}));
    EXPECT_TRUE(error.contains(path("none"))) << error.toStdString();
}

// Expansion must fail and say what to install, not return an empty set of forms that a later build
// would take for a real one.
TEST_F(WordListFiles, ExpansionOfAMissingDictionaryNamesThePackage) {
    QString error;
    EXPECT_FALSE(dict::expandHunspellForms(path("none.dic"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("hunspell-fr-classical"))) << error.toStdString();
}

} // namespace
