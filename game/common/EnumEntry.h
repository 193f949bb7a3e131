#pragma once

#include <string_view>

namespace Pawmark::Common {

// One member of an enumeration as the helpers see it: its value, its name as written in code, and the
// text attached to it (empty when the member carries none).
template <class T>
struct EnumEntry {
    T value;
    std::string_view name;
    std::string_view stringValue;
};

// Specialised beside each enumeration with its member table:
//     template <> struct EnumTraits<Grade> { static constexpr auto entries =
//     std::to_array<EnumEntry<Grade>>({...}); };
// Pawmark::Helper::EnumHelper and Pawmark::Utils::EnumUtil read these tables, so any enumeration with
// a specialisation can be named, parsed and converted.
template <class T>
struct EnumTraits;

}  // namespace Pawmark::Common
