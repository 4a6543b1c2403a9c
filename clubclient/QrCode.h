// The join QR code (libqrencode): its modules as rows of booleans, and as an SVG picture.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace clubclient {

using QrModules = std::vector<std::vector<bool>>; // [row][column], true: dark

// Empty when the text cannot be encoded.
QrModules qrModules(const QString& text);
// Black squares on white, with the usual quiet border of four modules.
QByteArray qrSvg(const QString& text);

} // namespace clubclient
