// The word list in use and its setting.
#include "app/wordlists/WordListChoice.h"

#include "dict/PlayerLists.h"
#include "files/SafeFile.h"

#include <QSettings>

namespace app {

namespace {

// Turns a list name into a verdict, then a good verdict into the list in use. check() touches no
// member, so it can run off the interface thread; use() alone changes the folder and name and
// emits changed(). choose() chains the two, while checkKept() and restore() keep them apart so
// that the slow part can be done ahead.
const QString SettingKey = QStringLiteral("wordlist/name");

} // namespace

WordListChoice::WordListChoice(QObject* parent) : QObject(parent) {}

WordListChoice::Kept WordListChoice::check(const QString& name) {
    Kept checked{name, QString(), QStringLiteral("Os"), 0};
    if (name.isEmpty())
        return checked;
    QString problem = dict::listNameProblem(name);
    const QString candidate = dict::playerListFolder(files::dataFolder(), name);
    std::optional<qsizetype> words;
    if (problem.isEmpty())
        words = dict::checkWordFolder(candidate, &problem);
    if (!words) {
        checked.why = QStringLiteral("La liste « %1 » ne peut pas servir : %2").arg(name, problem);
        return checked;
    }
    checked.folder = candidate;
    checked.words = *words;
    return checked;
}

bool WordListChoice::choose(const QString& name, QString* why, qsizetype* words) {
    return use(check(name), why, words);
}

// A refused verdict returns before any member or setting changes, and `words` is then left
// untouched.
bool WordListChoice::use(const Kept& checked, QString* why, qsizetype* words) {
    if (!checked.why.isEmpty()) {
        if (why)
            *why = checked.why;
        return false;
    }
    if (words)
        *words = checked.words;
    if (m_remember)
        QSettings().setValue(SettingKey, checked.name);
    // Compared before m_folder is overwritten. Only the game's list chosen over itself, "Os" on
    // "Os", emits nothing.
    const bool same = checked.folder == m_folder;
    m_folder = checked.folder;
    m_name = checked.name;
    // Chosen again, a list may have been imported anew: its graph is built again too.
    if (!same || !checked.name.isEmpty())
        emit changed(m_folder);
    return true;
}

WordListChoice::Kept WordListChoice::checkKept() {
    return check(QSettings().value(SettingKey).toString());
}

bool WordListChoice::restore(const Kept& kept, QString* why) {
    m_remember = false; // trying the kept choice must not overwrite it
    // An empty name skips use(): nothing is emitted and the current list stays.
    const bool ok = kept.name.isEmpty() || use(kept, why, nullptr);
    m_remember = true;
    return ok;
}

} // namespace app
