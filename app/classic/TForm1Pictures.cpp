// The classic window's pictures: the board and rack as the rules paint them, and the same drawn
// sharp on a screen of a higher pixel ratio.
#include "app/classic/TForm1.h"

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

namespace {

// The picture as the rules read it back from a file the build wrote: our drawing through the
// game folder's 8-bit palette.
QImage asWrittenToFile(const QImage& drawing) {
    return board::toPaletteBitmap(drawing).convertToFormat(QImage::Format_RGB32);
}

QString imageError(const QString& file) {
    return QStringLiteral("Impossible de lire l'image « %1 ».").arg(file);
}

} // namespace

void TForm1::paintTile(int col, int row, int tileIndex) {
    if (col < 1 || col > 15 || row < 1 || row > 15 || tileIndex < 0 || tileIndex > 26)
        return;
    QPainter painter(&m_board);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage((col - 1) * board::SquareSize, (row - 1) * board::SquareSize,
                      m_tiles[static_cast<std::size_t>(tileIndex)]);
    m_laid[col][row] = tileIndex;
}

void TForm1::setSlotTile(int slot, int tileIndex) {
    m_rack.setImage(slot, tileIndex);
}

QString TForm1::setSlotEmpty(int slot) {
    const QImage picture = board::readPictureFile(QStringLiteral("00.bmp"));
    if (picture.isNull())
        return imageError(QStringLiteral("00.bmp"));
    m_emptySlot = picture.convertToFormat(QImage::Format_RGB32);
    static const QImage written = asWrittenToFile(board::drawEmptySlot());
    m_emptySlotIsDrawn = m_emptySlot == written;
    m_rack.setImage(slot, rack::RackDrag::EmptySlotImage);
    return {};
}

QString TForm1::reloadBoard() {
    const QImage picture = board::readPictureFile(QStringLiteral("BrivanGrille.bmp"));
    if (picture.isNull() || picture.size() != QSize(board::BoardPixels, board::BoardPixels))
        return imageError(QStringLiteral("BrivanGrille.bmp"));
    m_board = picture.convertToFormat(QImage::Format_RGB32);
    m_emptyBoard = m_board;
    static const QImage written = asWrittenToFile(board::drawEmptyBoard());
    m_boardIsDrawn = m_emptyBoard == written;
    m_sharpEmptyBoard = QImage();
    clearLaidTiles();
    return {};
}

void TForm1::clearLaidTiles() {
    for (auto& column : m_laid)
        column.fill(-1);
}

const QImage& TForm1::sharpTile(int index, qreal dpr) {
    if (m_sharpRatio != dpr) {
        m_sharpRatio = dpr;
        m_sharpTiles = {};
        m_sharpEmptyBoard = QImage();
    }
    QImage& tile = m_sharpTiles.at(static_cast<std::size_t>(index));
    if (tile.isNull())
        tile = board::drawTile(index, dpr);
    return tile;
}

// The board picture drawn afresh at the ratio: the empty board, then the tiles laid on it in
// their squares, as the rules painted them into the picture of ratio 1. An empty board that is
// not our drawing (the player's own file) can only be stretched.
QImage TForm1::sharpBoard(qreal dpr) {
    sharpTile(0, dpr); // starts the cache afresh at a new ratio
    if (m_sharpEmptyBoard.isNull()) {
        m_sharpEmptyBoard =
            m_boardIsDrawn ? board::drawEmptyBoard(dpr)
                           : m_emptyBoard.scaled(m_emptyBoard.size() * dpr, Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation);
        m_sharpEmptyBoard.setDevicePixelRatio(dpr);
    }
    QImage picture = m_sharpEmptyBoard.copy();
    picture.setDevicePixelRatio(dpr);
    QPainter painter(&picture);
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row)
            if (const int tile = m_laid[col][row]; tile >= 0)
                painter.drawImage((col - 1) * board::SquareSize, (row - 1) * board::SquareSize,
                                  sharpTile(tile, dpr));
    return picture;
}

void TForm1::settleRack() {
    m_rack.settle();
}

} // namespace app
