// « Arbitrage »: the controls of a club session and what the server says of it.
#include "app/club/ArbiterWindow.h"

#include "app/common/MoveSquares.h"
#include "clubclient/Played.h"
#include "clubclient/QrCode.h"
#include "clubclient/Results.h"
#include "duplicate/Sheet.h"
#include "files/SafeFile.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace {

// Runs a club session from one window: the arbiter's choices go to a clubclient::Arbiter, and the
// display follows the signals it sends back. Creating a session first stores the settings in the
// arbiter, then connects, to a server started here or to one already running; the session itself
// is asked for once the connection opens. After that, each turn goes from showTurn, which starts
// the clock, to showTop, which stops it and updates the rankings. Which controls are usable is
// worked out in refreshButtons from the arbiter's state and m_started, so it has to run after each
// change of either.
QPixmap qrPicture(const QString& text, int size) {
    const clubclient::QrModules m = clubclient::qrModules(text);
    // Without modules the result is a null pixmap, which leaves the label without a picture.
    if (m.empty())
        return {};
    // Four empty modules on each side. A code of 25 modules asked at 220 pixels gives n = 33,
    // cells of 220 / 33 = 6 pixels and a picture 198 wide: whole-pixel cells keep the edges sharp,
    // at the cost of a slightly smaller picture.
    const int n = int(m.size()) + 8; // the quiet border
    // At least one pixel per module, even if the picture then exceeds the size asked for.
    const int cell = std::max(1, size / n);
    QPixmap pixmap(n * cell, n * cell);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    // The shift by 4 skips the border; rows run down the picture and columns across it.
    for (int r = 0; r < int(m.size()); ++r)
        for (int c = 0; c < int(m.size()); ++c)
            if (m[r][c])
                p.fillRect((c + 4) * cell, (r + 4) * cell, cell, cell, Qt::black);
    return pixmap;
}

// Starts without rows: those who fill the table add or resize them. Cells cannot be edited, since
// they only reflect what the server reported.
QTableWidget* table(QWidget* parent, const QString& name, const QStringList& headers) {
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

} // namespace

