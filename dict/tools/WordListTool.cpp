// brivane-wordlists SOURCE HUNSPELL_DIC OUTDIR: writes the game's dictionary files from a French
// word list, leaving out the abbreviations and unit symbols the hunspell dictionary knows.
#include "dict/WordListBuilder.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: brivane-wordlists SOURCE HUNSPELL_DIC OUTDIR\n");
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
