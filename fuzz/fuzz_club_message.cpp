// The club protocol's message reader against a model of the contract's fields: whatever the
// frame, it never fails unseen; a frame over 4,096 bytes is too big; anything but a JSON object
// with a known type is malformed; an accepted request holds every field within its range, and
// written back as JSON it reads as the same request.
#include "club/Message.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

namespace {

// Calls abort() rather than assert(), so a broken rule still ends the run when NDEBUG is defined,
// and the fuzzer reports the input as a crash.
void check(bool ok) {
    if (!ok)
        std::abort();
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// type added later.
const char* typeName(club::Request::Type t) {
    using T = club::Request::Type;
    switch (t) {
    case T::Create:
        return "create";
    case T::Join:
        return "join";
    case T::Rejoin:
        return "rejoin";
    case T::Watch:
        return "watch";
    case T::Start:
        return "start";
    case T::Next:
        return "next";
    case T::Draw:
        return "draw";
    case T::Answer:
        return "answer";
    case T::Slip:
        return "slip";
    case T::Bell:
        return "bell";
    case T::End:
        return "end";
    }
    return "";
}

// The request as a client would write it.
QJsonObject written(const club::Request& q) {
    using T = club::Request::Type;
    QJsonObject o{{"type", typeName(q.type)}};
    // An absent id and an empty one are different requests: same() compares hasId as well as id.
    if (q.hasId)
        o["id"] = q.id;
    // Watch takes an arbiter only optionally, so it is written there when not empty; the other
    // types listed write it even when empty.
    const bool arbiter = q.type == T::Create || q.type == T::Start || q.type == T::Next ||
                         q.type == T::Draw || q.type == T::Slip || q.type == T::Bell ||
                         q.type == T::End || (q.type == T::Watch && !q.arbiter.isEmpty());
    if (arbiter)
        o["arbiter"] = q.arbiter;
    if (q.type != T::Create)
        o["session"] = q.session;
    switch (q.type) {
    case T::Create:
        // "game" holds either the string "own" or a number. A double holds each whole number up to
        // 2147483647 exactly, so the number survives the round trip.
        o["game"] = q.own ? QJsonValue("own") : QJsonValue(double(q.game));
        o["seconds"] = q.seconds;
        o["announce"] = q.announce;
        o["title"] = q.title;
        if (!q.group.isEmpty())
            o["group"] = q.group;
        break;
    case T::Join:
        o["code"] = q.code;
        o["name"] = q.name;
        break;
    case T::Rejoin:
        o["token"] = q.token;
        break;
    case T::Draw:
        o["letters"] = q.letters;
        break;
    case T::Answer:
    case T::Slip:
        // An answer says who plays by token, a slip by player number; the turn, word and coord are
        // common to both.
        if (q.type == T::Answer)
            o["token"] = q.token;
        else
            o["player"] = q.player;
        o["turn"] = q.turn;
        o["word"] = q.word;
        o["coord"] = q.coord;
        break;
    default:
        break;
    }
    return o;
}

// Fields the type does not use are compared too. written() leaves them out, so a stray value the
// reader had put in one would be lost on the second read and show up here as a difference.
bool same(const club::Request& a, const club::Request& b) {
    return a.type == b.type && a.id == b.id && a.hasId == b.hasId && a.arbiter == b.arbiter &&
           a.session == b.session && a.code == b.code && a.name == b.name && a.token == b.token &&
           a.title == b.title && a.group == b.group && a.letters == b.letters && a.word == b.word &&
           a.coord == b.coord && a.own == b.own && a.game == b.game && a.seconds == b.seconds &&
           a.announce == b.announce && a.player == b.player && a.turn == b.turn;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray frame(reinterpret_cast<const char*>(data), qsizetype(size));
    const club::ReadResult r = club::readMessage(frame);
    // A result has either a request or an error, never both and never neither.
    check(r.request.has_value() == (r.error == club::Error::None));
    if (!r.request) {
        check(!r.message.isEmpty());
        check(r.id.size() <= 40);
        // Size decides first: a frame over the limit must be TooBig even when its JSON is broken
        // as well.
        if (qsizetype(size) > club::MaxFrameBytes)
            check(r.error == club::Error::TooBig);
        else
            check(r.error == club::Error::Malformed);
        const QJsonDocument doc = QJsonDocument::fromJson(frame);
        check(!doc.isObject() || r.error == club::Error::Malformed ||
              qsizetype(size) > club::MaxFrameBytes);
        return 0;
    }
    const club::Request& q = *r.request;
    check(qsizetype(size) <= club::MaxFrameBytes);
    check(QJsonDocument::fromJson(frame).isObject());
    check(q.id.size() <= 40);
    using T = club::Request::Type;
    if (q.type == T::Create) {
        // The number range binds only when the game is not "own".
        check(q.own || (q.game >= 1 && q.game <= 2147483647u));
        check(q.seconds >= 30 && q.seconds <= 600);
        check(q.title.size() >= 1 && q.title.size() <= 60);
        check(q.group.size() <= 40);
    }
    if (q.type == T::Answer || q.type == T::Slip) {
        check(q.turn >= 1 && q.word.size() >= 1 && q.word.size() <= 30);
        check(q.coord.size() >= 1 && q.coord.size() <= 8);
        check(q.type == T::Answer || q.player >= 1);
    }
    // These limits are checked whatever the type; a field left empty passes. Sizes count UTF-16
    // units, so a character outside the basic plane counts as two.
    for (const QString* s : {&q.arbiter, &q.token})
        check(s->size() <= 64);
    for (const QString* s : {&q.session, &q.letters})
        check(s->size() <= 16);
    const QByteArray again = QJsonDocument(written(q)).toJson(QJsonDocument::Compact);
    // A text over the limit would be refused for its size alone, so only one that fits must read
    // back as the same request.
    if (again.size() <= club::MaxFrameBytes) {
        const club::ReadResult back = club::readMessage(again);
        check(back.request && same(*back.request, q));
    }
    return 0;
}