ArbiterWindow::ArbiterWindow(const QString& serverProgram, const QString& dataFolder,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_serverProgram(serverProgram), m_dataFolder(dataFolder) {
    setObjectName(QStringLiteral("ArbiterWindow"));
    setWindowTitle(QStringLiteral("Arbitrage"));
    // Both are children of the window, as the widgets are, so Qt deletes them with it and the
    // destructor has nothing to do.
    m_arbiter = new clubclient::Arbiter(this);
    m_server = new clubclient::Server(this);

    // The session to create.
    m_setup = new QGroupBox(QStringLiteral("Nouvelle séance"), this);
    auto* form = new QFormLayout(m_setup);
    m_numbered = new QRadioButton(QStringLiteral("Partie n°"), m_setup);
    m_numbered->setChecked(true);
    m_game = new QSpinBox(m_setup);
    m_game->setObjectName(QStringLiteral("ArbiterGame"));
    // Starts at 1 because a game of 0 stands for the arbiter's own draws in the settings; the
    // upper end is the largest 32-bit signed integer.
    m_game->setRange(1, 2147483647);
    m_own = new QRadioButton(QStringLiteral("Mes tirages"), m_setup);
    auto* gameRow = new QHBoxLayout;
    gameRow->addWidget(m_numbered);
    gameRow->addWidget(m_game);
    gameRow->addWidget(m_own);
    form->addRow(QStringLiteral("Partie :"), gameRow);
    m_seconds = new QSpinBox(m_setup);
    m_seconds->setObjectName(QStringLiteral("ArbiterSeconds"));
    // From half a minute to ten minutes. The arrows move by 30 seconds, but a value in between,
    // such as 45, can be typed.
    m_seconds->setRange(30, 600);
    m_seconds->setSingleStep(30);
    m_seconds->setValue(180);
    m_seconds->setSuffix(QStringLiteral(" s"));
    form->addRow(QStringLiteral("Temps par tour :"), m_seconds);
    m_announce = new QCheckBox(QStringLiteral("Juger chaque réponse dès qu'elle arrive"), m_setup);
    m_announce->setChecked(true);
    form->addRow(QString(), m_announce);
    m_title = new QLineEdit(QStringLiteral("Séance du club"), m_setup);
    m_title->setObjectName(QStringLiteral("ArbiterTitle"));
    m_title->setMaxLength(60);
    form->addRow(QStringLiteral("Titre :"), m_title);
    m_groupName = new QLineEdit(m_setup);
    m_groupName->setObjectName(QStringLiteral("ArbiterGroup"));
    m_groupName->setMaxLength(40);
    m_groupName->setPlaceholderText(QStringLiteral("facultatif : un simultané entre clubs"));
    form->addRow(QStringLiteral("Groupe :"), m_groupName);
    m_startHere =
        new QRadioButton(QStringLiteral("Lancer le serveur sur cette machine, port"), m_setup);
    m_startHere->setChecked(true);
    m_port = new QSpinBox(m_setup);
    // Leaves out the ports below 1024, which many systems reserve for privileged programs.
    m_port->setRange(1024, 65535);
    m_port->setValue(8950);
    auto* hereRow = new QHBoxLayout;
    hereRow->addWidget(m_startHere);
    hereRow->addWidget(m_port);
    hereRow->addStretch(1);
    form->addRow(QStringLiteral("Serveur :"), hereRow);
    m_useRunning = new QRadioButton(QStringLiteral("Utiliser un serveur déjà lancé :"), m_setup);
    // The same port as the default for a server started here, so the two choices agree until one
    // is edited.
    m_serverAddress = new QLineEdit(QStringLiteral("127.0.0.1:8950"), m_setup);
    m_key = new QLineEdit(m_setup);
    m_key->setEchoMode(QLineEdit::Password); // the arbiter's key is a secret
    m_key->setPlaceholderText(QStringLiteral("clé d'arbitre"));
    // Filled in from the data folder given to the window, or from the program's usual one when
    // none was given.
    m_key->setText(
        clubclient::Server::keyIn(dataFolder.isEmpty() ? files::dataFolder() : dataFolder));
    auto* runningRow = new QHBoxLayout;
    runningRow->addWidget(m_useRunning);
    runningRow->addWidget(m_serverAddress, 1);
    runningRow->addWidget(m_key, 1);
    form->addRow(QString(), runningRow);
    m_create = new QPushButton(QStringLiteral("Créer la séance"), m_setup);
    m_create->setObjectName(QStringLiteral("ArbiterCreate"));
    form->addRow(QString(), m_create);

    // How to join, in large type.
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("ArbiterCode"));
    m_code->setStyleSheet(QStringLiteral("font-size: 36px; font-weight: bold;"));
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_joinAddress = new QLabel(this);
    m_joinAddress->setObjectName(QStringLiteral("ArbiterAddress"));
    m_joinAddress->setStyleSheet(QStringLiteral("font-size: 20px;"));
    m_joinAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_qr = new QLabel(this);
    m_qr->setObjectName(QStringLiteral("ArbiterQr"));
    m_qr->setAccessibleName(QStringLiteral("Code QR pour rejoindre la séance"));

    // The turn.
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("ArbiterClock"));
    m_clock->setStyleSheet(QStringLiteral("font-size: 40px; font-weight: bold;"));
    // Reserves three times the width of 00:00, so that the draw beside the clock does not shift as
    // the digits change.
    m_clock->setMinimumWidth(m_clock->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) * 3);
    m_clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_draw = new QLabel(this);
    m_draw->setObjectName(QStringLiteral("ArbiterDraw"));
    m_draw->setStyleSheet(QStringLiteral("font-size: 30px; letter-spacing: 4px;"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ArbiterStatus"));
    m_status->setWordWrap(true);
    m_board = new BoardView(this);
    m_board->setObjectName(QStringLiteral("ArbiterBoard"));
    m_start = new QPushButton(QStringLiteral("Démarrer"), this);
    m_start->setObjectName(QStringLiteral("ArbiterStart"));
    m_bell = new QPushButton(QStringLiteral("Gong"), this);
    m_bell->setObjectName(QStringLiteral("ArbiterBell"));
    m_bell->setToolTip(QStringLiteral("Finir le tour maintenant"));
    m_end = new QPushButton(QStringLiteral("Terminer la séance"), this);
    m_end->setObjectName(QStringLiteral("ArbiterEnd"));
    m_results = new QPushButton(QStringLiteral("Feuille de résultats…"), this);
    m_results->setObjectName(QStringLiteral("ArbiterResults"));
    m_ownBox = new QWidget(this);
    auto* ownRow = new QHBoxLayout(m_ownBox);
    ownRow->setContentsMargins(0, 0, 0, 0);
    ownRow->addWidget(new QLabel(QStringLiteral("Tirage :"), m_ownBox));
    m_ownDraw = new QLineEdit(m_ownBox);
    m_ownDraw->setObjectName(QStringLiteral("ArbiterOwnDraw"));
    // A draw has at most the seven letters of a full rack.
    m_ownDraw->setMaxLength(7);
    ownRow->addWidget(m_ownDraw);
    auto* drawButton = new QPushButton(QStringLiteral("Tirer"), m_ownBox);
    ownRow->addWidget(drawButton);

    // Paper players and their slips.
    auto* paper = new QGroupBox(QStringLiteral("Joueurs sur papier"), this);
    auto* paperForm = new QFormLayout(paper);
    m_paperName = new QLineEdit(paper);
    m_paperName->setObjectName(QStringLiteral("ArbiterPaperName"));
    m_paperName->setMaxLength(30);
    m_paperName->setPlaceholderText(QStringLiteral("nom, puis Entrée"));
    paperForm->addRow(QStringLiteral("Ajouter :"), m_paperName);
    m_slip = new QLineEdit(paper);
    m_slip->setObjectName(QStringLiteral("ArbiterSlip"));
    m_slip->setPlaceholderText(QStringLiteral("n° MOT coordonnée, puis Entrée : 3 PAIES H4"));
    paperForm->addRow(QStringLiteral("Bulletin :"), m_slip);
    m_slipJudgement = new QLabel(paper);
    m_slipJudgement->setObjectName(QStringLiteral("ArbiterSlipJudgement"));
    m_slipJudgement->setWordWrap(true);
    paperForm->addRow(QString(), m_slipJudgement);

    m_tops = table(this, QStringLiteral("ArbiterTops"),
                   {QStringLiteral("Tour"), QStringLiteral("Top"), QStringLiteral("Points"),
                    QStringLiteral("Réponses")});
    m_players = table(this, QStringLiteral("ArbiterPlayers"),
                      {QStringLiteral("N°"), QStringLiteral("Nom"), QStringLiteral("Jeu"),
                       QStringLiteral("Réponse")});
    m_ranking = table(this, QStringLiteral("ArbiterRanking"),
                      {QStringLiteral("Rang"), QStringLiteral("N°"), QStringLiteral("Nom"),
                       QStringLiteral("Total"), QStringLiteral("Écart")});
    m_group = table(this, QStringLiteral("ArbiterGroupRanking"),
                    {QStringLiteral("Rang"), QStringLiteral("Séance"), QStringLiteral("Nom"),
                     QStringLiteral("Total"), QStringLiteral("Écart")});
    // Stays hidden unless the session created belongs to a group; created() decides.
    m_group->hide();

    auto* join = new QHBoxLayout;
    auto* joinText = new QVBoxLayout;
    joinText->addWidget(m_code);
    joinText->addWidget(m_joinAddress);
    join->addLayout(joinText, 1);
    join->addWidget(m_qr);
    auto* buttons = new QHBoxLayout;
    // The order of this list is the order of the buttons on screen.
    for (QPushButton* b : {m_start, m_bell, m_end, m_results})
        buttons->addWidget(b);
    auto* turnRow = new QHBoxLayout;
    turnRow->addWidget(m_draw, 1);
    turnRow->addWidget(m_clock);
    auto* left = new QVBoxLayout;
    left->addWidget(m_setup);
    left->addLayout(join);
    left->addLayout(turnRow);
    left->addWidget(m_ownBox);
    left->addLayout(buttons);
    left->addWidget(m_status);
    left->addWidget(m_board, 1);
    auto* rankings = new QHBoxLayout;
    rankings->addWidget(m_ranking);
    rankings->addWidget(m_group);
    auto* right = new QVBoxLayout;
    right->addWidget(paper);
    right->addWidget(new QLabel(QStringLiteral("Joueurs (qui a répondu, jamais quoi) :"), this));
    right->addWidget(m_players, 1);
    right->addWidget(new QLabel(QStringLiteral("Tops :"), this));
    right->addWidget(m_tops, 1);
    right->addWidget(new QLabel(QStringLiteral("Classement :"), this));
    right->addLayout(rankings, 2);
    // The left side takes three fifths of the width and the right side two: about 840 and 560 of
    // the initial 1400, less margins and spacing.
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 3);
    all->addLayout(right, 2);
    resize(1400, 850);

    m_tick = new QTimer(this);
    // Five ticks a second, so a displayed second changes at most about 0.2 s late. The timer runs
    // only from showTurn to showTop.
    m_tick->setInterval(200);
    connect(m_tick, &QTimer::timeout, this, &ArbiterWindow::refreshClock);

    connect(m_create, &QPushButton::clicked, this, &ArbiterWindow::create);
    connect(m_start, &QPushButton::clicked, this, &ArbiterWindow::startOrNext);
    connect(m_bell, &QPushButton::clicked, this, &ArbiterWindow::ringBell);
    connect(m_end, &QPushButton::clicked, this, &ArbiterWindow::endSession);
    connect(m_results, &QPushButton::clicked, this, &ArbiterWindow::saveResultsAsked);
    // Letters typed in lower case are accepted; the button and the Enter key take the same path.
    connect(drawButton, &QPushButton::clicked, this,
            [this] { offerDraw(m_ownDraw->text().toUpper()); });
    connect(m_ownDraw, &QLineEdit::returnPressed, this,
            [this] { offerDraw(m_ownDraw->text().toUpper()); });
    connect(m_paperName, &QLineEdit::returnPressed, this, [this] {
        addPaperPlayer(m_paperName->text());
        m_paperName->clear();
    });
    // A slip that was not sent stays in the field to be corrected, whereas a paper player's name
    // is cleared in every case.
    connect(m_slip, &QLineEdit::returnPressed, this, [this] {
        if (typeSlip(m_slip->text()))
            m_slip->clear();
    });

    // Two addresses are kept: this window reaches its own server through the loopback address,
    // while the players need one that works from their devices. m_address also serves later if the
    // server is reused.
    connect(m_server, &clubclient::Server::ready, this, [this] {
        m_address = QStringLiteral("127.0.0.1:%1").arg(m_server->port());
        m_roomAddress = clubclient::roomAddress(m_server->port());
        m_arbiter->connectTo(m_address, m_server->key());
    });
    // Creating had disabled the button; a server that does not start must give it back for another
    // try.
    connect(m_server, &clubclient::Server::failed, this, [this](const QString& why) {
        status(why);
        m_create->setEnabled(true);
    });
    connect(m_arbiter, &clubclient::Arbiter::connectionChanged, this, [this](bool connected) {
        // An open connection without a session is the first one, so the prepared settings are sent
        // now. With a session already there it is a reconnection, and creating again would open a
        // second session.
        if (connected && m_arbiter->session().isEmpty())
            m_arbiter->create(m_arbiter->settings());
        else if (!connected)
            status(QStringLiteral("Connexion au serveur perdue, nouvel essai…"));
        else
            status(QStringLiteral("Connecté."));
        refreshButtons();
    });
    connect(m_arbiter, &clubclient::Arbiter::created, this, &ArbiterWindow::created);
    connect(m_arbiter, &clubclient::Arbiter::seatsChanged, this, &ArbiterWindow::showSeats);
    connect(m_arbiter, &clubclient::Arbiter::turnStarted, this, &ArbiterWindow::showTurn);
    connect(m_arbiter, &clubclient::Arbiter::topShown, this, &ArbiterWindow::showTop);
    // Only the ranking is used here; the signal's second value is ignored.
    connect(m_arbiter, &clubclient::Arbiter::ended, this,
            [this](const QList<clubclient::Ranked>& ranking, int) {
                showRanking(m_ranking, ranking, false);
                status(
                    QStringLiteral("Séance terminée : « Feuille de résultats… » pour la garder."));
                refreshButtons();
            });
    connect(m_arbiter, &clubclient::Arbiter::paperPlayerAdded, this,
            [this](int player, const QString& name) {
                m_slipJudgement->setText(
                    QStringLiteral("%1 joue sur papier : joueur n° %2.").arg(name).arg(player));
            });
    connect(m_arbiter, &clubclient::Arbiter::slipAcknowledged, this,
            [this](int player, const clubclient::Ack& a) {
                // A number that is not among the paper players gives an empty name, and the rest
                // of the line still shows.
                const QString who = m_arbiter->paperPlayers().value(player);
                // The three texts go in by one call, so a name that itself holds something like %3
                // is not taken for a placeholder.
                QString text =
                    QStringLiteral("N° %1 %2 : %3 %4").arg(player).arg(who, a.word, a.coord);
                // Three outcomes: accepted with its points, refused with the reason, or only
                // received when no judgement came with the acknowledgement.
                if (a.judged)
                    text += a.legal ? QStringLiteral(" — %1 points").arg(a.points)
                                    : QStringLiteral(" — refusé : %1").arg(a.reason);
                else
                    text += QStringLiteral(" — reçu");
                m_slipJudgement->setText(text);
            });
    connect(m_arbiter, &clubclient::Arbiter::failed, this,
            [this](const QString& code, const QString& message) {
                // The code stands in for the message when the failure carries no text.
                status(message.isEmpty() ? code : message);
                if (code == u"draw")
                    m_ownDraw->selectAll();
                // Creating is offered again only while no session exists, so a failure during play
                // does not open the way to a second one.
                m_create->setEnabled(m_arbiter->session().isEmpty());
            });
    // No session exists yet, so this first pass disables the turn controls and hides the field for
    // own draws.
    refreshButtons();
}

