// libFuzzer target for the reply reader: any text either yields nothing or a value that writes back to text
// which reads as the same value.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/JsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = Engine::JsonValue::Parse(text);
    if (!value) return 0;
    const std::string written = value->ToJson();
    auto again = Engine::JsonValue::Parse(written);
    if (!again || !(*again == *value) || again->ToJson() != written) std::abort();
    return 0;
}
