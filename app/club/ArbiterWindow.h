// « Arbitrage »: the arbiter's window for a club session. It creates the session (a numbered
// game or the arbiter's own draws, the time per turn, judged at once or not), starts
// `brivane-club` on this machine or uses one already running, shows the join code, the address
// and the QR code in large type, runs the turns, types the paper players' slips, and shows each
// top, the ranking and the group's ranking; the end gives the results sheet. The session itself
// is clubclient::Arbiter; this window only builds controls and routes events.
#pragma once

#include "app/common/BoardView.h"
#include "app/common/ModeWindow.h"
#include "clubclient/Arbiter.h"
#include "clubclient/Server.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace app {

class ArbiterWindow : public QWidget, public ModeWindow {
    Q_OBJECT
  public:
    // `serverProgram`: the path of `brivane-club` (the game folder's, next to the game);
    // `dataFolder`: the server's data folder when started here (empty: its default).
    explicit ArbiterWindow(const QString& serverProgram, const QString& dataFolder = {},
                           QWidget* parent = nullptr);
    ~ArbiterWindow() override;
    // The session is judged by the server, with its own list.
    void useWordList(LexiconFuture, const QString&) override {}

    // The session's settings and how to reach the server, as the form holds them.
    void setSettings(const clubclient::SessionSettings& settings);
    // Starts the server here listening on `listen` (port 0: a free one), then creates the
    // session.
    void createWithOwnServer(const QString& listen = QStringLiteral("0.0.0.0:8950"));
    // Creates the session on a server already running at `address` with the arbiter's `key`.
    void createOnServer(const QString& address, const QString& key);

    // The arbiter's actions, as the buttons do them.
    void startOrNext();
    void ringBell();
    void endSession();
    void offerDraw(const QString& letters);
    void addPaperPlayer(const QString& name);
    // A slip typed in: "3 PAIES H4" (player number, word, coordinate); false with the reason
    // shown when it is not of that form.
    bool typeSlip(const QString& line);
    // Writes the results sheet to `path` (.html, .pdf or .csv); empty on success, else why.
    void saveResults(const QString& path, std::function<void(const QString& error)> done);

    clubclient::Arbiter* arbiter() const { return m_arbiter; }
    clubclient::Server* server() const { return m_server; }
    QString codeText() const;
    QString addressText() const;
    QString clockText() const;
    QString slipJudgement() const;
    QString statusText() const;
    QTableWidget* rankingTable() const { return m_ranking; }
    QTableWidget* groupTable() const { return m_group; }
    QTableWidget* topsTable() const { return m_tops; }
    // Who is there and who has answered the turn under way (never what).
    QTableWidget* playersTable() const { return m_players; }
    // The join QR code as painted (empty before the session exists).
    QPixmap qrPixmap() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void create();
    void created(const QString& session, const QString& code);
    void showTurn(const clubclient::Turn& turn);
    void showTop(const clubclient::Top& top);
    void showRanking(QTableWidget* table, const QList<clubclient::Ranked>& ranking, bool group);
    void refreshButtons();
    void showSeats();
    void refreshClock();
    void saveResultsAsked();
    void status(const QString& text);

    QString m_serverProgram;
    QString m_dataFolder;
    clubclient::Arbiter* m_arbiter = nullptr;
    clubclient::Server* m_server = nullptr;
    QString m_address;     // the server as this machine reaches it
    QString m_roomAddress; // as the players' devices reach it

    QSpinBox* m_game = nullptr;
    QRadioButton* m_numbered = nullptr;
    QRadioButton* m_own = nullptr;
    QSpinBox* m_seconds = nullptr;
    QCheckBox* m_announce = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_groupName = nullptr;
    QRadioButton* m_startHere = nullptr;
    QRadioButton* m_useRunning = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_serverAddress = nullptr;
    QLineEdit* m_key = nullptr;
    QPushButton* m_create = nullptr;
    QWidget* m_setup = nullptr;

    QLabel* m_code = nullptr;
    QLabel* m_joinAddress = nullptr;
    QLabel* m_qr = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_draw = nullptr;
    QLabel* m_status = nullptr;
    BoardView* m_board = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_bell = nullptr;
    QPushButton* m_end = nullptr;
    QPushButton* m_results = nullptr;
    QWidget* m_ownBox = nullptr;
    QLineEdit* m_ownDraw = nullptr;
    QLineEdit* m_paperName = nullptr;
    QLineEdit* m_slip = nullptr;
    QLabel* m_slipJudgement = nullptr;
    QTableWidget* m_tops = nullptr;
    QTableWidget* m_players = nullptr;
    QTableWidget* m_ranking = nullptr;
    QTableWidget* m_group = nullptr;
    QTimer* m_tick = nullptr;
    bool m_started = false;
};

} // namespace app
