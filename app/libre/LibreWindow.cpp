// « Partie libre »: shows libre::Game and feeds it the player's moves.
#include "app/libre/LibreWindow.h"

#include "app/common/MoveSquares.h"
#include "app/libre/LibreCoach.h"

#include "coach/Record.h"
#include "dict/PlayerLists.h"
#include "duplicate/Sheet.h"
#include "files/SafeFile.h"
#include "libre/Record.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace app {

namespace {

QString moveText(const finder::Move& m) {
    return m.word + QLatin1Char(' ') + duplicate::coordinateText(m.col, m.row, m.horizontal);
}

// The squares of a move and its tiles, to mark it on the board.
void squaresOf(const finder::Move& m, QList<BoardView::Tile>& tiles, QList<game::Square>& squares) {
    const game::Direction d =
        m.horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    for (int p = 1; p <= m.word.size(); ++p) {
        const game::Square q = d.position({m.col, m.row}, p);
        squares << q;
        const QChar c = m.word.at(p - 1);
        tiles << BoardView::Tile{q, c.toUpper(), c.isLower()};
    }
}

// "AAB??" as "AA B ??": each letter's run apart, so that the line can wrap.
QString pointsText(int n) {
    return duplicate::countText(n, QStringLiteral("point"), QStringLiteral("points"));
}

QString runsApart(const QString& tiles) {
    QString text;
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        if (i > 0 && tiles.at(i) != tiles.at(i - 1))
            text += QLatin1Char(' ');
        text += tiles.at(i);
    }
    return text;
}

} // namespace

