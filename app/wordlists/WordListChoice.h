// The word list in use, one place for every part of the game that looks words up: the classic
// window's file lookups, the coach's finder, and any other window that runs the finder.
#pragma once

#include <QObject>
#include <QString>

namespace app {

class WordListChoice : public QObject {
    Q_OBJECT

  public:
    // The kept list and the verdict on its files, read and checked before it is put to use.
    struct Kept {
        QString name; // empty: the game folder's list
        QString why;  // why it cannot serve; empty when it can
        QString folder;
        qsizetype words = 0;
    };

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
    // the one kept before is put to use. It comes in two steps: reading and checking the kept
    // list, which takes a few milliseconds for a list of the player's own and runs on any
    // thread, then putting it to use. A kept list that is missing or damaged gives way to the
    // game folder's list (the setting stays, for the day it comes back); false, with the reason.
    static Kept checkKept();
    bool restore(const Kept& kept, QString* why);

  signals:
    // Another list is in use: whoever holds a word graph builds it again from `folder`.
    void changed(const QString& folder);

  private:
    // `name`'s folder and number of words once its files are checked, or why it cannot serve.
    static Kept check(const QString& name);
    bool use(const Kept& checked, QString* why, qsizetype* words);

    QString m_folder = QStringLiteral("Os");
    QString m_name;
    bool m_remember = false;
};

} // namespace app
