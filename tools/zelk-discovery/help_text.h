#pragma once

#include <QString>

namespace zelk::cli {

// The Portuguese help of zelk-discovery; the manual page is made from it at build time.
namespace help_text {

QString summary();
QString usage();

} // namespace help_text

} // namespace zelk::cli
