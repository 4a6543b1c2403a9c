// The word-list tool's folding, filtering, file writing and refusal of bad input.
#include "dict/WordListBuilder.h"

#include "dict/Fold.h"

#include "dict/Lookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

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
    for (const auto& [entry, folded] : cases)
        EXPECT_EQ(dict::foldEntry(QString::fromUtf8(entry)), QString::fromLatin1(folded)) << entry;
}

// The one folding of the word lists and the word field: letters to A..Z, the rest untouched.
TEST(WordListBuilder, FoldsLettersAndKeepsEverythingElse) {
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
    const auto lists = dict::buildWordLists(source, &error);
    ASSERT_TRUE(lists) << error.toStdString();
    EXPECT_EQ(lists->byLength[2], QList<QByteArray>{"OU"});
    EXPECT_EQ(lists->byLength[3], (QList<QByteArray>{"ABC", "ETE", "ZOO"}));
    EXPECT_EQ(lists->byLength[6], QList<QByteArray>{"OEUVRE"});
    EXPECT_EQ(lists->byLength[15], QList<QByteArray>{"ABCDEFGHIJKLMNO"});
    EXPECT_TRUE(lists->byLength[1].isEmpty());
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
        QString error;
        EXPECT_FALSE(dict::buildWordLists(source, &error)) << problem;
        EXPECT_TRUE(error.contains(QString::fromLatin1(problem))) << error.toStdString();
    }
}

class WordListFiles : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

  private:
    QTemporaryDir m_dir;
};

TEST_F(WordListFiles, WritesFourteenFilesTheLookupReads) {
    ASSERT_TRUE(writeFile(path("french"), "zoo\nrue\nabc\nété\nrues\nabcdefghijklmno\n"));
    QString error;
    const auto report = dict::makeDictionaryFiles(path("french"), path("game"), &error);
    ASSERT_TRUE(report) << error.toStdString();
    EXPECT_TRUE(report->contains(QStringLiteral("Os/Mo3.dat: 4 words")));
    EXPECT_TRUE(report->contains(QStringLiteral("total: 6 words")));

    EXPECT_EQ(QDir(path("game/Os")).entryList(QDir::Files).size(), 14);
    EXPECT_EQ(readAll(path("game/Os/Mo3.dat")), "ABC\nETE\nRUE\nZOO\n");
    EXPECT_EQ(readAll(path("game/Os/Mo4.dat")), "RUES\n");
    EXPECT_EQ(readAll(path("game/Os/Mo2.dat")), "");
    EXPECT_EQ(dict::lookupInFile(path("game/Os/Mx5.dat"), QStringLiteral("ABCDEFGHIJKLMNO")),
              dict::Lookup::Found);
}

TEST_F(WordListFiles, FailureLeavesTheExistingSetIntact) {
    ASSERT_TRUE(writeFile(path("good"), "zoo\nrue\n"));
    QString error;
    ASSERT_TRUE(dict::makeDictionaryFiles(path("good"), path("game"), &error));
    const QByteArray before = readAll(path("game/Os/Mo3.dat"));

    ASSERT_TRUE(writeFile(path("bad"), "abc\nder\n\xff\n"));
    ASSERT_TRUE(writeFile(path("empty"), ""));
    for (const char* source : {"missing", "bad", "empty"}) {
        error.clear();
        EXPECT_FALSE(dict::makeDictionaryFiles(path(source), path("game"), &error)) << source;
        EXPECT_TRUE(error.contains(path(source))) << error.toStdString();
        EXPECT_EQ(readAll(path("game/Os/Mo3.dat")), before) << source;
    }
    EXPECT_TRUE(error.contains(QStringLiteral("empty")));

    // A file that cannot be replaced stops the whole set, even the files written before it.
    ASSERT_TRUE(QDir(path("game/Os")).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(path("game/Os/Mx5.dat")));
    ASSERT_TRUE(writeFile(path("game/Os/Mo3.dat"), "OLD\n"));
    ASSERT_TRUE(writeFile(path("other"), "abc\nder\n"));
    EXPECT_FALSE(dict::makeDictionaryFiles(path("other"), path("game"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Mx5.dat"))) << error.toStdString();
    EXPECT_EQ(readAll(path("game/Os/Mo3.dat")), "OLD\n");
}

TEST_F(WordListFiles, MissingSourceAsksForThePackage) {
    QString error;
    EXPECT_FALSE(dict::readWordListFile(path("nowhere"), &error));
    EXPECT_TRUE(error.contains(path("nowhere")));
    EXPECT_TRUE(error.contains(QStringLiteral("wfrench")));
}

} // namespace
