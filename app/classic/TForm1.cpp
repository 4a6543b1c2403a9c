// The main window: builds the controls, routes events to the rules and mirrors the state.
#include "app/classic/TForm1.h"

#include "app/club/ArbiterWindow.h"
#include "app/coach/CoachWindow.h"
#include "app/coach/Placement.h"
#include "app/duplicate/DuplicateWindow.h"
#include "app/libre/LibreWindow.h"
#include "app/review/GamesWindow.h"
#include "app/study/StudyWindow.h"
#include "app/wordlists/WordListsWindow.h"
#include "duplicate/Record.h"

#include "board/Pictures.h"
#include "board/PremiumLayout.h"
#include "classic/Lifecycle.h"
#include "classic/PlaceWord.h"
#include "classic/Selection.h"
#include "game/LetterTable.h"
#include "rack/WordField.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QValidator>
#include <QWindow>
#include <QtConcurrent>

namespace app {

TForm1::TForm1(classic::Dialogs& dialogs, const QString& siteAddress, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_dialogs(*this, dialogs),
      m_siteAddress(siteAddress) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Brivane"));
    setFixedSize(1176, 745);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x52, 0x68, 0x76));
    setPalette(p);

    // The pictures take about as long to draw as the controls to build: they are drawn off the
    // interface thread meanwhile, and are all in place before the window shows.
    struct BoardAndTiles {
        std::array<QImage, board::TilePictureCount> tiles;
        QImage strip;
        QImage board;
    };
    QFuture<BoardAndTiles> boardAndTiles = QtConcurrent::run([] {
        BoardAndTiles drawn;
        for (int i = 0; i < board::TilePictureCount; ++i)
            drawn.tiles[static_cast<std::size_t>(i)] = board::drawTile(i);
        drawn.strip = board::tileStripOf(drawn.tiles);
        drawn.board = board::drawEmptyBoard().convertToFormat(QImage::Format_RGB32);
        return drawn;
    });
    QFuture<QImage> rackBackground = QtConcurrent::run([] { return board::drawRackBackground(); });

    m_coach =
        std::make_unique<coach::Coach>(coach::RecordStore(coach::RecordStore::defaultDataFolder()));
    connect(&m_wordLists, &WordListChoice::changed, this, [this](const QString& folder) {
        m_state.WordFolder = folder;
        m_coach->setWordList(m_wordLists.name());
        if (m_gamesWindow)
            m_gamesWindow->setWordListInUse(m_wordLists.name());
        if (m_coachWindow)
            m_coachWindow->showWordList(m_wordLists.name());
        // A started game's coach takes its moves from the new list from now on.
        if (m_analyst) {
            m_analyst->settle();
            startAnalyst();
            m_positionKey.clear();
            notePosition();
        }
        // One graph for every open window. The duplicate and libre windows' next games take
        // the new list; a game under way keeps its own.
        if (!m_modeWindows.empty()) {
            const auto words = lexiconInUse();
            for (const auto& [name, window] : m_modeWindows)
                dynamic_cast<ModeWindow*>(window.get())->useWordList(words, m_wordLists.name());
        }
    });

    buildControls();

    BoardAndTiles drawn = boardAndTiles.takeResult();
    m_tiles = std::move(drawn.tiles);
    Bank.setRows(1);
    Bank.setCols(27);
    Bank.setPicture(drawn.strip);
    m_board = drawn.board;
    m_emptyBoard = m_board;
    clearLaidTiles();
    for (int i = 0; i < board::TilePictureCount; ++i)
        m_strip[static_cast<std::size_t>(i)]->setImage(m_tiles[static_cast<std::size_t>(i)]);
    Image2->setImage(rackBackground.takeResult());

    refresh();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TForm1::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        // The window is painted before its controls: the work waits until the whole picture is
        // out.
        if (m_afterFirstPicture)
            QTimer::singleShot(0, this, std::exchange(m_afterFirstPicture, {}));
        break;
    case QEvent::WindowActivate:
        FormActivate();
        break;
    case QEvent::Close:
        saveCoachWindow();
        break;
    case QEvent::Show:
        // Without a window manager the window may never be activated: deal all the same.
        QTimer::singleShot(0, this, [this] { FormActivate(); });
        break;
    case QEvent::MouseButtonPress:
        startWindowMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        if (m_followingPointer) {
            const QPointF now = static_cast<QMouseEvent*>(event)->globalPosition();
            move(pos() + (now - m_dragFrom).toPoint());
            m_dragFrom = now;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_followingPointer) {
            releaseMouse();
            m_followingPointer = false;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1) {
        if (event->type() == QEvent::ToolTip)
            return boardToolTip(static_cast<QHelpEvent*>(event));
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Panel4 || watched == Panel1 || watched == Label2) {
            startWindowMove(static_cast<QMouseEvent*>(event));
            return true;
        }
        return true; // a label or picture takes the press without moving the window
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::startWindowMove(QMouseEvent* event) {
    ++m_moveRequests;
    if (QWindow* w = windowHandle(); w && w->startSystemMove())
        return;
    // No window manager to move the window: follow the pointer until the button comes up.
    m_dragFrom = event->globalPosition();
    m_followingPointer = true;
    grabMouse(); // the form gets the moves and the release, wherever the press began
}

