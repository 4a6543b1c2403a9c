// brivane-club through its protocol, on a loopback socket, with a scripted client: the messages
// and their errors, the limits, the join codes' throttle, a kill -9 during a turn again and
// again, a connection cut and restored, a database locked or full, and two servers ranking one
// group on one PostgreSQL.
#include "club/tests/ClubHarness.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>

#include <signal.h>

// Failures show the texts, not their code units.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using clubtest::Client;
using clubtest::ClubProcess;

QString s(const QJsonObject& o, const char* name) {
    return o.value(QLatin1String(name)).toString();
}
int n(const QJsonObject& o, const char* name) {
    return o.value(QLatin1String(name)).toInt();
}
std::string dump(const std::optional<QJsonObject>& o) {
    return o ? QJsonDocument(*o).toJson(QJsonDocument::Compact).toStdString() : "(nothing)";
}

QJsonObject createMessage(const QString& key, QJsonValue game = 1, int seconds = 600,
                          bool announce = true, const QString& group = {}) {
    QJsonObject m{{"type", "create"},   {"arbiter", key},       {"game", game},
                  {"seconds", seconds}, {"announce", announce}, {"title", "Mardi « club »"}};
    if (!group.isEmpty())
        m["group"] = group;
    return m;
}

struct Joined {
    int player = 0;
    QString token;
};

std::optional<Joined> join(Client& c, const QString& session, const QString& code,
                           const QString& name) {
    const auto r =
        c.request({{"type", "join"}, {"session", session}, {"code", code}, {"name", name}});
    if (!r || s(*r, "type") != QLatin1String("joined"))
        return std::nullopt;
    return Joined{n(*r, "player"), s(*r, "token")};
}

class ClubServer : public ::testing::Test {
  protected:
    void SetUp() override {
        clubtest::ensureApp();
        ASSERT_TRUE(m_data.isValid());
    }
    QTemporaryDir m_data;
};

