// Where an export goes: the dialog the game asks it with, and the message when it fails.
#pragma once

#include <QString>

class QWidget;

namespace app {

// The folder an export dialog opens in: where the last export went when it is still there, else
// the user's documents folder (the home folder when there is none).
QString exportFolder();
// Asks where to save `suggestedName` in Qt's own dialog (its labels in the game's language
// whatever the desktop's), starting in exportFolder(); remembers the folder chosen. Empty when
// the player cancels.
QString askExportPath(QWidget* parent, const QString& title, const QString& suggestedName,
                      const QString& filter, QString* selectedFilter = nullptr);
// A failed export said in a box, its text (paths, the system's reason) shown as it stands.
void exportFailed(QWidget* parent, const QString& title, const QString& text);

} // namespace app