ArbiterWindow::~ArbiterWindow() = default;

void ArbiterWindow::closeEvent(QCloseEvent* event) {
    // The server started here stops with the window (it keeps everything in its database).
    m_server->stop();
    QWidget::closeEvent(event);
}

void ArbiterWindow::setSettings(const clubclient::SessionSettings& s) {
    m_numbered->setChecked(s.game > 0);
    m_own->setChecked(s.game <= 0);
    // A game of 0 or less leaves the number box as it was, since its range starts at 1.
    if (s.game > 0)
        m_game->setValue(s.game);
    m_seconds->setValue(s.seconds);
    m_announce->setChecked(s.announce);
    m_title->setText(s.title);
    m_groupName->setText(s.group);
}

// A server started here listens on every network interface of the machine, so that the players'
// devices can reach it; the other choice uses the address and key as typed.
void ArbiterWindow::create() {
    if (m_startHere->isChecked())
        createWithOwnServer(QStringLiteral("0.0.0.0:%1").arg(m_port->value()));
    else
        createOnServer(m_serverAddress->text(), m_key->text());
}

namespace {

// Reads the form into one value. The game is 0 when the numbered choice is not checked, and this
// is what later brings up the field for own draws.
clubclient::SessionSettings settingsOf(QRadioButton* numbered, QSpinBox* game, QSpinBox* seconds,
                                       QCheckBox* announce, QLineEdit* title, QLineEdit* group) {
    clubclient::SessionSettings s;
    s.game = numbered->isChecked() ? game->value() : 0;
    s.seconds = seconds->value();
    s.announce = announce->isChecked();
    // A title left empty or made of spaces falls back to the default one.
    s.title = title->text().trimmed().isEmpty() ? QStringLiteral("Séance du club")
                                                : title->text().trimmed();
    s.group = group->text().trimmed();
    return s;
}

} // namespace

