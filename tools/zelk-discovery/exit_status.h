#pragma once

namespace zelk::cli {

// What the command line tool tells its caller through its exit status.
enum ExitStatus : int {
    // scan: devices were found; check: every device is reachable; targets: written.
    Success = 0,
    // scan: no device answered; check: at least one device is not reachable.
    NothingFound = 1,
    // A wrong command line or a failure, with a message on the error output.
    Failure = 2,
};

} // namespace zelk::cli
