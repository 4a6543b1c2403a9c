// A benchmark, not a test: the player's page's weight, and its time to the first draw shown on
// a throttled connection (Chromium's network emulation, "3G": 562.5 ms round trip, 1.6 Mbit/s
// down, 750 kbit/s up), for a phone already joined that reloads the page during a turn, and
// for a first visit (the page until its form shows).
#include "clubclient/Arbiter.h"
#include "clubclient/tests/ClubServer.h"
#include "clubclient/tests/WebDriver.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    clubtest::RunningServer server;
    if (!server.start()) {
        std::fprintf(stderr, "brivane-club did not start\n");
        return 1;
    }
    // The weight: what GET / and GET /projection/… send, uncompressed.
    QNetworkAccessManager http;
    auto weigh = [&](const QString& path) {
        QNetworkReply* r =
            http.get(QNetworkRequest(QUrl(QStringLiteral("http://") + server.address() + path)));
        (void)QTest::qWaitFor([r] { return r->isFinished(); }, 5000);
        const qint64 n = r->readAll().size();
        r->deleteLater();
        return n;
    };
    std::printf("page weight: player %lld bytes, projector %lld bytes (HTML, CSS and script in one "
                "file each)\n",
                static_cast<long long>(weigh(QStringLiteral("/"))),
                static_cast<long long>(weigh(QStringLiteral("/projection/AAAAAAAA"))));

    clubclient::Arbiter arbiter;
    arbiter.connectTo(server.address(), server.server.key());
    (void)QTest::qWaitFor([&] { return arbiter.connected(); }, 5000);
    clubclient::SessionSettings s;
    s.game = 1;
    s.seconds = 600;
    s.title = QStringLiteral("Mesure");
    arbiter.create(s);
    (void)QTest::qWaitFor([&] { return !arbiter.code().isEmpty(); }, 5000);

    clubtest::WebDriver driver;
    QString why;
    clubtest::WebDriver::Browser phone;
    if (!driver.start(&why) || !driver.newBrowser(phone, 390, 844, true, &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    const QString url =
        QStringLiteral("http://%1/?session=%2").arg(server.address(), arbiter.session());
    phone.open(url);
    phone.type(QStringLiteral("#code"), arbiter.code());
    phone.type(QStringLiteral("#name"), QStringLiteral("Mesure"));
    phone.click(QStringLiteral("#join button[type=submit]"));
    phone.waitFor(QStringLiteral("!document.getElementById('play').classList.contains('hidden')"));
    arbiter.start();
    phone.waitFor(QStringLiteral("document.querySelectorAll('#draw .tile').length === 7"));

    phone.throttle(562.5, 1.6e6 / 8, 750e3 / 8);
    QList<double> reload, first;
    for (int i = 0; i < runs; ++i) {
        phone.reload();
        phone.waitFor(QStringLiteral("window.firstDrawMs"), 30000);
        reload << phone.run(QStringLiteral("return window.firstDrawMs;")).toDouble();
    }
    // A first visit: another browser, nothing stored, until the form can be typed in.
    clubtest::WebDriver::Browser fresh;
    driver.newBrowser(fresh, 390, 844, true, &why);
    fresh.throttle(562.5, 1.6e6 / 8, 750e3 / 8);
    for (int i = 0; i < runs; ++i) {
        fresh.open(url + QStringLiteral("&visit=%1").arg(i));
        first << fresh
                     .run(QStringLiteral("const n = performance.getEntriesByType('navigation')[0]; "
                                         "return n.domContentLoadedEventEnd;"))
                     .toDouble();
    }
    auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0.0 : v[v.size() / 2];
    };
    std::printf(
        "3G (562.5 ms RTT, 1.6 Mbit/s): first draw after a reload mid-turn, median of %d: %.0f ms "
        "(min %.0f, max %.0f)\n",
        runs, median(reload), *std::min_element(reload.begin(), reload.end()),
        *std::max_element(reload.begin(), reload.end()));
    std::printf("3G: a first visit, the form ready (DOMContentLoaded), median of %d: %.0f ms\n",
                runs, median(first));
    phone.close();
    fresh.close();
    return 0;
}
