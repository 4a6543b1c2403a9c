// A small WebDriver client (chromedriver's HTTP API) for the tests of the club's pages in a real
// headless Chromium: sessions, pages, elements, scripts, screenshots, network throttling.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace clubtest {

class WebDriver {
  public:
    WebDriver();
    ~WebDriver();
    // Starts chromedriver on a free loopback port; false (with why) when it is not installed or
    // does not start.
    bool start(QString* why);

    // A browser of its own (a fresh profile): `width`×`height` CSS pixels, a phone's touch
    // screen when `mobile`.
    class Browser {
      public:
        bool open(const QString& url);
        bool reload();
        QString find(const QString& css); // the element's id, empty when none
        bool click(const QString& css);
        bool type(const QString& css, const QString& text);
        QJsonValue run(const QString& script, const QJsonArray& args = {});
        // Waits until `script` (an expression) is true; false after `ms`.
        bool waitFor(const QString& script, int ms = 30000);
        QByteArray screenshotPng();
        // Chromium's network emulation: latency (ms) and throughputs (bytes a second).
        bool throttle(double latencyMs, double downBytes, double upBytes);
        void close();
        QString lastError() const { return m_error; }

      private:
        friend class WebDriver;
        WebDriver* m_driver = nullptr;
        QString m_id;
        QString m_error;
        QJsonObject call(const QByteArray& verb, const QString& path, const QJsonObject& body = {});
    };
    bool newBrowser(Browser& browser, int width, int height, bool mobile, QString* why);

  private:
    QJsonObject request(const QByteArray& verb, const QString& path, const QJsonObject& body,
                        QString* error);
    QProcess m_process;
    QNetworkAccessManager m_http;
    int m_port = 0;
    QList<QTemporaryDir*> m_profiles;
};

} // namespace clubtest
