// The few things the game asks of the display server beyond what Qt offers.
#pragma once

namespace app {

// Sends the display server the requests Qt has queued (a window's map among them) now, instead
// of when the event loop next runs. Does nothing where there is no X11 connection.
void sendQueuedRequests();

} // namespace app
