#pragma once

namespace zelk::open_file_limit {

// Raises the soft limit of open file descriptors to the hard one; harmless when it already is.
// Returns the soft limit in force afterwards.
long raiseSoftToHard();

// The descriptors this process may still open: the soft limit less those open now.
long descriptorsLeft();

} // namespace zelk::open_file_limit
