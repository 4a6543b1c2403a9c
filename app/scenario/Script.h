// The scenario runner's script language: one line read into one command, or refused.
#pragma once

#include <QString>

#include <array>

namespace scenario {

struct ScriptLine {
    enum class Kind {
        Skip,     // blank line or comment
        Command,  // a well-formed command
        Malformed // anything else: the runner stops with exit status 2
    };
    Kind kind = Kind::Skip;
    QString command;    // the first word: "bag", "start", "type", "square", ...
    QString text;       // `type`, `list`, the word-study commands: the rest of the line,
                        // spaces included; `bag`: its letters; `rules`: own or club;
                        // `duplicate`: "own" or the number; `draw`: its tiles; `submit`: the word
    QString coordinate; // `submit WORD COORD`: the coordinate (empty for `submit -`)
    std::array<int, 2> numbers{}; // `square C R`, `press X Y`; first only: `rack-* K`, `best N`,
                                  // `duplicate N`
    bool yes = false;             // `answer oui`
};

// Reads one line of a script (a final CR is dropped). Words are separated by single spaces;
// numbers are decimal, within their command's range; a bag holds the 102 tiles.
ScriptLine parseScriptLine(QString line);

} // namespace scenario
