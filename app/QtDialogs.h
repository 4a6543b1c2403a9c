// The boxes and desktop requests of the real game, with Qt's message boxes and URL handler.
#pragma once

#include "game/Ports.h"

class QWidget;

namespace app {

class QtDialogs : public game::Dialogs {
  public:
    void setMainWindow(QWidget* window) { m_window = window; }

    void message(const QString& text) override;
    bool ask(const QString& text, std::optional<QPoint> topLeft) override;
    void closeMainWindow() override;
    bool openPage(const QString& target) override;

  private:
    QWidget* m_window = nullptr;
};

} // namespace app