LibreWindow::LibreWindow(LexiconFuture lexicon, const QString& leavesFile,
                         const QString& dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), m_lexiconFuture(std::move(lexicon)),
      m_leaves(libre::Leaves::load(leavesFile)),
      m_dataFolder(dataFolder.isEmpty() ? coach::RecordStore::defaultDataFolder() : dataFolder) {
    setObjectName(QStringLiteral("LibreWindow"));
    setWordList(QString());
    m_computerTimer.setSingleShot(true);
    m_thinking = new LibreThinking(this);
    connect(&m_computerTimer, &QTimer::timeout, this, &LibreWindow::computerTurn);

    m_board = new BoardView(this);
    m_board->setObjectName(QStringLiteral("LibreBoard"));
    m_rack = new LibreRack(
        m_board, m_entry, [this] { return m_game && m_game->humanToPlay(); }, this);
    m_title = new QLabel(this);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    m_moveField = new QLineEdit(this);
    m_moveField->setObjectName(QStringLiteral("LibreMove"));
    m_moveField->setPlaceholderText(QStringLiteral("ZOUK H4  ou  zOUK 4H"));
    m_judgement = new QLabel(this);
    m_judgement->setObjectName(QStringLiteral("LibreJudgement"));
    m_judgement->setWordWrap(true);
    m_play = new QPushButton(QStringLiteral("Jouer"), this);
    m_pass = new QPushButton(QStringLiteral("Passer"), this);
    m_exchange = new QPushButton(QStringLiteral("Échanger…"), this);
    m_undoButton = new QPushButton(QStringLiteral("Annuler"), this);
    m_hintButton = new QPushButton(QStringLiteral("Conseil"), this);
    auto* newGame = new QPushButton(QStringLiteral("Nouvelle partie"), this);
    for (QPushButton* b : {m_play, m_pass, m_exchange, m_undoButton, m_hintButton, newGame})
        b->setFocusPolicy(Qt::NoFocus);
    m_racksBox = new QCheckBox(QStringLiteral("Voir les chevalets de l'ordinateur"), this);
    m_racksBox->setFocusPolicy(Qt::NoFocus);

    m_last = new QLabel(this);
    m_last->setObjectName(QStringLiteral("LibreLastMove"));
    m_last->setWordWrap(true);
    m_last->setStyleSheet(QStringLiteral("font-weight: bold; color: #1d4f91;"));
    m_scores = new QLabel(this);
    m_scores->setObjectName(QStringLiteral("LibreScores"));
    m_scores->setTextFormat(Qt::PlainText);
    m_tilesLeft = new QLabel(this);
    m_tilesLeft->setObjectName(QStringLiteral("LibreTilesLeft"));
    m_tilesLeft->setWordWrap(true);
    m_hintLabel = new QLabel(this);
    m_hintLabel->setWordWrap(true);
    m_coach = new LibreCoach(this);
    m_log = new QListWidget(this);
    m_log->setFocusPolicy(Qt::NoFocus);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("LibreSummary"));
    m_summary->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(m_title);
    left->addWidget(m_board, 1);
    left->addWidget(m_rack);
    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(m_moveField, 1);
    entryRow->addWidget(m_play);
    left->addLayout(entryRow);
    left->addWidget(m_judgement);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_pass, m_exchange, m_undoButton, m_hintButton})
        buttons->addWidget(b);
    left->addLayout(buttons);

    auto* right = new QVBoxLayout;
    right->addWidget(m_last);
    right->addWidget(m_scores);
    right->addWidget(m_tilesLeft);
    right->addWidget(m_racksBox);
    right->addWidget(m_hintLabel);
    right->addWidget(m_coach);
    right->addWidget(m_log, 1);
    right->addWidget(m_summary);
    right->addWidget(newGame, 0, Qt::AlignRight);

    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 3);
    all->addLayout(right, 2);
    resize(1000, 700);

    connect(m_board, &BoardView::squarePressed, this, &LibreWindow::boardPressed);
    connect(m_rack, &LibreRack::changed, this, &LibreWindow::dragged);
    connect(m_moveField, &QLineEdit::textEdited, this, [this] {
        m_entry.clear();
        m_blankNext = false;
        m_fieldDriven = true;
        refreshEntry();
    });
    connect(m_moveField, &QLineEdit::returnPressed, this, &LibreWindow::playEntered);
    connect(m_play, &QPushButton::clicked, this, &LibreWindow::playEntered);
    connect(m_pass, &QPushButton::clicked, this, &LibreWindow::pass);
    connect(m_exchange, &QPushButton::clicked, this, &LibreWindow::askExchange);
    connect(m_undoButton, &QPushButton::clicked, this, &LibreWindow::undo);
    connect(m_hintButton, &QPushButton::clicked, this, &LibreWindow::hint);
    connect(newGame, &QPushButton::clicked, this, &LibreWindow::askNewGame);
    connect(m_racksBox, &QCheckBox::toggled, this, &LibreWindow::showRacks);

    connect(&m_lexiconWatcher, &QFutureWatcherBase::finished, this, [this] {
        m_lexicon = m_lexiconFuture.result();
        if (auto then = std::exchange(m_pendingStart, nullptr))
            then();
        refresh();
    });
    m_lexiconWatcher.setFuture(m_lexiconFuture);
    refresh();
}

LibreWindow::~LibreWindow() {
    m_lexiconWatcher.disconnect(this);
    m_lexiconFuture.waitForFinished();
}

void LibreWindow::waitUntilReady() {
    m_lexiconFuture.waitForFinished();
    if (!m_lexicon) {
        m_lexicon = m_lexiconFuture.result();
        if (auto then = std::exchange(m_pendingStart, nullptr))
            then();
        refresh();
    }
}

void LibreWindow::setWordList(const QString& name) {
    m_wordList = name;
    setWindowTitle(name.isEmpty() ? QStringLiteral("Partie libre — liste du jeu")
                                  : QStringLiteral("Partie libre — liste « %1 »").arg(name));
}

void LibreWindow::useWordList(LexiconFuture lexicon, const QString& name) {
    m_nextList.emplace(std::move(lexicon), name);
    if (!m_game || m_game->over())
        takeNextList();
}

void LibreWindow::takeNextList() {
    if (!m_nextList)
        return;
    m_lexiconFuture = std::move(m_nextList->first);
    setWordList(m_nextList->second);
    m_nextList.reset();
    // No game runs now: the next one takes the new graph once it is built.
    m_lexicon = nullptr;
    m_lexiconWatcher.setFuture(m_lexiconFuture);
    refresh();
}

