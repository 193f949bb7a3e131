#pragma once

#include <stdexcept>
#include <string>

namespace Pawmark::Resource {

// A content table whose text cannot be read as its table: malformed JSON, a row that is not an object,
// a row without one of its members, a colour piece that is not a number, or a repeated index. It ends
// the whole table load; ContentTables::LoadResource catches it and logs it, so it never leaves the
// resource code.
class ContentFormatError : public std::runtime_error {
public:
    explicit ContentFormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Pawmark::Resource
