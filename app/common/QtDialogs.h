// The boxes and desktop requests of the real game, with Qt's message boxes and URL handler.
#pragma once

#include "app/common/HelpWindow.h"
#include "classic/Ports.h"

#include <QPointer>

class QWidget;

namespace app {

class QtDialogs : public classic::Dialogs {
  public:
    void setMainWindow(QWidget* window) { m_window = window; }

    void message(const QString& text) override;
    bool ask(const QString& text, std::optional<QPoint> topLeft) override;
    void closeMainWindow() override;
    // A web address goes to the desktop's browser; a local page opens in the game's own help
    // window, which needs no browser.
    bool openPage(const QString& target) override;

    HelpWindow* helpWindow() const { return m_help; }

  private:
    QWidget* m_window = nullptr;
    QPointer<HelpWindow> m_help; // made at the first help, owned by the main window
};

} // namespace app
