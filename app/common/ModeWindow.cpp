// Where the windows of the ways of playing stand on the screen.
#include "app/common/ModeWindow.h"

#include <QEvent>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace app {

namespace {

// Saves the window's place whenever it closes.
class PlaceKeeper : public QObject {
  public:
    PlaceKeeper(QWidget* window, QString key) : QObject(window), m_key(std::move(key)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            QSettings().setValue(m_key, static_cast<QWidget*>(watched)->saveGeometry());
        return false;
    }

  private:
    QString m_key;
};

} // namespace

void placeWindow(QWidget* window, const QString& key, const QWidget* near) {
    const QString setting = key + QStringLiteral("/geometry");
    new PlaceKeeper(window, setting);
    const QByteArray geometry = QSettings().value(setting).toByteArray();
    if (!geometry.isEmpty() && window->restoreGeometry(geometry))
        return;
    // Over the game, a little down and right, and whole on the screen.
    QRect placed(near->frameGeometry().topLeft() + QPoint(40, 40), window->size());
    if (const QScreen* screen = near->screen()) {
        const QRect free = screen->availableGeometry();
        placed.setSize(placed.size().boundedTo(free.size()));
        placed.moveLeft(std::clamp(placed.left(), free.left(), free.right() + 1 - placed.width()));
        placed.moveTop(std::clamp(placed.top(), free.top(), free.bottom() + 1 - placed.height()));
    }
    window->setGeometry(placed);
}

} // namespace app
