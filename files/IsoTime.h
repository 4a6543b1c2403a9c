// Times written into the game's files.
#pragma once

#include <QDateTime>
#include <QString>

namespace files {

// ISO 8601 with milliseconds and the offset from UTC ("+00:00" rather than "Z" for UTC), so that
// a record says when it was played wherever it is read.
QString isoWithOffset(const QDateTime& time);

} // namespace files
