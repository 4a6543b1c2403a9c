/* Starts a program and prints the milliseconds until it maps a window of its own, polling the X
   server every 5 ms, then ends it. Usage: startup-probe PROGRAM [ARGS...] (the program runs in the
   current directory, on $DISPLAY). Exit 1 when no window shows within 20 s. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>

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

/* Whether a top-level window other than those in `before` is viewable. */
static int new_window_mapped(Display* d, Window* before, unsigned nbefore) {
    Window root_return, parent, *children = NULL;
    unsigned n = 0;
    int found = 0;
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
            found = 1;
    }
    if (children)
        XFree(children);
    return found;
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

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 1;
    while (now_ms() - start < 20000) {
        if (new_window_mapped(d, before, nbefore)) {
            printf("%.1f\n", now_ms() - start);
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
    XCloseDisplay(d);
    if (status)
        fprintf(stderr, "startup-probe: no window within 20 s\n");
    return status;
}
