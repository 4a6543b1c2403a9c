// The generator for processors that count bits in one instruction: built with that instruction
// allowed, and called only where the processor has it.
#include "finder/GeneratorImpl.h"

namespace finder::detail {

void generateWithPopcount(const dict::Lexicon& lexicon, const move::Position& position,
                          move::Rules rules, std::vector<Record>& out) {
    generateAll(lexicon, position, rules, out);
}

} // namespace finder::detail
