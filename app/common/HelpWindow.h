// The help page shown in a window of the game itself, without a web browser.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace app {

class HelpWindow : public QDialog {
  public:
    explicit HelpWindow(QWidget* parent);

    // Shows the page at `path` (its pictures beside it) and brings the window to the front;
    // false when the page cannot be read.
    bool showPage(const QString& path);

    QTextBrowser* browser() const { return m_browser; }

  private:
    QTextBrowser* m_browser;
};

} // namespace app
