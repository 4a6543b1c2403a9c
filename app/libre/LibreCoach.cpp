// The coach's word on the player's last turn in « Partie libre ».
#include "app/libre/LibreCoach.h"

namespace app {

LibreCoach::LibreCoach(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("LibreCoach"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setToolTip(QStringLiteral("Votre dernier coup selon l'expert : ses points plus la valeur des "
                              "lettres gardées (le reliquat)"));
}

void LibreCoach::judge(const libre::Game& before, const libre::Turn& played) {
    m_assessment = libre::assess(before.lexicon(), before.leaves(), before.situation(), &played);
    const bool best = m_assessment->playedBest();
    setStyleSheet(best ? QStringLiteral("color: #006000;") : QStringLiteral("color: #8a4b00;"));
    setText(QStringLiteral("Coach : ") + libre::verdictText(*m_assessment));
}

void LibreCoach::forget() {
    m_assessment.reset();
    clear();
}

} // namespace app
