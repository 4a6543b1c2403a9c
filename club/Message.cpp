// The club protocol's message reader.
#include "club/Message.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace club {

// Maps a code to its text on the wire. The switch has no default, so a compiler that warns about
// unhandled enumerators can point at one added without a text.
QString errorCode(Error e) {
    switch (e) {
    case Error::None:
        return {};
    case Error::Malformed:
        return QStringLiteral("malformed");
    case Error::TooBig:
        return QStringLiteral("too-big");
    case Error::Rate:
        return QStringLiteral("rate");
    case Error::UnknownSession:
        return QStringLiteral("unknown-session");
    case Error::BadCode:
        return QStringLiteral("bad-code");
    case Error::BadToken:
        return QStringLiteral("bad-token");
    case Error::NotArbiter:
        return QStringLiteral("not-arbiter");
    case Error::TooLate:
        return QStringLiteral("too-late");
    case Error::NotNow:
        return QStringLiteral("not-now");
    case Error::Draw:
        return QStringLiteral("draw");
    case Error::Name:
        return QStringLiteral("name");
    }
    return {};
}

namespace {

// True for an empty string too, which is why the callers below test the length first.
bool all(const QString& s, bool (*ok)(QChar)) {
    for (QChar c : s)
        if (!ok(c))
            return false;
    return true;
}

// Reads one object's fields, remembering the first that is missing or of the wrong kind.
class Fields {
  public:
    // Keeps a reference, not a copy: the object must outlive the reader, as the local one in
    // readMessage does.
    explicit Fields(const QJsonObject& o) : m_o(o) {}
    bool failed() const { return !m_why.isEmpty(); }
    QString why() const { return m_why; }

    // A failure is only recorded, not thrown. A field of the wrong kind gives an empty string, one
    // of the wrong length is still returned, so the result counts only once failed() has been
    // checked. Lengths are in UTF-16 units.
    QString text(const char* name, int low, int high) {
        const QJsonValue v = m_o.value(QLatin1String(name));
        if (!v.isString())
            return fail(name, v.isUndefined() ? "manque" : "doit être un texte"), QString();
        const QString s = v.toString();
        if (s.size() < low || s.size() > high)
            fail(name, QStringLiteral("doit avoir de %1 à %2 caractères").arg(low).arg(high));
        return s;
    }
    // JSON numbers arrive as doubles, so wholeness and range are tested before the conversion:
    // 30.0 gives 30, while 2.5 is refused because its floor is 2. The bounds passed must fit an
    // int.
    int integer(const char* name, double low, double high) {
        const QJsonValue v = m_o.value(QLatin1String(name));
        if (!v.isDouble())
            return fail(name, v.isUndefined() ? "manque" : "doit être un nombre"), 0;
        const double d = v.toDouble();
        if (d != std::floor(d) || d < low || d > high)
            return fail(name, QStringLiteral("doit être un entier de %1 à %2")
                                  .arg(qint64(low))
                                  .arg(qint64(high))),
                   0;
        return int(qint64(d));
    }
    bool boolean(const char* name) {
        const QJsonValue v = m_o.value(QLatin1String(name));
        if (!v.isBool())
            fail(name, v.isUndefined() ? "manque" : "doit être true ou false");
        return v.toBool();
    }
    // A field present with a null value counts as given, so an optional "group": null is read and
    // refused as not a text.
    bool has(const char* name) const { return m_o.contains(QLatin1String(name)); }
    QJsonValue value(const char* name) const { return m_o.value(QLatin1String(name)); }
    // The first failure wins: with both "seconds" and "title" missing from a create, the message
    // names "seconds", which is read first.
    void fail(const char* name, const QString& why) {
        if (m_why.isEmpty())
            m_why = QStringLiteral("Message mal formé : le champ « %1 » %2.")
                        .arg(QLatin1String(name), why);
    }
    void fail(const char* name, const char* why) { fail(name, QString::fromUtf8(why)); }

  private:
    const QJsonObject& m_o;
    QString m_why;
};

struct Kind {
    const char* name;
    Request::Type type;
};
constexpr Kind Kinds[] = {
    {"create", Request::Type::Create}, {"join", Request::Type::Join},
    {"rejoin", Request::Type::Rejoin}, {"watch", Request::Type::Watch},
    {"start", Request::Type::Start},   {"next", Request::Type::Next},
    {"draw", Request::Type::Draw},     {"answer", Request::Type::Answer},
    {"slip", Request::Type::Slip},     {"bell", Request::Type::Bell},
    {"end", Request::Type::End},
};

} // namespace

