// The card box on a clock of the test's own, the progress file and its damage, the draws.
#include "study/Progress.h"
#include "testing/WordLists.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using study::CardBox;

// Follows one card on a hand-moved clock. After each answer the test checks the box and due time,
// stops one second before that time, then steps onto it, so the next answer falls exactly when the
// card is due.
TEST(CardBox, MissedComesBackSoonAndKnownLaterAndLater) {
    qint64 now = 1'000'000;
    CardBox box([&] { return now; });
    EXPECT_FALSE(box.nextDue());

    // Each step: the answer, then the box the card is in and when it comes back.
    struct Step {
        // The answer given at this step.
        bool right;
        // The box expected after the answer, from 1 to 5.
        int box;
        // Seconds from the answer to the card's return: 120 is two minutes, 86400 one day.
        qint64 after;
    };
    // A right answer moves the card up one box with a longer wait, and box 5 is the ceiling: the
    // second right answer there changes nothing but the due time. A miss sends it from 5 straight
    // back to 1, not to 4.
    const Step steps[] = {
        {false, 1, 120},       {true, 2, 86400},      {true, 3, 3 * 86400}, {true, 4, 7 * 86400},
        {true, 5, 30 * 86400}, {true, 5, 30 * 86400}, {false, 1, 120},      {true, 2, 86400},
    };
    for (const Step& s : steps) {
        box.answer("AEINRST", s.right);
        const CardBox::Card& c = box.cards().at("AEINRST");
        EXPECT_EQ(c.box, s.box);
        EXPECT_EQ(c.due, now + s.after);
        // On the first step the clock goes from 1,000,000 to 1,000,119, where nothing is due, then
        // to 1,000,120, where the card is.
        now += s.after - 1;
        EXPECT_FALSE(box.nextDue()) << "not due a second early";
        now += 1;
        EXPECT_EQ(box.nextDue().value_or(""), "AEINRST");
    }
    // Six right and two missed among the eight steps: a miss resets the box but not the count of
    // right answers.
    EXPECT_EQ(box.cards().at("AEINRST").right, 6);
    EXPECT_EQ(box.cards().at("AEINRST").missed, 2);
}

// Sets up three cards so that the box decides first and the due time only between cards of one
// box. At 200 both C (due 130) and A (due 140) wait, and C has waited longer.
TEST(CardBox, LowestBoxFirstThenLongestDue) {
    qint64 now = 0;
    CardBox box([&] { return now; });
    box.answer("B", true); // box 2, due in a day
    now = 10;
    box.answer("C", false); // box 1, due at 130
    now = 20;
    box.answer("A", false); // box 1, due at 140
    now = 200;
    EXPECT_EQ(box.nextDue().value_or(""), "C");
    now = 100'000;
    EXPECT_EQ(box.nextDue().value_or(""), "C") << "box 1 before box 2 even when due later";
    // Both rise to box 2 at 100,000 and come due at 186,400. At 300,000 all three cards share box
    // 2, and B, due since 86,400, has waited longest.
    box.answer("C", true);
    box.answer("A", true);
    now = 300'000;
    EXPECT_EQ(box.nextDue().value_or(""), "B");
    const auto perBox = box.perBox();
    // Index 0 stands for box 1, so index 1 counts the three cards in box 2.
    EXPECT_EQ(perBox[1], 3);
}

