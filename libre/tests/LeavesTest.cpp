// The leave values: their features, the data file, the fit, and the self-play tool on the
// fixture word list.
#include "libre/Leaves.h"
#include "libre/tools/Training.h"

#include "game/LetterTable.h"
#include "testing/WordLists.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace libre;

namespace {

// Builds a leave from plain letters, with '?' for a blank. Only the count of each tile is kept, so
// the order of the letters is lost.
TileCounts counts(const char* tiles) {
    return core::countsOf(QString::fromLatin1(tiles));
}

} // namespace

TEST(Leaves, FeaturesAndKeysOfALeave) {
    // A key depends on how many of each tile there are, not on their order, and a second S must
    // change it.
    EXPECT_EQ(Leaves::keyOf(counts("SEA")), Leaves::keyOf(counts("AES")));
    EXPECT_NE(Leaves::keyOf(counts("AES")), Leaves::keyOf(counts("AESS")));
    // A key can be turned back into its counts with nothing lost, including for the empty leave,
    // doubled blanks and letters at the end of the alphabet.
    for (const char* tiles : {"", "?", "QQ", "ZZYXWV", "??EEIS"})
        EXPECT_EQ(Leaves::countsOfKey(Leaves::keyOf(counts(tiles))), counts(tiles)) << tiles;

    // Looks a feature up by name, so these checks do not depend on the order of the weights. An
    // unknown name records a failure and gives -1, a value no check below expects.
    auto feature = [](const char* tiles, const char* name) {
        const Leaves::Features f = Leaves::featuresOf(counts(tiles));
        for (int i = 0; i < Leaves::FeatureCount; ++i)
            if (Leaves::featureName(i) == QLatin1String(name))
                return f[std::size_t(i)];
        ADD_FAILURE() << name;
        return -1.0;
    };
    EXPECT_EQ(feature("EES", "has:E"), 1);
    // Copies beyond the first are counted: three E's give 2, and a single S gives 0.
    EXPECT_EQ(feature("EEES", "dup:E"), 2);
    EXPECT_EQ(feature("EES", "dup:S"), 0);
    EXPECT_EQ(feature("QA", "q-without-u"), 1);
    EXPECT_EQ(feature("QU", "q-without-u"), 0);
    EXPECT_EQ(feature("EEAI", "balance:3"), 1); // four vowels, clamped
    EXPECT_EQ(feature("RST", "balance:-3"), 1);
    EXPECT_EQ(feature("?Y", "balance:0"), 1); // both go either way
    EXPECT_EQ(feature("RST", "no-vowel"), 1);
    // A blank can stand for a vowel, so its presence alone turns this feature off.
    EXPECT_EQ(feature("RS?", "no-vowel"), 0);
    EXPECT_EQ(feature("AE", "no-consonant"), 1);
    EXPECT_EQ(feature("", "size:0"), 1);
    EXPECT_EQ(feature("ABCDEF", "size:6"), 1);
}

TEST(Leaves, TheDataFileReadsBackAndRefusesDamage) {
    Leaves leaves;
    leaves.weights[3] = 1.5;
    leaves.weights[70] = -2.25;
    leaves.table.insert(Leaves::keyOf(counts("ERS")), 7.125);
    leaves.table.insert(Leaves::keyOf(counts("")), -0.5);
    QString why;
    // The comment spans two lines on purpose: each must be written as a comment, or the second
    // would be refused when read back.
    const auto back =
        Leaves::fromText(leaves.toText(QStringLiteral("a comment\nover two lines")), &why);
    ASSERT_TRUE(back) << why.toStdString();
    EXPECT_EQ(back->weights, leaves.weights);
    EXPECT_EQ(back->table, leaves.table);
    // A leave found in the table takes its value from there. C, below, has no entry and falls back
    // on the sum of its weights.
    EXPECT_DOUBLE_EQ(back->value(counts("SRE")), 7.125);
    EXPECT_DOUBLE_EQ(back->value(counts("")), -0.5);
    EXPECT_DOUBLE_EQ(back->value(counts("C")), 1.5 + back->weights[std::size_t(54 + 1)]);

    // Written by hand or on another system: spaces around, CRLF, several spaces between.
    const auto loose = Leaves::fromText("  leave ES 8.5\r\nleave  - \t-0.25\n\n# note\n", &why);
    ASSERT_TRUE(loose) << why.toStdString();
    EXPECT_DOUBLE_EQ(loose->value(counts("SE")), 8.5);
    EXPECT_DOUBLE_EQ(loose->value(counts("")), -0.25);

    // Each text is wrong in one way: a missing, extra or unusable number, an unknown name, a leave
    // of seven tiles, or a character that is no tile. A tab alone does not separate fields,
    // although one following a space was accepted above.
    for (const char* bad : {"feature has:A", "feature nothing 1", "leave ABCDEFG 1", "leave A1 2",
                            "leave A nan", "leave A 1e9", "other A 1", "leave a 1", "leave A 1 2",
                            "leave A\t1", "leave \xc3\x89 1", "leave A 1,5", "leave A"}) {
        // Cleared each time, so a message left by the previous case cannot satisfy the check.
        why.clear();
        EXPECT_FALSE(Leaves::fromText(bad, &why)) << bad;
        EXPECT_TRUE(why.startsWith(QStringLiteral("ligne 1 : "))) << why.toStdString();
    }
}

