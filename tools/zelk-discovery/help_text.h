#pragma once

#include <QString>

namespace zelk::cli {

// The Portuguese help of zelk-discovery; the manual page is made from it at build time.
class HelpText {
public:
    static QString summary();
    static QString usage();
};

} // namespace zelk::cli
