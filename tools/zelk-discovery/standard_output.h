#pragma once

namespace zelk::cli::standard_output {

// The bytes the tool writes reach its standard output as they are, on every system: on Windows
// the C library would turn each "\n" into "\r\n" otherwise, which breaks the Prometheus text and
// the JSON and CSV that scripts read.
void keepBytesAsTheyAre();

} // namespace zelk::cli::standard_output
