#pragma once

#include <string_view>

namespace Pawmark::Common {

// One debug line when a manager, processor, table or model quietly refuses a step because something it
// needs is gone, so the refusal can be traced; each distinct line is written once per run, not every
// frame. The line reads "<skipped> skipped: <missing> is missing".
class RefusalLog {
public:
    static void Missing(std::string_view missing, std::string_view skipped);
    // Lets a test see the first line again.
    static void Forget();
};

}  // namespace Pawmark::Common
