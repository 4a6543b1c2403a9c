// brivane-wordlists: writes the game's dictionary files from a French word list and the forms the
// French hunspell dictionary accepts, leaving out the abbreviations and unit symbols it knows.
//
//   brivane-wordlists --expand HUNSPELL_DIC FORMS_OUT
//       expands the dictionary's affixes, keeps the forms hunspell accepts, writes them to
//       FORMS_OUT
//   brivane-wordlists [--versions TEXT] [--exclusions FILE] [--vote NAME=FILE]...
//                     [--sample SEED:COUNT] SOURCE HUNSPELL_DIC OUTDIR [FORMS]
//       writes OUTDIR/Os/*.dat; TEXT (the source packages and their versions) heads the report;
//       FILE names the words no rule catches (dict/exclusions.txt); each vote is another
//       lexicon's forms (NAME/own: it votes on the word list's words alone); --sample prints a
//       seeded sample of the words of one source alone kept and dropped
//   brivane-wordlists --whole SOURCE OUTDIR
//       writes every entry of 2..15 letters once folded (proper nouns aside), dropping nothing
//       else: the word list other engines read, for the finder's benchmark
#include "dict/WordListBuilder.h"
#include "files/SafeFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

int usage() {
    std::fprintf(stderr, "usage: brivane-wordlists --expand HUNSPELL_DIC FORMS_OUT\n"
                         "       brivane-wordlists --whole SOURCE OUTDIR\n"
                         "       brivane-wordlists [--versions TEXT] [--exclusions FILE] "
                         "[--vote NAME=FILE]... [--sample SEED:COUNT] SOURCE HUNSPELL_DIC OUTDIR "
                         "[FORMS]\n");
    return 2;
}

int failed(const QString& error) {
    std::fprintf(stderr, "brivane-wordlists: %s\n", qPrintable(error));
    return 1;
}

int writeWhole(const QString& source, const QString& outDir) {
    QString error;
    auto lists = dict::readWordListFile(source, nullptr, &error);
    if (lists) {
        for (const QByteArray& word : lists->droppedBy(dict::DropRule::NoVowel))
            lists->byLength[word.size()].append(word);
        lists->droppedBy(dict::DropRule::NoVowel).clear();
        for (auto& words : lists->byLength)
            std::sort(words.begin(), words.end());
    }
    if (!lists || !dict::writeWordLists(*lists, outDir, &error))
        return failed(error);
    std::printf("%lld words\n", static_cast<long long>(lists->total()));
    return 0;
}

int expand(const QString& dicPath, const QString& outPath) {
    QElapsedTimer clock;
    clock.start();
    QString error;
    const auto forms = dict::expandHunspellForms(dicPath, &error);
    if (!forms)
        return failed(error);
    const QString summary =
        QStringLiteral("hunspell forms: %1 candidates of 2 to 15 letters from the affix "
                       "expansion, %2 accepted, %3 refused by hunspell (%4, ...)\n")
            .arg(forms->candidates)
            .arg(forms->acceptedCount)
            .arg(forms->candidates - forms->acceptedCount)
            .arg(forms->refusedExamples.join(QStringLiteral(", ")));
    // Kept beside the forms (and written first), so that every build from them reports what the
    // check refused.
    const QString reportPath = outPath + QStringLiteral(".report");
    if (const QString why = files::replaceFile(reportPath, summary.toUtf8()); !why.isEmpty())
        return failed(reportPath + QStringLiteral(": ") + why);
    if (const QString why = files::replaceFile(outPath, forms->accepted); !why.isEmpty())
        return failed(outPath + QStringLiteral(": ") + why);
    std::printf("%s(in %.1f s)\n", qPrintable(summary), clock.elapsed() / 1000.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    if (args.size() == 3 && args[0] == QLatin1String("--whole"))
        return writeWhole(args[1], args[2]);
    if (args.size() == 3 && args[0] == QLatin1String("--expand"))
        return expand(args[1], args[2]);
    QString versions, exclusions, sample;
    QList<std::pair<QString, QString>> votes;
    while (args.size() >= 2 && args[0].startsWith(QLatin1String("--"))) {
        if (args[0] == QLatin1String("--versions"))
            versions = args[1];
        else if (args[0] == QLatin1String("--exclusions"))
            exclusions = args[1];
        else if (args[0] == QLatin1String("--sample"))
            sample = args[1];
        else if (args[0] == QLatin1String("--vote") && args[1].contains(u'='))
            votes.append({args[1].section(u'=', 0, 0), args[1].section(u'=', 1)});
        else
            return usage();
        args.remove(0, 2);
    }
    if (args.size() != 3 && args.size() != 4)
        return usage();
    QString error;
    dict::WordLists built;
    const auto report = dict::makeDictionaryFiles(args[0], args[1], args[2], &error,
                                                  args.size() == 4 ? args[3] : QString(),
                                                  exclusions, votes, &built);
    if (!report)
        return failed(error);
    if (!sample.isEmpty()) {
        const QStringList lines = dict::sampleDecisions(built, sample.section(u':', 0, 0).toUInt(),
                                                        sample.section(u':', 1).toInt());
        std::fputs(qPrintable(lines.join(u'\n') + u'\n'), stdout);
        return 0;
    }
    if (!versions.isEmpty())
        std::printf("sources: %s\n", qPrintable(versions));
    std::fputs(qPrintable(*report), stdout);
    if (args.size() == 4) {
        QFile summary(args[3] + QStringLiteral(".report"));
        if (summary.open(QIODevice::ReadOnly))
            std::fputs(summary.readAll().constData(), stdout);
    }
    return 0;
}
