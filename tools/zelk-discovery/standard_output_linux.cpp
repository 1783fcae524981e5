#include "standard_output.h"

namespace zelk::cli {

// Linux writes bytes as they are.
void standard_output::keepBytesAsTheyAre() {}

} // namespace zelk::cli
