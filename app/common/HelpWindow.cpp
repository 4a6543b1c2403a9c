// The help page shown in a window of the game itself, without a web browser.
#include "app/common/HelpWindow.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace app {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Brivane — mini aide"));
    resize(760, 680);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("HelpClose"));
    close->setText(QStringLiteral("Fermer"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->setContentsMargins(8, 4, 8, 8);
    layout->addWidget(buttons);
    // Links out of the page belong to the web browser; the page itself stays here.
    m_browser->setOpenExternalLinks(true);
}

bool HelpWindow::showPage(const QString& path) {
    const QFileInfo page(path);
    if (!page.isFile() || !page.isReadable())
        return false;
    const QUrl url = QUrl::fromLocalFile(page.absoluteFilePath());
    if (m_browser->source() == url)
        m_browser->reload(); // the page may have changed since the last click
    else
        m_browser->setSource(url);
    if (!isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    return true;
}

} // namespace app
