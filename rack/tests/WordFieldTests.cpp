// Tests of the word field's rule: capitals of the word lists, the length limit, no other filter.
#include "rack/WordField.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TypingCase {
    const char16_t* proposed;
    int cursor;
    const char16_t* text; // nullptr when the edit is refused
    int newCursor;
};

const TypingCase typingCases[] = {
    {u"", 0, u"", 0},
    {u"maison", 6, u"MAISON", 6},
    {u"MaIsOn", 3, u"MAISON", 3},
    // Accents and ligatures become the capitals of the word lists; the cursor follows.
    {u"été", 3, u"ETE", 3},
    {u"ÉLÈVE", 2, u"ELEVE", 2},
    {u"çà œ", 4, u"CA OE", 5},
    {u"cœur", 2, u"COEUR", 3},
    {u"Æsop", 1, u"AESOP", 2},
    {u"e\u0301te\u0301", 5, u"ETE", 3}, // accents typed apart from their letters
    {u"ñÿů", 3, u"NYU", 3},
    // Every other character as typed, in capitals where it has one.
    {u"a1 -'!?.", 8, u"A1 -'!?.", 8},
    {u"øπ\u0301", 3, u"ØΠ\u0301", 3},
    {u"abcdefghijklmno", 15, u"ABCDEFGHIJKLMNO", 15},
    {u"abcdefghijklmnop", 16, nullptr, 0},
    // The limit counts the folded text.
    {u"abcdefghijklméé", 15, u"ABCDEFGHIJKLMEE", 15},
    {u"abcdefghijklmœ", 14, u"ABCDEFGHIJKLMOE", 15},
    {u"abcdefghijklmnœ", 15, nullptr, 0},
    // Letters that widen when capitalised: the limit counts the capitals, the cursor follows.
    {u"straße", 6, u"STRASSE", 7},
    {u"straße", 4, u"STRASSE", 4},
    {u"abcdefghijklmß", 14, u"ABCDEFGHIJKLMSS", 15},
    {u"abcdefghijklmnß", 15, nullptr, 0},
    {u"ﬁn", 1, u"FIN", 2},
    // Outside the BMP: two units each, capitalised where a capital exists.
    {u"\U00010428a", 3, u"\U00010400A", 3},
    {u"😀😀😀😀😀😀😀", 14, u"😀😀😀😀😀😀😀", 14},
    {u"😀😀😀😀😀😀😀a", 15, u"😀😀😀😀😀😀😀A", 15},
    {u"😀😀😀😀😀😀😀😀", 16, nullptr, 0},
    // A lone half of a pair passes as it is, wherever it stands (\x62 is b, \x42 B).
    {u"\xd800\x62\xd800\x63", 4, u"\xd800\x42\xd800\x43", 4},
    {u"\xdc00\xd800\xd800\x61", 2, u"\xdc00\xd800\xd800\x41", 2},
    // A cursor between the halves of a pair stays there.
    {u"a\U00010428", 2, u"A\U00010400", 2},
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << '"' << QString::fromUtf16(c.proposed).toStdString() << "\" cursor " << c.cursor;
}

class Typing : public testing::TestWithParam<TypingCase> {};

TEST_P(Typing, CapitalisesAndLimitsTheTypedText) {
    const TypingCase& c = GetParam();
    const auto r = rack::wordFieldInput(QString::fromUtf16(c.proposed), c.cursor);
    if (c.text == nullptr) {
        EXPECT_FALSE(r.has_value());
        return;
    }
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->text, QString::fromUtf16(c.text));
    EXPECT_EQ(r->cursor, c.newCursor);
}

INSTANTIATE_TEST_SUITE_P(WordField, Typing, testing::ValuesIn(typingCases));

} // namespace
