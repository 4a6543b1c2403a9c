// The club protocol's message reader: one text frame read into one request, every field checked
// for its kind, length and range before anything acts on it. QtCore only (fuzzed on its own).
#pragma once

#include "club/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace club {

constexpr qsizetype MaxFrameBytes = 4096;
constexpr int MaxMessagesPerSecond = 20;

struct Request {
    enum class Type { Create, Join, Rejoin, Watch, Start, Next, Draw, Answer, Slip, Bell, End };
    Type type = Type::Create;
    QString id; // echoed in the answer; empty when none was given
    bool hasId = false;
    QString arbiter;
    QString session;
    QString code;
    QString name;
    QString token;
    QString title;
    QString group;
    QString letters;
    QString word;
    QString coord;
    bool own = false;
    quint32 game = 0;
    int seconds = 0;
    bool announce = false;
    int player = 0;
    int turn = 0;
};

// The request of a frame, or the error to answer it with (its `id` in `*id` when the frame
// carried a readable one).
struct ReadResult {
    std::optional<Request> request;
    Error error = Error::None;
    QString message; // French
    QString id;
    bool hasId = false;
};
ReadResult readMessage(const QByteArray& frame);

// The forms of the contract's identifiers.
bool isSessionId(const QString& s); // 8 characters A–Z, 0–9
bool isJoinCode(const QString& s);  // 6 digits
bool isHexKey(const QString& s);    // 32 lower-case hex digits

} // namespace club
