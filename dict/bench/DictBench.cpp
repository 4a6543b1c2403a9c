// Times a lookup in the largest dictionary file: the last word, and a word that is not there.
#include "classic/CheckWord.h"
#include "dict/Check.h"
#include "dict/Lookup.h"

#include "testing/ScriptedPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The file with the most bytes, and its last word.
std::pair<QString, QString> largestFileAndLastWord() {
    QString largest;
    for (int length = 2; length <= 15; ++length) {
        const QString name = dict::dictionaryFileName(length);
        // A missing file has size 0, so it can't displace one that holds words. The strict
        // comparison keeps the shorter length on a tie. With no file at all, the name for length 2
        // stays, and the open below fails.
        if (largest.isEmpty() || QFileInfo(name).size() > QFileInfo(largest).size())
            largest = name;
    }
    QFile file(largest);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Trimming the whole text first drops the final line end, which would otherwise make the last
    // element empty. An empty file still gives one empty element, which main takes as no
    // dictionary.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    return {largest, QString::fromLatin1(lines.last().trimmed())};
}

void checkWord(benchmark::State& state, const QString& word) {
    classic::GameState s;
    testing_support::ScriptedDialogs dialogs;
    testing_support::RecordedPictures pictures;
    classic::Context c{s, dialogs, pictures};
    for (auto _ : state) {
        // Both fields are set again on every pass, inside the timed loop, because a lookup can
        // empty them when the word is unknown.
        s.JeVe = word;
        s.WordLen = word.size();
        classic::CheckWord(c);
        benchmark::DoNotOptimize(s.WordLen);
    }
    state.SetLabel(word.toStdString());
}

} // namespace

int main(int argc, char** argv) {
    // This comes first because the dictionary names are resolved against the current directory.
    if (!QDir::setCurrent(QStringLiteral(BRIVANE_GAME_DIR))) {
        std::fprintf(stderr, "dict_bench: no game folder %s\n", BRIVANE_GAME_DIR);
        return 1;
    }
    const auto [file, lastWord] = largestFileAndLastWord();
    if (lastWord.isEmpty()) {
        std::fprintf(stderr, "dict_bench: no dictionary files in %s/Os\n", BRIVANE_GAME_DIR);
        return 1;
    }
    std::printf("largest file: %s (%lld bytes), last word %s\n", qPrintable(file),
                static_cast<long long>(QFileInfo(file).size()), qPrintable(lastWord));

    // A word one letter away from the last one, so the scan meets near misses to the end.
    QString absent = lastWord;
    // At most 26 letters are tried in the last place. If the last word is ZOO, ZOA is looked up
    // first, then ZOB, until one is not found.
    for (char letter = 'A'; letter <= 'Z' && dict::lookupWord(absent) != dict::Lookup::NotFound;
         ++letter)
        absent.back() = QLatin1Char(letter);
    std::printf("absent word %s\n", qPrintable(absent));
    for (const auto& [name, word] :
         {std::pair{"CheckWord/last", lastWord}, std::pair{"CheckWord/absent", absent}})
        benchmark::RegisterBenchmark(name, checkWord, word)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
