#pragma once

namespace Engine {

// The kind of a parsed JSON value. Numbers are classified by the reader: a whole number that fits a
// signed 32-bit integer is Int, any larger whole number (signed or unsigned 64-bit) is Long, and a
// number with a fraction or an exponent is Double.
enum class JsonType { None, Object, Array, String, Int, Long, Double, Boolean };

const char* JsonTypeName(JsonType type);

}  // namespace Engine
