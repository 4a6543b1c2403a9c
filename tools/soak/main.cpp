// brivane-soak: random games played through the scenario runner, with the game's invariants
// checked after every action. A failure leaves the script that led to it, ready to replay.
//
// Usage: brivane-soak RUNNER GAME_DIR WORK_DIR [--seed N] [--actions N] [--minutes M]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace {

// The 102 tiles, sorted: 2 blanks, then A..Z in their counts.
const QString FullBag = QStringLiteral(
    "??"
    "AAAAAAAAABBCCDDDEEEEEEEEEEEEEEEFFGGHHIIIIIIIIJKLLLLLMMMNNNNNNOOOOOOPPQRRRRRRSSSSSSTTTTTTUUUUU"
    "UVVWXYZ");

// Ends the program with code 2 for trouble with the set-up, such as bad arguments, unreadable
// files or a runner that does not start. A broken invariant ends with 1 through Soak::fail
// instead.
[[noreturn]] void die(const QString& why) {
    std::fprintf(stderr, "soak: %s\n", why.toLocal8Bit().constData());
    std::exit(2);
}

// What `show` prints.
struct Shown {
    // label8 carries the points of the latest move and label9 the total. jai is the rack, with '?'
    // for a blank, and slotText the seven slots, with '.' for an empty one.
    QString label8, label9, edit1, jai, slotText;
    // drawn is the index in the bag of the last tile taken, counted from 0: 6 after the first
    // seven tiles, 101 once all 102 are out.
    int score = 0, moves = 0, drawn = 0;
    // In board a '.' is an empty square and a lower-case letter a blank standing for that letter;
    // picture shows such a blank as '?'.
    std::array<QString, 15> board, picture;
};

// Turns letters into counts, so two sets of tiles can be compared whatever their order.
std::map<QChar, int> countOf(const QString& letters) {
    std::map<QChar, int> counts;
    for (QChar c : letters)
        ++counts[c];
    return counts;
}

// Gives the least number of slots that must be filled. After index `drawn`, 101 - drawn tiles are
// left in the bag: 94 leaves 7 and all slots count, 95 leaves 6, 100 leaves 1 and 101 none.
int slotsShown(int drawn) {
    return drawn >= 101 ? 0 : drawn >= 95 ? 101 - drawn : 7;
}

// A number inside a score line such as "Ce coup vous rapporte: 12 Points.".
int pointsIn(const QString& line) {
    // The text after the colon starts with a space, so field 0 is empty and field 1 is the number:
    // " 12 Points." gives 12. Text that is not a number gives 0.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return line.mid(colon + 1).section(QLatin1Char(' '), 1, 1).toInt();
}

// Drives one runner process at a time over its standard input and output. Each action is a few
// commands followed by `show`; the lines printed before the state block tell what happened, and
// the block is checked against what this class has worked out itself from the bags it sent and the
// points it read. m_last, the last checked state, is also what the next move is planned from. The
// bags, words and actions all come from m_random, so the seed fixes the choices made for a given
// course of replies.
class Soak {
  public:
    Soak(QString runner, QString gameDir, QString workDir, quint64 seed)
        : m_runner(std::move(runner)), m_gameDir(std::move(gameDir)), m_work(std::move(workDir)),
          m_random(seed), m_seed(seed) {
        loadWords();
    }

    // Plays until `actions` actions or `minutes` have passed, whichever comes first.
    void run(long long actions, double minutes) {
        QElapsedTimer clock;
        clock.start();
        // Both limits are looked at only between actions, so an action under way is finished
        // first.
        while (m_actions < actions && clock.elapsed() < minutes * 60000) {
            // There is no process at the start, nor after the window has closed; the run then goes
            // on in a new session.
            if (!m_process)
                startRunner();
            act();
        }
        if (m_process)
            endRunner(true);
        // Reached only if nothing failed, because fail() ends the whole program.
        std::printf("soak: seed %llu: %lld actions, %lld runner sessions, %lld games (%lld to "
                    "the end of the bag), %lld moves played, %lld refused, %lld saves, %.0f s; "
                    "every invariant held\n",
                    static_cast<unsigned long long>(m_seed), m_actions, m_sessions, m_games,
                    m_bagsEmptied, m_played, m_refused, m_saves, clock.elapsed() / 1000.0);
    }