QString LibreWindow::takeRecordedList(const QString& name) {
    if (name == m_wordList)
        return {};
    const QString folder = name.isEmpty() ? QDir::current().filePath(QStringLiteral("Os"))
                                          : dict::playerListFolder(m_dataFolder, name);
    if (!dict::checkWordFolder(folder, nullptr))
        return name.isEmpty()
                   ? QStringLiteral("elle a été jouée avec la liste du jeu, qui n'est plus là")
                   : QStringLiteral("elle a été jouée avec la liste « %1 », qui n'est plus là")
                         .arg(name);
    // The list in use comes back with the next game.
    m_nextList.emplace(m_lexiconFuture, m_wordList);
    m_lexiconFuture = QtConcurrent::run([folder] {
        return std::shared_ptr<const dict::Lexicon>(dict::Lexicon::fromFolder(folder));
    });
    setWordList(name);
    m_lexicon = nullptr;
    m_lexiconWatcher.setFuture(m_lexiconFuture);
    return {};
}

void LibreWindow::start(std::uint32_t seed, const QList<libre::Seat>& seats) {
    takeNextList();
    auto begin = [this, seed, seats] {
        if (!m_lexicon)
            return;
        m_computerTimer.stop();
        m_thinking->cancel();
        m_rack->forgetOrder();
        m_game = std::make_unique<libre::Game>(m_lexicon, m_leaves);
        m_undo.clear();
        m_lastMove.clear();
        m_hint.clear();
        m_marked.reset();
        m_log->clear();
        m_started = QDateTime::currentDateTime();
        m_recordName.clear();
        m_recordLock.release();
        m_coach->forget();
        handle(m_game->start(seed, seats));
        newTurn();
    };
    if (m_lexiconFuture.isFinished() && (m_lexicon || m_lexiconFuture.result())) {
        m_lexicon = m_lexiconFuture.result();
        begin();
    } else {
        m_pendingStart = begin;
        refresh();
    }
}

void LibreWindow::askNewGame() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Nouvelle partie libre"));
    auto* form = new QFormLayout(&dialog);
    auto* count = new QSpinBox(&dialog);
    count->setRange(1, 3);
    QSettings settings;
    count->setValue(settings.value(QStringLiteral("libre/opponents"), 1).toInt());
    form->addRow(QStringLiteral("Adversaires :"), count);
    QList<QComboBox*> levels;
    const QStringList saved = settings.value(QStringLiteral("libre/levels")).toStringList();
    for (int i = 0; i < 3; ++i) {
        auto* level = new QComboBox(&dialog);
        for (libre::Level l : {libre::Level::Facile, libre::Level::Club, libre::Level::Expert,
                               libre::Level::Champion})
            level->addItem(libre::levelTitle(l), libre::levelName(l));
        level->setCurrentIndex(
            std::max(0, level->findData(saved.value(i, QStringLiteral("club")))));
        form->addRow(QStringLiteral("Ordinateur %1 :").arg(i + 1), level);
        levels << level;
    }
    auto* first = new QComboBox(&dialog);
    first->addItem(QStringLiteral("Moi"));
    first->addItem(QStringLiteral("L'ordinateur"));
    form->addRow(QStringLiteral("Qui commence :"), first);
    auto* number = new QSpinBox(&dialog);
    number->setRange(0, 2147483647);
    number->setSpecialValueText(QStringLiteral("au hasard"));
    form->addRow(QStringLiteral("Partie n° :"), number);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto enable = [&] {
        for (int i = 0; i < 3; ++i)
            levels[i]->setEnabled(i < count->value());
    };
    connect(count, &QSpinBox::valueChanged, &dialog, enable);
    enable();
    if (dialog.exec() != QDialog::Accepted)
        return;
    QList<libre::Seat> seats;
    QStringList names;
    for (int i = 0; i < count->value(); ++i) {
        seats << libre::Seat{false, *libre::levelOf(levels[i]->currentData().toString())};
        names << levels[i]->currentData().toString();
    }
    if (first->currentIndex() == 0)
        seats.prepend(libre::Seat{});
    else
        seats.insert(1, libre::Seat{});
    settings.setValue(QStringLiteral("libre/opponents"), count->value());
    settings.setValue(QStringLiteral("libre/levels"), names);
    const std::uint32_t seed = number->value() > 0
                                   ? std::uint32_t(number->value())
                                   : 1 + QRandomGenerator::global()->bounded(2147483647u);
    start(seed, seats);
}

