// The game speaks French whatever the environment says: Qt's own dialogs, sizes and dates too.
#pragma once

namespace app {

// Installs Qt's French translations (when installed) and makes French the default locale, with
// or without LANG. Once for the application; later calls do nothing.
void speakFrench();

} // namespace app
