// The main window: builds the controls, routes events to the rules and mirrors the state.
#pragma once

#include "app/classic/Widgets.h"
#include "app/wordlists/WordListChoice.h"
#include "board/BankImg.h"
#include "classic/GameState.h"
#include "classic/Ports.h"
#include "coach/Analyst.h"
#include "duplicate/Record.h"
#include "rack/RackDrag.h"

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QHelpEvent;
class QLabel;
class QLineEdit;
class QToolButton;

namespace app {

class CoachWindow;
class ArbiterWindow;
class DuplicateWindow;
class LibreWindow;
class GamesWindow;
class StudyWindow;
class WordListsWindow;

class TForm1 : public QWidget, public classic::Pictures, public classic::GameEvents {
  public:
    // `siteAddress` is the author's web site, opened unchanged.
    TForm1(classic::Dialogs& dialogs, const QString& siteAddress, QWidget* parent = nullptr);
    ~TForm1() override;

    classic::GameState& state() { return m_state; }
    const rack::RackDrag& rackDrag() const { return m_rack; }

    // The handlers the player's mouse and keyboard reach.
    void FormActivate();
    void Shape2MouseDown(int x, int y); // (x, y) in board picture pixels
    void PlaceHClick();
    void PlaceVClick();
    void SpeedButton1Click();
    void SpeedButton4Click();
    void BB3Click();
    void BA00Click();
    void BI0Click();
    void slotPress(int slot); // Img8MouseDown .. Img13MouseDown, and Img14MouseUp for slot 7
    void slotMove(int slot);  // Img8MouseMove .. Img14MouseMove
    void Image2MouseDown();
    void Image2MouseMove();

    // What the pictures show, for the scenario runner and tests.
    const QImage& boardPicture() const { return m_board; }
    const QImage& emptyBoardPicture() const { return m_emptyBoard; }
    const QImage& tilePicture(int index) const {
        return m_tiles.at(static_cast<std::size_t>(index));
    }
    const QImage& emptySlotPicture() const { return m_emptySlot; }
    QImage slotPicture(int slot) const;
    QLineEdit* wordField() const { return m_jeVe; }
    QWidget* control(const QString& name) const;
    // Window moves asked for so far (the platform may refuse to really move an offscreen window).
    int moveRequests() const { return m_moveRequests; }

    // The coach: its window (F2 or the small button), and what the scenario runner reads once
    // every event has reached it.
    void toggleCoach();
    // Whether the coach window is open and where is kept between runs (the game, not the runner).
    void rememberCoachWindow();
    // Runs `work` once, as soon as the window's first picture has been painted.
    void afterFirstPicture(std::function<void()> work) { m_afterFirstPicture = std::move(work); }
    // « Mes parties » (F4, or from the coach's window): opens it, or closes it when open.
    void toggleGames();
    GamesWindow* gamesWindow() const { return m_gamesWindow.get(); }
    QString coachBlock();
    // The window of the way of playing `name` (its key or its button, app/classic/Modes.h):
    // opened, or brought to the front.
    void openMode(const QString& name);
    // Every way of playing named by an option `--NAME` among `arguments`, opened.
    void openModes(const QStringList& arguments);
    QWidget* modeWindow(const QString& name) const;
    void openDuplicate() { openMode(QStringLiteral("duplicate")); }
    DuplicateWindow* duplicateWindow() const;
    LibreWindow* libreWindow() const;
    StudyWindow* studyWindow() const;
    ArbiterWindow* arbiterWindow() const;
    // The word graph of the list in use, for the windows the main window opens: the coach's
    // when it has one, else built afresh.
    QFuture<std::shared_ptr<const dict::Lexicon>> lexiconInUse() const;
    // A duplicate game ended with this share of the tops, its record under `fileName`.
    void duplicateFinished(const QString& fileName, int share);
    // A game of another window ended: « Mes parties », when open, lists it anew.
    void gameRecorded();
    QString pressHint();

    // The word list in use, for every lookup of the game: the classic window's (through the
    // state's WordFolder), the coach's finder, and whoever else runs the finder.
    WordListChoice& wordLists() { return m_wordLists; }
    // The game, not the runner: the list kept in the settings is put to use (a missing or
    // damaged one is reported once the window is up, and the game's own list serves).
    void rememberWordList();
    // The same with the kept list already read and checked (WordListChoice::checkKept).
    void rememberWordList(const WordListChoice::Kept& kept);
    // « Listes de mots… »: the window that imports lists and chooses the one in use.
    void showWordListsWindow();

