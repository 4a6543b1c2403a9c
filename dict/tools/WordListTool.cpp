// brivane-wordlists SOURCE HUNSPELL_DIC OUTDIR: writes the game's dictionary files from a French
// word list, leaving out the abbreviations and unit symbols the hunspell dictionary knows.
// brivane-wordlists --whole SOURCE OUTDIR: writes every entry of 2..15 letters once folded (proper
// nouns aside), dropping nothing else: the word list other engines read, for the finder's
// benchmark.
#include "dict/WordListBuilder.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace {

int writeWhole(const QString& source, const QString& outDir) {
    QString error;
    auto lists = dict::readWordListFile(source, nullptr, &error);
    if (lists) {
        for (const QByteArray& word : lists->droppedNoVowel)
            lists->byLength[word.size()].append(word);
        lists->droppedNoVowel.clear();
        for (auto& words : lists->byLength)
            std::sort(words.begin(), words.end());
    }
    if (!lists || !dict::writeWordLists(*lists, outDir, &error)) {
        std::fprintf(stderr, "brivane-wordlists: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%lld words\n", static_cast<long long>(lists->total()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--whole"))
        return writeWhole(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    if (argc != 4) {
        std::fprintf(stderr, "usage: brivane-wordlists SOURCE HUNSPELL_DIC OUTDIR\n"
                             "       brivane-wordlists --whole SOURCE OUTDIR\n");
        return 2;
    }
    QString error;
    const auto report = dict::makeDictionaryFiles(
        QFile::decodeName(argv[1]), QFile::decodeName(argv[2]), QFile::decodeName(argv[3]), &error);
    if (!report) {
        std::fprintf(stderr, "brivane-wordlists: %s\n", qPrintable(error));
        return 1;
    }
    std::fputs(qPrintable(*report), stdout);
    return 0;
}
