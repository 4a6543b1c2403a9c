// Times written into the game's files.
#include "files/IsoTime.h"

#include <cstdlib>

namespace files {

// Shifts the time to its own UTC offset, prints it, then appends that offset by hand as sign,
// hours and minutes.
QString isoWithOffset(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    // The sign is added separately: -12600 seconds gives 210 minutes, hence -03:30.
    const int minutes = std::abs(offset) / 60;
    return time.toOffsetFromUtc(offset).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           QStringLiteral("%1%2:%3")
               .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace files
