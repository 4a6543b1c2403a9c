// « Listes de mots » : the player's own lists imported from a text file, and the choice of the
// list the game uses.
#pragma once

#include "dict/PlayerLists.h"

#include <QFutureWatcher>
#include <QWidget>

#include <optional>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace app {

class WordListChoice;

class WordListsWindow : public QWidget {
    Q_OBJECT

  public:
    explicit WordListsWindow(WordListChoice& choice, QWidget* parent = nullptr);
    ~WordListsWindow() override;

    // Reads the imported lists again and marks the one in use.
    void refresh();
    // Imports `file` as `name` off the interface thread; the report shows when it is done.
    void startImport(const QString& file, const QString& name);
    // Puts the selected list to use.
    void useSelected();
    // Whether an import is under way (for tests).
    bool importing() const { return m_import.isRunning(); }
    QString reportText() const;

  protected:
    // A list file dropped on the window is imported as one chosen with the button.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    struct Outcome {
        std::optional<dict::ImportReport> report;
        QString error;
    };
    void askForFile();
    void askForName(const QString& file);
    void importDone();

    WordListChoice& m_choice;
    QListWidget* m_lists = nullptr;
    QPlainTextEdit* m_report = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_useButton = nullptr;
    QFutureWatcher<Outcome> m_import;
    QString m_importing; // the name of the list being imported
};

} // namespace app
