// The pages `brivane-club` serves to browsers: the player's page at "/", the projector's at
// "/projection/<session>", and the projector's join QR code at "/projection/<session>/qr.svg"
// (the address the room's devices reach, from the request's Host, and the session). Plain HTML,
// CSS and script built into the program: nothing is fetched from elsewhere.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace clubweb {

struct Page {
    QByteArray contentType;
    QByteArray body;
};

// The page for GET `path`; nothing when `path` is not one of these pages (or the session or host
// is not of their form). `host`: the request's Host header; `secure`: served over TLS.
std::optional<Page> page(const QString& path, const QString& host = {}, bool secure = false);
// The address a device opens to join `session` (what the QR code carries).
QString joinLink(const QString& host, const QString& session, bool secure = false);

} // namespace clubweb
