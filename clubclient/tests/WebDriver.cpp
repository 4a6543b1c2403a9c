/*
 * Drives headless Chromium through chromedriver's HTTP interface. start() launches the driver
 * process and polls it until it answers; newBrowser() then opens a session and fills in a Browser,
 * whose methods go through call() to request(). request() holds its caller in a local event loop
 * until the reply ends and hands back the parsed JSON, with failures told through the error
 * string. A Browser keeps a plain pointer to its WebDriver, so the WebDriver must outlive its use.
 */
#include "clubclient/tests/WebDriver.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace clubtest {

namespace {

// The key in an answer's value under which find() reads the element's id.
const QString ElementKey = QStringLiteral("element-6066-11e4-a52e-4f735466cecf");

// Port 0 lets the system pick a free port. The probe closes on return, so the port is free for
// chromedriver but no longer held; start() picks a new one on each attempt.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

WebDriver::WebDriver() = default;

// The driver is stopped before the profiles are deleted, because each profile is a folder that a
// browser may still be writing to. It gets five seconds to end by itself before it is killed.
WebDriver::~WebDriver() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    qDeleteAll(m_profiles);
}

bool WebDriver::start(QString* why) {
    const QString driver = QStandardPaths::findExecutable(QStringLiteral("chromedriver"));
    if (driver.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty()) {
        *why = QStringLiteral("chromium or chromedriver not installed (tools/setup.sh)");
        return false;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freePort();
        m_process.start(driver, {QStringLiteral("--port=%1").arg(m_port),
                                 QStringLiteral("--allowed-ips=127.0.0.1")});
        if (!m_process.waitForStarted(5000))
            continue;
        QString error;
        // A started process may not listen yet. Until it does, request() returns an empty object,
        // so the wait polls again; the text left in `error` plays no part in the result.
        if (QTest::qWaitFor(
                [&] {
                    return !request("GET", QStringLiteral("/status"), {}, &error)
                                .value(u"value")
                                .toObject()
                                .isEmpty();
                },
                10000))
            return true;
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    *why = QStringLiteral("chromedriver did not answer");
    return false;
}

QJsonObject WebDriver::request(const QByteArray& verb, const QString& path, const QJsonObject& body,
                               QString* error) {
    // The path is put in last, so a percent sign in it is not taken for a placeholder of this
    // string.
    QNetworkRequest req(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // A transfer stalled for 60 seconds is aborted, which also emits finished and so ends the loop
    // below.
    req.setTransferTimeout(60000);
    QNetworkReply* reply = verb == "GET"
                               ? m_http.get(req)
                               : m_http.sendCustomRequest(
                                     req, verb, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    const QJsonObject answer = QJsonDocument::fromJson(bytes).object();
    const QJsonValue value = answer.value(u"value");
    // The driver's own message is preferred to the network error, which would only tell the HTTP
    // status. `error` is written on failure only and is not cleared on success, so callers who
    // test it must clear it first, as call() does.
    if (value.isObject() && value.toObject().contains(u"error")) {
        if (error)
            *error = value.toObject().value(u"message").toString().left(300);
    } else if (reply->error() != QNetworkReply::NoError && error) {
        *error = reply->errorString();
    }
    return answer;
}

bool WebDriver::newBrowser(Browser& b, int width, int height, bool mobile, QString* why) {
    auto* profile = new QTemporaryDir;
    // Kept in the list even when the session fails to open: the folder must last as long as the
    // driver, and the destructor deletes it.
    m_profiles << profile;
    QJsonArray args{QStringLiteral("--headless"),
                    QStringLiteral("--disable-gpu"),
                    QStringLiteral("--no-first-run"),
                    QStringLiteral("--disable-background-networking"),
                    QStringLiteral("--disable-component-update"),
                    QStringLiteral("--disable-sync"),
                    QStringLiteral("--user-data-dir=") + profile->path(),
                    QStringLiteral("--window-size=%1,%2").arg(width).arg(height)};
    // Chromium's sandbox refuses to run as root; anyone else keeps it.
    if (::geteuid() == 0)
        args << QStringLiteral("--no-sandbox");
    QJsonObject chrome{{"binary", QStandardPaths::findExecutable(QStringLiteral("chromium"))},
                       {"args", args}};
    if (mobile)
        chrome.insert(QStringLiteral("mobileEmulation"),
                      QJsonObject{{"deviceMetrics", QJsonObject{{"width", width},
                                                                {"height", height},
                                                                {"pixelRatio", 2},
                                                                {"touch", true}}}});
    const QJsonObject caps{
        {"capabilities",
         QJsonObject{{"alwaysMatch",
                      QJsonObject{{"browserName", "chrome"}, {"goog:chromeOptions", chrome}}}}}};
    QString error;
    const QJsonObject answer = request("POST", QStringLiteral("/session"), caps, &error);
    // A refused session has no sessionId, so an empty id is the sign of failure.
    b.m_id = answer.value(u"value").toObject().value(u"sessionId").toString();
    b.m_driver = this;
    if (b.m_id.isEmpty()) {
        *why = QStringLiteral("no browser: ") + error;
        return false;
    }
    return true;
}

// Clears the last error first, so that m_error tells of this request alone. With id `abc`, the
// path `/url` becomes `/session/abc/url`.
QJsonObject WebDriver::Browser::call(const QByteArray& verb, const QString& path,
                                     const QJsonObject& body) {
    m_error.clear();
    return m_driver->request(verb, QStringLiteral("/session/%1%2").arg(m_id, path), body, &m_error);
}

bool WebDriver::Browser::open(const QString& url) {
    call("POST", QStringLiteral("/url"), {{"url", url}});
    return m_error.isEmpty();
}

bool WebDriver::Browser::reload() {
    call("POST", QStringLiteral("/refresh"));
    return m_error.isEmpty();
}

// Looks once, without waiting. On failure the answer's value lacks the element key, so the result
// is empty and m_error says why.
QString WebDriver::Browser::find(const QString& css) {
    const QJsonObject a =
        call("POST", QStringLiteral("/element"), {{"using", "css selector"}, {"value", css}});
    return a.value(u"value").toObject().value(ElementKey).toString();
}

bool WebDriver::Browser::click(const QString& css) {
    const QString e = find(css);
    if (e.isEmpty())
        return false;
    call("POST", QStringLiteral("/element/%1/click").arg(e));
    return m_error.isEmpty();
}

// The text is sent to the element without clearing it first.
bool WebDriver::Browser::type(const QString& css, const QString& text) {
    const QString e = find(css);
    if (e.isEmpty())
        return false;
    call("POST", QStringLiteral("/element/%1/value").arg(e), {{"text", text}});
    return m_error.isEmpty();
}

// The script is the body of a function: it needs its own `return`, and reads `args` as
// `arguments[0]` and so on. When it fails, the value returned is the driver's error object.
QJsonValue WebDriver::Browser::run(const QString& script, const QJsonArray& args) {
    return call("POST", QStringLiteral("/execute/sync"), {{"script", script}, {"args", args}})
        .value(u"value");
}

bool WebDriver::Browser::waitFor(const QString& script, int ms) {
    // `!!` makes a real boolean of the result, since toBool() takes anything else for false.
    // `document.body` is sent as `return !!(document.body);`, so a closing semicolon in the script
    // would break it. A script that throws counts as not true yet.
    return QTest::qWaitFor(
        [&] { return run(QStringLiteral("return !!(%1);").arg(script)).toBool(); }, ms);
}

// On failure the value is an object, not a string, so the result is empty.
QByteArray WebDriver::Browser::screenshotPng() {
    return QByteArray::fromBase64(
        call("GET", QStringLiteral("/screenshot")).value(u"value").toString().toLatin1());
}

bool WebDriver::Browser::throttle(double latencyMs, double downBytes, double upBytes) {
    call("POST", QStringLiteral("/chromium/network_conditions"),
         {{"network_conditions", QJsonObject{{"offline", false},
                                             {"latency", latencyMs},
                                             {"download_throughput", downBytes},
                                             {"upload_throughput", upBytes}}}});
    return m_error.isEmpty();
}

void WebDriver::Browser::close() {
    // Clearing the id makes a second close() do nothing, and a Browser that was never opened has
    // no driver to call.
    if (!m_id.isEmpty())
        call("DELETE", QString());
    m_id.clear();
}

} // namespace clubtest
