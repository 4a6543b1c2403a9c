// The runner's word-study commands: the searches of the window « Vocabulaire », printed.
#include "app/scenario/StudyCommands.h"

#include "study/Searches.h"

namespace scenario {

namespace {

// One row is one command: its name, then the alphabet and the length bounds that runStudyCommand
// hands to readQuery before it searches.
struct StudyCommand {
    const char* name;
    study::Alphabet alphabet;
    int min;
    int max;
};

// The table serves both the lookup in find and the registration in addStudyCommands. A new name
// also needs its own branch in runStudyCommand, or it falls into the last one and runs the pattern
// search. `plus1` and `hooks` stop at 14 because they put one more letter on the query: 14 + 1 =
// 15, the longest query of the other searches.
constexpr StudyCommand Commands[] = {
    {"anagrams", study::Alphabet::Blanks, 2, 15},   {"subwords", study::Alphabet::Blanks, 2, 15},
    {"plus1", study::Alphabet::Blanks, 1, 14},      {"hooks", study::Alphabet::Letters, 1, 14},
    {"benjamins", study::Alphabet::Letters, 2, 12}, {"pattern", study::Alphabet::Pattern, 1, 15},
};

// The pointer goes into the constant table, so it stays valid for the whole run; null means the
// name is not in it.
const StudyCommand* find(const QString& command) {
    for (const StudyCommand& c : Commands)
        if (command == QLatin1String(c.name))
            return &c;
    return nullptr;
}

void printWords(QTextStream& out, const char* head, const std::vector<std::string>& words) {
    out << head << ' ' << words.size() << '\n';
    for (const std::string& w : words)
        out << w.c_str() << '\n';
}

} // namespace

bool runStudyCommand(const QString& command, const QString& argument, const QString& folder,
                     QTextStream& out) {
    const StudyCommand* c = find(command);
    if (!c)
        return false;
    // The query is read before the list is loaded, so a bad one prints REFUSED without touching
    // the folder.
    const auto query = study::readQuery(argument, c->alphabet, c->min, c->max);
    if (!query) {
        out << "REFUSED " << command << '\n';
        // True says that the command was one of these, not that it succeeded: a refused query and
        // a missing list return true as well.
        return true;
    }
    const QString name = command.toUpper();
    // Built afresh each time, as for `best`: the list as its files are now.
    const auto lexicon = dict::Lexicon::fromFolder(folder);
    if (!lexicon) {
        out << name << " unavailable\n";
        return true;
    }
    const study::Searches searches(*lexicon);
    if (command == QLatin1String("anagrams")) {
        printWords(out, "ANAGRAMS", searches.anagrams(*query));
    } else if (command == QLatin1String("subwords")) {
        printWords(out, "SUBWORDS", searches.subwords(*query));
    } else if (command == QLatin1String("plus1")) {
        const study::PlusOne table = searches.plusOne(*query);
        out << "PLUS1 " << table.distinct << '\n';
        // Index 0 is A and 25 is Z; a letter that adds no word gets no line.
        for (int l = 0; l < 26; ++l) {
            if (table.byLetter[l].empty())
                continue;
            out << char('A' + l);
            for (const std::string& w : table.byLetter[l])
                out << ' ' << w.c_str();
            out << '\n';
        }
    } else if (command == QLatin1String("hooks")) {
        const study::Hooks h = searches.hooks(*query);
        out << "HOOKS " << query->c_str() << ' ' << study::lettersOf(h.before).c_str() << ' '
            << study::lettersOf(h.after).c_str() << '\n';
    } else if (command == QLatin1String("benjamins")) {
        printWords(out, "BENJAMINS", searches.benjamins(*query));
    } else {
        printWords(out, "PATTERN", searches.pattern(*query));
    }
    return true;
}

// The lambdas keep a reference to the session, which must therefore outlive the table. The folder
// is asked for at each run, so a change of list between two commands is followed.
void addStudyCommands(CommandTable& table, Session& s) {
    for (const StudyCommand& c : Commands)
        table.add(QString::fromLatin1(c.name), [&s](const ScriptLine& line) {
            runStudyCommand(line.command, line.text, s.listFolder(), s.out);
        });
}

} // namespace scenario
