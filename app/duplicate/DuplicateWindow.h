// The duplicate window: a numbered game or one's own draws, a turn with its clock, the move laid
// tile by tile or typed, judged live under club rules, the top after each turn, the sheet and
// the summary. The game itself is duplicate::Game; this window shows it and feeds it.
#pragma once

#include "app/common/BoardView.h"
#include "app/common/GameWordList.h"
#include "app/common/ModeWindow.h"
#include "app/common/MoveEntry.h"
#include "app/common/RackView.h"
#include "app/common/TileDrag.h"
#include "app/duplicate/DuplicateSheet.h"
#include "clubclient/Player.h"
#include "core/Entry.h"
#include "dict/Lexicon.h"
#include "duplicate/Game.h"
#include "duplicate/Record.h"
#include "duplicate/Sheet.h"
#include "files/FileLock.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTimer;

namespace app {

class DuplicateWindow : public QWidget, public ModeWindow {
    Q_OBJECT
  public:
    using LexiconFuture = QFuture<std::shared_ptr<const dict::Lexicon>>;
    // The word graph as the coach has it built, off the interface thread; the window waits
    // for it without blocking.
    // Records go to `dataFolder`/duplicate (the user's data folder when empty).
    explicit DuplicateWindow(LexiconFuture lexicon, const QString& dataFolder = {},
                             QWidget* parent = nullptr);
    // The word graph built afresh from a folder of word lists, off the interface thread.
    static LexiconFuture buildLexicon(const QString& osFolder);
    // The window's size until the player changes it: the board and a long game's sheet whole.
    static QSize defaultSize() { return {1060, 700}; }
    ~DuplicateWindow() override;

    // Starts a game once the word lists are ready (at once when they are). `minutes` 0: no clock.
    void startNumbered(std::uint32_t number, int minutes);
    void startOwn(int minutes);
    // The numbered game `number` played again from the start (a new record), at the time per
    // move last chosen.
    void replayNumbered(std::uint32_t number,
                        duplicate::Game::DrawRule rule = duplicate::Game::DrawRule::Reshuffle);
    // Asks which game to play (numbered or own draws, the time per move), then starts it; the
    // choices are remembered.
    void askNewGame();
    // At the window's opening: the game left unfinished last time is offered again, else a new
    // game is asked for.
    void offerResumeOrNew();
    void offerResumeOrStart() override {
        if (!game())
            offerResumeOrNew();
    }
    // Takes up a recorded game at the turn where it stopped; false when it does not replay
    // exactly: the player is told which turn, the file is kept as it is and a new game is asked
    // for.
    bool resumeRecord(const duplicate::RecordFolder::Loaded& loaded);
    // Another word list is in use (`name`, empty for the game's own): the next game takes it,
    // a game under way keeps the one it began with to its end.
    void useWordList(LexiconFuture lexicon, const QString& name) override;
    // The list of the game in the window, or of the next one when none is under way.
    const QString& wordListName() const { return m_list.name(); }
    // Whether this window owns the record of its game (no other instance can write it).
    bool ownsRecord() const { return m_recordLock.owns(); }
    const duplicate::RecordFolder& records() const { return m_records; }
    QString recordError() const { return m_recordError; }
    // Waits until the word lists are read (tests).
    void waitUntilReady();

    duplicate::Game* game() const { return m_game.get(); }
    const core::Entry& entry() const { return m_entry.entry(); }
    BoardView* boardView() const { return m_board; }
    RackView* rackView() const { return m_rack; }
    QLineEdit* moveField() const { return m_moveField; }
    QString judgementText() const;
    QString clockText() const;
    bool reviewing() const { return m_reviewing; }
    DuplicateSheet* sheet() const { return m_sheet; }
    QString summaryText() const;
    QString turnText() const;
    QListWidget* bestList() const { return m_bestList; }
    // What the turn's panel says: the draw as called, a rejection, the top and your move.
    QString announcement() const;
    // Training games (chosen in the new game's dialog, off by default, as clubs play): Enter
    // asks before it plays a move that would be refused while time is left, and the clock can
    // be paused; the record says the game was one. `setTraining` sets it for the next games.
    void setTraining(bool on) { m_trainingChoice = on; }
    bool training() const { return m_training; }
    void togglePause();
    bool paused() const { return m_paused; }
    // The clock's source: tests step it by hand instead of the timer.
    void setTicks(duplicate::TickSource* ticks);

