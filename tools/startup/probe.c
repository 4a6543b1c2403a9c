/* Starts a program and prints two times in milliseconds, polling the X server every 5 ms: until
   it maps a window of its own, and until that window's first picture is on screen (most of the
   pixels of its middle row and column differ from what was there before). Then ends it.
   Usage: startup-probe PROGRAM [ARGS...] (the program runs in the current directory, on
   $DISPLAY). Exit 1 when no window shows, or none is painted, within 20 s. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* A top-level window other than those in `before` that is viewable, or 0. */
static Window new_window_mapped(Display* d, Window* before, unsigned nbefore) {
    Window root_return, parent, *children = NULL;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        int old = 0;
        for (unsigned j = 0; j < nbefore && !old; ++j)
            old = before[j] == children[i];
        if (old)
            continue;
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

/* How many of the pixels in `now` differ from the same pixels of `was`. */
static long changed_pixels(XImage* now, XImage* was, int x0, int y0) {
    long changed = 0;
    for (int y = 0; y < now->height; ++y)
        for (int x = 0; x < now->width; ++x)
            changed += XGetPixel(now, x, y) != XGetPixel(was, x0 + x, y0 + y);
    return changed;
}

/* Whether most of the middle row and column of a window's place on screen (root coordinates x, y,
   size width × height) have changed from `screen`, the picture taken before the start. */
static int painted(Display* d, XImage* screen, int x, int y, int width, int height) {
    const Window root = DefaultRootWindow(d);
    XImage* row = XGetImage(d, root, x, y + height / 2, width, 1, AllPlanes, ZPixmap);
    XImage* column = XGetImage(d, root, x + width / 2, y, 1, height, AllPlanes, ZPixmap);
    long changed = 0;
    if (row)
        changed += changed_pixels(row, screen, x, y + height / 2);
    if (column)
        changed += changed_pixels(column, screen, x + width / 2, y);
    if (row)
        XDestroyImage(row);
    if (column)
        XDestroyImage(column);
    return row && column && 4 * changed >= 3L * (width + height);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "startup-probe: cannot open the display\n");
        return 2;
    }
    Window root_return, parent, *before = NULL;
    unsigned nbefore = 0;
    XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &before, &nbefore);
    XWindowAttributes r;
    XGetWindowAttributes(d, DefaultRootWindow(d), &r);
    XImage* screen = XGetImage(d, DefaultRootWindow(d), 0, 0, r.width, r.height, AllPlanes, ZPixmap);
    if (!screen) {
        fprintf(stderr, "startup-probe: cannot read the screen\n");
        return 2;
    }

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 1;
    Window shown = 0;
    double mapped = 0;
    int x = 0, y = 0, width = 0, height = 0;
    while (now_ms() - start < 20000) {
        if (!shown && (shown = new_window_mapped(d, before, nbefore)) != 0) {
            mapped = now_ms() - start;
            XWindowAttributes a;
            Window ignored;
            XGetWindowAttributes(d, shown, &a);
            XTranslateCoordinates(d, shown, DefaultRootWindow(d), 0, 0, &x, &y, &ignored);
            /* Only what lies on screen can be read back. */
            width = (x + a.width > r.width ? r.width - x : a.width);
            height = (y + a.height > r.height ? r.height - y : a.height);
        }
        if (shown && painted(d, screen, x, y, width, height)) {
            printf("%.1f %.1f\n", mapped, now_ms() - start);
            status = 0;
            break;
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "startup-probe: %s ended before showing a window\n", argv[1]);
            return 1;
        }
        struct timespec pause = {0, 5 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    kill(-child, SIGTERM);
    waitpid(child, NULL, 0);
    if (before)
        XFree(before);
    XDestroyImage(screen);
    XCloseDisplay(d);
    if (status)
        fprintf(stderr, "startup-probe: no window %s within 20 s\n", shown ? "painted" : "shown");
    return status;
}
