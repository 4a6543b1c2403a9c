#include "app/Display.h"

#include <QGuiApplication>

#include <dlfcn.h>

namespace app {

void sendQueuedRequests() {
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                              : nullptr;
    if (!x11 || !x11->connection())
        return;
    // Qt's X11 plugin has libxcb loaded already; taking xcb_flush from it spares the game a
    // build dependency and a second copy of the library.
    using Flush = int (*)(xcb_connection_t*);
    static const Flush flush = [] {
        void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        return xcb ? reinterpret_cast<Flush>(dlsym(xcb, "xcb_flush")) : nullptr;
    }();
    if (flush)
        flush(x11->connection());
#endif
}

} // namespace app
