// The word list in use, one place for every part of the game that looks words up: the classic
// window's file lookups, the coach's finder, and any other window that runs the finder.
#pragma once

#include <QObject>
#include <QString>

namespace app {

class WordListChoice : public QObject {
    Q_OBJECT

  public:
    explicit WordListChoice(QObject* parent = nullptr);

    // The folder of the fourteen word-list files: "Os" under the current directory (the game
    // folder's own list) unless one of the player's imported lists is in use.
    const QString& folder() const { return m_folder; }
    // The imported list in use, or an empty text for the game folder's list.
    const QString& name() const { return m_name; }

    // Puts the imported list `name` to use (an empty name: the game folder's list), once its
    // files are checked; false, with the reason in `why`, when it is missing or damaged, and the
    // list in use stays. `words` receives its number of words (0 for the game folder's list).
    bool choose(const QString& name, QString* why = nullptr, qsizetype* words = nullptr);

    // The game, not the scenario runner: the choice is kept in the settings from now on, and
    // the one kept before is put to use. A kept list that is missing or damaged gives way to the
    // game folder's list (the setting stays, for the day it comes back); false, with the reason.
    bool restoreFromSettings(QString* why);

  signals:
    // Another list is in use: whoever holds a word graph builds it again from `folder`.
    void changed(const QString& folder);

  private:
    QString m_folder = QStringLiteral("Os");
    QString m_name;
    bool m_remember = false;
};

} // namespace app
