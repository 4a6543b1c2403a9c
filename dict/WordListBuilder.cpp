// Folding, filtering and writing of the dictionary files from a UTF-8 word list.
#include "dict/WordListBuilder.h"

#include "dict/Lookup.h"
#include "files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <vector>

namespace dict {

qsizetype WordLists::total() const {
    qsizetype n = 0;
    for (const auto& words : byLength)
        n += words.size();
    return n;
}

QString foldEntry(const QString& entry) {
    // The list spells proper nouns with a capital; the game has no use for them.
    if (entry.isEmpty() || entry.front().isUpper())
        return {};
    // These ligatures have no decomposition, so they are spelled out before it.
    QString text = entry;
    text.replace(u'œ', QLatin1String("oe"))
        .replace(u'Œ', QLatin1String("OE"))
        .replace(u'æ', QLatin1String("ae"))
        .replace(u'Æ', QLatin1String("AE"));
    text = text.normalized(QString::NormalizationForm_KD);

    QString folded;
    folded.reserve(text.size());
    for (const QChar c : text) {
        if (c.isMark())
            continue; // an accent split off by the decomposition
        if (c >= u'a' && c <= u'z')
            folded += QChar(c.unicode() - u'a' + u'A');
        else if (c >= u'A' && c <= u'Z')
            folded += c;
        else
            return {};
    }
    return folded;
}

std::optional<WordLists> buildWordLists(const QByteArray& source, QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    QByteArrayView rest(source);
    // A byte-order mark is no part of the first entry.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    if (rest.isEmpty())
        return fail(QStringLiteral("the word list is empty"));

    WordLists lists;
    int lineNumber = 0;
    while (!rest.isEmpty()) {
        ++lineNumber;
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);

        // Decoding replaces every bad sequence, so only valid UTF-8 comes back unchanged.
        const QString entry = QString::fromUtf8(line);
        if (entry.toUtf8() != line)
            return fail(QStringLiteral("line %1 is not valid UTF-8").arg(lineNumber));

        const QString word = foldEntry(entry);
        if (word.size() >= 2 && word.size() <= 15)
            lists.byLength[word.size()].append(word.toLatin1());
    }
    for (auto& words : lists.byLength) {
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
    }
    if (lists.total() == 0)
        return fail(QStringLiteral("the word list holds no word of 2 to 15 letters"));
    return lists;
}

std::optional<WordLists> readWordListFile(const QString& path, QString* error) {
    auto fail = [error, &path](const QString& text) {
        if (error)
            *error = path + QStringLiteral(": ") + text;
        return std::nullopt;
    };
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("no such file (install the package wfrench)"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray source = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());

    QString problem;
    auto lists = buildWordLists(source, &problem);
    if (!lists)
        return fail(problem);
    return lists;
}

bool writeWordLists(const WordLists& lists, const QString& outDir, QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QDir dir(outDir);
    if (!dir.mkpath(QStringLiteral("Os")))
        return fail(
            QStringLiteral("cannot create the folder %1").arg(dir.filePath(QStringLiteral("Os"))));

    // All files are written to their temporary names first; they replace the old ones only once
    // every one of them is complete. An uncommitted QSaveFile leaves the old file untouched.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (int length = 2; length <= 15; ++length) {
        auto file = std::make_unique<QSaveFile>(dir.filePath(dictionaryFileName(length)));
        QByteArray text;
        text.reserve(lists.byLength[length].size() * (length + 1));
        for (const QByteArray& word : lists.byLength[length])
            text.append(word).append('\n');
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(file->fileName() + QStringLiteral(": ") + file->errorString());
        if (const QString why = files::writeAll(*file, text); !why.isEmpty())
            return fail(file->fileName() + QStringLiteral(": ") + why);
        files.push_back(std::move(file));
    }
    for (const auto& file : files) {
        if (!file->commit())
            return fail(file->fileName() + QStringLiteral(": ") + file->errorString());
    }
    return true;
}

std::optional<QString> makeDictionaryFiles(const QString& sourcePath, const QString& outDir,
                                           QString* error) {
    const auto lists = readWordListFile(sourcePath, error);
    if (!lists || !writeWordLists(*lists, outDir, error))
        return std::nullopt;
    QString report;
    for (int length = 2; length <= 15; ++length)
        report += QStringLiteral("%1: %2 words\n")
                      .arg(dictionaryFileName(length))
                      .arg(lists->byLength[length].size());
    report += QStringLiteral("total: %1 words\n").arg(lists->total());
    return report;
}

} // namespace dict