// Returns before anything is created. The rest follows from signals: the server becomes ready, the
// connection opens, then the session is asked for.
void ArbiterWindow::createWithOwnServer(const QString& listen) {
    // Prevents a second request while this one is under way; the failure handlers enable it again.
    m_create->setEnabled(false);
    const clubclient::SessionSettings s =
        settingsOf(m_numbered, m_game, m_seconds, m_announce, m_title, m_groupName);
    // The settings wait in the arbiter until the connection is open.
    m_arbiter->prepare(s);
    // A server left running by an earlier attempt is reused: m_address was set when it became
    // ready, and starting it again would bring no new connection by itself.
    if (m_server->running() && !m_server->key().isEmpty()) {
        m_arbiter->connectTo(m_address, m_server->key());
        return;
    }
    status(QStringLiteral("Lancement du serveur…"));
    m_server->start(m_serverProgram, listen, m_dataFolder);
}

// Same sequence as with an own server, without the start: the settings must be prepared before
// connecting, because the connection handler reads them back.
void ArbiterWindow::createOnServer(const QString& address, const QString& key) {
    m_create->setEnabled(false);
    m_address = address.trimmed();
    // Players normally use the address typed here. A loopback name would lead each device to
    // itself, so it is replaced by this machine's room address with the port taken from the typed
    // one.
    m_roomAddress = m_address;
    if (m_roomAddress.startsWith(QLatin1String("127.")) ||
        m_roomAddress.startsWith(QLatin1String("localhost")))
        m_roomAddress = clubclient::roomAddress(clubclient::socketUrl(m_address).port());
    m_arbiter->prepare(settingsOf(m_numbered, m_game, m_seconds, m_announce, m_title, m_groupName));
    status(QStringLiteral("Connexion au serveur…"));
    m_arbiter->connectTo(m_address, key);
}

