/*
 * Encodes a text as a QR matrix with libqrencode, then draws that matrix as one SVG path; a failed
 * encoding gives an empty result in both forms.
 */
#include "clubclient/QrCode.h"

#include <qrencode.h>

#include <memory>

namespace clubclient {

QrModules qrModules(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The deleter hands the code back to libqrencode on each way out. Version 0 lets the library
    // pick the smallest size that fits.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return {};
    const int n = code->width;
    QrModules m(n, std::vector<bool>(n));
    // Only the lowest bit of a module's byte tells dark from light.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            m[r][c] = code->data[r * n + c] & 1;
    return m;
}

QByteArray qrSvg(const QString& text) {
    const QrModules m = qrModules(text);
    if (m.empty())
        return {};
    // Four modules of border on each side: 21 modules give a picture 29 wide, with the first
    // module at 4,4.
    const int n = int(m.size()) + 8;
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                     QByteArray::number(n) + ' ' + QByteArray::number(n) +
                     "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" "
                     "fill=\"#fff\"/><path fill=\"#000\" d=\"";
    for (size_t r = 0; r < m.size(); ++r)
        for (size_t c = 0; c < m.size(); ++c)
            if (m[r][c])
                svg += 'M' + QByteArray::number(int(c) + 4) + ' ' + QByteArray::number(int(r) + 4) +
                       "h1v1h-1z";
    svg += "\"/></svg>";
    return svg;
}

} // namespace clubclient
