// The fixed-bag check against the sorted bag of the tile distribution.
#include "game/LetterTable.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The 102 tiles, sorted: 2 blanks, then A..Z in their counts.
const std::u16string Sorted = u"??"
                              u"AAAAAAAAABBCCDDDEEEEEEEEEEEEEEEFFGGHHIIIIIIIIJKLLLLLMMMNNNNNN"
                              u"OOOOOOPPQRRRRRRSSSSSSTTTTTTUUUUUUVVWXYZ";

bool model(const QString& bag) {
    std::u16string units = bag.toStdU16String();
    std::sort(units.begin(), units.end());
    return units == Sorted;
}

void check(const QString& bag) {
    if (game::isFullBag(bag) != model(bag))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (Sorted.size() != 102)
        std::abort();
    const char* text = reinterpret_cast<const char*>(bytes);
    check(QString::fromLatin1(text, static_cast<qsizetype>(size)));
    check(QString::fromUtf8(text, static_cast<qsizetype>(size)));
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), bytes, units.size() * 2);
    check(QString::fromStdU16String(units));

    // Random words almost never hold the full bag: also shuffle the full bag with the input's
    // bytes, then let the last bytes overwrite a few tiles with any character.
    std::u16string bag = Sorted;
    size_t at = 0;
    for (size_t i = bag.size() - 1; i > 0 && at < size; --i, ++at)
        std::swap(bag[i], bag[bytes[at] % (i + 1)]);
    check(QString::fromStdU16String(bag));
    for (; at + 1 < size && at < 120; at += 2) {
        bag[bytes[at] % bag.size()] = static_cast<char16_t>(bytes[at + 1]);
        check(QString::fromStdU16String(bag));
    }
    check(QString::fromStdU16String(bag + u"A"));
    check(QString::fromStdU16String(bag.substr(1)));
    return 0;
}
