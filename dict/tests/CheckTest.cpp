// CheckWord and CheckCrossWord against a small dictionary folder in the current directory.
#include "dict/Check.h"

#include "game/tests/FakePorts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The dialogs' log puts "MSG " before the text of a message, so these are whole log entries.
const QString MissingMessage =
    QStringLiteral("MSG Il vous manque un dictionnaire, VERIFIEZ!!!");
const QString UnknownMessage = QStringLiteral("MSG Le Mot entré n'existe pas!..");

// A game folder with Os/Mo2.dat, Os/Mo3.dat and Os/Mx5.dat, made the current directory.
class Check : public testing::Test {
  protected:
    // The files are written through full paths, so the current directory can change last. The old
    // one is noted just before, for TearDown to go back to.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Os")));
        // The three files differ in their line ends on purpose: LF with a final one, CR LF without
        // a final one, and a single word with none. There is no Mo4.dat, so four-letter words
        // stand for a missing file.
        writeFile("Os/Mo2.dat", "AA\nAB\n");
        writeFile("Os/Mo3.dat", "ABC\r\nRUE\r\nZOO");
        writeFile("Os/Mx5.dat", "ABCDEFGHIJKLMNO");
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    // Going back happens before m_dir is destroyed, so the process isn't left in a deleted folder.
    void TearDown() override { QDir::setCurrent(m_previous); }

    void writeFile(const char* name, const QByteArray& text) {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
    }

    // The word fields as the move command leaves them before the lookup.
    void enterWord(const QString& word) {
        state.JeVe = state.JeVe2 = state.JeVeInt = word;
        state.WordLen = word.size();
    }

    game::GameState state;
    testing_support::ScriptedDialogs dialogs;
    testing_support::RecordedPictures pictures;
    // Declared after the three objects it is built from, since members are initialised in the
    // order of their declaration.
    game::Context context{state, dialogs, pictures};

  private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// RUE is followed by CR LF, while ZOO and the 15-letter word end their files with no line end.
TEST_F(Check, KnownWordsLeaveEverythingAsItWas) {
    for (const QString& word :
         {QStringLiteral("RUE"), QStringLiteral("ZOO"), QStringLiteral("ABCDEFGHIJKLMNO")}) {
        enterWord(word);
        dict::CheckWord(context);
        EXPECT_EQ(state.JeVe, word);
        EXPECT_EQ(state.JeVe2, word);
        EXPECT_EQ(state.JeVeInt, word);
        EXPECT_EQ(state.WordLen, word.size());
    }
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.log.join(u'|').toStdString();
}

TEST_F(Check, UnknownWordIsAnnouncedAndTheFieldsEmptied) {
    // Words beyond Latin-1 cannot be in an 8-bit file; they are simply unknown.
    for (const QString& word :
         {QStringLiteral("RUX"), QString::fromUtf8("ŒUF"), QString::fromUtf8("\U0001F600")}) {
        // Emptied on each pass, so the log must hold exactly one message per word. Sizes count
        // UTF-16 units: the emoji is 2 long and is looked up among the two-letter words.
        dialogs.log.clear();
        enterWord(word);
        dict::CheckWord(context);
        EXPECT_EQ(dialogs.log, QStringList{UnknownMessage});
        EXPECT_TRUE(state.JeVe.isEmpty());
        EXPECT_TRUE(state.JeVe2.isEmpty());
        EXPECT_TRUE(state.JeVeInt.isEmpty());
        EXPECT_EQ(state.WordLen, 0);
    }
}

TEST_F(Check, MissingFileWarnsAndLetsTheWordThrough) {
    enterWord(QStringLiteral("RUES"));
    dict::CheckWord(context);
    EXPECT_EQ(dialogs.log, QStringList{MissingMessage});
    EXPECT_EQ(state.JeVe, QStringLiteral("RUES"));
    EXPECT_EQ(state.WordLen, 4);
}

TEST_F(Check, LengthsWithoutAFileAreNotLookedUp) {
    // One letter and sixteen letters lie just outside the range of 2 to 15.
    for (const QString& word : {QStringLiteral("A"), QStringLiteral("ABCDEFGHIJKLMNOP")}) {
        enterWord(word);
        dict::CheckWord(context);
        EXPECT_EQ(state.WordLen, word.size());
        state.CrossText = word;
        // Starting from 1 shows that the call itself writes the 0.
        state.CrossWordMissing = 1;
        dict::CheckCrossWord(context);
        EXPECT_EQ(state.CrossWordMissing, 0);
    }
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(Check, CrossWordSetsTheFlagSilently) {
    // The comparison is exact: "rue" counts as missing although RUE is in the file.
    const std::pair<const char*, int> cases[] = {{"ZOO", 0}, {"AB", 0}, {"ABCDEFGHIJKLMNO", 0},
                                                 {"ZOU", 1}, {"BA", 1}, {"rue", 1}};
    for (const auto& [word, missing] : cases) {
        state.CrossText = QString::fromLatin1(word);
        // The flag starts at the opposite of the expected value, so a call that left it alone
        // would fail.
        state.CrossWordMissing = 1 - missing;
        dict::CheckCrossWord(context);
        EXPECT_EQ(state.CrossWordMissing, missing) << word;
    }
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// Unlike CheckWord, which only warns about a missing file, the cross word check also closes the
// window after the message. The flag still ends at 0, so the word isn't reported as missing.
TEST_F(Check, MissingFileForACrossWordClosesTheWindow) {
    state.CrossText = QStringLiteral("RUES");
    state.CrossWordMissing = 1;
    dict::CheckCrossWord(context);
    EXPECT_EQ(dialogs.log, (QStringList{MissingMessage, QStringLiteral("CLOSED")}));
    EXPECT_EQ(state.CrossWordMissing, 0);
}

} // namespace
