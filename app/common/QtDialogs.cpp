// The boxes and desktop requests of the real game, with Qt's message boxes and URL handler.
#include "app/common/QtDialogs.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace app {

namespace {

void placeBox(QMessageBox& box, std::optional<QPoint> topLeft) {
    box.adjustSize();
    if (topLeft) {
        box.move(*topLeft);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        box.move(screen->geometry().center() - box.rect().center());
    }
}

} // namespace

void QtDialogs::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Brivane"), text, QMessageBox::Ok,
                    m_window);
    // The button says "OK" in so many words: Qt's translations do not reword the game's boxes.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    // Names of files and the system's reasons shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    placeBox(box, std::nullopt);
    box.exec();
}

bool QtDialogs::ask(const QString& text, std::optional<QPoint> topLeft) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Brivane"), text, QMessageBox::NoButton,
                    m_window);
    QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.setTextFormat(Qt::PlainText);
    placeBox(box, topLeft);
    box.exec();
    return box.clickedButton() == yes;
}

void QtDialogs::closeMainWindow() {
    if (m_window)
        m_window->close();
}

bool QtDialogs::openPage(const QString& target) {
    if (target.contains(QStringLiteral("://")))
        return QDesktopServices::openUrl(QUrl(target));
    if (!m_help)
        m_help = new HelpWindow(m_window);
    return m_help->showPage(target);
}

} // namespace app
