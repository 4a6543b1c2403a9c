// study_bench [OS_FOLDER]: times each search of the window « Vocabulaire » over a fixed set of
// queries on the list of OS_FOLDER (./Os by default) and prints the medians; asserts nothing.
#include "study/Drill.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Processor time used by the process so far, in microseconds, so time spent waiting for the disk
// or for other programs does not count. A reading means something only when subtracted from a
// later one: 2 s and 500,000 ns read as 2,000,500.
double cpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Takes a copy because sorting reorders it. An even count averages the two middle values, so {1,
// 2, 4, 9} gives 3; an empty list gives 0 rather than an index before the start.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Odd, so that one query's median is a time really measured, not an average of two.
constexpr int Rounds = 31;

// Each query `Rounds` times; the median of every run, the slowest query's median, and how many
// results the queries gave in all.
void report(const char* what, double targetMs, const std::vector<std::string>& queries,
            const std::function<std::size_t(const std::string&)>& run) {
    // Runs of all the queries pooled: twelve queries give 372 times. A few slow queries hardly
    // move this median, which is why the slowest is kept apart.
    std::vector<double> all;
    double worst = 0;
    std::string slowest;
    std::size_t results = 0;
    for (const std::string& q : queries) {
        std::vector<double> times;
        for (int r = 0; r < Rounds; ++r) {
            const double start = cpuMicros();
            const std::size_t n = run(q);
            times.push_back(cpuMicros() - start);
            // Counted in the first round only, otherwise the total would be 31 times too large.
            if (r == 0)
                results += n;
        }
        // Strictly greater: on a tie the earlier query keeps its place.
        if (median(times) > worst) {
            worst = median(times);
            slowest = q;
        }
        all.insert(all.end(), times.begin(), times.end());
    }
    // Times are held in microseconds and shown in milliseconds, hence the divisions by 1000. The
    // target is only printed beside them.
    std::printf("%-26s median %7.3f ms  target %5.2f ms  slowest %7.3f ms %-9s (%zu queries, "
                "%zu results)\n",
                what, median(all) / 1000, targetMs, worst / 1000, slowest.c_str(), queries.size(),
                results);
}

} // namespace

// Exits with 2 on wrong usage, 1 when the list cannot be loaded, 0 otherwise, however slow the
// searches were.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: study_bench [OS_FOLDER]\n");
        return 2;
    }
    const QString folder = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Os");
    QString why;
    const double loadStart = cpuMicros();
    const auto lexicon = dict::Lexicon::fromFolder(folder, &why);
    if (!lexicon) {
        std::fprintf(stderr, "study_bench: %s\n", why.toLocal8Bit().constData());
        return 1;
    }
    std::printf("list %s: %zu words, graph built in %.0f ms\n", folder.toLocal8Bit().constData(),
                lexicon->wordCount(), (cpuMicros() - loadStart) / 1000);
    // Holds a reference to the graph, so `lexicon` must stay alive until the last report.
    const study::Searches s(*lexicon);

    const std::vector<std::string> sevens = {"AEINRST", "EEILNST", "AEILRST", "ADEINRS",
                                             "EEINRST", "AEINSTU", "ACEINRT", "AEILNRS",
                                             "EIORSTU", "ABEILRT", "EHIMOPR", "AELMNOS"};
    const std::vector<std::string> twoBlanks = {"AEINR??", "EILST??", "ADENS??", "AEIRT??",
                                                "EENRS??", "ACEIN??", "LORSU??", "EHMPT??"};
    const std::vector<std::string> words = {"RUE",  "ETE",  "MOT",   "AIME", "CHANTE", "PAIN",
                                            "OURS", "ANGE", "TIRER", "LIT",  "ARA",    "ONDE"};
    const std::vector<std::string> oneStar = {"*ASSIONS", "KA*K",  "RE*ER", "*IQUE", "ANTI*",
                                              "*OUX",     "PRO*S", "Q?I*",  "*ZZ",   "?A*E"};
    const std::vector<std::string> twoStars = {"*ASS*", "*QU*X", "*W*",   "*OO*S",  "P*K*",
                                               "*Z*Z",  "A*B*C", "*ING*", "*ION*S", "E*E*E"};

    report("anagrams, seven letters", 0.2, sevens,
           [&](const std::string& q) { return s.anagrams(q).size(); });
    report("anagrams, two blanks", 1, twoBlanks,
           [&](const std::string& q) { return s.anagrams(q).size(); });
    report("+ 1, seven letters", 1, sevens,
           [&](const std::string& q) { return s.plusOne(q).distinct; });
    report("subwords, seven letters", 5, sevens,
           [&](const std::string& q) { return s.subwords(q).size(); });
    // A bit set per letter on each side, so the result count is the bits of both.
    report("hooks", 0.05, words, [&](const std::string& q) {
        const study::Hooks h = s.hooks(q);
        return std::size_t(std::popcount(h.before) + std::popcount(h.after));
    });
    report("benjamins", 5, words, [&](const std::string& q) { return s.benjamins(q).size(); });
    report("pattern, one *", 5, oneStar, [&](const std::string& q) { return s.pattern(q).size(); });
    report("pattern, two *", 20, twoStars,
           [&](const std::string& q) { return s.pattern(q).size(); });
    // The queries here only set the number of turns, and the lambda ignores them. `maker` moves on
    // at each call, so the times cover 20 × 31 = 620 successive draws, not repeats of twenty; the
    // fixed seed keeps the series the same from run to run.
    for (bool blanks : {true, false}) {
        study::DrawMaker maker(s, blanks, 2026);
        report(blanks ? "next draw, with blanks" : "next draw, without blanks", 5,
               std::vector<std::string>(20, std::string()),
               [&](const std::string&) { return maker.next().size(); });
    }
    return 0;
}
