// The generator for any processor of the family.
#include "finder/GeneratorImpl.h"

namespace finder::detail {

void generate(const dict::Lexicon& lexicon, const move::Position& position, move::Rules rules,
              std::vector<Record>& out) {
#if defined(BRIVANE_POPCOUNT_FLAVOUR) && (defined(__x86_64__) || defined(__i386__))
    // Counting the bits of a node's letters is most of the walk through the graph.
    static const bool popcount = __builtin_cpu_supports("popcnt");
    if (popcount)
        return generateWithPopcount(lexicon, position, rules, out);
#endif
    generateAll(lexicon, position, rules, out);
}

} // namespace finder::detail
