// A full disk without a full disk: runs code in a child process whose files cannot grow past a
// given size.
#pragma once

#include <QByteArray>

#include <exception>
#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// Runs `body` in a child process under RLIMIT_FSIZE = `maxFileBytes`, with SIGXFSZ ignored so a
// write past the limit fails with EFBIG as on a full disk instead of ending the child. Returns
// what `body` returned, or a text starting with "child:" when the child failed.
inline QByteArray runWithFileSizeLimit(rlim_t maxFileBytes,
                                       const std::function<QByteArray()>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return "child: no pipe";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "child: no fork";
    if (pid == 0) {
        ::close(fds[0]);
        QByteArray result;
        const rlimit limit{maxFileBytes, maxFileBytes};
        if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            result = "child: no file size limit";
        } else {
            try {
                result = body();
            } catch (const std::exception& e) {
                result = QByteArray("child: ") + e.what();
            }
        }
        for (qsizetype done = 0; done < result.size();) {
            const ssize_t n = ::write(fds[1], result.constData() + done, result.size() - done);
            if (n <= 0)
                break;
            done += n;
        }
        // Leave without running the parent's exit handlers and test teardown twice.
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray result;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
        result.append(chunk, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child: ended with status " + QByteArray::number(status);
    return result;
}

} // namespace testing_support
