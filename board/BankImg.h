// TBankImg: the tile picture bank, a strip of equally sized cells handed out one at a time.
#pragma once

#include <QImage>

namespace board {

class TBankImg {
  public:
    TBankImg();

    int Rows() const { return FLigns; }
    void setRows(int rows);
    int Cols() const { return FCols; }
    void setCols(int cols);

    void setPicture(QImage strip);
    const QImage& picture() const { return m_strip; }

    // Copies cell `index` (numbered row by row) into the cell buffer and returns the buffer,
    // which the next call overwrites: a caller that keeps the tile copies it. Cells are
    // stripWidth / Cols × stripHeight / Rows whole pixels; the remainder belongs to no cell.
    // An index outside 0..Rows·Cols − 1 gives a cell of the same size with every bit zero
    // (black, or transparent when the strip has alpha); a strip smaller than one cell per
    // column or row gives a null picture.
    const QImage& GetCell(int index);
    const QImage& GraphicCell(int index) { return GetCell(index); }

  private:
    int FLigns = 1;
    int FCols = 1;
    QImage m_strip;
    QImage FPicture;
};

} // namespace board