QString LibreWindow::seatTitle(int seat) const {
    if (!m_game)
        return {};
    const libre::Seat& s = m_game->seats().at(seat);
    if (s.human)
        return QStringLiteral("Vous");
    int computers = 0;
    for (const libre::Seat& other : m_game->seats())
        computers += !other.human;
    int rank = 0;
    for (int i = 0; i <= seat; ++i)
        rank += !m_game->seats().at(i).human;
    const QString name = computers > 1 ? QStringLiteral("L'ordinateur %1").arg(rank)
                                       : QStringLiteral("L'ordinateur");
    return name + QStringLiteral(" (%1)").arg(libre::levelTitle(s.level).toLower());
}

void LibreWindow::handle(const QList<libre::Event>& events) {
    for (const libre::Event& e : events) {
        const bool computer = m_game && !m_game->seats().at(e.seat).human;
        QString text;
        switch (e.kind) {
        case libre::Event::Kind::Move:
            text = computer ? QStringLiteral("%1 joue %2, %3")
                                  .arg(seatTitle(e.seat).section(QLatin1String(" ("), 0, 0),
                                       moveText(e.move), pointsText(e.move.points))
                            : QStringLiteral("Vous jouez %1, %2")
                                  .arg(moveText(e.move), pointsText(e.move.points));
            if (computer)
                m_marked = e.move;
            break;
        case libre::Event::Kind::Pass:
            text = computer ? QStringLiteral("%1 passe")
                                  .arg(seatTitle(e.seat).section(QLatin1String(" ("), 0, 0))
                            : QStringLiteral("Vous passez");
            break;
        case libre::Event::Kind::Exchange:
            text = computer ? QStringLiteral("%1 change %2")
                                  .arg(seatTitle(e.seat).section(QLatin1String(" ("), 0, 0),
                                       duplicate::countText(e.text.size(), QStringLiteral("lettre"),
                                                            QStringLiteral("lettres")))
                            : QStringLiteral("Vous changez %1").arg(e.text);
            break;
        case libre::Event::Kind::End: {
            QStringList parts;
            for (int s = 0; s < e.scores.size(); ++s)
                parts << QStringLiteral("%1 : %2").arg(seatTitle(s)).arg(e.scores[s]);
            text = QStringLiteral("Fin de la partie — ") + parts.join(QStringLiteral(", "));
            break;
        }
        default:
            break;
        }
        if (text.isEmpty())
            continue;
        m_log->addItem(text);
        if (computer && e.kind != libre::Event::Kind::End)
            m_lastMove = text;
    }
    m_log->scrollToBottom();
    if (m_game && m_game->over()) {
        saveRecord();
        emit gameFinished(m_recordName);
    }
}

void LibreWindow::newTurn() {
    m_entry.reset(m_game ? m_game->board() : game::Board{},
                  m_game && m_game->humanToPlay() ? m_rack->arrange(m_game->rack(m_game->toPlay()))
                                                  : QString());
    m_blankNext = false;
    m_fieldDriven = false;
    m_moveField->clear();
    m_hint.clear();
    if (m_game && m_game->computerToPlay())
        m_computerTimer.start(m_pauseMs);
    refresh();
}

void LibreWindow::computerTurn() {
    if (!m_game || !m_game->computerToPlay())
        return;
    // Worked out on another thread: the champion takes about a second.
    m_thinking->think(*m_game, m_lexicon,
                      [this](const libre::Choice& c, const libre::Computer& after) {
                          handle(m_game->playComputer(c, after));
                          saveRecord();
                          newTurn();
                      });
}

void LibreWindow::afterPlayer(const QList<libre::Event>& events) {
    if (events.isEmpty() || events.front().kind == libre::Event::Kind::Refused)
        return;
    // The coach weighs the turn from the position it was played in.
    if (!m_undo.isEmpty()) {
        libre::Game before(*m_game);
        before.restore(m_undo.last());
        if (before.turnsPlayed() < m_game->turnsPlayed())
            m_coach->judge(before, m_game->turns().at(before.turnsPlayed()));
    }
    handle(events);
    m_marked.reset();
    saveRecord();
    newTurn();
}