    // « Rejoindre une partie de club »: asks for the address, the session, its code and a name,
    // then plays the session's turns here (the same board, entry and clock), each answer sent
    // to the server; the window's own game, if any, waits in its record.
    void askJoinClub();
    void joinClub(const QString& address, const QString& session, const QString& code,
                  const QString& name);
    void leaveClub();
    clubclient::Player* clubPlayer() const { return m_club.get(); }
    // What the window says of the club session: the last acknowledgement, the connection.
    QString clubStatus() const;
    const QList<duplicate::Turn>& clubTurns() const { return m_clubTurns; }

    // The player's actions.
    void submitEntered();
    void nextDraw();
    void offerOwnDraw(const QString& tiles);

  signals:
    // A game ended, with its share of the tops (its record written, under `fileName`).
    void gameFinished(const QString& fileName, int share);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether a move can be entered now: the window's own turn, or a club turn under way.
    bool entryOpen() const;
    const game::Grid& entryBoard() const;
    QString entryDraw() const;
    void clubTurnStarted(const clubclient::Turn& turn);
    void clubTopShown(const clubclient::Top& top);
    void clubEnded();
    void sendClubAnswer();
    void showClubTurn();
    void refreshClubEntry();
    void refreshClubClock();
    void saveClubRecord(bool ended);
    void whenReady(std::function<void()> then);
    void begin(std::function<QList<duplicate::Event>(duplicate::Game&)> start, int minutes);
    void makeGame(int minutes);
    void saveRecord();
    void flushRecord(); // writes the record when a turn's is still to be written
    // Shows `text` in a box named `name`, then runs `then` once it is closed.
    void inform(const QString& name, const QString& text, std::function<void()> then);
    void handle(const QList<duplicate::Event>& events);
    void afterTurn(const QList<duplicate::Event>& events);
    void showTurn();
    QString thinkingText() const;
    QString reviewText(const duplicate::Turn& t) const;
    void showBestWords();
    void showSummary();
    // The entry's view of this game.
    MoveEntry::Game entryGame();
    void refreshClock();
    void refreshSheet();
    void findMovesAhead();
    void showChosenBest(int row);
    void enterPressed();

    GameWordList m_list;
    void takeNextList();
    // A new list in m_list: its graph is awaited, and named in the title.
    void listChanged();
    QString m_dataFolder;
    duplicate::RecordFolder m_records;
    QString m_recordName;
    files::FileLock m_recordLock; // the game's record is written by this instance alone
    QDateTime m_started;
    int m_minutes = 0;
    QString m_recordError;
    bool m_recordPending = false;
    QFutureWatcher<std::shared_ptr<const dict::Lexicon>> m_lexiconWatcher;
    std::shared_ptr<const dict::Lexicon> m_lexicon;
    std::function<void()> m_pendingStart;

    std::unique_ptr<duplicate::Game> m_game;
    std::unique_ptr<duplicate::TickSource> m_ownTicks; // the timer, unless a test hands ticks
    QMetaObject::Connection m_tickConnection;
    duplicate::ManualTicks m_relay; // what the game counts: the ticks outside the reviews
    int m_aheadSerial = -1;
    MoveEntry m_entry;
    bool m_reviewing = false;
    bool m_trainingChoice = false; // for the next game
    bool m_training = false;       // the game in progress
    bool m_paused = false;
    QList<duplicate::BestWord> m_bestWords; // the turn just played, per word
    int m_topWords = 0;                     // the words placed by the moves at the top's points
    QString m_ownMessage;
    game::Grid m_boardBefore{}; // the board the last turn was played on
    game::Grid m_blanksBefore{};

    BoardView* m_board = nullptr;
    RackView* m_rack = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_clock = nullptr;
    QLineEdit* m_moveField = nullptr;
    QLabel* m_judgement = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_newGame = nullptr;
    QPushButton* m_pause = nullptr;
    QWidget* m_ownBox = nullptr;
    QLineEdit* m_ownField = nullptr;
    QLabel* m_ownLabel = nullptr;
    QLabel* m_turnResult = nullptr;
    QListWidget* m_bestList = nullptr;
    DuplicateSheet* m_sheet = nullptr;
    QLabel* m_summary = nullptr;
    TileDrag* m_drag = nullptr;
    QPointer<QDialog> m_newGameDialog;

    // The club session joined, if any.
    std::unique_ptr<clubclient::Player> m_club;
    QString m_clubTitle;
    clubclient::Turn m_clubTurn;
    game::Grid m_clubBoard{};
    game::Grid m_clubBlanks{};
    QList<duplicate::Turn> m_clubTurns;
    bool m_clubSent = false; // Enter pressed this turn: each change is sent from then on
    QString m_clubMessage;
    QString m_clubRecordName;
    QDateTime m_clubStarted;
    QTimer* m_clubClock = nullptr;
    QPushButton* m_joinClub = nullptr;
};

} // namespace app