void ArbiterWindow::created(const QString& session, const QString& code) {
    // The session made, its settings give their room to the join code and the turns.
    m_setup->hide();
    m_code->setText(QStringLiteral("Séance %1 — code %2").arg(session, code));
    // Built on the room address rather than on the one this window uses, because the link is
    // opened on other devices. The label and the QR code carry the same link.
    const QString link = QStringLiteral("http://%1/?session=%2").arg(m_roomAddress, session);
    m_joinAddress->setText(QStringLiteral("%1\nProjection : http://%2/projection/%3")
                               .arg(link, m_roomAddress, session));
    m_qr->setPixmap(qrPicture(link, 220));
    // The group is read from the arbiter's settings, those the session was created with, and not
    // from the form.
    m_group->setVisible(!m_arbiter->settings().group.isEmpty());
    status(QStringLiteral("Séance créée : les joueurs peuvent la rejoindre."));
    refreshButtons();
}

// One button for two requests: the first press starts the session and later ones ask for the next
// turn. Presses without a session, during a turn or after the end do nothing.
void ArbiterWindow::startOrNext() {
    if (m_arbiter->session().isEmpty() || m_arbiter->thinking() || m_arbiter->over())
        return;
    if (!m_started) {
        // Set at once, without waiting for the turn to arrive, so that another press asks for the
        // next turn and not for a second start.
        m_started = true;
        m_arbiter->start();
    } else {
        m_arbiter->next();
    }
}

