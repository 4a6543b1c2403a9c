// The word list in use and its setting.
#include "app/WordListChoice.h"

#include "dict/PlayerLists.h"
#include "files/SafeFile.h"

#include <QSettings>

namespace app {

namespace {

// Turns a list's name into a checked folder, then makes that folder the one in use. check() reads
// the files and returns a verdict without changing anything; use() alone sets the folder and name,
// writes the setting and emits changed(). choose() runs the two in a row, while checkKept() and
// restore() keep them apart.
const QString SettingKey = QStringLiteral("wordlist/name");

} // namespace

WordListChoice::WordListChoice(QObject* parent) : QObject(parent) {}

bool WordListChoice::choose(const QString& name, QString* why, qsizetype* words) {
    QString folder = QStringLiteral("Os");
    qsizetype count = 0;
    if (!name.isEmpty()) {
        QString problem = dict::listNameProblem(name);
        const QString candidate = dict::playerListFolder(files::dataFolder(), name);
        std::optional<qsizetype> checked;
        if (problem.isEmpty())
            checked = dict::checkWordFolder(candidate, &problem);
        if (!checked) {
            if (why)
                *why = QStringLiteral("La liste « %1 » ne peut pas servir : %2").arg(name, problem);
            return false;
        }
        folder = candidate;
        count = *checked;
    }
    if (words)
        *words = count;
    if (m_remember)
        QSettings().setValue(SettingKey, name);
    const bool same = folder == m_folder;
    m_folder = folder;
    m_name = name;
    // Chosen again, a list may have been imported anew: its graph is built again too.
    if (!same || !name.isEmpty())
        emit changed(m_folder);
    return true;
}

bool WordListChoice::restoreFromSettings(QString* why) {
    m_remember = false; // trying the kept choice must not overwrite it
    const QString kept = QSettings().value(SettingKey).toString();
    const bool ok = kept.isEmpty() || choose(kept, why);
    m_remember = true;
    return ok;
}

} // namespace app
