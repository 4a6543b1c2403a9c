// CheckWord and the cross-word verdict against a small dictionary folder in the current directory.
#include "dict/Check.h"
#include "classic/CheckWord.h"
#include "dict/WordList.h"

#include "testing/ScriptedPorts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Looks words up in three tiny dictionary files and checks what each outcome does to the word
// fields and the dialogs. The fixture builds the folder and makes it the current directory; a test
// then fills the fields with enterWord, calls CheckWord and reads the fields back with the dialog
// log. A found word changes nothing, an unknown one is announced and its fields emptied, and a
// missing file gives a warning but lets the word through. The cross-word lookup is judged by its
// returned verdict instead.
const QString MissingMessage = QStringLiteral("MSG Il vous manque un dictionnaire, VERIFIEZ!!!");
const QString UnknownMessage = QStringLiteral("MSG Le Mot entré n'existe pas!..");

// A game folder with Os/Mo2.dat, Os/Mo3.dat and Os/Mx5.dat, made the current directory.
class Check : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Os")));
        writeFile("Os/Mo2.dat", "AA\nAB\n");
        // The last line has no line end, so finding ZOO shows that such a line still counts;
        // Mo2.dat above uses bare LF instead of CR LF.
        writeFile("Os/Mo3.dat", "ABC\r\nRUE\r\nZOO");
        writeFile("Os/Mx5.dat", "ABCDEFGHIJKLMNO");
        m_previous = QDir::currentPath();
        // The tests hand no folder to CheckWord or FileWordList, so the files are reached through
        // the current directory.
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    // Leaves the temporary folder before m_dir is destroyed and removes it.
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

    classic::GameState state;
    testing_support::ScriptedDialogs dialogs;
    testing_support::RecordedPictures pictures;
    // Must stay below the three objects it is built from, because members are initialised in the
    // order of their declaration.
    classic::Context context{state, dialogs, pictures};

  private:
    QTemporaryDir m_dir;
    QString m_previous;
};

TEST_F(Check, KnownWordsLeaveEverythingAsItWas) {
    for (const QString& word :
         {QStringLiteral("RUE"), QStringLiteral("ZOO"), QStringLiteral("ABCDEFGHIJKLMNO")}) {
        enterWord(word);
        classic::CheckWord(context);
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
        dialogs.log.clear();
        enterWord(word);
        classic::CheckWord(context);
        EXPECT_EQ(dialogs.log, QStringList{UnknownMessage});
        EXPECT_TRUE(state.JeVe.isEmpty());
        EXPECT_TRUE(state.JeVe2.isEmpty());
        EXPECT_TRUE(state.JeVeInt.isEmpty());
        EXPECT_EQ(state.WordLen, 0);
    }
}

TEST_F(Check, MissingFileWarnsAndLetsTheWordThrough) {
    enterWord(QStringLiteral("RUES"));
    classic::CheckWord(context);
    EXPECT_EQ(dialogs.log, QStringList{MissingMessage});
    EXPECT_EQ(state.JeVe, QStringLiteral("RUES"));
    EXPECT_EQ(state.WordLen, 4);
}

// One letter is shorter and sixteen letters are longer than a word file can hold. Both are
// accepted in silence: the cross-word lookup answers Found here, not Missing.
TEST_F(Check, LengthsWithoutAFileAreNotLookedUp) {
    for (const QString& word : {QStringLiteral("A"), QStringLiteral("ABCDEFGHIJKLMNOP")}) {
        enterWord(word);
        classic::CheckWord(context);
        EXPECT_EQ(state.WordLen, word.size());
        EXPECT_EQ(dict::checkCrossWord(dict::FileWordList(), word), dict::Lookup::Found);
    }
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(Check, CrossWordVerdicts) {
    // The lookup is exact: lower-case rue does not match RUE. RUES is Missing and not NotFound,
    // because no file for four letters exists.
    const std::pair<const char*, dict::Lookup> cases[] = {{"ZOO", dict::Lookup::Found},
                                                          {"AB", dict::Lookup::Found},
                                                          {"ABCDEFGHIJKLMNO", dict::Lookup::Found},
                                                          {"ZOU", dict::Lookup::NotFound},
                                                          {"BA", dict::Lookup::NotFound},
                                                          {"rue", dict::Lookup::NotFound},
                                                          {"RUES", dict::Lookup::Missing}};
    for (const auto& [word, verdict] : cases)
        EXPECT_EQ(dict::checkCrossWord(dict::FileWordList(), QString::fromLatin1(word)), verdict)
            << word;
}

TEST_F(Check, NonLettersAreRefusedBeforeTheFileIsConsulted) {
    // Mo4.dat is missing: a plain word goes through with a warning, anything else is unknown.
    for (const char* typed : {"R1ES", "R-ES", "RUE ", "RÉES", "AB?C", "rues"}) {
        dialogs.log.clear();
        // Decoded as UTF-8 so that É is one character. Each entry then has four characters, the
        // length whose file is missing.
        enterWord(QString::fromUtf8(typed));
        classic::CheckWord(context);
        EXPECT_EQ(dialogs.log, QStringList{UnknownMessage}) << typed;
        EXPECT_TRUE(state.JeVe.isEmpty());
        EXPECT_EQ(state.WordLen, 0);
    }
    dialogs.log.clear();
    enterWord(QStringLiteral("RUES"));
    classic::CheckWord(context);
    EXPECT_EQ(dialogs.log, QStringList{MissingMessage});
}

} // namespace