void ArbiterWindow::ringBell() {
    // A turn can only be cut short while one is running.
    if (m_arbiter->thinking())
        m_arbiter->bell();
}

void ArbiterWindow::endSession() {
    if (!m_arbiter->session().isEmpty() && !m_arbiter->over())
        m_arbiter->end();
}

// Sends the letters as they come, with no check of its own; a refusal comes back through the
// arbiter's failed signal.
void ArbiterWindow::offerDraw(const QString& letters) {
    if (m_arbiter->session().isEmpty())
        return;
    m_ownDraw->clear();
    m_arbiter->draw(letters);
}

void ArbiterWindow::addPaperPlayer(const QString& name) {
    // Enter on an empty field, or one holding only spaces, adds nobody.
    if (!m_arbiter->session().isEmpty() && !name.trimmed().isEmpty())
        m_arbiter->addPaperPlayer(name.trimmed());
}

// Returns true only when the slip was sent, which tells the caller to clear the field. The verdict
// comes later, through slipAcknowledged.
bool ArbiterWindow::typeSlip(const QString& line) {
    // Splits the player's number from the rest: "3 PAIES H4" gives "3" and "PAIES H4". Six digits
    // at most keep the number well inside an int.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,6})\\s+(.+)$"));
    const QRegularExpressionMatch m = form.match(line);
    const std::optional<clubclient::Written> w =
        m.hasMatch() ? clubclient::parseWritten(m.captured(2)) : std::nullopt;
    // Reached either because the line does not start with a number or because the rest does not
    // read as a word and its place; both get the same reminder of the form.
    if (!w) {
        m_slipJudgement->setText(QStringLiteral(
            "Un bulletin s'écrit : numéro du joueur, mot, coordonnée (3 PAIES H4)."));
        return false;
    }
    // Checked after the form, so a badly written slip is reported as such even between turns.
    if (!m_arbiter->thinking()) {
        m_slipJudgement->setText(QStringLiteral("Aucun tour en cours."));
        return false;
    }
    m_arbiter->slip(m.captured(1).toInt(), w->word, w->coord);
    return true;
}

void ArbiterWindow::showTurn(const clubclient::Turn& turn) {
    // Also set here, so that a turn that did not begin with this window's button still turns the
    // label to the next turn.
    m_started = true;
    QString text = duplicate::announcedDraw(turn.kept, turn.draw);
    m_draw->setText(QStringLiteral("Tour %1 : %2").arg(turn.turn).arg(text));
    // Both grids start empty and are then filled from the board's text, the blanks being kept
    // apart from the letters.
    game::Grid letters{}, blanks{};
    clubclient::boardOf(turn.board, letters, blanks);
    m_board->setBoard(letters, blanks);
    // Takes away the marks showTop left for the previous top.
    m_board->setMarked({}, {});
    QStringList lines;
    // Rejected draws come first, one per line, then the turn: one rejection gives two lines of
    // status.
    for (const QString& r : turn.rejected)
        lines << QStringLiteral("Rejet : %1").arg(r);
    lines << QStringLiteral("Tour %1 en cours.").arg(turn.turn);
    status(lines.join(QLatin1Char('\n')));
    m_tick->start();
    refreshButtons();
}

