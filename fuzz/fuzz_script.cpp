// The scenario runner's script parser against the script grammar written as regular expressions.
#include "app/scenario/Script.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using scenario::ScriptLine;

// The 102 tiles of a full bag in ascending code order, so `?` (63) stands before `A` (65). The
// model sorts the argument of `bag` the same way and compares the two, so this string has to stay
// sorted.
const std::u16string SortedBag = u"??"
                                 u"AAAAAAAAABBCCDDDEEEEEEEEEEEEEEEFFGGHHIIIIIIIIJKLLLLLMMMNNNNNN"
                                 u"OOOOOOPPQRRRRRRSSSSSSTTTTTTUUUUUUVVWXYZ";

// The group keeps an alternation inside both anchors; without it `a|b` would tie only `a` to the
// start and only `b` to the end. `\z` matches at the very end alone, where `$` would also match
// before a final line feed. The option lets `.` take any character of an argument.
QRegularExpression whole(const char* pattern) {
    return QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(QLatin1String(pattern)),
                              QRegularExpression::DotMatchesEverythingOption);
}

// A decimal number in range; digits beyond any range's width are out of it.
bool inRange(const QString& number, int low, int high) {
    QString digits = number.startsWith(QLatin1Char('-')) ? number.mid(1) : number;
    // Leading zeros go before the width is measured: `0000000015` counts as two digits and gives
    // 15. One digit is left standing, so `000` is 0.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // At most 9999999 gets past this, so toInt() cannot overflow. The widest range asked for, 0 to
    // 1000000, itself needs seven digits.
    if (digits.size() > 7)
        return false;
    const int value = digits.toInt() * (number.startsWith(QLatin1Char('-')) ? -1 : 1);
    return value >= low && value <= high;
}

// The same for the wide range of duplicate game numbers.
bool inWideRange(const QString& number, long long low, long long high) {
    QString digits = number.startsWith(QLatin1Char('-')) ? number.mid(1) : number;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // Twelve digits fit a long long and cover the ten of 2147483647, the upper limit passed in.
    // What passes the range check then also fits the int that the model reads with toInt().
    if (digits.size() > 12)
        return false;
    const long long value = digits.toLongLong() * (number.startsWith(QLatin1Char('-')) ? -1 : 1);
    return value >= low && value <= high;
}

struct Model {
    // Malformed is the starting value: a line whose pattern matches but whose number or bag is
    // refused simply keeps it.
    ScriptLine::Kind kind = ScriptLine::Kind::Malformed;
    QString command;
    QString text;
    QString coordinate;
    int numbers[2] = {0, 0};
    bool yes = false;
};

