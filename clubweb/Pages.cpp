/*
 * Turns a request path into a page: HTML from the built-in resources, or a QR code drawn from the
 * link that joins the session named in the path. A path of another form gives nothing.
 */
#include "clubweb/Pages.h"

#include "clubclient/QrCode.h"

#include <QFile>
#include <QRegularExpression>

namespace clubweb {

namespace {

QByteArray resource(const QString& name) {
    QFile f(QStringLiteral(":/clubweb/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString joinLink(const QString& host, const QString& session, bool secure) {
    return QStringLiteral("%1://%2/?session=%3").arg(secure ? "https" : "http", host, session);
}

std::optional<Page> page(const QString& path, const QString& host, bool secure) {
    static const QByteArray html = "text/html; charset=utf-8";
    if (path == u"/" || path == u"/index.html")
        return Page{html, resource(QStringLiteral("index.html"))};
    static const QRegularExpression projection(
        QStringLiteral("^/projection/([A-Z0-9]{8})(/qr\\.svg)?/?$"));
    const QRegularExpressionMatch m = projection.match(path);
    if (!m.hasMatch())
        return std::nullopt;
    // The host is not used here, so this page is served whatever its form.
    if (m.captured(2).isEmpty())
        return Page{html, resource(QStringLiteral("projection.html"))};
    // The Host header comes from outside: only a host name or address and a port go into the code.
    static const QRegularExpression hostForm(QStringLiteral("^[A-Za-z0-9.\\-]{1,253}(:[0-9]{1,5})?$|"
                                                            "^\\[[0-9A-Fa-f:.]{2,45}\\](:[0-9]{1,5})?$"));
    if (!hostForm.match(host).hasMatch())
        return std::nullopt;
    return Page{"image/svg+xml", clubclient::qrSvg(joinLink(host, m.captured(1), secure))};
}

} // namespace clubweb
