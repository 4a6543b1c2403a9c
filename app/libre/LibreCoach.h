// The coach of « Partie libre »: after each of the player's turns, how it compares with the
// expert's choice by equity (points and the value of the tiles kept) and why.
#pragma once

#include "libre/Assess.h"

#include <QFutureWatcher>
#include <QLabel>

#include <optional>

namespace app {

class LibreCoach : public QLabel {
    Q_OBJECT
  public:
    explicit LibreCoach(QWidget* parent = nullptr);

    // `played`, the player's turn, weighed as the expert weighs the position of `before`.
    void judge(const libre::Game& before, const libre::Turn& played);
    void forget();
    const std::optional<libre::Assessment>& assessment() const { return m_assessment; }
    // The champion's figures on the same move (win chance, what it opens, the exact end), worked
    // out on another thread and shown when ready, under the coach's word.
    QLabel* chances() const { return m_chances; }

  private:
    std::optional<libre::Assessment> m_assessment;
    QLabel* m_chances;
    QFutureWatcher<QString> m_watcher;
    int m_asked = 0; // a result for an older move is dropped
};

} // namespace app