void TForm1::FormActivate() {
    if (m_started)
        return;
    m_started = true;
    // The word graph is built off the interface thread while the first game is dealt.
    startAnalyst();
    classic::StartUp(m_ctx, QDir::currentPath());
    refresh();
}

void TForm1::startAnalyst() {
    m_analyst =
        std::make_unique<coach::Analyst>(*m_coach, QDir::current().filePath(m_state.WordFolder));
    connect(m_analyst.get(), &coach::Analyst::changed, this, [this] {
        if (m_coachWindow && m_coachWindow->isVisible())
            showCoach();
    });
}

void TForm1::Shape2MouseDown(int x, int y) {
    classic::Shape2MouseDown(m_state, x, y);
    refresh();
}

void TForm1::PlaceHClick() {
    classic::PlaceHClick(m_ctx);
    refresh();
}

void TForm1::PlaceVClick() {
    classic::PlaceVClick(m_ctx);
    refresh();
}

void TForm1::SpeedButton1Click() {
    classic::SpeedButton1Click(m_ctx);
    refresh();
}

void TForm1::SpeedButton4Click() {
    m_state.JeVe.clear();
    refresh();
}

void TForm1::BB3Click() {
    if (m_dialogs.ask(QStringLiteral("Etes-vous sur de vouloir quitter?"), QPoint(804, 460)))
        m_dialogs.closeMainWindow();
}

void TForm1::BA00Click() {
    // The page is shown by the game itself, so the one way to fail is a page that is not there.
    const QString page = m_state.StartDir + QStringLiteral("/Brivane.html");
    if (!QFileInfo::exists(page) || !m_dialogs.openPage(page))
        m_dialogs.message(QStringLiteral("Impossible de lancer InternetExplorer."));
}

void TForm1::BI0Click() {
    m_dialogs.openPage(m_siteAddress);
}

void TForm1::slotPress(int slot) {
    m_rack.slotPress(slot);
    refresh();
}

void TForm1::slotMove(int slot) {
    m_rack.slotMove(slot);
    refresh();
}

void TForm1::Image2MouseDown() {
    m_rack.backgroundPress();
    refresh();
}

void TForm1::Image2MouseMove() {
    m_rack.backgroundMove();
    refresh();
}

QImage TForm1::slotPicture(int slot) const {
    return m_slots.at(static_cast<std::size_t>(slot - 1))->image();
}

void TForm1::UpToDateDialogs::message(const QString& text) {
    m_form.refresh();
    m_boxes.message(text);
}

bool TForm1::UpToDateDialogs::ask(const QString& text, std::optional<QPoint> topLeft) {
    m_form.refresh();
    return m_boxes.ask(text, topLeft);
}

void TForm1::UpToDateDialogs::closeMainWindow() {
    m_boxes.closeMainWindow();
}

bool TForm1::UpToDateDialogs::openPage(const QString& target) {
    m_form.refresh();
    return m_boxes.openPage(target);
}

void TForm1::refresh() {
    m_edit1->setText(m_state.Edit1);
    m_label8->setText(m_state.Label8);
    m_label9->setText(m_state.Label9);
    m_st->setText(m_state.ST);
    m_st2->setText(m_state.ST2);
    m_val->setText(m_state.Val);
    if (m_jeVe->text() != m_state.JeVe)
        m_jeVe->setText(m_state.JeVe);
    Image1->setImage(m_board);
    for (int k = 1; k <= 7; ++k) {
        PictureBox* slot = m_slots[static_cast<std::size_t>(k - 1)];
        const int image = m_rack.image(k);
        slot->setImage(image == rack::RackDrag::EmptySlotImage ? m_emptySlot : Bank.GetCell(image));
        slot->move(m_rack.left(k), m_rack.top(k));
        if (m_rack.raised() == k)
            slot->raise();
    }
    // Keep the panels above the raised tile's picture.
    Panel4->raise();
    Panel1->raise();
    notePosition();
}

} // namespace app
