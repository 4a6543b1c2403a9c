// « Partie libre »: a classic game under club rules against 1 to 3 computer opponents. The
// player's rack and moves entered as in the duplicate window, the computer's moves shown after a
// short pause and named, pass, exchange, undo, a hint, the final summary. The game itself is
// libre::Game; this window shows it and feeds it.
#pragma once

#include "app/common/BoardView.h"
#include "app/common/GameWordList.h"
#include "app/common/ModeWindow.h"
#include "app/common/MoveEntry.h"
#include "app/libre/LibreRack.h"
#include "app/libre/LibreThinking.h"
#include "core/Entry.h"
#include "files/FileLock.h"
#include "libre/Game.h"
#include "libre/Record.h"

#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace app {

class LibreCoach;

class LibreWindow : public QWidget, public ModeWindow {
    Q_OBJECT
  public:
    using LexiconFuture = QFuture<std::shared_ptr<const dict::Lexicon>>;
    // `leavesFile`: the expert's leave values; records go to `dataFolder`/libre (the user's data
    // folder when empty).
    LibreWindow(LexiconFuture lexicon, const QString& leavesFile, const QString& dataFolder = {},
                QWidget* parent = nullptr);
    ~LibreWindow() override;

    // Starts a game on bag `seed` once the word lists are ready.
    void start(std::uint32_t seed, const QList<libre::Seat>& seats);
    // Asks for the opponents, their levels and who begins, then starts the game.
    void askNewGame();
    // The last game, when it was left unfinished, is offered again; else askNewGame().
    void offerResumeOrNew();
    void offerResumeOrStart() override {
        if (!game())
            offerResumeOrNew();
    }
    // Takes up the game of `fileName` (in the records' folder) where it stopped; refused, the
    // reason shown and its file left as it is, when it does not replay exactly or is open in
    // another running instance.
    bool resumeRecord(const QString& fileName, const libre::Record& record);
    // The imported word list the window's games are played with (empty: the game's own), kept
    // in their records: `name` is the list in use when the window is made.
    void setWordList(const QString& name);
    // Another list is in use: the next game takes it; a game under way keeps its own to its end.
    void useWordList(LexiconFuture lexicon, const QString& name) override;
    const QString& wordListName() const { return m_list.name(); }
    void waitUntilReady();
    // The pause before a computer move is shown (tests: 0).
    void setPause(int ms) { m_pauseMs = ms; }

    libre::Game* game() const { return m_game.get(); }
    const core::Entry& entry() const { return m_entry.entry(); }
    BoardView* boardView() const { return m_board; }
    LibreRack* rack() const { return m_rack; }
    QLineEdit* moveField() const { return m_moveField; }
    QString judgementText() const;
    QString lastMoveText() const;
    QString scoresText() const;
    QString tilesLeftText() const;
    QString hintText() const;
    QString summaryText() const;
    QString recordFile() const { return m_recordName; }
    QString recordError() const { return m_recordError; }
    // The number of a game « au hasard »: 1 to 99,999.
    static std::uint32_t randomGameNumber();
    // Says why the record could not be written, and offers to retry or to go on unrecorded.
    void recordFailed();
    bool ownsRecord() const { return m_recordLock.owns(); }
    // The coach's word on the player's last turn, by the expert's equity.
    QString coachText() const;
    LibreCoach* coach() const { return m_coach; }
    bool computerPending() const { return m_computerTimer.isActive() || m_thinking->busy(); }

    // The player's actions.
    void playEntered();
    void pass();
    void exchange(const QString& tiles);
    void askExchange();
    void undo();
    void hint();
    void showRacks(bool shown);

  signals:
    void gameFinished(const QString& recordFile);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void handle(const QList<libre::Event>& events);
    void afterPlayer(const QList<libre::Event>& events);
    void computerTurn();
    void refresh();
    // The entry's view of this game.
    MoveEntry::Game entryGame();
    void newTurn();
    void saveRecord();
    QString seatTitle(int seat) const;
    // The move log's line for `event`; empty for those it does not show.
    QString logLine(const libre::Event& event) const;
    void inform(const QString& name, const QString& text, std::function<void()> then);
    void takeNextList();
    // A new list in m_list: its graph is awaited, and named in the title.
    void listChanged();

    GameWordList m_list;
    QFutureWatcher<std::shared_ptr<const dict::Lexicon>> m_lexiconWatcher;
    std::shared_ptr<const dict::Lexicon> m_lexicon;
    std::shared_ptr<const libre::Leaves> m_leaves;
    std::function<void()> m_pendingStart;
    QString m_dataFolder;
    QString m_recordName;
    QString m_recordError;
    QString m_leavesProblem; // why the leave values could not be read
    QLabel* m_leavesWarning = nullptr;
    // The player chose to go on with a game whose record cannot be written: asked no more.
    bool m_unrecorded = false;
    files::FileLock m_recordLock; // the game's record is written by this instance alone
    QDateTime m_started;

    std::unique_ptr<libre::Game> m_game;
    QList<libre::Game::State> m_undo; // before each of the player's turns
    MoveEntry m_entry;
    bool m_racksShown = false;
    int m_pauseMs = 900;
    QTimer m_computerTimer;
    LibreThinking* m_thinking = nullptr;
    QString m_lastMove;
    QString m_hint;
    // The champion's hint, worked out on another thread for the turn it was asked in.
    QFutureWatcher<QString> m_hintWatcher;
    int m_hintTurn = -1;
    std::optional<core::Move> m_marked;

    BoardView* m_board = nullptr;
    LibreRack* m_rack = nullptr;
    QLabel* m_title = nullptr;
    QLineEdit* m_moveField = nullptr;
    QLabel* m_judgement = nullptr;
    QLabel* m_last = nullptr;
    QLabel* m_scores = nullptr;
    QLabel* m_tilesLeft = nullptr;
    QLabel* m_hintLabel = nullptr;
    LibreCoach* m_coach = nullptr;
    QLabel* m_summary = nullptr;
    QListWidget* m_log = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_pass = nullptr;
    QPushButton* m_exchange = nullptr;
    QPushButton* m_undoButton = nullptr;
    QPushButton* m_hintButton = nullptr;
    QCheckBox* m_racksBox = nullptr;
};

} // namespace app
