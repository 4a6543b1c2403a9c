// The board every club-rules game lays its moves on, and the judgement of a move on it.
#include "core/Board.h"
#include "core/Judgement.h"

#include <gtest/gtest.h>

#include <set>

using namespace core;

namespace {

// A list of the few words these cases play.
class Words final : public dict::WordList {
  public:
    explicit Words(std::set<QString> words) : m_words(std::move(words)) {}
    dict::Lookup lookup(QStringView word) const override {
        return m_words.count(word.toString()) ? dict::Lookup::Found : dict::Lookup::NotFound;
    }

  private:
    std::set<QString> m_words;
};

Move laid(const char* word, int col, int row, bool horizontal) {
    Move m;
    m.word = QString::fromLatin1(word);
    m.col = col;
    m.row = row;
    m.horizontal = horizontal;
    return m;
}

} // namespace

TEST(Board, LaysOnlyTheEmptySquaresAndPrintsTheBlanksInLowerCase) {
    Board board;
    EXPECT_TRUE(board.isEmpty());
    EXPECT_EQ(board.position(QStringLiteral("ABC")).firstMove, true);
    board.lay(laid("CHAt", 5, 8, true));
    EXPECT_FALSE(board.isEmpty());
    // Down through the H already there: its case in the move says nothing.
    board.lay(laid("hEu", 6, 8, false));
    const QStringList lines = board.lines();
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[7], QStringLiteral("....CHAt......."));
    EXPECT_EQ(lines[8], QStringLiteral(".....E........."));
    EXPECT_EQ(lines[9], QStringLiteral(".....u........."));
    EXPECT_EQ(board.writtenAt({6, 8}), QChar(u'H'));
    EXPECT_EQ(board.writtenAt({8, 8}), QChar(u't'));
    EXPECT_FALSE(board.position(QString()).firstMove);
}

TEST(Board, WrittenMovesTakeTheBoardLettersAsCapitalsAndRecordTheBlanks) {
    Board board;
    board.lay(laid("CHAt", 5, 8, true));
    // Across row 8: the board's letters whatever their case.
    const auto c = board.written(QStringLiteral("chats"), QStringLiteral("H5"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->word, QStringLiteral("CHATs"));
    EXPECT_FALSE(board.written(QStringLiteral("CHATS"), QStringLiteral("H16")));

    const Words words({QStringLiteral("CHATS"), QStringLiteral("CHAT")});
    const Judgement j = judge(board, QStringLiteral("S?"), *c, words, Holder::Rack);
    ASSERT_TRUE(j.legal) << j.reason.toStdString();
    EXPECT_EQ(j.tilesLaid, 1);
    const Move m = board.moveOf(*c, j.verdict);
    // The blank already on the board stays a blank in the record; the new one is named.
    EXPECT_EQ(m.word, QStringLiteral("CHAts"));
    EXPECT_EQ(m.tiles, QStringLiteral("?"));
    EXPECT_EQ(m.points, j.points);
}

TEST(Judgement, ReasonsNameTheHolderOfTheTiles) {
    Board board;
    const Words words({QStringLiteral("ZOO")});
    const auto c = board.written(QStringLiteral("ZOO"), QStringLiteral("H7"));
    ASSERT_TRUE(c);
    EXPECT_EQ(judge(board, QStringLiteral("ABC"), *c, words, Holder::Rack).reason,
              QStringLiteral("Une lettre n'est pas sur votre chevalet."));
    EXPECT_EQ(judge(board, QStringLiteral("ABC"), *c, words, Holder::Draw).reason,
              QStringLiteral("Une lettre n'est pas dans le tirage."));
    const auto lower = board.written(QStringLiteral("zOO"), QStringLiteral("H7"));
    EXPECT_EQ(judge(board, QStringLiteral("ABC"), *lower, words, Holder::Draw).reason,
              QStringLiteral("Le tirage n'a pas de joker (minuscule = joker) : écrivez ses "
                             "lettres en majuscules."));
    EXPECT_TRUE(judge(board, QStringLiteral("ZOOA"), *c, words, Holder::Draw).legal);
}