// Called when a turn closes, by the clock or by the bell: it stops the countdown, adds the top to
// the list and updates the rankings.
void ArbiterWindow::showTop(const clubclient::Top& top) {
    m_tick->stop();
    // Written by hand because the stopped timer no longer refreshes the clock, which would
    // otherwise keep the time left when the bell rang.
    m_clock->setText(QStringLiteral("0:00"));
    // Added at the end, so the list keeps the order in which the tops arrived.
    const int row = m_tops->rowCount();
    m_tops->insertRow(row);
    // An answer without a word counts as no answer: of three players, one of them with an empty
    // word, the cell reads "2 sur 3".
    int answered = 0;
    for (const clubclient::PlayerAnswer& a : top.answers)
        answered += a.word.isEmpty() ? 0 : 1;
    const QStringList cells{QString::number(top.turn), top.word + QLatin1Char(' ') + top.coord,
                            QString::number(top.points),
                            QStringLiteral("%1 sur %2").arg(answered).arg(top.answers.size())};
    for (int c = 0; c < cells.size(); ++c)
        m_tops->setItem(row, c, new QTableWidgetItem(cells[c]));
    showRanking(m_ranking, top.ranking, false);
    status(QStringLiteral("Top du tour %1 : %2 %3, %4 points. « Tour suivant » pour continuer.")
               .arg(top.turn)
               .arg(top.word, top.coord)
               .arg(top.points));
    // The top laid on the board as the next turn will show it.
    if (const auto m = clubclient::moveOf(top.word, top.coord, top.points)) {
        // The board is read again from the turn just played, which does not hold the top yet; the
        // word is laid over it as marks. A top that cannot be read as a move leaves the board
        // unmarked.
        game::Grid letters{}, blanks{};
        clubclient::boardOf(m_arbiter->turn().board, letters, blanks);
        QList<BoardView::Tile> tiles;
        QList<game::Square> squares;
        move_view::squaresOf(*m, letters, tiles, squares);
        m_board->setMarked(tiles, squares);
    }
    // The reply comes later, after this method has returned. An empty one leaves the group's
    // ranking as it was rather than blanking it.
    if (!m_arbiter->settings().group.isEmpty())
        m_arbiter->fetchGroupResults([this](const QJsonObject& results) {
            if (!results.isEmpty())
                showRanking(m_group, clubclient::rankingFromJson(results.value(u"ranking")), true);
        });
    refreshButtons();
}

