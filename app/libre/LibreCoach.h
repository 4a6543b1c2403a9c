// The coach of « Partie libre »: after each of the player's turns, how it compares with the
// expert's choice by equity (points and the value of the tiles kept) and why.
#pragma once

#include "libre/Assess.h"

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

  private:
    std::optional<libre::Assessment> m_assessment;
};

} // namespace app