TEST_F(ClubServer, PlaysASessionThroughItsMessages) {
    ClubProcess server(m_data.path());
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    const QString key = server.key();

    Client arbiter, anne, bruno, wall;
    ASSERT_TRUE(arbiter.open(server.url()) && anne.open(server.url()) && bruno.open(server.url()) &&
                wall.open(server.url()));
    auto r = arbiter.request(createMessage(QString(32, u'0')));
    EXPECT_EQ(s(*r, "code"), QLatin1String("not-arbiter")) << dump(r);
    r = arbiter.request(createMessage(key));
    ASSERT_EQ(s(*r, "type"), QLatin1String("created")) << dump(r);
    const QString session = s(*r, "session"), code = s(*r, "code");
    EXPECT_TRUE(QRegularExpression("^[A-Z0-9]{8}$").match(session).hasMatch());
    EXPECT_TRUE(QRegularExpression("^[0-9]{6}$").match(code).hasMatch());

    const QString wrong =
        code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    r = anne.request({{"type", "join"}, {"session", session}, {"code", wrong}, {"name", "Anne"}});
    EXPECT_EQ(s(*r, "code"), QLatin1String("bad-code")) << dump(r);
    r = anne.request({{"type", "join"}, {"session", "ZZZZZZZZ"}, {"code", code}, {"name", "Anne"}});
    EXPECT_EQ(s(*r, "code"), QLatin1String("unknown-session")) << dump(r);
    const auto a = join(anne, session, code, QStringLiteral("Anne"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->player, 1);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(a->token).hasMatch());
    r = bruno.request({{"type", "join"}, {"session", session}, {"code", code}, {"name", "ANNE"}});
    EXPECT_EQ(s(*r, "code"), QLatin1String("name")) << dump(r);
    for (const QString& name :
         {QString(), QStringLiteral("   "), QString(31, u'n'), QString(200, u'n')}) {
        r = bruno.request({{"type", "join"}, {"session", session}, {"code", code}, {"name", name}});
        EXPECT_EQ(s(*r, "code"), QLatin1String("name")) << dump(r);
    }
    const auto b = join(bruno, session, code, QStringLiteral("<b>Bruno</b>"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->player, 2);
    wall.send({{"type", "watch"}, {"session", session}});
    // The arbiter's own watch follows who has answered; a player's token is no key for it.
    Client desk;
    ASSERT_TRUE(desk.open(server.url()));
    r = desk.request({{"type", "watch"}, {"session", session}, {"arbiter", a->token}});
    EXPECT_EQ(s(*r, "code"), QLatin1String("not-arbiter")) << dump(r);
    desk.send({{"type", "watch"}, {"session", session}, {"arbiter", key}});
    auto players = desk.nextOf(QStringLiteral("players"));
    ASSERT_TRUE(players);
    EXPECT_EQ(players->value("players").toArray().size(), 2);
    EXPECT_TRUE(players->value("players").toArray()[0].toObject().value("connected").toBool());

    r = anne.request({{"type", "start"}, {"arbiter", a->token}, {"session", session}});
    EXPECT_EQ(s(*r, "code"), QLatin1String("not-arbiter"))
        << "a player's token is no arbiter's key";
    r = arbiter.request({{"type", "next"}, {"arbiter", key}, {"session", session}});
    EXPECT_EQ(s(*r, "code"), QLatin1String("not-now")) << dump(r);
    r = arbiter.request({{"type", "start"}, {"arbiter", key}, {"session", session}});
    ASSERT_EQ(s(*r, "type"), QLatin1String("turn")) << dump(r);
    for (Client* c : {&anne, &bruno, &wall}) {
        const auto t = c->nextOf(QStringLiteral("turn"));
        ASSERT_TRUE(t);
        EXPECT_EQ(s(*t, "draw"), QLatin1String("AEMPRTT"));
        EXPECT_EQ(s(*t, "kept"), QString());
        EXPECT_EQ(t->value("rejected").toArray().size(), 0);
        EXPECT_EQ(t->value("board").toArray().size(), 15);
        EXPECT_EQ(n(*t, "seconds"), 600);
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$")
                        .match(s(*t, "deadline"))
                        .hasMatch())
            << dump(t);
        EXPECT_TRUE(t->contains("server_time"));
    }

    auto answer = [&](Client& c, const Joined& j, int turn, const char* word, const char* coord) {
        return c.request({{"type", "answer"},
                          {"session", session},
                          {"token", j.token},
                          {"turn", turn},
                          {"word", word},
                          {"coord", coord}});
    };
    r = answer(anne, *a, 1, "TREMPAT", "H8");
    ASSERT_EQ(s(*r, "type"), QLatin1String("ack")) << dump(r);
    EXPECT_TRUE(r->value("legal").toBool());
    EXPECT_EQ(n(*r, "points"), 76);
    EXPECT_EQ(s(*r, "reason"), QString());
    r = answer(bruno, *b, 1, "TRAMPET", "H8");
    EXPECT_FALSE(r->value("legal").toBool());
    EXPECT_FALSE(s(*r, "reason").isEmpty());
    r = answer(bruno, *b, 2, "PATTE", "H8");
    EXPECT_EQ(s(*r, "code"), QLatin1String("not-now")) << dump(r);
    r = bruno.request({{"type", "answer"},
                       {"session", session},
                       {"token", QString(32, u'e')},
                       {"turn", 1},
                       {"word", "PATTE"},
                       {"coord", "H8"}});
    EXPECT_EQ(s(*r, "code"), QLatin1String("bad-token")) << dump(r);

    // Bruno's connection cut mid-turn: he comes back with his token and finds his answer.
    bruno.abort();
    Client again;
    ASSERT_TRUE(again.open(server.url()));
    r = again.request({{"type", "rejoin"}, {"session", session}, {"token", b->token}});
    ASSERT_EQ(s(*r, "type"), QLatin1String("joined")) << dump(r);
    EXPECT_EQ(n(*r, "player"), 2);
    EXPECT_TRUE(again.nextOf(QStringLiteral("turn")));
    const auto answered = again.nextOf(QStringLiteral("answered"));
    ASSERT_TRUE(answered);
    EXPECT_EQ(s(*answered, "word"), QLatin1String("TRAMPET"));
    EXPECT_EQ(s(*answered, "coord"), QLatin1String("H8"));
    r = answer(again, *b, 1, "PATTE", "H8");
    EXPECT_TRUE(r->value("legal").toBool()) << dump(r);
    const int bruno1 = n(*r, "points");
    // The desk saw both answer, never what.
    desk.received().clear();
    answer(anne, *a, 1, "TREMPAT", "H8");
    players = desk.nextOf(QStringLiteral("players"));
    ASSERT_TRUE(players);
    for (const QJsonValue& v : players->value("players").toArray()) {
        EXPECT_TRUE(v.toObject().value("answered").toBool()) << dump(players);
        EXPECT_FALSE(v.toObject().contains("word"));
    }
    // No one sees another's answer before the top.
    for (Client* c : {&anne, &wall})
        for (const QJsonObject& m : c->received())
            EXPECT_NE(s(m, "type"), QLatin1String("ack"))
                << QJsonDocument(m).toJson().toStdString();

    r = arbiter.request({{"type", "bell"}, {"arbiter", key}, {"session", session}});
    ASSERT_EQ(s(*r, "type"), QLatin1String("top")) << dump(r);
    const QJsonObject top = r->value("top").toObject();
    EXPECT_EQ(n(top, "points"), 76);
    EXPECT_EQ(s(top, "word"), QLatin1String("TREMPAT"));
    EXPECT_EQ(s(top, "coord"), QLatin1String("H8"));
    EXPECT_EQ(n(top, "ways"), 2);
    const QJsonArray answers = r->value("answers").toArray();
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(s(answers[1].toObject(), "word"), QLatin1String("PATTE"));
    const QJsonArray ranking = r->value("ranking").toArray();
    EXPECT_EQ(n(ranking[0].toObject(), "player"), 1);
    EXPECT_EQ(n(ranking[1].toObject(), "gap"), bruno1 - 76);
    EXPECT_EQ(n(*r, "tops_total"), 76);
    for (Client* c : {&anne, &again, &wall})
        EXPECT_TRUE(c->nextOf(QStringLiteral("top")));
    r = answer(anne, *a, 1, "TREMPAT", "H8");
    EXPECT_EQ(s(*r, "code"), QLatin1String("too-late")) << dump(r);

    // The results over HTTP, as JSON and CSV; the pages.
    auto [status, body] =
        clubtest::httpGet(server.http() + "/api/v1/sessions/" + session + "/results");
    EXPECT_EQ(status, 200);
    const QJsonObject results = QJsonDocument::fromJson(body).object();
    EXPECT_EQ(s(results, "session"), session);
    EXPECT_EQ(results.value("turns").toArray().size(), 1);
    EXPECT_FALSE(results.value("turns").toArray()[0].toObject().contains("type"));
    EXPECT_EQ(results.value("ranking"), ranking);
    std::tie(status, body) =
        clubtest::httpGet(server.http() + "/api/v1/sessions/" + session + "/results.csv");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(QString::fromUtf8(body),
              QStringLiteral("rank;player;name;total;gap\n1;1;Anne;76;0\n2;2;<b>Bruno</b>;%1;%2\n")
                  .arg(bruno1)
                  .arg(bruno1 - 76));
    EXPECT_EQ(clubtest::httpGet(server.http() + "/api/v1/sessions/NOSUCH00/results").first, 404);
    EXPECT_EQ(clubtest::httpGet(server.http() + "/").first, 200);
    EXPECT_EQ(clubtest::httpGet(server.http() + "/projection/" + session).first, 200);
    EXPECT_EQ(clubtest::httpGet(server.http() + "/web/..%2Fclub.sqlite").first, 404);

    r = arbiter.request({{"type", "next"}, {"arbiter", key}, {"session", session}});
    ASSERT_EQ(s(*r, "type"), QLatin1String("turn")) << dump(r);
    EXPECT_EQ(s(*r, "draw"), QLatin1String("DEEIINY"));
    r = arbiter.request({{"type", "slip"},
                         {"arbiter", key},
                         {"session", session},
                         {"player", 2},
                         {"turn", 2},
                         {"word", "DIRE"},
                         {"coord", "9F"}});
    ASSERT_EQ(s(*r, "type"), QLatin1String("ack")) << dump(r);
    EXPECT_EQ(n(*r, "points"), 7);
    r = arbiter.request({{"type", "end"}, {"arbiter", key}, {"session", session}});
    ASSERT_EQ(s(*r, "type"), QLatin1String("ended")) << dump(r);
    EXPECT_EQ(n(*r, "tops_total"), 76);
    EXPECT_TRUE(wall.nextOf(QStringLiteral("ended")));

    EXPECT_EQ(server.terminate(), 0);
    const QByteArray log = server.errors();
    EXPECT_TRUE(log.contains(" created: game 1")) << log.toStdString();
    EXPECT_TRUE(log.contains(" player 2 joined"));
    EXPECT_TRUE(log.contains(" top 1: 76 TREMPAT H8"));
    EXPECT_TRUE(log.contains("error name from 127.0.0.1"));
    for (const QString& secret : {key, a->token, b->token, code})
        EXPECT_FALSE(log.contains(secret.toLatin1()))
            << "a secret in the log: " << log.toStdString();
    // The key on disk for its owner only; the database holds no secret in the clear.
    QFile keyFile(m_data.filePath("club/arbiter.key"));
    EXPECT_EQ(keyFile.permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFileDevice::Permissions());
    QFile db(m_data.filePath("club/club.sqlite"));
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    QByteArray bytes = db.readAll();
    QFile wal(m_data.filePath("club/club.sqlite-wal"));
    if (wal.open(QIODevice::ReadOnly))
        bytes += wal.readAll();
    for (const QString& secret : {key, a->token, b->token})
        EXPECT_FALSE(bytes.contains(secret.toLatin1()));
}

