// The scenario runner's script language: one line read into one command, or refused.
#include "app/scenario/Script.h"

#include "game/LetterTable.h"

#include <QStringList>

#include <algorithm>

namespace scenario {

namespace {

// The shapes a command's arguments can take. Several commands may share one, and each shape has
// its own case in parseScriptLine, which decides the fields of the result that get filled.
enum class Args {
    None,
    Bag,
    Answer,
    Square,
    Press,
    Slot,
    Count,
    RuleSet,
    Duplicate,
    Word,
    Submit,
    Libre,
    Play
};

struct Syntax {
    const char* name;
    Args args;
};

// Names read here must also be added to the runner's command table, or the runner reports the line
// as malformed. `list`, `type` and the word-study commands are absent because they take the rest
// of the line unsplit and are handled before this table is searched.
constexpr Syntax Commands[] = {
    {"bag", Args::Bag},         {"start", Args::None},
    {"erase", Args::None},      {"square", Args::Square},
    {"press", Args::Press},     {"placeh", Args::None},
    {"placev", Args::None},     {"stop", Args::None},
    {"answer", Args::Answer},   {"show", Args::None},
    {"rack-press", Args::Slot}, {"rack-release", Args::Slot},
    {"rack-move", Args::Slot},  {"bg-press", Args::None},
    {"bg-move", Args::None},    {"quit", Args::None},
    {"help", Args::None},       {"site", Args::None},
    {"best", Args::Count},      {"coach", Args::None},
    {"hint", Args::None},       {"duplicate", Args::Duplicate},
    {"draw", Args::Word},       {"submit", Args::Submit},
    {"dshow", Args::None},      {"rules", Args::RuleSet},
    {"libre", Args::Libre},     {"play", Args::Play},
    {"pass", Args::None},       {"exchange", Args::Word},
    {"lshow", Args::None},      {"lcoach", Args::Word},
};

// A seat of a game against the computer: "moi" or "ordi:<level>".
bool isSeat(const QString& word) {
    // The match is exact, capitals included. LibreCommands parses these names again without
    // checking the result, so nothing may pass here that libre::Seat::parse does not know.
    return word == QLatin1String("moi") || word == QLatin1String("ordi:facile") ||
           word == QLatin1String("ordi:club") || word == QLatin1String("ordi:expert") ||
           word == QLatin1String("ordi:champion");
}

// A decimal number in [low, high]: an optional minus sign and digits, nothing else (QString's
// own conversion would also take blanks and a plus sign).
bool readNumber(const QString& word, int low, int high, int& value) {
    const qsizetype start = word.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Refuses both an empty word and a lone minus sign.
    if (word.size() == start)
        return false;
    long long n = 0;
    for (qsizetype i = start; i < word.size(); ++i) {
        const char16_t u = word.at(i).unicode();
        if (u < u'0' || u > u'9')
            return false;
        // Saturates far above any range, so that no count of digits overflows.
        n = std::min(n * 10 + (u - u'0'), 1LL << 40);
    }
    if (start)
        n = -n;
    // Since low and high are ints, passing this test also makes the narrowing below exact. `value`
    // is written only on success.
    if (n < low || n > high)
        return false;
    value = int(n);
    return true;
}

} // namespace

// Reads the line into a command name and its checked arguments. Callers must look at `kind` first:
// in a malformed result some fields may already be filled.
ScriptLine parseScriptLine(QString line) {
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    ScriptLine result;
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return result;
    // Malformed until proven otherwise, so every early return below refuses the line unless it has
    // set Command itself. A line holding only blanks ends up here too, with an empty command name
    // that matches nothing.
    result.kind = ScriptLine::Kind::Malformed;
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    result.command = line.left(space);
    if (result.command == QLatin1String("list")) {
        // A list's name may hold blanks: it is the rest of the line.
        result.text = space < 0 ? QString() : line.mid(space + 1);
        // A bare "list" is valid and asks for the default list, but "list " with nothing after the
        // blank is malformed.
        if (space < 0 || !result.text.isEmpty())
            result.kind = ScriptLine::Kind::Command;
        return result;
    }
    // The word-study commands check their own argument, so that a bad one is refused in the
    // output and the script goes on.
    static const char* const Study[] = {"anagrams", "subwords",  "plus1",
                                        "hooks",    "benjamins", "pattern"};
    if (std::any_of(std::begin(Study), std::end(Study),
                    [&](const char* name) { return result.command == QLatin1String(name); })) {
        result.kind = ScriptLine::Kind::Command;
        result.text = space < 0 ? QString() : line.mid(space + 1);
        return result;
    }
    // What is typed may hold blanks or be empty, so the rest of the line is kept untouched.
    if (result.command == QLatin1String("type")) {
        result.kind = ScriptLine::Kind::Command;
        result.text = space < 0 ? QString() : line.mid(space + 1);
        return result;
    }
    const Syntax* syntax = nullptr;
    for (const Syntax& s : Commands)
        if (result.command == QLatin1String(s.name))
            syntax = &s;
    if (!syntax)
        return result;
    // Empty parts are kept, so blanks count: "stop " has one empty argument and is refused, and
    // two blanks in a row add an argument.
    const QStringList args =
        space < 0 ? QStringList() : line.mid(space + 1).split(QLatin1Char(' '));

    bool ok = false;
    switch (syntax->args) {
    case Args::None:
        ok = args.isEmpty();
        break;
    case Args::Bag:
        ok = args.size() == 1 && game::isFullBag(args.at(0));
        if (ok)
            result.text = args.at(0);
        break;
    case Args::Answer:
        ok = args.size() == 1 &&
             (args.at(0) == QLatin1String("oui") || args.at(0) == QLatin1String("non"));
        // Tested with `ok` first, because args may be empty and at(0) would then be out of range.
        result.yes = ok && args.at(0) == QLatin1String("oui");
        break;
    case Args::Square:
        // The size is tested first so that at() stays in range. The first number may be stored
        // even when the second is refused, as in "square 3 16"; the kind then remains Malformed.
        ok = args.size() == 2 && readNumber(args.at(0), 1, 15, result.numbers[0]) &&
             readNumber(args.at(1), 1, 15, result.numbers[1]);
        break;
    case Args::Press:
        // Negative values are allowed, so a press can be given left of or above the origin.
        ok = args.size() == 2 && readNumber(args.at(0), -100000, 100000, result.numbers[0]) &&
             readNumber(args.at(1), -100000, 100000, result.numbers[1]);
        break;
    case Args::Slot:
        ok = args.size() == 1 && readNumber(args.at(0), 1, 7, result.numbers[0]);
        break;
    case Args::Count:
        ok = args.size() == 1 && readNumber(args.at(0), 0, 1000000, result.numbers[0]);
        break;
    case Args::Duplicate:
        // The text is kept in both forms because the command compares it with "own" to choose the
        // game; numbers[0] is read only for a numbered one.
        ok = args.size() == 1 && (args.at(0) == QLatin1String("own") ||
                                  readNumber(args.at(0), 1, 2147483647, result.numbers[0]));
        if (ok)
            result.text = args.at(0);
        break;
    case Args::Word:
        ok = args.size() == 1 && !args.at(0).isEmpty();
        if (ok)
            result.text = args.at(0);
        break;
    case Args::Submit:
        // "submit -" hands in nothing and is marked by an empty coordinate. A word therefore needs
        // its coordinate: "submit ZOUK" is malformed, "submit ZOUK H4" is not.
        ok = (args.size() == 1 && args.at(0) == QLatin1String("-")) ||
             (args.size() == 2 && !args.at(0).isEmpty() && !args.at(1).isEmpty());
        if (ok) {
            result.text = args.at(0);
            result.coordinate = args.size() == 2 ? args.at(1) : QString();
        }
        break;
    case Args::Libre:
        // One number and two to four seats. "libre 7 moi ordi:club" gives numbers[0] = 7 and the
        // text "moi ordi:club", which the command splits again at the blanks.
        ok = args.size() >= 3 && args.size() <= 5 &&
             readNumber(args.at(0), 1, 2147483647, result.numbers[0]) &&
             std::all_of(args.begin() + 1, args.end(), isSeat);
        if (ok)
            result.text = args.mid(1).join(QLatin1Char(' '));
        break;
    case Args::Play:
        // No "-" form as for `submit`, since giving up the turn has its own command, `pass`.
        ok = args.size() == 2 && !args.at(0).isEmpty() && !args.at(1).isEmpty();
        if (ok) {
            result.text = args.at(0);
            result.coordinate = args.at(1);
        }
        break;
    case Args::RuleSet:
        ok = args.size() == 1 &&
             (args.at(0) == QLatin1String("own") || args.at(0) == QLatin1String("club"));
        if (ok)
            result.text = args.at(0);
        break;
    }
    // The only place where a command from the table becomes valid; a shape whose case leaves `ok`
    // false stays malformed.
    if (ok)
        result.kind = ScriptLine::Kind::Command;
    return result;
}

} // namespace scenario
