// The score file's content: one line per saved game, newest last, lines ended by CR LF.
#pragma once

#include <QByteArray>

namespace classic {

// The score file's new content: every line of `old` kept as it was, each ended by CR LF (a line
// may end in LF, CR LF or a lone CR), then `score` in decimal as the last line.
QByteArray scoreFileContent(const QByteArray& old, int score);

} // namespace classic
