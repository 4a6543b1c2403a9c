// The score file's content: one line per saved game, newest last, lines ended by CR LF.
#include "classic/ScoreFile.h"

namespace classic {

QByteArray scoreFileContent(const QByteArray& old, int score) {
    // Keep every line as it was; line ends become CR LF and a last line gets its end.
    QByteArray content;
    content.reserve(old.size() + 16);
    qsizetype start = 0;
    while (start < old.size()) {
        qsizetype end = start;
        while (end < old.size() && old[end] != '\r' && old[end] != '\n')
            ++end;
        content += old.mid(start, end - start) + "\r\n";
        if (end < old.size() && old[end] == '\r' && end + 1 < old.size() && old[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return content + QByteArray::number(score) + "\r\n";
}

} // namespace classic
