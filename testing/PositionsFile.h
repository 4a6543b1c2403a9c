// Positions written as text, for benchmarks: "# id text", 15 board lines ('.' empty, A-Z a
// tile, a-z a blank standing for that letter), then the rack (A-Z, '?' for a blank).
#pragma once

#include "move/Evaluate.h"

#include <vector>

namespace testing_support {

struct NamedPosition {
    QString id;
    move::Position position; // a later move, with the standard letter table
};

// Every well-formed position of the file; empty, with the reason in `error`, when it cannot
// be read.
std::vector<NamedPosition> readPositions(const QString& path, QString* error);

} // namespace testing_support
