#pragma once

#include <string>

namespace Pawmark::Language {

// One numbered text of the language table, in Korean and in English.
struct LanguageData {
    std::string _kr;
    std::string _en;
};

}  // namespace Pawmark::Language