void LibreWindow::playEntered() {
    if (!m_game || !m_game->humanToPlay())
        return;
    const QStringList parts =
        m_moveField->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return;
    const libre::Judgement j = m_game->judge(parts[0], parts[1]);
    if (!j.legal)
        return;
    const libre::Game::State before = m_game->state();
    const QList<libre::Event> events = m_game->play(j.candidate);
    if (!events.isEmpty() && events.front().kind != libre::Event::Kind::Refused)
        m_undo << before;
    afterPlayer(events);
}

void LibreWindow::pass() {
    if (!m_game || !m_game->humanToPlay())
        return;
    m_undo << m_game->state();
    afterPlayer(m_game->pass());
}

void LibreWindow::exchange(const QString& tiles) {
    if (!m_game || !m_game->canExchange())
        return;
    const libre::Game::State before = m_game->state();
    const QList<libre::Event> events = m_game->exchange(tiles);
    if (!events.isEmpty() && events.front().kind != libre::Event::Kind::Refused)
        m_undo << before;
    afterPlayer(events);
}

void LibreWindow::askExchange() {
    if (!m_game || !m_game->canExchange())
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Échanger"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Les lettres à remettre dans le sac :"), &dialog));
    auto* row = new QHBoxLayout;
    QList<QCheckBox*> boxes;
    const QString rack = m_game->rack(m_game->toPlay());
    for (QChar t : rack) {
        auto* box = new QCheckBox(t == u'?' ? QStringLiteral("joker") : QString(t), &dialog);
        row->addWidget(box);
        boxes << box;
    }
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString tiles;
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked())
            tiles += rack.at(i);
    if (!tiles.isEmpty())
        exchange(tiles);
}

void LibreWindow::undo() {
    if (!m_game || m_undo.isEmpty())
        return;
    m_computerTimer.stop();
    m_thinking->cancel();
    m_game->restore(m_undo.takeLast());
    m_lastMove.clear();
    m_marked.reset();
    m_log->addItem(QStringLiteral("Coup annulé"));
    m_coach->forget();
    saveRecord();
    newTurn();
}

void LibreWindow::hint() {
    if (!m_game || !m_game->humanToPlay())
        return;
    const libre::Choice c = m_game->advice();
    const QString rack = m_game->rack(m_game->toPlay());
    switch (c.kind) {
    case libre::Choice::Kind::Move: {
        const finder::Move m = finder::Finder::toMove(c.play);
        const QString kept =
            duplicate::sortedTiles(duplicate::without(rack, m.tiles).value_or(QString()));
        m_hint = QStringLiteral("Conseil : %1, %2").arg(moveText(m), pointsText(m.points)) +
                 (kept.isEmpty() ? QString() : QStringLiteral(", garde %1").arg(kept));
        break;
    }
    case libre::Choice::Kind::Exchange:
        m_hint = QStringLiteral("Conseil : changez %1").arg(c.exchange);
        break;
    case libre::Choice::Kind::Pass:
        m_hint = QStringLiteral("Conseil : passez");
        break;
    }
    refresh();
}

void LibreWindow::showRacks(bool shown) {
    m_racksShown = shown;
    if (m_racksBox->isChecked() != shown)
        m_racksBox->setChecked(shown);
    refresh();
}

QString LibreWindow::judgementText() const {
    return m_judgement->text();
}
QString LibreWindow::lastMoveText() const {
    return m_last->text();
}
QString LibreWindow::scoresText() const {
    return m_scores->text();
}
QString LibreWindow::tilesLeftText() const {
    return m_tilesLeft->text();
}
QString LibreWindow::hintText() const {
    return m_hintLabel->text();
}
QString LibreWindow::summaryText() const {
    return m_summary->text();
}

