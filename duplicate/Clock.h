// The clock of a duplicate turn is driven from outside: the window hands the game a timer, the
// tests step one by hand, the runner hands none.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace duplicate {

class TickSource : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  signals:
    // `ms` milliseconds have passed since the last tick.
    void ticked(int ms);
};

// Stepped by hand: for tests.
class ManualTicks final : public TickSource {
    Q_OBJECT
  public:
    using TickSource::TickSource;
    void step(int ms) { emit ticked(ms); }
};

// Real time, a few ticks a second, each carrying the time really passed.
class TimerTicks final : public TickSource {
    Q_OBJECT
  public:
    explicit TimerTicks(QObject* parent = nullptr) : TickSource(parent) {
        m_timer.setInterval(200);
        connect(&m_timer, &QTimer::timeout, this, [this] { emit ticked(int(m_since.restart())); });
        m_since.start();
        m_timer.start();
    }

  private:
    QTimer m_timer;
    QElapsedTimer m_since;
};

} // namespace duplicate
