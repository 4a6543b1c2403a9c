// The words the player missed in a game, put into the card box of the list in use.
#include "app/common/MissedCards.h"

#include "study/Progress.h"

#include <QFutureWatcher>
#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QSettings>
#include <QtConcurrent>

namespace app {

namespace {

const QString Key = QStringLiteral("etude/motsManques");

} // namespace

bool missedCardsOn() {
    return QSettings().value(Key, true).toBool();
}

void setMissedCardsOn(bool on) {
    QSettings().setValue(Key, on);
}

QString addMissedCards(const QString& dataFolder, const QString& list,
                       const std::vector<learn::Missed>& missed) {
    if (missed.empty())
        return {};
    // Two games' turns may end together: their merges must not cross.
    static QMutex writing;
    const QMutexLocker lock(&writing);
    learn::Cards cards(study::Progress(dataFolder, list).filePath());
    if (QString why = cards.load(); !why.isEmpty())
        return why;
    cards.add(missed);
    return cards.save();
}

void addMissedCardsLater(QWidget* window, const QString& dataFolder, const QString& list,
                         std::function<std::vector<learn::Missed>()> find) {
    if (!missedCardsOn())
        return;
    auto* watcher = new QFutureWatcher<QString>(window);
    QObject::connect(watcher, &QFutureWatcherBase::finished, window, [watcher, window] {
        const QString why = watcher->result();
        watcher->deleteLater();
        // Said once a window: the game goes on without its cards.
        if (why.isEmpty() || window->property("missedCardsSaid").toBool())
            return;
        window->setProperty("missedCardsSaid", true);
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Mots manqués"),
                                    QStringLiteral("Les mots manqués de cette partie ne peuvent "
                                                   "pas être ajoutés à vos cartes : %1")
                                        .arg(why),
                                    QMessageBox::Ok, window);
        box->setObjectName(QStringLiteral("MissedCardsFailure"));
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    watcher->setFuture(QtConcurrent::run([dataFolder, list, find = std::move(find)] {
        return addMissedCards(dataFolder, list, find());
    }));
}

} // namespace app