bool isSessionId(const QString& s) {
    return s.size() == 8 &&
           all(s, [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); });
}

bool isJoinCode(const QString& s) {
    return s.size() == 6 && all(s, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Upper case is refused because keys are compared through a hash of their text, and "AB" and "ab"
// hash differently.
bool isHexKey(const QString& s) {
    return s.size() == 32 &&
           all(s, [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// Works in stages: size, JSON, id, type, then the fields of that type. The request is filled in
// only when all of them passed, so callers test it to tell success from failure.
ReadResult readMessage(const QByteArray& frame) {
    ReadResult r;
    // Tested before parsing, so an oversized frame costs no JSON work. 4096 bytes pass, 4097 do
    // not.
    if (frame.size() > MaxFrameBytes) {
        r.error = Error::TooBig;
        r.message = QStringLiteral("Message trop long (plus de 4 096 octets).");
        return r;
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(frame, &parse);
    // Set ahead of the checks so that the early returns below carry it; cleared only at the very
    // end.
    r.error = Error::Malformed;
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        r.message = QStringLiteral("Message mal formé : un objet JSON est attendu.");
        return r;
    }
    const QJsonObject o = doc.object();
    Fields f(o);
    // The id first, so that every later error can carry it.
    if (f.has("id")) {
        const QString id = f.text("id", 0, 40);
        if (f.failed()) {
            r.message = f.why();
            return r;
        }
        // An empty id is valid, hence the separate flag: "id":"" must be echoed, a missing id must
        // not.
        r.id = id;
        r.hasId = true;
    }
    const QString type = f.text("type", 1, 10);
    const Kind* kind = nullptr;
    for (const Kind& k : Kinds)
        if (type == QLatin1String(k.name))
            kind = &k;
    // A missing or non-text type comes back empty and matches no kind. The recorded failure
    // explains that case better than "unknown type" would.
    if (!kind) {
        r.message =
            f.failed()
                ? f.why()
                : QStringLiteral("Message mal formé : type « %1 » inconnu.").arg(type.left(10));
        return r;
    }
    Request q;
    q.type = kind->type;
    q.id = r.id;
    q.hasId = r.hasId;
    using T = Request::Type;
    // Watch is left out because its key is optional; its own case below reads it.
    const bool arbiter = q.type == T::Create || q.type == T::Start || q.type == T::Next ||
                         q.type == T::Draw || q.type == T::Slip || q.type == T::Bell ||
                         q.type == T::End;
    // The length limit is looser than the exact form of a key, so a key of the wrong shape reaches
    // the server and is answered not-arbiter rather than malformed.
    if (arbiter)
        q.arbiter = f.text("arbiter", 0, 64);
    // A create has no session to name yet: the server picks its id.
    if (q.type != T::Create)
        q.session = f.text("session", 0, 16);
    switch (q.type) {
    case T::Create: {
        // Either a number or the text "own", so the kind is examined before integer() is called.
        const QJsonValue game = f.value("game");
        if (game.isString() && game.toString() == QLatin1String("own"))
            q.own = true;
        else if (game.isDouble())
            q.game = quint32(f.integer("game", 1, 2147483647));
        else
            f.fail("game", "doit être un numéro de 1 à 2147483647 ou \"own\"");
        q.seconds = f.integer("seconds", 30, 600);
        q.announce = f.boolean("announce");
        q.title = f.text("title", 1, 60);
        if (f.has("group"))
            q.group = f.text("group", 1, 40);
        break;
    }
    case T::Join:
        // Their own errors (bad-code, name) say what is wrong with them.
        q.code = f.text("code", 0, 4096);
        q.name = f.text("name", 0, 4096);
        break;
    case T::Rejoin:
        q.token = f.text("token", 0, 64);
        break;
    case T::Draw:
        q.letters = f.text("letters", 0, 16);
        break;
    case T::Answer:
    case T::Slip:
        if (q.type == T::Answer)
            q.token = f.text("token", 0, 64);
        else
            q.player = f.integer("player", 1, 1000000);
        q.turn = f.integer("turn", 1, 1000000);
        q.word = f.text("word", 1, 30);
        q.coord = f.text("coord", 1, 8);
        break;
    case T::Watch:
        if (f.has("arbiter"))
            q.arbiter = f.text("arbiter", 0, 64);
        break;
    case T::Start:
    case T::Next:
    case T::Bell:
    case T::End:
        break;
    }
    // The cases above read on after a failure; this single test stops them all from yielding a
    // request.
    if (f.failed()) {
        r.message = f.why();
        return r;
    }
    r.error = Error::None;
    r.request = q;
    return r;
}

} // namespace club
