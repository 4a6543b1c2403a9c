// TBankImg: the tile picture bank, a strip of equally sized cells handed out one at a time.
#include "board/BankImg.h"

#include <algorithm>
#include <utility>

namespace board {

TBankImg::TBankImg() = default;

// A zero count would make every cell size a division by zero.
void TBankImg::setRows(int rows) {
    FLigns = std::max(rows, 1);
}

void TBankImg::setCols(int cols) {
    FCols = std::max(cols, 1);
}

void TBankImg::setPicture(QImage strip) {
    m_strip = std::move(strip);
}

const QImage& TBankImg::GetCell(int index) {
    const int w = m_strip.width() / FCols;
    const int h = m_strip.height() / FLigns;
    if (w == 0 || h == 0) {
        FPicture = QImage();
        return FPicture;
    }
    if (index < 0 || index >= FLigns * FCols) {
        FPicture = QImage(w, h, m_strip.format());
        FPicture.setColorTable(m_strip.colorTable());
        FPicture.fill(0);
        return FPicture;
    }
    FPicture = m_strip.copy((index % FCols) * w, (index / FCols) * h, w, h);
    return FPicture;
}

} // namespace board