  private:
    QString m_runner, m_gameDir, m_work;
    std::mt19937_64 m_random;
    quint64 m_seed;
    std::vector<std::string> m_all; // the word list, capitals A..Z
    // The same words as m_all: the vector is for picking by position, the set for looking up
    // cross-words quickly.
    std::unordered_set<std::string> m_known;
    std::unique_ptr<QProcess> m_process;
    QStringList m_script; // of the current runner session, for a replay
    QStringList m_transcript;
    // The bag of the game being played, and the one already sent for the game after it.
    QString m_gameBag, m_nextBag;
    Shown m_last;
    // Answers sent to the runner that no question has used up yet.
    int m_queuedAnswers = 0;
    // Points read from the moves of the current game, which the runner's own score must equal.
    long long m_pointsSum = 0;
    // These totals run over all sessions. m_saves must, since Scores.txt also stays in place from
    // one session to the next.
    long long m_actions = 0, m_sessions = 0, m_games = 0, m_played = 0, m_refused = 0, m_saves = 0,
              m_bagsEmptied = 0;
    // Searches for a word that found nothing since the last success, stop command or new game.
    int m_fruitless = 0;

    // Both ends are included.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    void loadWords() {
        for (int length = 2; length <= 15; ++length) {
            // Lengths 2 to 9 are read from Mo2 to Mo9, and lengths 10 to 15 from Mx0 to Mx5.
            const QString name = length <= 9 ? QStringLiteral("Os/Mo%1.dat").arg(length)
                                             : QStringLiteral("Os/Mx%1.dat").arg(length - 10);
            QFile file(QDir(m_gameDir).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                die(QStringLiteral("cannot read %1").arg(file.fileName()));
            for (const QByteArray& line : file.readAll().split('\n')) {
                // Trimming removes the carriage return of a CRLF line, which would otherwise make
                // each word one character too long for the length test.
                const QByteArray word = line.trimmed();
                if (word.size() == length)
                    m_all.push_back(word.toStdString());
            }
        }
        m_known.insert(m_all.begin(), m_all.end());
    }

    // Reorders a copy of the full set, so every bag holds exactly the tiles that check() counts
    // later.
    QString shuffledBag() {
        QString bag = FullBag;
        std::shuffle(bag.begin(), bag.end(), m_random);
        return bag;
    }

