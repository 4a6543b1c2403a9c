// The coach's word on the player's last turn in « Partie libre ».
#include "app/libre/LibreCoach.h"

#include "libre/Judgement.h"

#include <QtConcurrent/QtConcurrentRun>

namespace app {

// Gives two opinions on a finished turn: judge() writes the expert's verdict at once in this
// label, then starts the champion's slower playouts, whose text lands in m_chances. The counter
// m_asked ties the two together, since a result is shown while its number is still the current
// one. m_chances is a child of the parent, not of this label, so it has to be laid out separately.
LibreCoach::LibreCoach(QWidget* parent) : QLabel(parent), m_chances(new QLabel(parent)) {
    m_chances->setObjectName(QStringLiteral("LibreChances"));
    m_chances->setWordWrap(true);
    m_chances->setTextFormat(Qt::PlainText);
    m_chances->setToolTip(
        QStringLiteral("Votre dernier coup selon le champion : ses chances de gagner "
                       "sur ses tirages, et ce qu'il ouvre à l'adversaire"));
    connect(&m_watcher, &QFutureWatcher<QString>::finished, this, [this] {
        if (m_watcher.property("asked").toInt() == m_asked)
            m_chances->setText(m_watcher.result());
    });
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
    m_chances->clear();
    // Raised before the early return, so an exchange or a pass also outdates a run still going. If
    // move 1 ran as number 1 and an exchange makes m_asked 2, the late result finds 1 != 2 and is
    // dropped.
    ++m_asked;
    if (played.kind != libre::Turn::Kind::Move || before.seats().size() != 2)
        return;
    // The champion's playouts take about a second: off the interface thread.
    m_watcher.setProperty("asked", m_asked);
    // The lambda captures by value and never touches `this` or `before`, which may change or go
    // while it runs.
    m_watcher.setFuture(QtConcurrent::run(
        [lexicon = before.sharedLexicon(), leaves = before.leaves(), s = before.situation(),
         seed = before.seed(), play = libre::playOfMove(played.move)] {
            const libre::PositionJudgement j =
                libre::judgePosition(s, *lexicon, leaves.get(), seed, &play);
            return libre::chanceText(j, play);
        }));
}

void LibreCoach::forget() {
    m_assessment.reset();
    ++m_asked;
    m_chances->clear();
    clear();
}

} // namespace app