TEST_F(ClubServer, RefusesBadStartsInFrench) {
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{"--listen", "nowhere"}, "adresse"},
        {{"--bogus"}, "option"},
        {{"--database", "mysql://x"}, "inconnue"},
        {{"--database", "postgresql://u:secret@127.0.0.1:1/x"}, "mot de passe"},
        {{"--list", "../etc"}, "liste"},
        {{"--tls-cert", "/nonexistent"}, "vont ensemble"},
    };
    for (const Case& c : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BRIVANE_DATA_DIR", m_data.path());
        p.setProcessEnvironment(env);
        p.start(clubtest::clubProgram(), QStringList{"--listen", "127.0.0.1:0"} + c.args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1) << c.args.join(' ').toStdString();
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains(QLatin1String(c.says))) << err.toStdString();
        EXPECT_FALSE(err.contains("secret"));
    }
    // A port in use.
    ClubProcess first(m_data.path());
    QString why;
    ASSERT_TRUE(first.start(&why)) << why.toStdString();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRIVANE_DATA_DIR", m_data.path());
    p.setProcessEnvironment(env);
    p.start(clubtest::clubProgram(),
            {"--listen", QStringLiteral("127.0.0.1:%1").arg(first.port())});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("écouter"));
}

TEST_F(ClubServer, LimitsOneClientWhileTheOthersPlayOn) {
    ClubProcess server(m_data.path());
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    Client arbiter, player;
    ASSERT_TRUE(arbiter.open(server.url()) && player.open(server.url()));
    auto r = arbiter.request(createMessage(server.key()));
    const QString session = s(*r, "session"), code = s(*r, "code");
    const auto p = join(player, session, code, "Anne");
    ASSERT_TRUE(p);
    arbiter.request({{"type", "start"}, {"arbiter", server.key()}, {"session", session}});
    auto answer = [&](const char* word) {
        return player.request({{"type", "answer"},
                               {"session", session},
                               {"token", p->token},
                               {"turn", 1},
                               {"word", word},
                               {"coord", "H8"}});
    };

    // Malformed frames get an error and the connection stays.
    Client noisy;
    ASSERT_TRUE(noisy.open(server.url()));
    for (const char* text : {"not json", "{\"type\":\"answer\"}", "[]",
                             "{\"type\":\"join\",\"id\":\"x\",\"session\":1}"}) {
        noisy.sendText(QString::fromLatin1(text));
        const auto e = noisy.next();
        ASSERT_TRUE(e) << text;
        EXPECT_EQ(s(*e, "code"), QLatin1String("malformed")) << text;
    }
    EXPECT_TRUE(noisy.connected());
    EXPECT_EQ(s(*answer("TREMPAT"), "type"), QLatin1String("ack"));

    // A frame over 4,096 bytes: too-big, closed.
    Client big;
    ASSERT_TRUE(big.open(server.url()));
    big.sendText(
        QStringLiteral("{\"type\":\"watch\",\"session\":\"%1\"}").arg(QString(4100, u'A')));
    auto e = big.next();
    ASSERT_TRUE(e);
    EXPECT_EQ(s(*e, "code"), QLatin1String("too-big"));
    EXPECT_TRUE(big.waitClosed());
    // Exactly 4,096 bytes is within the limit.
    Client edge;
    ASSERT_TRUE(edge.open(server.url()));
    const QString pad(4096 - QStringLiteral("{\"type\":\"watch\",\"session\":\"%1\",\"pad\":\"\"}")
                                 .arg(session)
                                 .size(),
                      u'x');
    edge.sendText(
        QStringLiteral("{\"type\":\"watch\",\"session\":\"%1\",\"pad\":\"%2\"}").arg(session, pad));
    EXPECT_FALSE(edge.next(500)) << "a watch is answered by nothing";
    EXPECT_TRUE(edge.connected());

    // Flooding: the 21st message within a second gets rate, and the connection is closed.
    Client flood;
    ASSERT_TRUE(flood.open(server.url()));
    for (int i = 0; i < 30; ++i)
        flood.send({{"type", "watch"}, {"session", session}});
    e = flood.nextOf(QStringLiteral("error"));
    ASSERT_TRUE(e);
    EXPECT_EQ(s(*e, "code"), QLatin1String("rate"));
    EXPECT_TRUE(flood.waitClosed());
    EXPECT_EQ(s(*answer("PATTE"), "type"), QLatin1String("ack")) << "the others play on";

    // A group on one server: only the sessions of the group's first game are ranked with it.
    for (const QJsonValue& game : {QJsonValue(3), QJsonValue(3), QJsonValue(4)}) {
        r = arbiter.request(createMessage(server.key(), game, 600, true, "Club"));
        ASSERT_EQ(s(*r, "type"), QLatin1String("created"));
        Client c;
        ASSERT_TRUE(c.open(server.url()));
        ASSERT_TRUE(join(c, s(*r, "session"), s(*r, "code"), "Seul"));
    }
    const auto got = clubtest::httpGet(server.http() + "/api/v1/groups/Club/results");
    EXPECT_EQ(got.first, 200);
    const QJsonObject group = QJsonDocument::fromJson(got.second).object();
    EXPECT_EQ(n(group, "game"), 3);
    EXPECT_EQ(group.value("sessions").toArray().size(), 2);
    EXPECT_EQ(group.value("ranking").toArray().size(), 2);
    EXPECT_EQ(n(group.value("ranking").toArray()[1].toObject(), "rank"), 1)
        << "equal totals share a rank";

    // Join codes: after 5 wrong ones from an address, even the right one is refused.
    Client guesser;
    ASSERT_TRUE(guesser.open(server.url()));
    const QString wrong =
        code == QLatin1String("999999") ? QStringLiteral("111111") : QStringLiteral("999999");
    for (int i = 0; i < 5; ++i) {
        r = guesser.request(
            {{"type", "join"}, {"session", session}, {"code", wrong}, {"name", "X"}});
        EXPECT_EQ(s(*r, "code"), QLatin1String("bad-code"));
    }
    r = guesser.request({{"type", "join"}, {"session", session}, {"code", code}, {"name", "X"}});
    EXPECT_EQ(s(*r, "code"), QLatin1String("bad-code")) << dump(r);
    EXPECT_EQ(s(*answer("TREMPAT"), "type"), QLatin1String("ack"));

    // SIGINT stops it as SIGTERM does.
    ::kill(pid_t(server.pid()), SIGINT);
    ASSERT_TRUE(server.process()->waitForFinished(30000));
    EXPECT_EQ(server.process()->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.process()->exitCode(), 0);
}

