// The word list of a window's games, kept to a game's end.
#include "app/common/GameWordList.h"

#include "dict/PlayerLists.h"
#include "files/ListName.h"

#include <QDir>
#include <QtConcurrent>

namespace app {

// Keeps one word list in use and at most one waiting in m_next. offer() parks a list, replacing
// any already waiting, and takeNext() puts it in use. takeRecorded() switches at once and parks
// the list it displaces, so the following takeNext() restores it.
QString wordListFolder(const QString& name, const QString& dataFolder) {
    return name.isEmpty() ? QDir::current().filePath(QStringLiteral("Os"))
                          : dict::playerListFolder(dataFolder, name);
}

GameWordList::LexiconFuture GameWordList::build(const QString& osFolder) {
    // The folder is captured by value because the load runs on another thread and may outlast this
    // call.
    return QtConcurrent::run([osFolder] {
        return std::shared_ptr<const dict::Lexicon>(dict::Lexicon::fromFolder(osFolder));
    });
}

void GameWordList::offer(LexiconFuture lexicon, const QString& name) {
    m_next.emplace(std::move(lexicon), name);
}

bool GameWordList::takeNext() {
    if (!m_next)
        return false;
    m_lexicon = std::move(m_next->first);
    m_name = m_next->second;
    m_next.reset();
    return true;
}

bool GameWordList::takeRecorded(const QString& name, const QString& dataFolder, QString* why) {
    // False with `why` untouched means the list is already in use; a refusal fills `why` and
    // changes nothing else.
    if (name == m_name)
        return false;
    const QString folder = wordListFolder(name, dataFolder);
    if ((!name.isEmpty() && !files::listNameProblem(name).isEmpty()) ||
        !dict::checkWordFolder(folder, nullptr)) {
        *why = QStringLiteral("elle a été jouée avec %1, qui n'est plus là")
                   .arg(name.isEmpty() ? QStringLiteral("la liste du jeu")
                                       : QStringLiteral("la liste « %1 »").arg(name));
        return false;
    }
    // The list in use comes back with the next game.
    m_next.emplace(m_lexicon, m_name);
    m_lexicon = build(folder);
    m_name = name;
    return true;
}

} // namespace app