    // Saves the commands of this session, shows the last 60 lines of output and ends the program
    // with 1. It never returns, and callers rely on that: several use a value right after calling
    // this when it is missing.
    void fail(const QString& why) {
        const QString replay = QDir(m_work).filePath(QStringLiteral("soak-failure.scn"));
        QFile file(replay);
        if (file.open(QIODevice::WriteOnly))
            file.write((m_script.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        std::fprintf(stderr, "soak: seed %llu, action %lld: %s\n--- last output ---\n%s\n",
                     static_cast<unsigned long long>(m_seed), m_actions,
                     why.toLocal8Bit().constData(),
                     m_transcript.mid(std::max<qsizetype>(0, m_transcript.size() - 60))
                         .join(QLatin1Char('\n'))
                         .toLocal8Bit()
                         .constData());
        // The runner may still be waiting for commands, so it is killed first; its error output
        // can then be read to the end.
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished();
            std::fprintf(stderr, "--- runner stderr ---\n%s\n",
                         m_process->readAllStandardError().constData());
        }
        std::fprintf(stderr, "soak: replay with: cd %s && brivane-scenario %s\n",
                     m_work.toLocal8Bit().constData(), replay.toLocal8Bit().constData());
        std::exit(1);
    }

    void send(const QString& line) {
        // Recorded before it is written, so the saved script includes the command that brings the
        // runner down.
        m_script << line;
        m_process->write((line + QLatin1Char('\n')).toUtf8());
    }

    // The next line of the runner's output; nothing once it has ended.
    std::optional<QString> readLine() {
        while (!m_process->canReadLine()) {
            // After the end of the process a last line without a line break is still handed out;
            // only then is the output over.
            if (m_process->state() == QProcess::NotRunning) {
                if (m_process->bytesAvailable() > 0)
                    break;
                return std::nullopt;
            }
            // A runner that says nothing for this long is frozen.
            if (!m_process->waitForReadyRead(120000) && m_process->state() == QProcess::Running)
                fail(QStringLiteral("the runner has been silent for two minutes"));
        }
        QString line = QString::fromUtf8(m_process->readLine());
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        // Every line read is kept here, so a failure report can show what led up to it.
        m_transcript << line;
        return line;
    }

    // Begins a session and its first game. The first bag goes out before `start`, and the second
    // right after it, because any later action may begin a new game and that game must find a
    // known bag waiting.
    void startRunner() {
        QDir(m_work).remove(QStringLiteral("soak-failure.scn"));
        m_process = std::make_unique<QProcess>();
        m_process->setWorkingDirectory(m_work);
        m_process->start(m_runner, {QStringLiteral("-")});
        if (!m_process->waitForStarted())
            die(QStringLiteral("cannot start %1").arg(m_runner));
        ++m_sessions;
        m_script.clear();
        m_transcript.clear();
        // A new process has none of the answers sent to the one before.
        m_queuedAnswers = 0;
        m_gameBag = shuffledBag();
        send(QStringLiteral("bag ") + m_gameBag);
        send(QStringLiteral("start"));
        m_nextBag = shuffledBag();
        send(QStringLiteral("bag ") + m_nextBag);
        // The points must be back at zero before the first check, which compares them with the new
        // game's score.
        newGameBegun();
        const auto shown = show(QStringList());
        if (!shown)
            fail(QStringLiteral("the runner closed at start-up"));
        check(*shown, false);
    }

    // Lets the runner finish, reads what it still prints and checks how it ended. An exit code
    // other than 0, a crash or a sanitizer report on stderr is a failure, even if all states were
    // right.
    void endRunner(bool closeInput) {
        // The end of its input tells the runner that no more commands will come.
        if (closeInput)
            m_process->closeWriteChannel();
        while (readLine()) {
        }
        m_process->waitForFinished(-1);
        // Reading empties the buffer, so the text is put into the failure message below; fail()
        // would find nothing left to print.
        const QByteArray errors = m_process->readAllStandardError();
        if (m_process->exitStatus() != QProcess::NormalExit || m_process->exitCode() != 0 ||
            errors.contains("Sanitizer") || errors.contains("runtime error"))
            fail(QStringLiteral("the runner ended with status %1:\n%2")
                     .arg(m_process->exitCode())
                     .arg(QString::fromLocal8Bit(errors)));
        // The empty pointer is what makes run() start another session.
        m_process.reset();
    }

    void newGameBegun() {
        ++m_games;
        m_pointsSum = 0;
        m_fruitless = 0;
    }

    // Sends `show` and reads up to its block; the lines before it are what the action printed.
    // Nothing when the window closed.
    std::optional<Shown> show(QStringList before) {
        send(QStringLiteral("show"));
        Shown s;
        // Reads the next line, which must carry this key, and returns its text. A line may be just
        // "key:" with nothing after it, which gives an empty string.
        auto value = [&](const QString& key) -> QString {
            const auto line = readLine();
            if (!line)
                fail(QStringLiteral("the runner ended before its state block"));
            if (!line->startsWith(key + QStringLiteral(": ")) && *line != key + QLatin1Char(':'))
                fail(QStringLiteral("expected '%1:', read '%2'").arg(key, *line));
            return line->mid(key.size() + 2);
        };
        for (;;) {
            const auto line = readLine();
            if (!line) {
                m_printed = before;
                return std::nullopt;
            }
            // The state block begins with label8, so this line separates the action's own output
            // from it.
            if (line->startsWith(QStringLiteral("label8: ")) ||
                *line == QStringLiteral("label8:")) {
                s.label8 = line->mid(8);
                break;
            }
            before << *line;
        }
        m_printed = before;
        s.label9 = value(QStringLiteral("label9"));
        s.edit1 = value(QStringLiteral("edit1"));
        s.jai = value(QStringLiteral("jai"));
        // Not used, but it has to be read: the values come in a fixed order and the next call
        // expects the next key.
        value(QStringLiteral("jeve"));
        value(QStringLiteral("selection"));
        // The three numbers are fields 0, 2 and 4 of the line when it is split at spaces.
        const QStringList numbers = value(QStringLiteral("score")).split(QLatin1Char(' '));
        s.score = numbers.value(0).toInt();
        s.moves = numbers.value(2).toInt();
        s.drawn = numbers.value(4).toInt();
        s.slotText = value(QStringLiteral("slots")).remove(QLatin1Char('^'));
        value(QStringLiteral("board"));
        for (QString& row : s.board)
            row = readLine().value_or(QString());
        value(QStringLiteral("picture"));
        for (QString& row : s.picture)
            row = readLine().value_or(QString());
        return s;
    }
    QStringList m_printed; // what the last action printed

    // The invariants, after every action. `played`: the action was a move command.
    void check(const Shown& s, bool played) {
        // The board picture shows the board model, blanks as the blank tile.
        for (int r = 0; r < 15; ++r) {
            QString expected = s.board[r];
            for (QChar& c : expected)
                if (c.isLower())
                    c = QLatin1Char('?');
            if (s.picture[r] != expected)
                fail(QStringLiteral("row %1: the picture shows %2, the board holds %3")
                         .arg(r + 1)
                         .arg(s.picture[r], s.board[r]));
        }
        // Every tile is on the board, on the rack or in the bag, in the distribution's counts.
        if (s.drawn < 6 || s.drawn > 101 || s.edit1 != QString::number(s.drawn + 1))
            fail(QStringLiteral("drawn %1, counter %2").arg(s.drawn).arg(s.edit1));
        // Tiles up to index `drawn` have left the bag, so the rest starts one further on. At the
        // start that is 7 on the rack and 95 in the bag, which makes 102.
        QString tiles = s.jai + m_gameBag.mid(s.drawn + 1);
        for (const QString& row : s.board)
            for (QChar c : row)
                if (c != QLatin1Char('.'))
                    tiles += c.isLower() ? QLatin1Char('?') : c;
        if (countOf(tiles) != countOf(FullBag))
            fail(QStringLiteral("the tiles on the board, the rack and in the bag are not the 102 "
                                "of the game: %1")
                     .arg(tiles));
        // While the bag holds seven tiles or more the slots show the rack.
        if (s.drawn <= 94 &&
            countOf(QString(s.slotText).remove(QLatin1Char('.'))) != countOf(s.jai))
            fail(QStringLiteral("the slots show %1, the rack holds %2").arg(s.slotText, s.jai));
        // There are always seven slots, and the tiles left in the bag set how many may be empty:
        // with 95 drawn at most one, with 101 all of them.
        if (s.slotText.size() != 7 || s.slotText.count(QLatin1Char('.')) > 7 - slotsShown(s.drawn))
            fail(QStringLiteral("slots %1 with %2 drawn").arg(s.slotText).arg(s.drawn));
        // The score is the sum of the points of the moves played.
        if (played && s.moves == m_last.moves + 1) {
            ++m_played;
            // The points are added only when the move count rose by one; a refused move leaves the
            // sum as it was.
            m_pointsSum += pointsIn(s.label8);
        } else if (s.moves != m_last.moves && s.moves != 0) {
            fail(
                QStringLiteral("the move count went from %1 to %2").arg(m_last.moves).arg(s.moves));
        } else if (played) {
            ++m_refused;
        }
        if (s.score != m_pointsSum)
            fail(QStringLiteral("score %1, the moves brought %2").arg(s.score).arg(m_pointsSum));
        // Before the first move the line is not compared, as there is no total to read from it
        // yet.
        if (s.moves > 0 && pointsIn(s.label9) != s.score)
            fail(QStringLiteral("score line '%1' for a score of %2").arg(s.label9).arg(s.score));
        // One score line per save.
        QFile scores(QDir(m_work).filePath(QStringLiteral("Scores.txt")));
        // Each saved score ends in CRLF, and a missing file counts as no lines.
        const long long lines =
            scores.open(QIODevice::ReadOnly) ? scores.readAll().count("\r\n") : 0;
        if (lines != m_saves)
            fail(
                QStringLiteral("Scores.txt holds %1 lines after %2 saves").arg(lines).arg(m_saves));
        // Stored last, since the tests above compare with the state before this action.
        m_last = s;
    }

    // Reads what the action printed: the questions it asked, its boxes, a new game or the end.
    void readOutcome(const QStringList& printed, bool& newGame, bool& closed) {
        // Only lines of a known kind are accepted, so any new output of the runner stops the run
        // until it is handled here. The two flags are only ever set, so the caller must pass them
        // in as false.
        for (const QString& line : printed) {
            if (line.startsWith(QStringLiteral("ASK "))) {
                // Each question uses up one queued answer; act() fills the queue again before the
                // next action.
                --m_queuedAnswers;
                const bool yes = line.endsWith(QStringLiteral("-> oui"));
                if (line.contains(QStringLiteral("sauver votre score")) && yes)
                    ++m_saves;
                // This question marks the end of a bag and is counted whatever the answer, while a
                // new game needs a yes.
                if (line.contains(QStringLiteral("en faire une autre")))
                    ++m_bagsEmptied;
                if (yes && (line.contains(QStringLiteral("faire une nouvelle partie")) ||
                            line.contains(QStringLiteral("en faire une autre"))))
                    newGame = true;
            } else if (line == QStringLiteral("CLOSED")) {
                closed = true;
            } else if (line.startsWith(QStringLiteral("MSG Impossible")) ||
                       line.startsWith(QStringLiteral("MSG Il vous manque"))) {
                fail(QStringLiteral("a file of the game folder failed: ") + line);
            } else if (!line.startsWith(QStringLiteral("MSG ")) &&
                       !line.startsWith(QStringLiteral("OPEN "))) {
                fail(QStringLiteral("unexpected output: ") + line);
            }
        }
    }

    // One random action, then `show` and the invariants.
    void act() {
        // Answers go out ahead of the action, so a question that comes up in the middle of it
        // finds one waiting.
        while (m_queuedAnswers < 2) {
            send(chance(0.85) ? QStringLiteral("answer oui") : QStringLiteral("answer non"));
            ++m_queuedAnswers;
        }
        ++m_actions;
        // Out of 1000 rolls, 600 try a real word, 100 a junk one, 120 touch the rack or
        // background, 80 erase or click, 10 open help or the site, 1 quits and 2 stop. The other
        // 87 type letters.
        const int roll = pick(0, 999);
        bool played = false;
        if (roll < 600) {
            played = playWord();
        } else if (roll < 700) {
            junkMove();
            played = true;
        } else if (roll < 820) {
            static const char* rack[] = {"rack-press", "rack-release", "rack-move"};
            if (chance(0.85))
                send(QStringLiteral("%1 %2").arg(QLatin1String(rack[pick(0, 2)])).arg(pick(1, 7)));
            else
                send(chance(0.5) ? QStringLiteral("bg-press") : QStringLiteral("bg-move"));
        } else if (roll < 900) {
            // The range goes past both ends on purpose of covering presses at negative and large
            // coordinates as well.
            send(chance(0.5)
                     ? QStringLiteral("erase")
                     : QStringLiteral("press %1 %2").arg(pick(-50, 700)).arg(pick(-50, 700)));
        } else if (roll < 910) {
            send(chance(0.5) ? QStringLiteral("help") : QStringLiteral("site"));
        } else if (roll < 911) {
            // Rare, since it can end the session and cost a new start of the runner.
            send(QStringLiteral("quit"));
        } else if (roll < 913 || m_fruitless > 10) {
            // Also the way out of a game that no longer offers a move.
            send(QStringLiteral("stop"));
            m_fruitless = 0;
        } else {
            send(QStringLiteral("type ") + randomLetters(pick(0, 9)));
        }

        const auto shown = show(QStringList());
        bool newGame = false, closed = false;
        // Comes before the test for a closed window, so a score saved on the way out is still
        // counted.
        readOutcome(m_printed, newGame, closed);
        // A closed window explains a missing state block, so it is handled before that is treated
        // as a failure.
        if (closed) {
            endRunner(true);
            return;
        }
        if (!shown)
            fail(QStringLiteral("the runner ended without closing the window"));
        if (newGame) {
            // The game now running took the bag sent ahead, so that one becomes current and
            // another is queued. This must come before check(), which counts the tiles against
            // m_gameBag.
            m_gameBag = m_nextBag;
            m_nextBag = shuffledBag();
            send(QStringLiteral("bag ") + m_nextBag);
            newGameBegun();
            m_last.moves = 0;
            if (shown->moves != 0 || shown->drawn != 6 || shown->score != 0)
                fail(QStringLiteral("a new game begins with %1 moves, %2 drawn, score %3")
                         .arg(shown->moves)
                         .arg(shown->drawn)
                         .arg(shown->score));
            QString first = m_gameBag.left(7);
            // The rack is shown in sorted order, so the first seven tiles of the bag are sorted
            // too; '?' comes before the letters.
            std::sort(first.begin(), first.end());
            if (shown->jai != first)
                fail(QStringLiteral("the new rack is %1, the bag begins with %2")
                         .arg(shown->jai, m_gameBag.left(7)));
        }
        // If a new game began, the state no longer shows the move that led to it, so that move is
        // counted neither as played nor as refused.
        check(*shown, played && !newGame);
    }

    // Gives lower-case letters, and an empty text for 0.
    QString randomLetters(int n) {
        QString text;
        for (int i = 0; i < n; ++i)
            text += QChar(u'a' + pick(0, 25));
        return text;
    }

    // A word of any characters at any square: refusals, and words no file holds.
    void junkMove() {
        static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZazé?- 1'");
        QString word;
        // The start value is drawn once, so the length is 0 to 16: from an empty word to one
        // letter longer than the board is wide.
        for (int i = pick(0, 16); i > 0; --i)
            word += alphabet.at(pick(0, int(alphabet.size()) - 1));
        send(QStringLiteral("type ") + word);
        // Column first, then row, both counted from 1.
        send(QStringLiteral("square %1 %2").arg(pick(1, 15)).arg(pick(1, 15)));
        send(chance(0.5) ? QStringLiteral("placeh") : QStringLiteral("placev"));
    }

    // A word of the word list that fits the board and the rack along its line; its cross-words
    // may still be refused. False when none was found.
    bool playWord() {
        // A reference is enough, because m_last changes only in check(), after the move has been
        // sent.
        const Shown& s = m_last;
        // The board with a border of empty squares, letters in capitals, '.' for empty.
        char board[17][17];
        for (int c = 0; c < 17; ++c)
            for (int r = 0; r < 17; ++r)
                board[c][r] = (c >= 1 && c <= 15 && r >= 1 && r <= 15)
                                  ? char(s.board[r - 1].at(c - 1).toUpper().toLatin1())
                                  : '.';
        std::array<int, 27> rack{}; // 0..25 A..Z, 26 the blank
        // Blanks are counted apart, so they can stand in for any letter.
        for (QChar c : s.jai)
            ++rack[c == QLatin1Char('?') ? 26 : std::clamp(c.unicode() - u'A', 0, 25)];
        // Whether `word` laid from (c0, r0) fits: on the board, the whole run of its line, over
        // tiles with its letters only, the other letters from the rack (a blank for any).
        auto fits = [&](const std::string& word, int c0, int r0, bool horizontal, bool first) {
            const int dc = horizontal ? 1 : 0, dr = horizontal ? 0 : 1;
            const int length = int(word.size());
            // A word of 7 letters laid across may start in column 9, where it ends in 15, but not
            // in column 10.
            if (c0 < 1 || r0 < 1 || c0 + dc * (length - 1) > 15 || r0 + dr * (length - 1) > 15)
                return false;
            // A tile just before or after would make the word on the board longer than the one
            // typed.
            if (board[c0 - dc][r0 - dr] != '.' ||
                (c0 + dc * length <= 16 && r0 + dr * length <= 16 &&
                 board[c0 + dc * length][r0 + dr * length] != '.'))
                return false;
            // A copy, so each try starts from the full rack.
            std::array<int, 27> left = rack;
            bool laysOne = false, overlaps = false;
            for (int k = 0; k < length; ++k) {
                const char on = board[c0 + dc * k][r0 + dr * k];
                const int letter = word[std::size_t(k)] - 'A';
                if (on != '.') {
                    if (on != word[std::size_t(k)])
                        return false;
                    overlaps = true;
                } else if (left[std::size_t(letter)] > 0) {
                    --left[std::size_t(letter)];
                    // The real letter is used first, and a blank only when it has run out.
                    laysOne = true;
                } else if (left[26] > 0) {
                    --left[26];
                    laysOne = true;
                } else {
                    return false;
                }
            }
            // A move must lay at least one tile and, after the first move, run through a tile
            // already there.
            if (!laysOne || !(first || overlaps))
                return false;
            // Each cross-word the new tiles make must be a word, or the move is refused.
            for (int k = 0; k < length; ++k) {
                const int c = c0 + dc * k, r = r0 + dr * k;
                if (board[c][r] != '.')
                    continue;
                // Steps at right angles to the word by swapping dc and dr: for a word laid across,
                // this walks up the column.
                int b = 0; // squares of the cross-word before this one
                while (board[c - dr * (b + 1)][r - dc * (b + 1)] != '.')
                    ++b;
                std::string cross;
                for (int j = -b;; ++j) {
                    // The new tile is not on the board yet, so its letter comes from the word; the
                    // others are read from the board until an empty square ends the run.
                    const char on = j == 0 ? word[std::size_t(k)] : board[c + dr * j][r + dc * j];
                    if (on == '.')
                        break;
                    cross += on;
                }
                // A single letter means no neighbours and makes no cross-word. A T laid above an O
                // is looked up as "TO".
                if (cross.size() >= 2 && !m_known.count(cross))
                    return false;
            }
            return true;
        };

        // Anchors: a tile of the board and a direction, or the centre before the first move.
        std::vector<std::tuple<int, int, bool>> anchors;
        for (int r = 1; r <= 15; ++r)
            for (int c = 1; c <= 15; ++c)
                if (board[c][r] != '.')
                    for (bool horizontal : {true, false})
                        anchors.emplace_back(c, r, horizontal);
        const bool first = anchors.empty();
        if (first)
            anchors = {{8, 8, true}, {8, 8, false}};
        std::shuffle(anchors.begin(), anchors.end(), m_random);
        // The first move has only the seven tiles of the rack, while later ones can use tiles on
        // the board up to a full line.
        const std::size_t longest = first ? 7 : 15;
        // Each anchor may go through the whole word list, so at most eight are tried to keep the
        // search short.
        for (std::size_t i = 0; i < anchors.size() && i < 8; ++i) {
            const auto [ac, ar, horizontal] = anchors[i];
            // From a random word of the list on, every word once.
            const std::size_t start = std::size_t(pick(0, int(m_all.size()) - 1));
            // Wraps round the end of the list: with 5 words and start 3, the order is 3, 4, 0, 1,
            // 2.
            for (std::size_t n = 0; n < m_all.size(); ++n) {
                const std::string& word = m_all[(start + n) % m_all.size()];
                if (word.size() > longest)
                    continue;
                // k is the letter that falls on the anchor. With the anchor in column 8 and k = 2,
                // a word laid across starts in column 6.
                for (int k = 0; k < int(word.size()); ++k) {
                    if (!first && word[std::size_t(k)] != board[ac][ar])
                        continue;
                    const int c0 = horizontal ? ac - k : ac;
                    const int r0 = horizontal ? ar : ar - k;
                    if (!fits(word, c0, r0, horizontal, first))
                        continue;
                    m_fruitless = 0;
                    const QString typed = QString::fromStdString(word);
                    // Some words are typed in lower case, so both ways of typing are used.
                    send(QStringLiteral("type ") + (chance(0.3) ? typed.toLower() : typed));
                    send(QStringLiteral("square %1 %2").arg(c0).arg(r0));
                    send(horizontal ? QStringLiteral("placeh") : QStringLiteral("placev"));
                    return true;
                }
            }
        }
        // Nothing fits, so `erase` is sent to give the action a command. The false return keeps
        // check() from counting a refused move, and after more than ten such searches act() turns
        // its typing rolls into `stop`.
        ++m_fruitless;
        send(QStringLiteral("erase"));
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 4)
        die(QStringLiteral("usage: brivane-soak RUNNER GAME_DIR WORK_DIR [--seed N] [--actions N] "
                           "[--minutes M]"));
    // Used when no seed is given; it is printed below, so the same choices can be asked for again.
    quint64 seed = std::random_device{}();
    long long actions = 1000;
    // So large that, unless --minutes is given, only the action count ends the run.
    double minutes = 1e9;
    for (qsizetype i = 4; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--seed"))
            seed = args[i + 1].toULongLong();
        else if (args[i] == QLatin1String("--actions"))
            actions = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--minutes"))
            minutes = args[i + 1].toDouble(), actions = std::numeric_limits<long long>::max();
        else
            die(QStringLiteral("unknown option ") + args[i]);
    }
    // A fresh game folder: the pictures and word lists of the game, no score file.
    const QDir game(args[2]);
    QDir work(args[3]);
    // Makes the work folder too if it is not there yet.
    if (!work.mkpath(QStringLiteral("Os")))
        die(QStringLiteral("cannot make %1").arg(args[3]));
    // The count of saves starts at 0 and is compared with the lines of this file, so an old one
    // would fail the first check.
    work.remove(QStringLiteral("Scores.txt"));
    for (const QString& name : game.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.html")}))
        QFile::copy(game.filePath(name), work.filePath(name));
    for (const QString& name : QDir(game.filePath(QStringLiteral("Os"))).entryList(QDir::Files))
        QFile::copy(game.filePath(QStringLiteral("Os/") + name),
                    work.filePath(QStringLiteral("Os/") + name));
    std::printf("soak: seed %llu\n", static_cast<unsigned long long>(seed));
    // Written out at once, so the seed is known even if the run is cut short.
    std::fflush(stdout);
    // The runner is started inside the work folder, so its path and that folder's are made
    // absolute. The game folder is read only by this process and can stay as given.
    Soak soak(QFileInfo(args[1]).absoluteFilePath(), args[2], work.absolutePath(), seed);
    soak.run(actions, minutes);
    return 0;
}
