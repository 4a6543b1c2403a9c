// The player's own folders and settings file, made safe before anything reads them.
#pragma once

#include <QString>

namespace app {

// Before the application object: a relative XDG_DATA_HOME or XDG_CONFIG_HOME is removed from the
// environment, so that the default folders are used, as the XDG rules ask.
void ignoreRelativeXdgFolders();

// The file QSettings reads for this application (the names set) in the user's scope.
QString settingsFilePath();

// Once the names are set, before the first QSettings: the settings file is read only when it is
// missing or a regular file of a sane size. Otherwise this run keeps its settings in a scratch
// folder, the file is left as it is, and the French text returned says so (empty when the file
// is fine).
QString guardSettingsFile();

// Records and lists kept before the organisation was named (`<data>/Brivane/parties`,
// `duplicate`, `lists`) move to the folder the game now uses, each kind unless that folder
// already holds some.
void moveOldRecords();

} // namespace app