void LibreWindow::refresh() {
    const bool ready = m_game != nullptr;
    const bool mine = ready && m_game->humanToPlay();
    if (!ready) {
        m_title->setText(m_lexicon || m_lexiconFuture.isFinished()
                             ? QStringLiteral("Partie libre")
                             : QStringLiteral("Partie libre — lecture de la liste de mots…"));
    } else if (m_game->over()) {
        m_title->setText(QStringLiteral("Partie libre n° %1 — terminée").arg(m_game->seed()));
    } else {
        m_title->setText(
            QStringLiteral("Partie libre n° %1 — %2")
                .arg(m_game->seed())
                .arg(mine ? QStringLiteral("à vous de jouer")
                          : seatTitle(m_game->toPlay()) + QStringLiteral(" réfléchit…")));
    }
    m_play->setEnabled(mine);
    m_pass->setEnabled(mine);
    m_exchange->setEnabled(ready && m_game->canExchange());
    m_undoButton->setEnabled(ready && !m_undo.isEmpty());
    m_hintButton->setEnabled(mine);
    m_last->setText(m_lastMove);
    QStringList scores;
    QStringList racks;
    int human = 0;
    if (ready) {
        for (int s = 0; s < m_game->seats().size(); ++s) {
            scores << QStringLiteral("%1%2 : %3")
                          .arg(s == m_game->toPlay() && !m_game->over() ? QStringLiteral("▶ ")
                                                                        : QString(),
                               seatTitle(s))
                          .arg(m_game->scores().at(s));
            if (m_game->seats().at(s).human)
                human = s;
            else if (m_racksShown)
                racks << QStringLiteral("%1 : %2").arg(seatTitle(s),
                                                       duplicate::sortedTiles(m_game->rack(s)));
        }
    }
    m_scores->setText(scores.join(QLatin1Char('\n')));
    if (ready) {
        // What the player can count: the bag and the other racks.
        const QString unseen = m_game->unseen(human);
        // « Il reste » stays singular, as French writes it.
        QString text = QStringLiteral("Reste %1 (sac : %2) : %3")
                           .arg(duplicate::countText(unseen.size(), QStringLiteral("lettre"),
                                                     QStringLiteral("lettres")))
                           .arg(m_game->bag().size())
                           .arg(runsApart(unseen));
        if (!racks.isEmpty())
            text += QLatin1Char('\n') + racks.join(QLatin1Char('\n'));
        m_tilesLeft->setText(text);
    } else {
        m_tilesLeft->clear();
    }
    m_hintLabel->setText(m_hint);
    if (ready && m_game->over()) {
        const QList<int> s = m_game->scores();
        const int mineScore = s.at(human);
        int best = 0;
        for (int i = 0; i < s.size(); ++i)
            if (i != human)
                best = std::max(best, s.at(i));
        const QString how =
            m_game->end() == libre::Game::End::Out
                ? QStringLiteral("%1 a fini ses lettres.").arg(seatTitle(m_game->toPlay()))
                : QStringLiteral("Six tours de suite sans points.");
        m_summary->setText(
            how + QLatin1Char(' ') +
            (mineScore > best
                 ? QStringLiteral("Vous gagnez de %1.").arg(pointsText(mineScore - best))
             : mineScore == best
                 ? QStringLiteral("Égalité.")
                 : QStringLiteral("Vous perdez de %1.").arg(pointsText(best - mineScore))));
    } else {
        m_summary->clear();
    }
    if (ready) {
        m_board->setBoard(m_game->board(), m_game->blanks());
        QList<BoardView::Tile> tiles;
        QList<game::Square> squares;
        if (m_marked)
            squaresOf(*m_marked, tiles, squares);
        m_board->setMarked({}, squares);
        m_rack->setTiles(mine ? m_entry.rackLeft() : m_rack->arrange(m_game->rack(human)));
    }
    refreshEntry();
}

