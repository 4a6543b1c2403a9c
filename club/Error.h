// The club protocol's error codes.
#pragma once

#include <QString>

namespace club {

// The contract's error codes.
enum class Error {
    None,
    Malformed,
    TooBig,
    Rate,
    UnknownSession,
    BadCode,
    BadToken,
    NotArbiter,
    TooLate,
    NotNow,
    Draw,
    Name
};
QString errorCode(Error e);

} // namespace club
