#pragma once

namespace Pawmark::Interface {

// What the player sees when a request got no status at all (server down, refused, timed out): the
// network error popup with the time-out code, every spinner key cleared and the spinner hidden. The
// transport reports time-outs through its listener; this installs the interface's side of it.
class NetworkTimeOutNotice {
public:
    // Installs the notice as the transport's time-out reporter; installing it again changes nothing.
    static void Install();
};

}  // namespace Pawmark::Interface