    // classic::GameEvents
    void moveCommitted(const classic::CommittedMove& move) override;
    void gameEnded(bool byStop) override;
    void newGameStarted() override;

    // classic::Pictures
    void paintTile(int col, int row, int tileIndex) override;
    void setSlotTile(int slot, int tileIndex) override;
    QString setSlotEmpty(int slot) override;
    QString reloadBoard() override;
    void settleRack() override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The form's own way to the boxes: a box may open in the middle of a handler, so the
    // window is brought up to date from the state first, and the player sees behind it what
    // has happened by then.
    class UpToDateDialogs : public classic::Dialogs {
      public:
        UpToDateDialogs(TForm1& form, classic::Dialogs& boxes) : m_form(form), m_boxes(boxes) {}
        void message(const QString& text) override;
        bool ask(const QString& text, std::optional<QPoint> topLeft) override;
        void closeMainWindow() override;
        bool openPage(const QString& target) override;

      private:
        TForm1& m_form;
        classic::Dialogs& m_boxes;
    };

    void buildControls();
    void refresh();
    void notePosition();
    void showCoach();
    void startAnalyst();
    bool boardToolTip(QHelpEvent* event);
    // The coach's state for the next run, once: when the game's window closes.
    void saveCoachWindow();
    void clearLaidTiles();
    const QImage& sharpTile(int index, qreal dpr);
    QImage sharpBoard(qreal dpr);
    void startWindowMove(QMouseEvent* event);
    QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                     const QFont& font, const QString& colour);

    classic::GameState m_state;
    UpToDateDialogs m_dialogs;
    classic::Context m_ctx{m_state, m_dialogs, *this, this};
    QString m_siteAddress;
    bool m_started = false;
    int m_moveRequests = 0;
    QPointF m_dragFrom; // pointer position when a manual window move began
    bool m_followingPointer = false;

    board::TBankImg Bank;
    std::array<QImage, 27> m_tiles;
    QImage m_board;
    QImage m_emptyBoard;
    QImage m_emptySlot;
    rack::RackDrag m_rack;

    // For screens of a higher pixel density: what the pictures show, drawn again at the
    // screen's ratio by our own code (the pictures above stay the ones the rules paint).
    std::array<std::array<int, 16>, 16> m_laid{}; // [col][row]: tile index laid there, or -1
    bool m_boardIsDrawn = true;      // the empty board is our drawing, not a picture of its own
    bool m_emptySlotIsDrawn = false; // the same for the empty-slot picture
    qreal m_sharpRatio = 0;
    std::array<QImage, 27> m_sharpTiles;
    QImage m_sharpEmptyBoard;

    QWidget* Panel4 = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Label2 = nullptr;
    PictureBox* Image1 = nullptr;
    PictureBox* Image2 = nullptr;
    std::array<PictureBox*, 7> m_slots{};
    std::array<PictureBox*, 27> m_strip{}; // the tile pictures under the board
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_jeVe = nullptr;
    QLineEdit* m_st = nullptr;
    QLineEdit* m_st2 = nullptr;
    QLineEdit* m_val = nullptr;
    QLabel* m_label8 = nullptr;
    QLabel* m_label9 = nullptr;

    WordListChoice m_wordLists;
    std::unique_ptr<coach::Coach> m_coach;
    std::unique_ptr<coach::Analyst> m_analyst;
    std::unique_ptr<CoachWindow> m_coachWindow;
    std::unique_ptr<GamesWindow> m_gamesWindow;
    // The windows of the ways of playing, by name, made when first opened.
    std::map<QString, std::unique_ptr<QWidget>> m_modeWindows;
    // The records for the coach's chart, read off the interface thread when its window first
    // opens.
    QFutureWatcher<coach::Coach::PastGames> m_pastGames;
    std::unique_ptr<WordListsWindow> m_wordListsWindow;
    duplicate::FinishedShares m_duplicateShares;
    bool m_rememberCoach = false;
    bool m_coachSaved = false; // the coach's state written at the close
    QString m_positionKey;     // what the coach was last told the player faces
    int m_gameSerial = 0;
    std::function<void()> m_afterFirstPicture;
};

} // namespace app
