/*
 * Switches the descriptor under stdout to binary mode, for the whole process.
 */
#include "standard_output.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace zelk::cli {

void standard_output::keepBytesAsTheyAre() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

} // namespace zelk::cli