TEST(Leaves, TheFitFindsTheValuesBehindNoisyOutcomes) {
    // Outcomes made from known values: 8 for an S kept, -6 for a Q without U, -3 per extra copy
    // of a letter, plus noise; the fit should find them back.
    std::mt19937 random(3);
    // The standard leaves this distribution's exact sequence to the library, even with a fixed
    // seed, so the checks below use tolerances.
    std::normal_distribution<double> noise(0.0, 10.0);
    const QString tiles = QStringLiteral("AEEIORSSTLNQUZ?");
    LeaveFit fit;
    for (int i = 0; i < 60000; ++i) {
        QString leave;
        const int size = int(random() % 7);
        // Tiles are drawn with replacement, so a leave can hold two Q's or several Z's, and E and
        // S come up more often because the string lists them twice.
        for (int k = 0; k < size; ++k)
            leave += tiles.at(int(random() % std::uint32_t(tiles.size())));
        const TileCounts c = core::countsOf(leave);
        const int s = c[std::size_t(game::tileIndexOf(u'S'))];
        const bool qWithoutU =
            c[std::size_t(game::tileIndexOf(u'Q'))] && !c[std::size_t(game::tileIndexOf(u'U'))];
        int extra = 0;
        for (int n : c)
            extra += std::max(0, n - 1);
        // For S, S and Q the outcome is 30 + 8 - 6 - 3 = 29 before noise: the S counts once
        // however many are kept, and its second copy costs 3. The constant 30 cancels out in the
        // differences below.
        fit.add(c, 30 + 8.0 * (s > 0) - 6.0 * qWithoutU - 3.0 * extra + noise(random));
    }
    const Leaves leaves = fit.fit();
    // Comparing two leaves cancels what they share, so a single effect can be measured.
    auto diff = [&](const char* with, const char* without) {
        return leaves.modelValue(counts(with)) - leaves.modelValue(counts(without));
    };
    EXPECT_NEAR(diff("AERS", "AERT"), 8.0, 1.0);
    // Taking out the U also changes the size and the vowels. The second difference measures that
    // change without a Q, and subtracting it leaves only the cost of the Q without its U.
    EXPECT_NEAR(diff("AERQ", "AERUQ") - diff("AER", "AERU"), -6.0, 1.5);
    EXPECT_NEAR(diff("AEER", "AEIR"), -3.0, 1.0);
    // The leaves seen often have a table value near the truth.
    ASSERT_TRUE(leaves.table.contains(Leaves::keyOf(counts("S"))));
    // This goes through value(), which uses table entries based on fewer samples than the weights,
    // hence the wider tolerance.
    EXPECT_NEAR(leaves.value(counts("S")) - leaves.value(counts("T")), 8.0, 2.0);
}

TEST(Leaves, SelfPlayOnTheFixtureIsReproducibleAndGivesAReadableFile) {
    std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(testing_support::fixtureOs());
    ASSERT_TRUE(lexicon);
    // Plays the same batch from scratch at each call and merges the results in the order returned,
    // so two calls can be compared.
    auto run = [&] {
        LeaveFit fit;
        for (SelfPlayResult& r :
             playMany(lexicon, nullptr, 6, 40, Level::Club, Level::Club, true, 2))
            fit.merge(*r.fit);
        return fit;
    };
    const LeaveFit first = run();
    EXPECT_GT(first.samples(), 50);
    const QByteArray text = first.fit(1.0, 3, 10.0).toText();
    // The texts must match byte for byte, so the second run has to give the same samples and the
    // fit the same numbers.
    EXPECT_EQ(run().fit(1.0, 3, 10.0).toText(), text);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Reliquats.txt"));
    // save() returns its error as text, so an empty string means the file was written.
    ASSERT_EQ(first.fit(1.0, 3, 10.0).save(path), QString());
    QString why;
    const auto loaded = Leaves::load(path, &why);
    ASSERT_TRUE(loaded) << why.toStdString();
    EXPECT_FALSE(loaded->table.isEmpty());

    // An expert weighing them still plays whole games.
    const SelfPlayResult game =
        playSelfPlay(*lexicon, lexicon, loaded, 7, Level::Expert, Level::Club, false);
    EXPECT_EQ(game.scores.size(), 2);
    EXPECT_FALSE(game.msPerMove[0].empty());
}