void LibreWindow::refreshEntry() {
    if (!m_game || !m_game->humanToPlay()) {
        m_judgement->clear();
        m_board->setPending({});
        m_board->setCursor(std::nullopt, true);
        return;
    }
    m_board->setPending(duplicate_view::pendingTiles(m_entry, m_blankNext));
    m_board->setCursor(m_entry.hasCursor() ? std::optional(m_entry.cursor()) : std::nullopt,
                       m_entry.horizontal());
    m_rack->setTiles(m_entry.rackLeft());
    if (!m_fieldDriven) {
        QString why;
        const auto candidate = m_entry.candidate(&why);
        m_moveField->setText(candidate ? duplicate::writtenMove(*candidate) : QString());
        if (!candidate) {
            m_judgement->setText(why);
            m_judgement->setStyleSheet(QStringLiteral("color: #555555;"));
            return;
        }
    }
    const QStringList parts =
        m_moveField->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        m_judgement->setText(QStringLiteral("Posez des lettres ou tapez un coup."));
        m_judgement->setStyleSheet(QStringLiteral("color: #555555;"));
        return;
    }
    const libre::Judgement j = m_game->judge(parts.value(0), parts.value(1));
    if (j.legal) {
        m_judgement->setText(pointsText(j.points));
        m_judgement->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold;"));
    } else {
        m_judgement->setText(j.reason);
        m_judgement->setStyleSheet(QStringLiteral("color: #a00000;"));
    }
}

void LibreWindow::boardPressed(game::Square q) {
    // A tile laid now is picked up: dragged elsewhere, or given back where it is let go.
    if (!m_game || !m_game->humanToPlay() || m_rack->drag()->boardPressed(q))
        return;
    m_fieldDriven = false;
    m_blankNext = false;
    m_entry.click(q);
    refreshEntry();
}

void LibreWindow::dragged(TileDrag::Change change) {
    // A new order on the rack leaves a move typed in words as it is.
    if (change != TileDrag::Change::Reordered)
        m_fieldDriven = false;
    if (change == TileDrag::Change::Blank)
        m_blankNext = true;
    refreshEntry();
}

void LibreWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return playEntered();
    if (m_moveField->hasFocus() || !m_game || !m_game->humanToPlay())
        return QWidget::keyPressEvent(event);
    if (key == Qt::Key_Backspace || key == Qt::Key_Escape) {
        if (key == Qt::Key_Escape)
            m_entry.clear();
        else if (m_blankNext)
            m_blankNext = false;
        else
            m_entry.backspace();
        m_blankNext = m_blankNext && key != Qt::Key_Escape;
        m_fieldDriven = false;
        refreshEntry();
        return;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        const QChar c = text.at(0);
        const char16_t u = c.toUpper().unicode();
        if (m_entry.hasCursor() && (c == u'?' || (u >= u'A' && u <= u'Z'))) {
            if (m_fieldDriven) {
                m_fieldDriven = false;
                m_moveField->clear();
            }
            if (c == u'?') {
                m_blankNext = true;
            } else {
                m_entry.type(QChar(u), m_blankNext);
                m_blankNext = false;
            }
            refreshEntry();
            return;
        }
        if (!m_entry.hasCursor() && c.isPrint()) {
            // No square chosen: what is typed is the move in words, "ZOUK H4".
            m_moveField->setFocus();
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), text);
            QApplication::sendEvent(m_moveField, &copy);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void LibreWindow::closeEvent(QCloseEvent* event) {
    QSettings().setValue(QStringLiteral("libre/geometry"), saveGeometry());
    QWidget::closeEvent(event);
}

void LibreWindow::saveRecord() {
    // A game leaves no file before its first turn; once written, it is kept up to date, undo
    // included.
    if (!m_game || (m_game->turnsPlayed() == 0 && m_recordName.isEmpty()))
        return;
    const QString folder = QDir(m_dataFolder).filePath(QStringLiteral("libre"));
    if (!QDir().mkpath(folder)) {
        m_recordError = QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(folder);
        return;
    }
    if (m_recordName.isEmpty()) {
        m_recordName = libre::newRecordName(folder, m_started);
        // A new name is nobody else's; where no lock can be made the game is still played.
        m_recordLock.take(QDir(folder).filePath(m_recordName));
    }
    const QString error = files::replaceFile(QDir(folder).filePath(m_recordName),
                                             libre::toJsonLines(*m_game, m_started, m_wordList));
    m_recordError = error;
}

} // namespace app