Model model(QString line) {
    // The empty alternative makes an empty line a skipped one, like a line that starts with `#`.
    static const QRegularExpression skip = whole("|#.*");
    static const QRegularExpression bare =
        whole("(start|erase|placeh|placev|stop|show|bg-press|bg-move|quit|help|site|coach|hint|"
              "dshow|pass|lshow)");
    static const QRegularExpression rules = whole("rules (own|club)");
    static const QRegularExpression duplicateGame = whole("duplicate (own|-?[0-9]+)");
    static const QRegularExpression draw = whole("(?:draw|exchange|lcoach) ([^ ]+)");
    static const QRegularExpression play = whole("play ([^ ]+) ([^ ]+)");
    // The outer group takes the two to four players as one text with the blank before the first:
    // `libre 5 moi ordi:club` captures `5` and ` moi ordi:club`.
    static const QRegularExpression libre =
        whole("libre (-?[0-9]+)((?: (?:moi|ordi:(?:facile|club|expert|champion))){2,4})");
    // `submit -` fills group 1 alone; `submit AB H8` leaves group 1 empty and fills groups 2 and
    // 3.
    static const QRegularExpression submit = whole("submit (?:(-)|([^ ]+) ([^ ]+))");
    static const QRegularExpression type = whole("type(?: (.*))?");
    // The word-study commands take any argument: they refuse a bad one in their output.
    static const QRegularExpression study =
        whole("(?:anagrams|subwords|plus1|hooks|benjamins|pattern)(?: (.*))?");
    // Unlike `type`, `list` needs at least one character after its blank, so `list` alone is a
    // command and `list` with only a blank after it is malformed.
    static const QRegularExpression list = whole("list(?: (.+))?");
    static const QRegularExpression bag = whole("bag ([^ ]*)");
    static const QRegularExpression answer = whole("answer (oui|non)");
    static const QRegularExpression two = whole("(square|press) (-?[0-9]+) (-?[0-9]+)");
    static const QRegularExpression one = whole("(rack-press|rack-release|rack-move) (-?[0-9]+)");
    static const QRegularExpression best = whole("best (-?[0-9]+)");

    // Only one CR goes, the one that splitting at LF leaves from a CR LF line end. A second one
    // stays part of the line.
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    Model m;
    // Taken before any pattern has matched, so a malformed line has its first word here too. That
    // does no harm, as check() compares this field for commands only.
    m.command = line.section(QLatin1Char(' '), 0, 0);
    QRegularExpressionMatch match;
    if (skip.match(line).hasMatch()) {
        m.kind = ScriptLine::Kind::Skip;
        m.command.clear();
    } else if (bare.match(line).hasMatch()) {
        m.kind = ScriptLine::Kind::Command;
    } else if ((match = type.match(line)).hasMatch() || (match = study.match(line)).hasMatch()) {
        m.kind = ScriptLine::Kind::Command;
        m.text = match.captured(1);
    } else if ((match = list.match(line)).hasMatch()) {
        m.kind = ScriptLine::Kind::Command;
        m.text = match.captured(1);
    } else if ((match = bag.match(line)).hasMatch()) {
        // A copy is sorted, so the tiles may come in any order while the text keeps the order of
        // the line.
        std::u16string units = match.captured(1).toStdU16String();
        std::sort(units.begin(), units.end());
        if (units == SortedBag) {
            m.kind = ScriptLine::Kind::Command;
            m.text = match.captured(1);
        }
    } else if ((match = answer.match(line)).hasMatch()) {
        m.kind = ScriptLine::Kind::Command;
        m.yes = match.captured(1) == QLatin1String("oui");
    } else if ((match = two.match(line)).hasMatch()) {
        // `square` takes 1 to 15 for both numbers, `press` -100000 to 100000: `square 16 3` is
        // malformed, `press 16 3` is a command.
        const int limit = m.command == QLatin1String("square") ? 15 : 100000;
        const int low = m.command == QLatin1String("square") ? 1 : -100000;
        if (inRange(match.captured(2), low, limit) && inRange(match.captured(3), low, limit)) {
            m.kind = ScriptLine::Kind::Command;
            m.numbers[0] = match.captured(2).toInt();
            m.numbers[1] = match.captured(3).toInt();
        }
    } else if ((match = rules.match(line)).hasMatch() || (match = draw.match(line)).hasMatch()) {
        m.kind = ScriptLine::Kind::Command;
        m.text = match.captured(1);
    } else if ((match = duplicateGame.match(line)).hasMatch()) {
        // `own` gives the number 0, which no typed number can give because the range starts at 1.
        // The text keeps its spelling: `duplicate 007` has the text `007` and the number 7.
        const QString what = match.captured(1);
        if (what == QLatin1String("own") || inWideRange(what, 1, 2147483647)) {
            m.kind = ScriptLine::Kind::Command;
            m.text = what;
            m.numbers[0] = what == QLatin1String("own") ? 0 : what.toInt();
        }
    } else if ((match = play.match(line)).hasMatch()) {
        m.kind = ScriptLine::Kind::Command;
        m.text = match.captured(1);
        m.coordinate = match.captured(2);
    } else if ((match = libre.match(line)).hasMatch()) {
        if (inWideRange(match.captured(1), 1, 2147483647)) {
            m.kind = ScriptLine::Kind::Command;
            m.numbers[0] = match.captured(1).toInt();
            // Drops the blank that the group captured before the first player.
            m.text = match.captured(2).mid(1);
        }
    } else if ((match = submit.match(line)).hasMatch()) {
        m.kind = ScriptLine::Kind::Command;
        m.text = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        m.coordinate = match.captured(3);
    } else if ((match = best.match(line)).hasMatch()) {
        if (inRange(match.captured(1), 0, 1000000)) {
            m.kind = ScriptLine::Kind::Command;
            m.numbers[0] = match.captured(1).toInt();
        }
    } else if ((match = one.match(line)).hasMatch()) {
        if (inRange(match.captured(2), 1, 7)) {
            m.kind = ScriptLine::Kind::Command;
            m.numbers[0] = match.captured(2).toInt();
        }
    }
    return m;
}

