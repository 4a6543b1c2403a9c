// Tests of the word field's rule: capitals, the length limit, no other filter.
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
    {u"élève", 5, u"ÉLÈVE", 5},
    {u"çà œ", 4, u"ÇÀ Œ", 4},
    {u"a1 -'!?.", 8, u"A1 -'!?.", 8},
    {u"abcdefghijklmno", 15, u"ABCDEFGHIJKLMNO", 15},
    {u"abcdefghijklmnop", 16, nullptr, 0},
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
