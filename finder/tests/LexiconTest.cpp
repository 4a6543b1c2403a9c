// The word graph holds exactly what the file lookups find.
#include "dict/Lexicon.h"
#include "testing/WordLists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const Names[] = {"Mo2", "Mo3", "Mo4", "Mo5", "Mo6", "Mo7", "Mo8",
                             "Mo9", "Mx0", "Mx1", "Mx2", "Mx3", "Mx4", "Mx5"};

// Runs `body` with the current directory at `dir`, as the file lookups need.
template <typename F> void inDirectory(const QString& dir, F body) {
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir);
    body();
    QDir::setCurrent(old);
}

QStringList linesOf(const QString& folder) {
    QStringList lines;
    for (const char* name : Names) {
        QFile f(QStringLiteral("%1/%2.dat").arg(folder, name));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                lines << QString::fromLatin1(l).trimmed();
    }
    return lines;
}

// Every word of the files, and near misses of each, get the same answer from both (the files may
// hold lines that are no word of the game, such as lower case, which no move can ask for).
void expectSameAnswers(const QString& osFolder) {
    const auto lexicon = dict::Lexicon::fromFolder(osFolder);
    ASSERT_TRUE(lexicon);
    QStringList probes;
    for (const QString& w : linesOf(osFolder)) {
        if (w.isEmpty())
            continue;
        probes << w << w + u'S' << w.chopped(1) << w.toLower() << QString(w).replace(0, 1, u'Q')
               << QString(w).append(w);
    }
    int found = 0;
    inDirectory(QFileInfo(osFolder).path(), [&] {
        const dict::FileWordList files;
        for (const QString& p : probes) {
            if (p.size() < 2 || p.size() > 15)
                continue;
            const dict::Lookup expected = dict::checkPlayedWord(files, p);
            EXPECT_EQ(lexicon->lookup(p), expected) << p.toStdString();
            found += expected == dict::Lookup::Found;
        }
    });
    EXPECT_GT(found, 0);
    // Nothing more than the words found: their count is the graph's.
    EXPECT_EQ(lexicon->words().size(), lexicon->wordCount());
}

TEST(Lexicon, HoldsExactlyTheFixtureWords) {
    expectSameAnswers(testing_support::fixtureOs());
}

TEST(Lexicon, FollowsTheFileRulesForOddLines) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Os"));
    const QByteArray contents[] = {
        "AB\r\n\r\nZOO\nAC   \n  AD\nae\nA1\nLAST", // Mo2: blanks, case, digits, no last line end
        "RUE\rABCD\nZOO\n",                         // Mo3: a lone CR, a word of another length
    };
    for (int i = 0; i < 14; ++i) {
        QFile f(QStringLiteral("%1/Os/%2.dat").arg(dir.path(), Names[i]));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (i < 2)
            f.write(contents[i]);
    }
    const auto lexicon = dict::Lexicon::fromFolder(dir.path() + "/Os");
    ASSERT_TRUE(lexicon);
    const std::vector<std::string> expected = {"AB", "AC", "RUE", "ZOO"};
    EXPECT_EQ(lexicon->words(), expected);
    expectSameAnswers(dir.path() + "/Os");

    // One missing file and the whole graph is unavailable, naming the file.
    QFile::remove(dir.path() + "/Os/Mx5.dat");
    QString why;
    EXPECT_FALSE(dict::Lexicon::fromFolder(dir.path() + "/Os", &why));
    EXPECT_TRUE(why.endsWith("Mx5.dat")) << why.toStdString();
}

TEST(Lexicon, SharesSuffixesAndPrefixes) {
    const auto lexicon = dict::Lexicon::fromWords(
        {"CHANTE", "CHANTES", "DANSE", "DANSES", "CHANTER", "DANSER", "bad", "TOOLONGTOOLONGXX"});
    EXPECT_EQ(lexicon->wordCount(), 6u);
    EXPECT_EQ(lexicon->lookup(u"DANSES"), dict::Lookup::Found);
    EXPECT_EQ(lexicon->lookup(u"DANS"), dict::Lookup::NotFound);
    // CHANT and DANS share the node that ends E / ES / ER: 5 + 4 + 3 + 2 edges would be far more.
    EXPECT_LE(lexicon->edgeCount(), 13u);
}

} // namespace