// Gives each test an empty data folder and a clock that stands still at 5000 unless the test moves
// it, so due times can be written as exact sums.
class ProgressFile : public ::testing::Test {
  protected:
    // Removed with its contents when the test ends, so no progress file passes from one test to
    // the next.
    QTemporaryDir data;
    qint64 now = 5000;
    // Reads `now` at each call through `this`, so a change to the field reaches the Progress
    // objects already built with this clock.
    study::Clock clock = [this] { return now; };
    // The file of the game folder's own list, the one an empty list name selects.
    QString path() const { return data.filePath(QStringLiteral("etude/Os.json")); }
    // Puts raw bytes in place without going through Progress, so a test can plant content that
    // save() would not write. The file closes as `f` goes out of scope, before load() reads it.
    // ASSERT_TRUE requires this function to return void.
    void write(const QByteArray& bytes) {
        QDir().mkpath(data.filePath(QStringLiteral("etude")));
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// Saves two lists inside a block, then reads one back with a new object, so that what is checked
// can only have come from the disk.
TEST_F(ProgressFile, KeptPerListAndResumed) {
    {
        study::Progress p(data.path(), {}, clock);
        EXPECT_EQ(p.load(), QString());
        p.box(study::Drill::Draws).answer("AEINRST", true);
        p.box(study::Drill::ShortWords).answer("QI", false);
        p.setCurrent(study::Drill::Draws, "EEILNST");
        EXPECT_EQ(p.save(), QString());
        // The space and the slash cannot stay as they are in the file name: each becomes `_` and
        // its four-digit hexadecimal code, 0020 and 002F, which gives `Mes_0020mots_002F2`.
        study::Progress other(data.path(), QStringLiteral("Mes mots/2"), clock);
        other.box(study::Drill::Hooks).answer("RUE", true);
        EXPECT_EQ(other.save(), QString());
        EXPECT_TRUE(
            QFile::exists(data.filePath(QStringLiteral("etude/liste-Mes_0020mots_002F2.json"))));
    }
    study::Progress p(data.path(), {}, clock);
    EXPECT_EQ(p.load(), QString());
    EXPECT_EQ(p.current(study::Drill::Draws), "EEILNST");
    EXPECT_EQ(p.box(study::Drill::Draws).cards().at("AEINRST").box, 2);
    // A first right answer puts a new card straight into box 2, one day after the clock's 5000.
    EXPECT_EQ(p.box(study::Drill::Draws).cards().at("AEINRST").due, 5000 + 86400);
    EXPECT_EQ(p.box(study::Drill::ShortWords).cards().at("QI").box, 1);
    EXPECT_TRUE(p.box(study::Drill::Hooks).cards().empty()) << "the other list's cards stay there";
}

// Loads each kind of damage in turn and checks four things: the report, the empty place, the copy
// set aside byte for byte, and a working save afterwards.
TEST_F(ProgressFile, DamagedFileReportedMovedAsideAndNeverLost) {
    // The cases go from text that is no JSON, through a wrong root and another version, to a wrong
    // type at each level: the drill, its cards, its current question.
    const QByteArray cases[] = {
        "",
        "{ not json",
        "[1, 2]",
        R"({"version": 2})",
        R"({"version": 1, "tirages": []})",
        R"({"version": 1, "tirages": {"cartes": []}})",
        R"({"version": 1, "mots-courts": 3})",
        R"({"version": 1, "raccords": {"cartes": {}, "en-cours": 7}})",
    };
    int n = 0;
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.constData());
        // Cleared for each case, so that the single file set aside below can only be this case's.
        QDir(data.filePath(QStringLiteral("etude"))).removeRecursively();
        write(bytes);
        study::Progress p(data.path(), {}, clock);
        const QString report = p.load();
        EXPECT_TRUE(report.contains(QStringLiteral("abîmé"))) << report.toStdString();
        EXPECT_FALSE(QFile::exists(path()));
        const QStringList aside = QDir(data.filePath(QStringLiteral("etude")))
                                      .entryList({QStringLiteral("Os.json.abime-*")});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(data.filePath(QStringLiteral("etude/") + aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
        // The player has to be able to find the file, so the report must give its new name.
        EXPECT_TRUE(report.contains(aside.first()));
        // A fresh start, saved in its place.
        EXPECT_TRUE(p.box(study::Drill::Draws).cards().empty());
        // Saving is allowed again because the damaged file has left the path. Had it stayed there,
        // load() would have barred saving.
        EXPECT_EQ(p.save(), QString());
        ++n;
    }
    // Written out as a number, so that a case lost from the table makes the test fail.
    EXPECT_EQ(n, 8);

    // Twice damaged within the same second: the second copy does not replace the first.
    QDir(data.filePath(QStringLiteral("etude"))).removeRecursively();
    // The clock reads 5000 for both loads, so the time alone cannot tell the two names apart.
    for (const char* bytes : {"first", "second"}) {
        write(bytes);
        study::Progress p(data.path(), {}, clock);
        EXPECT_FALSE(p.load().isEmpty());
    }
    EXPECT_EQ(QDir(data.filePath(QStringLiteral("etude")))
                  .entryList({QStringLiteral("Os.json.abime-*")})
                  .size(),
              2);
}

// A folder at the path cannot be read as a file, yet it may hold something of the player's: it
// must be moved with its contents, not emptied or deleted.
TEST_F(ProgressFile, AFolderInPlaceOfTheFileIsMovedAsideWhole) {
    // Creates `Os.json` itself as a folder.
    QDir().mkpath(path());
    QFile inside(path() + QStringLiteral("/keep"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    study::Progress p(data.path(), {}, clock);
    EXPECT_FALSE(p.load().isEmpty());
    // Succeeds only if the folder has really left the path, since a file cannot take its place
    // otherwise.
    EXPECT_EQ(p.save(), QString());
    const QStringList aside =
        QDir(data.filePath(QStringLiteral("etude"))).entryList({QStringLiteral("Os.json.abime-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("etude/") + aside.first() + "/keep")));
}

// Checks the draws three ways: their form and repeatability on the fixture list, their frequency
// on a list of two words, and the end of the search when no word has seven letters.
TEST(Draws, MakeASevenLetterWordAndFollowTheBag) {
    const auto lexicon = dict::Lexicon::fromFolder(testing_support::fixtureOs());
    ASSERT_TRUE(lexicon);
    const study::Searches searches(*lexicon);
    for (bool blanks : {false, true}) {
        study::DrawMaker maker(searches, blanks, 1);
        // A twin with the same seed, advanced in step with the first: any source of chance other
        // than the seed would set them apart.
        study::DrawMaker again(searches, blanks, 1);
        for (int i = 0; i < 30; ++i) {
            const std::string draw = maker.next();
            EXPECT_EQ(draw, again.next()) << "the same seed, the same draws";
            ASSERT_EQ(draw.size(), 7u);
            // Sorting a draw again changes nothing, so a draw arrives in the one form its card is
            // filed under.
            EXPECT_EQ(draw, study::sortedDraw(draw));
            // anagrams() uses all seven tiles, with `?` as any letter, so a result means that a
            // seven-letter word exists.
            EXPECT_FALSE(searches.anagrams(draw).empty()) << draw;
            if (!blanks) {
                EXPECT_EQ(draw.find('?'), std::string::npos);
            }
        }
    }

    // Two words whose letters the bag gives most unequally: the common one nearly always.
    const auto two = dict::Lexicon::fromWords({"ENTRAIS", "WHISKYS"});
    // Sorted, ENTRAIS gives AEINRST, the draw counted below. With equal chances for the two words
    // it would come about 50 times in 100; the threshold of 95 shows that the bag weighs the
    // choice. The fixed seed makes the count repeatable.
    const study::Searches twoSearches(*two);
    study::DrawMaker maker(twoSearches, false, 7);
    int common = 0;
    for (int i = 0; i < 100; ++i)
        common += maker.next() == "AEINRST";
    EXPECT_GE(common, 95);

    // Words of three and four letters only: next() must give up and return rather than go on
    // looking for a draw.
    const auto none = dict::Lexicon::fromWords({"ABC", "RUES"});
    const study::Searches noneSearches(*none);
    EXPECT_EQ(study::DrawMaker(noneSearches, true, 1).next(), "");
}

// The answers to ABEIRST are its seven-letter words and the eight-letter words made with one
// letter more: ABRITERS adds R, ABRITEES adds E. BAS fits the letters but is too short to be asked
// for.
TEST(Draws, AnswersMarkedWithTheWordFieldsFolding) {
    const auto lexicon =
        dict::Lexicon::fromWords({"ABRITES", "BRISATE", "ABRITERS", "ABRITEES", "BAS"});
    const study::Searches searches(*lexicon);
    const study::DrawAnswers answers = study::answersOf(searches, "ABEIRST");
    EXPECT_EQ(answers.sevens, (std::vector<std::string>{"ABRITES", "BRISATE"}));
    // Sevens and eights are merged into a single A–Z list, not put one group after the other.
    EXPECT_EQ(answers.all(),
              (std::vector<std::string>{"ABRITEES", "ABRITERS", "ABRITES", "BRISATE"}));

    // Case, accents and outer spaces are folded away before comparing. Both sevens are found, so
    // the answer is right: the two eights are only listed as missed, and the wrong ZZZ does not
    // spoil it.
    auto r = study::mark(
        answers, {QStringLiteral("abrités"), QStringLiteral(" Brisate "), QStringLiteral("ZZZ")});
    EXPECT_TRUE(r.right);
    EXPECT_EQ(r.missed, (std::vector<std::string>{"ABRITEES", "ABRITERS"}));
    EXPECT_EQ(r.wrong, (std::vector<std::string>{"ZZZ"}));
    // BRISATE is absent, and finding an eight-letter word does not make up for it.
    r = study::mark(answers, {QStringLiteral("ABRITERS"), QStringLiteral("ABRITES")});
    EXPECT_FALSE(r.right) << "a seven-letter word missed";
}

// Asks twenty new questions of each drill from an empty box, checking that they suit the drill,
// then makes one card due and expects it in place of a new question.
TEST(Drills, ADueCardComesBeforeANewQuestion) {
    const auto lexicon = dict::Lexicon::fromFolder(testing_support::fixtureOs());
    const study::Searches searches(*lexicon);
    qint64 now = 0;
    // Nothing is answered in the loop, so no card exists and the questions there must all come
    // from the word list.
    CardBox box([&] { return now; });
    std::mt19937 random(3);
    for (int i = 0; i < 20; ++i) {
        const std::string q = study::nextShortWord(searches, box, random);
        ASSERT_TRUE(q.size() == 2 || q.size() == 3) << q;
        const std::string h = study::nextHookWord(searches, box, random);
        ASSERT_TRUE(h.size() == 3 || h.size() == 4) << h;
        EXPECT_TRUE(searches.contains(h));
        const study::Hooks hooks = searches.hooks(h);
        // The union of both sides: a word with a hook only in front or only behind is still a fair
        // question.
        EXPECT_NE(hooks.before | hooks.after, 0u);
    }
    // Missed at 0, so due at 120; at 500 it is waiting.
    box.answer("XQ", false);
    now = 500;
    EXPECT_EQ(study::nextShortWord(searches, box, random), "XQ");
}

} // namespace

// Names that the old file names folded together: each list has a file of its own, and the
// progress of one is never written over by another's.
TEST_F(ProgressFile, ListsWhoseNamesDifferOnlyByMarksKeepFilesOfTheirOwn) {
    // Names chosen to collide under a careless scheme. `ODS_00208` is what `ODS 8` would become if
    // a space were written `_0020` while a real underscore was left alone, and `ods 8` would share
    // a file where the file system ignores case.
    const QStringList names = {QStringLiteral("ODS 8"),     QStringLiteral("ODS_8"),
                               QStringLiteral("ODS.8"),     QStringLiteral("ODS(8"),
                               QStringLiteral("ODS_00208"), QStringLiteral("ods 8")};
    QSet<QString> paths;
    for (int i = 0; i < names.size(); ++i) {
        study::Progress p(data.path(), names[i], clock);
        EXPECT_EQ(p.load(), QString());
        p.box(study::Drill::ShortWords).answer("QI", i % 2 == 0);
        // List number i gets i + 1 answers in all, from 1 to 6, so the total read back tells which
        // list wrote the file.
        for (int k = 0; k < i; ++k)
            p.box(study::Drill::ShortWords).answer("QI", true);
        EXPECT_EQ(p.save(), QString());
        paths.insert(p.filePath());
    }
    // The paths differ as text; the second loop then proves that they are separate files on the
    // disk too, since a shared one would show another list's total.
    EXPECT_EQ(paths.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        study::Progress p(data.path(), names[i], clock);
        EXPECT_EQ(p.load(), QString());
        const auto& card = p.box(study::Drill::ShortWords).cards().at("QI");
        EXPECT_EQ(card.right + card.missed, i + 1) << names[i].toStdString();
    }
    // A name of letters, digits and dashes keeps the file it always had.
    EXPECT_TRUE(study::Progress(data.path(), QStringLiteral("Mes-mots2"), clock)
                    .filePath()
                    .endsWith(QStringLiteral("etude/liste-Mes-mots2.json")));
}

// Two instances on one data folder answering in turn: the file ends with the answers of both.
TEST_F(ProgressFile, TwoInstancesAnsweringInTurnKeepEachOthersAnswers) {
    // Both load before either saves, so neither starts with the other's answers: they can only
    // meet through the merge done in save().
    study::Progress a(data.path(), {}, clock);
    study::Progress b(data.path(), {}, clock);
    EXPECT_EQ(a.load(), QString());
    EXPECT_EQ(b.load(), QString());
    const char* words[] = {"QI", "KA", "ZA", "WU", "YAK", "FEZ"};
    for (int i = 0; i < 6; ++i) {
        // `a` takes the even turns and `b` the odd ones, so each save follows one made by the
        // other instance.
        study::Progress& p = i % 2 ? b : a;
        p.box(study::Drill::ShortWords).answer(words[i], true);
        // Each instance keeps to one draw, answered three times: right in its first turn (i below
        // 2), then missed twice. The merge must not add a card's counts again at each save, which
        // would push them past 1 and 2.
        p.box(study::Drill::Draws).answer(i % 2 ? "AEINRST" : "EEILNST", i < 2);
        EXPECT_EQ(p.save(), QString());
    }
    study::Progress after(data.path(), {}, clock);
    EXPECT_EQ(after.load(), QString());
    const auto& shorts = after.box(study::Drill::ShortWords).cards();
    EXPECT_EQ(shorts.size(), 6u);
    for (const char* w : words)
        EXPECT_EQ(shorts.count(w), 1u) << w;
    // Each instance's own answers to a card stand as it gave them.
    EXPECT_EQ(after.box(study::Drill::Draws).cards().at("EEILNST").right, 1);
    EXPECT_EQ(after.box(study::Drill::Draws).cards().at("EEILNST").missed, 2);
    EXPECT_EQ(after.box(study::Drill::Draws).cards().at("AEINRST").missed, 2);
}

// Fields out of range or of the wrong kind, and questions that are not their drill's: each is
// dropped and named, the rest of the file is read, and nothing is made of a huge number.
TEST_F(ProgressFile, CardsAndQuestionsThatDoNotFitTheirDrillAreDroppedAndNamed) {
    // Builds one card as a JSON member. Box and due time are passed as raw text, so a case can
    // give 1.5, 1e300 or a quoted "1", which typed numbers could not express.
    auto card = [](const char* key, const char* box, const char* due) {
        return QByteArray("\"") + key + "\": {\"boite\": " + box + ", \"echeance\": " + due +
               ", \"justes\": 1, \"manquees\": 0}";
    };
    const QByteArray good = card("QI", "2", "100");
    // One fault per case: a due time or count too large, a box beyond 5 or not whole, a box given
    // as a string, then keys and current questions with the wrong letters, length or blanks.
    // QQQQQQQ has the right length and is refused all the same.
    const struct {
        // The drill's key in the file: `mots-courts` for short words, `raccords` for hooks,
        // `tirages` for draws.
        const char* part;
        // The faulty card, or nothing when the fault lies in the current question.
        QByteArray cards;
        // The question stored under `en-cours`, left out of the file when there is none.
        const char* current;
        // What the report must quote, so that the player knows what was dropped.
        const char* named;
    } cases[] = {
        {"mots-courts", card("KA", "1", "1e300"), "", "KA"},
        {"mots-courts", card("KA", "1", "-1e300"), "", "KA"},
        {"mots-courts", card("KA", "9", "0"), "", "KA"},
        {"mots-courts", card("KA", "1.5", "0"), "", "KA"},
        {"mots-courts", card("KA", "\"1\"", "0"), "", "KA"},
        {"mots-courts", card("ae", "1", "0"), "", "ae"},
        {"mots-courts", card("ZZ?Z", "1", "0"), "", "ZZ?Z"},
        {"mots-courts", card("KAYAK", "1", "0"), "", "KAYAK"},
        {"mots-courts",
         "\"KA\": {\"boite\": 1, \"echeance\": 0, \"justes\": 1e300, \"manquees\": 0}", "", "KA"},
        {"mots-courts", {}, "ZZ?Z", "ZZ?Z"},
        {"raccords", card("\u00e9T\u00e9", "1", "0"), "", "\u00e9T\u00e9"},
        {"raccords", {}, "QI", "QI"},
        {"tirages", card("QQQQQQQ", "1", "0"), "", "QQQQQQQ"},
        {"tirages", card("AEINRS???", "1", "0"), "", "AEINRS???"},
        {"tirages", {}, "QQQQQQQ", "QQQQQQQ"},
        {"tirages", {}, "AEINRS", "AEINRS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        QDir(data.filePath(QStringLiteral("etude"))).removeRecursively();
        // Always a good card of the short words beside the case, which must survive it.
        const bool shorts = QByteArray(c.part) == "mots-courts";
        // In a short-words case the good card shares the object with the faulty one, showing that
        // one bad card does not take its neighbours with it. For the other drills it goes into a
        // section of its own, added further down.
        const QByteArray cards = shorts && !c.cards.isEmpty() ? good + ", " + c.cards
                                 : shorts                     ? good
                                                              : c.cards;
        // Leaves the drill's object and the root open: the first is closed after the optional
        // question, the second only when the text is written.
        QByteArray text =
            "{\"version\": 1, \"" + QByteArray(c.part) + "\": {\"cartes\": {" + cards + "}";
        if (*c.current)
            text += ", \"en-cours\": \"" + QByteArray(c.current) + "\"";
        text += "}";
        if (!shorts)
            text += ", \"mots-courts\": {\"cartes\": {" + good + "}}";
        write(text + "}");
        study::Progress p(data.path(), {}, clock);
        const QString report = p.load();
        EXPECT_TRUE(report.contains(QString::fromUtf8(c.named))) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("écartées"))) << report.toStdString();
        EXPECT_TRUE(QFile::exists(path())) << "the file is read, not set aside";
        // The rest is kept.
        ASSERT_EQ(p.box(study::Drill::ShortWords).cards().count("QI"), 1u);
        // The good card was planted in box 2, so finding 2 shows that its values were read, not
        // just its key.
        EXPECT_EQ(p.box(study::Drill::ShortWords).cards().at("QI").box, 2);
        // Goes over all the drills, not just the one at fault, so a dropped card or question
        // cannot turn up under another.
        for (study::Drill d : study::AllDrills) {
            EXPECT_TRUE(p.current(d).empty());
            for (const auto& [key, value] : p.box(d).cards())
                EXPECT_TRUE(study::fitsDrill(d, key)) << key;
        }
    }
    // A draw with its two blanks and a word of each length fit.
    EXPECT_TRUE(study::fitsDrill(study::Drill::Draws, "AEINR??"));
    // Together with the line below, the upper lengths: three letters for a short word, four for a
    // hook word.
    EXPECT_TRUE(study::fitsDrill(study::Drill::ShortWords, "ZOO"));
    EXPECT_TRUE(study::fitsDrill(study::Drill::Hooks, "ZOOS"));
    // Eight characters with three blanks. The next case has seven, so there only the third blank
    // can be the reason for refusal.
    EXPECT_FALSE(study::fitsDrill(study::Drill::Draws, "AEINR???"));
    EXPECT_FALSE(study::fitsDrill(study::Drill::Draws, "AEIN???"));
}

// A progress file of the earlier name comes along under the new one when it can be no other
// list's; when two lists had that name, it is left as it was, for neither to take.
TEST_F(ProgressFile, AnEarlierFileNameIsTakenOverOnlyWhenNoOtherListSharedIt) {
    // The older scheme wrote a space as `_`, so the lists `ODS 8` and `ODS_8` both led to this
    // file.
    const QString legacy = data.filePath(QStringLiteral("etude/liste-ODS_8.json"));
    const QByteArray bytes =
        R"({"version": 1, "mots-courts": {"cartes": {"QI": {"boite": 3, "echeance": 0, "justes": 2, "manquees": 0}}}})";
    auto writeLegacy = [&] {
        QDir().mkpath(data.filePath(QStringLiteral("etude")));
        QFile f(legacy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    writeLegacy();
    // The folder makes `ODS 8` a list that exists. With no `ODS_8` beside it, the old file can
    // only be its own.
    QDir().mkpath(data.filePath(QStringLiteral("lists/ODS 8/Os")));
    {
        study::Progress p(data.path(), QStringLiteral("ODS 8"), clock);
        EXPECT_EQ(p.load(), QString());
        EXPECT_EQ(p.box(study::Drill::ShortWords).cards().at("QI").box, 3);
        // Gone after load() alone, with no save: the file is moved to its new name, not copied, so
        // no second list can claim it later.
        EXPECT_FALSE(QFile::exists(legacy));
    }
    // Two lists that shared the name: neither takes it.
    QDir(data.filePath(QStringLiteral("etude"))).removeRecursively();
    writeLegacy();
    // Now both lists exist, as the folder of `ODS 8` is still there from the first half, and
    // nothing in the old file tells whose it was.
    QDir().mkpath(data.filePath(QStringLiteral("lists/ODS_8/Os")));
    study::Progress p(data.path(), QStringLiteral("ODS 8"), clock);
    // No message: the player starts afresh, and a file left alone is not reported as damage.
    EXPECT_EQ(p.load(), QString());
    EXPECT_TRUE(p.box(study::Drill::ShortWords).cards().empty());
    EXPECT_TRUE(QFile::exists(legacy));
}

#include "files/tests/FullDisk.h"

namespace {

// The probe's full disk: a drill answered, the progress saved. The old file stays whole, and the
// failure is said at once, in French.
using testing_support::OnAFullDisk;

// Saves twelve cards while there is room, fills the disk, then tries to save one more answer. The
// failed save must give its reason and leave the first file exactly as it was.
TEST_F(OnAFullDisk, ProgressOnAFullDiskKeepsTheOldFileAndSaysSo) {
    qint64 now = 5000;
    const study::Clock clock = [&now] { return now; };
    const QString data = disk.filePath(QStringLiteral("data"));
    QByteArray before;
    {
        study::Progress p(data, {}, clock);
        for (const char* w :
             {"QI", "KA", "ZA", "WU", "YAK", "FEZ", "ZOO", "OUI", "NON", "SI", "DO", "RE"})
            p.box(study::Drill::ShortWords).answer(w, true);
        ASSERT_EQ(p.save(), QString());
        before = read(p.filePath());
    }
    // Reading needs no room, so the load that follows still succeeds; only the save can fail.
    disk.fill();
    study::Progress p(data, {}, clock);
    ASSERT_EQ(p.load(), QString());
    // Changes a card, so the new content differs from the old and a partial write would show in
    // the comparison.
    p.box(study::Drill::ShortWords).answer("QI", false);
    const QString why = p.save();
    EXPECT_TRUE(why.contains(QString::fromUtf8(NoSpace))) << why.toStdString();
    EXPECT_EQ(read(p.filePath()), before);
    // The atomic write must not leave its unfinished file beside the real one, where it would go
    // on taking up space.
    EXPECT_EQ(QDir(data + QStringLiteral("/etude")).entryList(QDir::Files),
              QStringList{QStringLiteral("Os.json")});
    // The next start reads the twelve cards, none damaged.
    study::Progress next(data, {}, clock);
    EXPECT_EQ(next.load(), QString());
    EXPECT_EQ(next.box(study::Drill::ShortWords).cards().size(), 12u);
}

} // namespace
