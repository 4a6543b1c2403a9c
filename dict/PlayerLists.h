// The player's own word lists: a plain text list imported into the data folder as the fourteen
// files of the game (`lists/NAME/Os/`), checked again each time one is put to use.
#pragma once

#include "dict/WordListBuilder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace dict {

// The largest list imported: several times the largest official list (about 5 MB).
inline constexpr qint64 ImportMaxBytes = 32 << 20;

// What a list adds to the game's own and what it lacks, by length.
struct ListDifference {
    std::array<QList<QByteArray>, 16> added;   // in the list, not in the game's
    std::array<QList<QByteArray>, 16> lacking; // in the game's, not in the list
    qsizetype addedCount() const;
    qsizetype lackingCount() const;
    // In French: the counts per length, every word up to `fullUpTo` letters, the first few of
    // the longer ones.
    QString text(int fullUpTo = 3) const;
};

// The difference between `lists` and the fourteen files in `folder` (the game's list); nothing,
// with why in French, when they cannot be read.
std::optional<ListDifference> compareWithFolder(const WordLists& lists, const QString& folder,
                                                QString* why);

// What an import kept and left out, line by line.
struct ImportReport {
    QString name;
    QString encoding; // "UTF-8" or "Latin-1", found out from the bytes
    qsizetype lines = 0;
    std::array<qsizetype, 16> kept{}; // words kept per length, 2..15
    struct Dropped {
        QString reason;
        qsizetype count = 0;
        QStringList examples; // the first few lines, as written
    };
    QList<Dropped> dropped; // only the reasons that dropped a line, in a fixed order
    // A number alone on the first or the last line: the count of words some lists end with.
    std::optional<qsizetype> statedCount;
    // Against the game's own list, when it could be read.
    std::optional<ListDifference> difference;
    QString differenceProblem;

    qsizetype words() const;
    qsizetype droppedLines() const;
    // The report shown to the player, in French, several lines.
    QString text() const;
};

// Reads a plain text list, one word per line: UTF-8 or Latin-1 (with the Windows letters Œ, œ,
// Š, š, Ž, ž, Ÿ), any case, CR LF or LF, a blank before or after the word ignored, letters folded
// as everywhere in the game. A line that is not a word of 2 to 15 letters is dropped and counted;
// a first line that is no word is the list's header, a number alone on the first or last line
// its count of words.
// Nothing, with the reason in French in `error`, for bytes that are no text (binary, UTF-16) or a
// list with no word left.
std::optional<WordLists> readPlayerList(const QByteArray& bytes, ImportReport* report,
                                        QString* error);

// Why `name` cannot name a list (empty when it can): it becomes a folder name, so no "/", no
// "..", no leading dot, at most 40 letters, digits, blanks and - _ . ' ( ).
QString listNameProblem(const QString& name);

// `dataFolder`/lists, the imported lists' home.
QString listsFolder(const QString& dataFolder);
// The folder of the fourteen files of list `name`: `dataFolder`/lists/NAME/Os.
QString playerListFolder(const QString& dataFolder, const QString& name);
// The names of the imported lists, sorted.
QStringList playerListNames(const QString& dataFolder);

// Removes the scratch folders of imports that were cut short (the program killed while it built
// a list): those not touched for ten minutes, so that an import running elsewhere is left alone.
// A list that was stepping aside for its replacement when the program was killed is put back
// when the replacement never arrived, and removed once stale when it did.
void clearStaleImports(const QString& dataFolder);

// Imports the list at `filePath` as `name` under `dataFolder`: built whole in a temporary folder
// beside the others, then renamed into place (an older list of the same name is replaced only
// then). On failure returns nothing, sets `error` (in French) and leaves nothing behind. With
// `gameFolder` (the game's own `Os`), the report says what the list adds and lacks.
std::optional<ImportReport> importPlayerList(const QString& filePath, const QString& name,
                                             const QString& dataFolder, QString* error,
                                             const QString& gameFolder = {});

// Checks the fourteen files of a word folder as the builder writes them: each a regular file,
// readable, each line a word of capitals of its file's length, in order. The number of words,
// or nothing with the reason (in French) in `why`.
std::optional<qsizetype> checkWordFolder(const QString& folder, QString* why);

} // namespace dict