// Fills both rankings, whose columns differ only in the second: the session's name for a group,
// the player's number otherwise.
void ArbiterWindow::showRanking(QTableWidget* t, const QList<clubclient::Ranked>& ranking,
                                bool group) {
    // Setting the count first drops rows left over from a longer ranking; the items set afterwards
    // replace the old ones, which the table deletes.
    t->setRowCount(int(ranking.size()));
    for (int i = 0; i < ranking.size(); ++i) {
        const clubclient::Ranked& r = ranking[i];
        const QStringList cells{QString::number(r.rank),
                                group ? r.session : QString::number(r.player), r.name,
                                QString::number(r.total), QString::number(r.gap)};
        for (int c = 0; c < cells.size(); ++c)
            t->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

// Rebuilds the whole list at each change. It shows whether a player has answered, and leaves the
// answer itself out.
void ArbiterWindow::showSeats() {
    const QList<clubclient::Seat>& seats = m_arbiter->seats();
    m_players->setRowCount(int(seats.size()));
    for (int i = 0; i < seats.size(); ++i) {
        const clubclient::Seat& s = seats[i];
        // Tested before the connection, so a player on paper is shown as such and not as offline.
        const bool paper = m_arbiter->paperPlayers().contains(s.player);
        const QStringList cells{QString::number(s.player), s.name,
                                paper         ? QStringLiteral("papier")
                                : s.connected ? QStringLiteral("connecté")
                                              : QStringLiteral("hors ligne"),
                                s.answered ? QStringLiteral("a répondu") : QStringLiteral("—")};
        for (int c = 0; c < cells.size(); ++c)
            m_players->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

// Between two turns, for example, the next turn and the end are available while the bell and the
// slips are not; during a turn it is the other way round for all but the end.
void ArbiterWindow::refreshButtons() {
    const bool session = !m_arbiter->session().isEmpty();
    const bool thinking = m_arbiter->thinking();
    const bool over = m_arbiter->over();
    m_start->setText(m_started ? QStringLiteral("Tour suivant") : QStringLiteral("Démarrer"));
    m_start->setEnabled(session && !thinking && !over);
    m_bell->setEnabled(session && thinking);
    m_end->setEnabled(session && !over);
    // Stays available after the end, when the sheet is most wanted.
    m_results->setEnabled(session);
    // The field for own draws appears only for a session without a game number, and goes away when
    // the session is over.
    m_ownBox->setVisible(session && m_arbiter->settings().game <= 0 && !over);
    m_slip->setEnabled(session && thinking);
    m_paperName->setEnabled(session && !over);
}

void ArbiterWindow::refreshClock() {
    // A tick that falls after the turn has closed clears the clock instead of counting on.
    if (!m_arbiter->thinking()) {
        m_clock->clear();
        return;
    }
    const qint64 left = m_arbiter->turn().msLeft();
    // Rounds up, so that 0:00 appears only when no time is left: 61 500 ms gives 62 s, shown as
    // 1:02, and a last millisecond still shows 0:01.
    const qint64 s = (left + 999) / 1000;
    m_clock->setText(QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0')));
    // The colour follows the exact time and not the rounded one: 30 000 ms shows 0:30 in red, 30
    // 001 ms shows 0:31 in the normal colour.
    m_clock->setStyleSheet(
        left <= 30'000 ? QStringLiteral("font-size: 40px; font-weight: bold; color: #c00000;")
                       : QStringLiteral("font-size: 40px; font-weight: bold;"));
}

void ArbiterWindow::status(const QString& text) {
    m_status->setText(text);
}

// This reader and those after it return what the labels hold at the moment, so they are empty
// until the matching event has filled them.
QString ArbiterWindow::codeText() const {
    return m_code->text();
}
QString ArbiterWindow::addressText() const {
    return m_joinAddress->text();
}
QString ArbiterWindow::clockText() const {
    return m_clock->text();
}
QString ArbiterWindow::slipJudgement() const {
    return m_slipJudgement->text();
}
QString ArbiterWindow::statusText() const {
    return m_status->text();
}
QPixmap ArbiterWindow::qrPixmap() const {
    return m_qr->pixmap();
}

void ArbiterWindow::saveResultsAsked() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Feuille de résultats"),
                                     QStringLiteral("resultats-%1.html").arg(m_arbiter->session()),
                                     QStringLiteral("Page (*.html);;PDF (*.pdf);;Tableur (*.csv)"));
    // An empty path means the dialog was cancelled, and nothing is said of it.
    if (path.isEmpty())
        return;
    // The outcome is reported when the server's reply has been handled, not on return; an empty
    // error means success.
    saveResults(path, [this](const QString& error) {
        status(error.isEmpty() ? QStringLiteral("Feuille de résultats écrite.") : error);
    });
}

// Calls done once on each path: for a wrong suffix, for missing results, or after the write. The
// format comes from the name's suffix and not from the filter picked in the dialog.
void ArbiterWindow::saveResults(const QString& path, std::function<void(const QString&)> done) {
    // Lower case first, so a name ending in .PDF is accepted. The check comes before the request,
    // which spares a fetch that could not be written.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != u"html" && suffix != u"pdf" && suffix != u"csv") {
        done(QStringLiteral("« %1 » : la feuille s'écrit en .html, .pdf ou .csv").arg(path));
        return;
    }
    // The path, suffix and callback are captured by copy, because the reply may arrive after this
    // method has returned.
    m_arbiter->fetchResults([path, suffix, done](const QJsonObject& results) {
        if (results.isEmpty()) {
            done(QStringLiteral("Le serveur n'a pas donné les résultats."));
            return;
        }
        const clubclient::ResultsSheet sheet = clubclient::ResultsSheet::fromJson(results);
        QByteArray bytes;
        if (suffix == u"csv") {
            bytes = sheet.csv();
        } else if (suffix == u"html") {
            bytes = sheet.html().toUtf8();
        } else {
            // The writer is declared after the buffer and so destroyed before it, and both are
            // gone at the end of this block: the PDF is complete in bytes before the file is
            // written.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setTitle(sheet.title);
            writer.setCreator(QStringLiteral("Brivane"));
            QTextDocument document;
            // The PDF is printed from the same HTML as the page, so the two formats carry the same
            // content.
            document.setHtml(sheet.html());
            document.print(&writer);
        }
        // Reached by all three formats with the whole content in memory, so nothing is written to
        // the path before the sheet is ready.
        const QString error = files::replaceFile(path, bytes);
        done(error);
    });
}

} // namespace app