// The command written back as a script line.
QString format(const ScriptLine& c) {
    // Numbers are written from their values, so `square 01 2` comes back as `square 1 2`. The line
    // may differ from the one read; the parsed command must not. The commands in the first test
    // are written from their text instead, where a null text means no argument and an empty one
    // still gets its blank.
    QString line = c.command;
    if (c.command == QLatin1String("type") || c.command == QLatin1String("bag") ||
        c.command == QLatin1String("list") || c.command == QLatin1String("rules") ||
        c.command == QLatin1String("duplicate") || c.command == QLatin1String("draw") ||
        c.command == QLatin1String("exchange") || c.command == QLatin1String("lcoach") ||
        c.command == QLatin1String("anagrams") || c.command == QLatin1String("subwords") ||
        c.command == QLatin1String("plus1") || c.command == QLatin1String("hooks") ||
        c.command == QLatin1String("benjamins") || c.command == QLatin1String("pattern"))
        return c.text.isNull() ? line : line + QLatin1Char(' ') + c.text;
    if (c.command == QLatin1String("libre"))
        return line + QStringLiteral(" %1 ").arg(c.numbers[0]) + c.text;
    // `submit -` has no coordinate, and a blank after the dash would make another line of it.
    if (c.command == QLatin1String("submit") || c.command == QLatin1String("play"))
        return line + QLatin1Char(' ') + c.text +
               (c.coordinate.isEmpty() ? QString() : QLatin1Char(' ') + c.coordinate);
    if (c.command == QLatin1String("answer"))
        return line + (c.yes ? QLatin1String(" oui") : QLatin1String(" non"));
    if (c.command == QLatin1String("square") || c.command == QLatin1String("press"))
        return line + QStringLiteral(" %1 %2").arg(c.numbers[0]).arg(c.numbers[1]);
    if (c.command.startsWith(QLatin1String("rack-")) || c.command == QLatin1String("best"))
        return line + QStringLiteral(" %1").arg(c.numbers[0]);
    return line;
}

bool same(const ScriptLine& a, const ScriptLine& b) {
    return a.kind == b.kind && a.command == b.command && a.text == b.text &&
           a.coordinate == b.coordinate && a.numbers == b.numbers && a.yes == b.yes;
}

void check(const QString& line) {
    const ScriptLine got = scenario::parseScriptLine(line);
    const Model m = model(line);
    if (got.kind != m.kind)
        std::abort();
    // Skipped and malformed lines have to agree in kind only; their other fields are not compared.
    if (got.kind != ScriptLine::Kind::Command)
        return;
    if (got.command != m.command || got.text != m.text || got.coordinate != m.coordinate ||
        got.numbers[0] != m.numbers[0] || got.numbers[1] != m.numbers[1] || got.yes != m.yes)
        std::abort();
    // Written back and read again, a command is the same command; but for a text that ends in
    // CR, whose last CR would be read as part of a CR LF line end.
    if (!got.text.endsWith(QLatin1Char('\r')) && !same(scenario::parseScriptLine(format(got)), got))
        std::abort();
}

} // namespace

// Input: a script; each of its lines is checked, as the runner reads them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const QString script =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    // The split keeps empty lines and leaves a CR at the end of a line, so both reach the parser.
    // Empty input still gives one empty line to check.
    for (const QString& line : script.split(QLatin1Char('\n')))
        check(line);
    return 0;
}