// Every answer acknowledged before a kill -9 is there after the restart; the ranking is the
// recomputation of the answers.
class ClubServerKilled : public ClubServer, public ::testing::WithParamInterface<const char*> {
  protected:
    // The database of the run: SQLite's default, or a throwaway PostgreSQL cluster's.
    std::optional<QString> database() {
        if (QLatin1String(GetParam()) == QLatin1String("sqlite"))
            return QString();
        m_skip = m_pg.start(&m_missing);
        if (!m_skip.isEmpty())
            return std::nullopt;
        return m_pg.createDatabase("killed");
    }
    clubtest::Postgres m_pg;
    QString m_skip;
    bool m_missing = false;
};

TEST_P(ClubServerKilled, DuringTurnsTwentyTimesLosesNoAcknowledgedAnswer) {
    const auto url = database();
    if (m_missing)
        GTEST_SKIP() << m_skip.toStdString();
    ASSERT_TRUE(url) << m_skip.toStdString();
    ClubProcess server(m_data.path(), *url);
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    const QString key = server.key();
    QString session, code;
    std::vector<Joined> players;
    {
        Client arbiter;
        ASSERT_TRUE(arbiter.open(server.url()));
        auto r = arbiter.request(createMessage(key));
        session = s(*r, "session");
        code = s(*r, "code");
        for (int i = 0; i < 4; ++i) {
            Client c;
            ASSERT_TRUE(c.open(server.url()));
            const auto j = join(c, session, code, QStringLiteral("Joueur %1").arg(i + 1));
            ASSERT_TRUE(j);
            players.push_back(*j);
        }
        r = arbiter.request({{"type", "start"}, {"arbiter", key}, {"session", session}});
        ASSERT_EQ(s(*r, "type"), QLatin1String("turn"));
    }
    // The last acknowledged answer of each player in each turn, and what was sent after it.
    std::map<std::pair<int, int>, QString> acked;
    std::map<std::pair<int, int>, QStringList> unacked;
    const char* words[] = {"TREMPAT", "PATTE", "TEMPS", "ZZZ", "TAPER", "PRET", "MATE", "TAMPER"};
    QRandomGenerator random(35);
    int turn = 1;
    for (int round = 0; round < 20; ++round) {
        if (round > 0) {
            ASSERT_TRUE(server.start(&why)) << "restart " << round << ": " << why.toStdString();
            EXPECT_EQ(server.key(), key);
        }
        std::vector<std::unique_ptr<Client>> clients;
        for (std::size_t i = 0; i < players.size(); ++i) {
            clients.push_back(std::make_unique<Client>());
            ASSERT_TRUE(clients.back()->open(server.url()));
            const auto r = clients.back()->request(
                {{"type", "rejoin"}, {"session", session}, {"token", players[i].token}});
            ASSERT_EQ(s(*r, "type"), QLatin1String("joined")) << dump(r);
            const auto t = clients.back()->nextOf(QStringLiteral("turn"));
            ASSERT_TRUE(t) << "round " << round;
            ASSERT_EQ(n(*t, "turn"), turn);
            // The stored answer is the last acknowledged one, or one sent after it.
            const auto k = std::make_pair(turn, int(i + 1));
            if (acked.count(k)) {
                const auto answered = clients.back()->nextOf(QStringLiteral("answered"), 3000);
                ASSERT_TRUE(answered) << "round " << round << " player " << i + 1;
                const QString got = s(*answered, "word") + ' ' + s(*answered, "coord");
                EXPECT_TRUE(got == acked[k] || unacked[k].contains(got))
                    << "round " << round << ": " << got.toStdString() << " for "
                    << acked[k].toStdString();
                acked[k] = got; // what is stored now
                unacked[k].clear();
            }
        }
        // Some answers acknowledged, some in flight when the kill comes.
        for (int a = 0; a < 6; ++a) {
            const int i = int(random.bounded(int(players.size())));
            const QString word = QString::fromLatin1(words[random.bounded(8)]);
            const QString coord = random.bounded(2) ? QStringLiteral("H8") : QStringLiteral("8H");
            QJsonObject m{{"type", "answer"}, {"session", session}, {"token", players[i].token},
                          {"turn", turn},     {"word", word},       {"coord", coord}};
            const auto k = std::make_pair(turn, i + 1);
            if (a < 4) {
                const auto r = clients[i]->request(m);
                ASSERT_EQ(s(*r, "type"), QLatin1String("ack")) << dump(r);
                acked[k] = word + ' ' + coord;
                unacked[k].clear();
            } else {
                clients[i]->send(m);
                unacked[k] << word + ' ' + coord;
            }
        }
        if (round % 5 == 4) {
            // The turn ends and the next begins, between two kills.
            Client arbiter;
            ASSERT_TRUE(arbiter.open(server.url()));
            auto r = arbiter.request({{"type", "bell"}, {"arbiter", key}, {"session", session}});
            ASSERT_EQ(s(*r, "type"), QLatin1String("top")) << dump(r);
            for (const QJsonValue& v : r->value("answers").toArray()) {
                const QJsonObject o = v.toObject();
                const auto k = std::make_pair(turn, n(o, "player"));
                if (acked.count(k) && unacked[k].isEmpty()) {
                    EXPECT_EQ(s(o, "word") + ' ' + s(o, "coord"), acked[k]);
                }
                if (!acked.count(k) && unacked[k].isEmpty()) {
                    EXPECT_TRUE(o.value("word").isNull());
                }
                if (!o.value("word").isNull())
                    acked[k] = s(o, "word") + ' ' + s(o, "coord");
                unacked[k].clear();
            }
            r = arbiter.request({{"type", "next"}, {"arbiter", key}, {"session", session}});
            ASSERT_EQ(s(*r, "type"), QLatin1String("turn")) << dump(r);
            ++turn;
        }
        server.kill9();
    }
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    Client arbiter;
    ASSERT_TRUE(arbiter.open(server.url()));
    auto r = arbiter.request({{"type", "bell"}, {"arbiter", key}, {"session", session}});
    ASSERT_EQ(s(*r, "type"), QLatin1String("top")) << dump(r);
    r = arbiter.request({{"type", "end"}, {"arbiter", key}, {"session", session}});
    ASSERT_EQ(s(*r, "type"), QLatin1String("ended"));
    const auto [status, body] =
        clubtest::httpGet(server.http() + "/api/v1/sessions/" + session + "/results");
    ASSERT_EQ(status, 200);
    const QJsonObject results = QJsonDocument::fromJson(body).object();
    // The ranking recomputed from the turns' answers.
    std::map<int, int> totals;
    int tops = 0;
    const QJsonArray turns = results.value("turns").toArray();
    EXPECT_EQ(turns.size(), turn);
    for (const QJsonValue& t : turns) {
        tops += n(t.toObject().value("top").toObject(), "points");
        for (const QJsonValue& v : t.toObject().value("answers").toArray()) {
            const QJsonObject o = v.toObject();
            totals[n(o, "player")] += n(o, "points");
            const auto k = std::make_pair(n(t.toObject(), "turn"), n(o, "player"));
            if (acked.count(k) && unacked[k].isEmpty()) {
                EXPECT_EQ(s(o, "word") + ' ' + s(o, "coord"), acked[k]) << "turn " << k.first;
            }
        }
    }
    EXPECT_EQ(n(results, "tops_total"), tops);
    for (const QJsonValue& v : results.value("ranking").toArray()) {
        const QJsonObject o = v.toObject();
        EXPECT_EQ(n(o, "total"), totals[n(o, "player")]);
        EXPECT_EQ(n(o, "gap"), totals[n(o, "player")] - tops);
        int better = 0;
        for (const auto& [p, total] : totals)
            better += total > totals[n(o, "player")];
        EXPECT_EQ(n(o, "rank"), better + 1);
    }
    EXPECT_EQ(server.terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, ClubServerKilled, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// A turn whose deadline passed while the server was down ends at once, with the answers stored.
TEST_F(ClubServer, ResumedAfterTheDeadlineEndsTheTurnAtOnce) {
    ClubProcess server(m_data.path());
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    Client arbiter, player;
    ASSERT_TRUE(arbiter.open(server.url()) && player.open(server.url()));
    auto r = arbiter.request(createMessage(server.key(), 1, 30, false));
    const QString session = s(*r, "session");
    const auto p = join(player, session, s(*r, "code"), "Anne");
    ASSERT_TRUE(p);
    arbiter.request({{"type", "start"}, {"arbiter", server.key()}, {"session", session}});
    r = player.request({{"type", "answer"},
                        {"session", session},
                        {"token", p->token},
                        {"turn", 1},
                        {"word", "PATTE"},
                        {"coord", "H8"}});
    ASSERT_EQ(s(*r, "type"), QLatin1String("ack"));
    // Not announced: the ack says nothing of the judgement.
    EXPECT_FALSE(r->contains("legal") || r->contains("points") || r->contains("reason")) << dump(r);
    server.kill9();
    {
        // Thirty seconds later, as far as the stored turn knows.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "clock");
        db.setDatabaseName(m_data.filePath("club/club.sqlite"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT seq, body FROM club_events WHERE body LIKE '%\"e\":\"turn\"%'"));
        ASSERT_TRUE(q.next());
        const int seq = q.value(0).toInt();
        QJsonObject turn = QJsonDocument::fromJson(q.value(1).toString().toUtf8()).object();
        turn["deadline"] = double(QDateTime::currentMSecsSinceEpoch() - 1000);
        QSqlQuery u(db);
        u.prepare("UPDATE club_events SET body = ? WHERE seq = ? AND session = ?");
        u.addBindValue(QString::fromUtf8(QJsonDocument(turn).toJson(QJsonDocument::Compact)));
        u.addBindValue(seq);
        u.addBindValue(session);
        ASSERT_TRUE(u.exec());
        db.close();
    }
    QSqlDatabase::removeDatabase("clock");
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    ASSERT_TRUE(clubtest::waitFor([&] { return server.errors().contains(" top 1: "); }, 30000))
        << server.errors().toStdString();
    const auto [status, body] =
        clubtest::httpGet(server.http() + "/api/v1/sessions/" + session + "/results");
    const QJsonArray turns = QJsonDocument::fromJson(body).object().value("turns").toArray();
    ASSERT_EQ(turns.size(), 1) << body.toStdString();
    EXPECT_EQ(s(turns[0].toObject().value("answers").toArray()[0].toObject(), "word"),
              QLatin1String("PATTE"));
    Client again;
    ASSERT_TRUE(again.open(server.url()));
    r = again.request({{"type", "answer"},
                       {"session", session},
                       {"token", p->token},
                       {"turn", 1},
                       {"word", "TREMPAT"},
                       {"coord", "H8"}});
    EXPECT_EQ(s(*r, "code"), QLatin1String("too-late")) << dump(r);
    EXPECT_EQ(server.terminate(), 0);
}

// A database that refuses a write: the answer gets a clear error and no ack; every ack given
// is there afterwards.
TEST_F(ClubServer, DatabaseLockedOrFullLosesNoAcknowledgedAnswer) {
    ClubProcess server(m_data.path());
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    Client arbiter, player;
    ASSERT_TRUE(arbiter.open(server.url()) && player.open(server.url()));
    auto r = arbiter.request(createMessage(server.key()));
    const QString session = s(*r, "session"), code = s(*r, "code");
    const auto p = join(player, session, code, "Anne");
    ASSERT_TRUE(p);
    arbiter.request({{"type", "start"}, {"arbiter", server.key()}, {"session", session}});
    auto answer = [&](Client& c, const char* word) {
        return c.request({{"type", "answer"},
                          {"session", session},
                          {"token", p->token},
                          {"turn", 1},
                          {"word", word},
                          {"coord", "H8"}},
                         20000);
    };
    EXPECT_EQ(s(*answer(player, "PATTE"), "type"), QLatin1String("ack"));
    {
        // Another program holds the file locked.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "locker");
        db.setDatabaseName(m_data.filePath("club/club.sqlite"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE")) << q.lastError().text().toStdString();
        r = answer(player, "TREMPAT");
        EXPECT_EQ(s(*r, "type"), QLatin1String("error")) << dump(r);
        EXPECT_EQ(s(*r, "code"), QLatin1String("not-now"));
        EXPECT_TRUE(s(*r, "message").contains("base de données")) << dump(r);
        q.exec("ROLLBACK");
        db.close();
    }
    QSqlDatabase::removeDatabase("locker");
    r = answer(player, "TAPER");
    EXPECT_EQ(s(*r, "type"), QLatin1String("ack")) << dump(r);
    EXPECT_TRUE(server.errors().contains("error: database")) << server.errors().toStdString();
    EXPECT_EQ(server.terminate(), 0);

    // A full disk: the files may not grow past a limit a little above their size now.
    const qint64 size = QFileInfo(m_data.filePath("club/club.sqlite")).size() +
                        QFileInfo(m_data.filePath("club/club.sqlite-wal")).size();
    ASSERT_TRUE(server.start(&why, std::max<qint64>(size, 64 * 1024) + 48 * 1024))
        << why.toStdString();
    Client c;
    ASSERT_TRUE(c.open(server.url()));
    r = c.request({{"type", "rejoin"}, {"session", session}, {"token", p->token}});
    ASSERT_EQ(s(*r, "type"), QLatin1String("joined"));
    QString last = QStringLiteral("TAPER");
    bool refused = false;
    const char* words[] = {"TREMPAT", "PATTE", "TAPER", "MATE"};
    for (int i = 0; i < 400 && !refused; ++i) {
        r = answer(c, words[i % 4]);
        ASSERT_TRUE(r);
        if (s(*r, "type") == QLatin1String("ack"))
            last = QString::fromLatin1(words[i % 4]);
        else {
            refused = true;
            EXPECT_EQ(s(*r, "code"), QLatin1String("not-now")) << dump(r);
            EXPECT_TRUE(s(*r, "message").contains("base de données")) << dump(r);
        }
    }
    EXPECT_TRUE(refused) << "the file size limit never stopped a write";
    server.kill9();
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    Client d;
    ASSERT_TRUE(d.open(server.url()));
    r = d.request({{"type", "rejoin"}, {"session", session}, {"token", p->token}});
    ASSERT_EQ(s(*r, "type"), QLatin1String("joined"));
    const auto answered = d.nextOf(QStringLiteral("answered"));
    ASSERT_TRUE(answered);
    EXPECT_EQ(s(*answered, "word"), last);
    EXPECT_EQ(server.terminate(), 0);
}

TEST_F(ClubServer, SpeaksTlsWhenGivenACertificate) {
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                              "-subj", "/CN=127.0.0.1", "-keyout", m_data.filePath("club.key"),
                              "-out", m_data.filePath("club.crt")});
    if (!openssl.waitForStarted(10000))
        GTEST_SKIP() << "openssl is missing: no certificate to test with";
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    ClubProcess server(
        m_data.path(), {},
        {"--tls-cert", m_data.filePath("club.crt"), "--tls-key", m_data.filePath("club.key")});
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    Client c;
    c.trustAnyCertificate();
    ASSERT_TRUE(c.open(server.url(true)));
    const auto r = c.request(createMessage(server.key()));
    EXPECT_EQ(s(*r, "type"), QLatin1String("created")) << dump(r);
    EXPECT_EQ(clubtest::httpGet(server.http(true) + "/", 10000, true).first, 200);
    Client plain;
    EXPECT_FALSE(plain.open(server.url(), 3000) &&
                 plain.request({{"type", "watch"}, {"session", "X"}}, 2000))
        << "plain ws on the TLS port";
    EXPECT_EQ(server.terminate(), 0);
}

TEST_F(ClubServer, TwoServersOnOnePostgresRankTheirGroupTogether) {
    clubtest::Postgres pg;
    bool missing = false;
    const QString problem = pg.start(&missing);
    if (missing)
        GTEST_SKIP() << problem.toStdString();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const auto url = pg.createDatabase("club");
    ASSERT_TRUE(url);
    QTemporaryDir other;
    ClubProcess one(m_data.path(), *url), two(other.path(), *url);
    QString why;
    ASSERT_TRUE(one.start(&why)) << why.toStdString();
    ASSERT_TRUE(two.start(&why)) << why.toStdString();
    EXPECT_NE(one.key(), two.key());

    // A session on each, in the same group and game; two players each.
    const char* words[2][2] = {{"TREMPAT", "PATTE"}, {"TAPER", "TREMPAT"}};
    QStringList sessions;
    std::vector<std::unique_ptr<Client>> clients;
    int s_i = 0;
    for (ClubProcess* server : {&one, &two}) {
        auto arbiter = std::make_unique<Client>();
        ASSERT_TRUE(arbiter->open(server->url()));
        auto r = arbiter->request(createMessage(server->key(), 7, 600, true, "Simultané de Lyon"));
        ASSERT_EQ(s(*r, "type"), QLatin1String("created")) << dump(r);
        const QString session = s(*r, "session");
        sessions << session;
        std::vector<Joined> joined;
        for (int i = 0; i < 2; ++i) {
            clients.push_back(std::make_unique<Client>());
            ASSERT_TRUE(clients.back()->open(server->url()));
            joined.push_back(
                *join(*clients.back(), session, s(*r, "code"), QStringLiteral("J%1").arg(i + 1)));
        }
        r = arbiter->request({{"type", "start"}, {"arbiter", server->key()}, {"session", session}});
        ASSERT_EQ(s(*r, "type"), QLatin1String("turn"));
        const QString draw = s(*r, "draw");
        for (int i = 0; i < 2; ++i) {
            Client& c = *clients[clients.size() - 2 + i];
            c.request({{"type", "answer"},
                       {"session", session},
                       {"token", joined[i].token},
                       {"turn", 1},
                       {"word", words[s_i][i]},
                       {"coord", "H8"}});
        }
        r = arbiter->request({{"type", "bell"}, {"arbiter", server->key()}, {"session", session}});
        ASSERT_EQ(s(*r, "type"), QLatin1String("top")) << dump(r);
        // The other server's key is no arbiter here.
        r = arbiter->request({{"type", "next"},
                              {"arbiter", server == &one ? two.key() : one.key()},
                              {"session", session}});
        EXPECT_EQ(s(*r, "code"), QLatin1String("not-arbiter"));
        clients.push_back(std::move(arbiter));
        ++s_i;
    }
    // The group's ranking from either server is the two sessions' players ranked as one.
    std::vector<std::tuple<int, QString, int>> expected; // total, session, player
    for (int i = 0; i < 2; ++i) {
        const auto [status, body] = clubtest::httpGet((i ? two : one).http() + "/api/v1/sessions/" +
                                                      sessions[i] + "/results");
        ASSERT_EQ(status, 200);
        for (const QJsonValue& v :
             QJsonDocument::fromJson(body).object().value("ranking").toArray())
            expected.emplace_back(n(v.toObject(), "total"), sessions[i], n(v.toObject(), "player"));
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    for (ClubProcess* server : {&one, &two}) {
        const auto [status, body] =
            clubtest::httpGet(server->http() + "/api/v1/groups/Simultan%C3%A9%20de%20Lyon/results");
        ASSERT_EQ(status, 200) << body.toStdString();
        const QJsonObject g = QJsonDocument::fromJson(body).object();
        EXPECT_EQ(g.value("sessions").toArray().size(), 2);
        const QJsonArray ranking = g.value("ranking").toArray();
        ASSERT_EQ(ranking.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const QJsonObject o = ranking[i].toObject();
            EXPECT_EQ(n(o, "total"), std::get<0>(expected[i]));
            EXPECT_EQ(s(o, "session"), std::get<1>(expected[i]));
            EXPECT_EQ(n(o, "player"), std::get<2>(expected[i]));
            EXPECT_EQ(n(o, "rank"), i > 0 && n(ranking[i - 1].toObject(), "total") == n(o, "total")
                                        ? n(ranking[i - 1].toObject(), "rank")
                                        : i + 1);
        }
        const auto [cs, csv] = clubtest::httpGet(
            server->http() + "/api/v1/groups/Simultan%C3%A9%20de%20Lyon/results.csv");
        EXPECT_EQ(cs, 200);
        EXPECT_TRUE(csv.startsWith("rank;session;player;name;total;gap\n")) << csv.toStdString();
        EXPECT_EQ(csv.count('\n'), 5);
    }
    EXPECT_EQ(clubtest::httpGet(one.http() + "/api/v1/groups/nobody/results").first, 404);
    // PostgreSQL restarted under the servers: their next writes open the connection again.
    ASSERT_TRUE(pg.restart());
    EXPECT_EQ(
        clubtest::httpGet(two.http() + "/api/v1/groups/Simultan%C3%A9%20de%20Lyon/results").first,
        200)
        << "a read opens the connection again too";
    {
        Client arbiter;
        ASSERT_TRUE(arbiter.open(one.url()));
        auto r =
            arbiter.request({{"type", "next"}, {"arbiter", one.key()}, {"session", sessions[0]}});
        EXPECT_EQ(s(*r, "type"), QLatin1String("turn")) << dump(r);
        ASSERT_TRUE(pg.restart());
        r = arbiter.request(createMessage(one.key()));
        EXPECT_EQ(s(*r, "type"), QLatin1String("created")) << dump(r);
    }
    // Each server resumes its own sessions only.
    two.kill9();
    ASSERT_TRUE(two.start(&why)) << why.toStdString();
    EXPECT_TRUE(two.errors().contains("1 sessions resumed")) << two.errors().toStdString();
    EXPECT_EQ(one.terminate(), 0);
    EXPECT_EQ(two.terminate(), 0);
}

} // namespace
