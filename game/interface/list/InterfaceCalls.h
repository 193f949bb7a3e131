#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/MethodArg.h"

// The list screens and tabs open popups that belong to the interface manager. Popups that other screens
// add to the manager are reached through its method table, so a button whose popup is not there yet does
// nothing instead of tying these screens to every popup's code.
namespace Pawmark::Interface::InterfaceCalls {

// Calls a method of the interface manager by name; false when the manager or the method is missing.
bool Call(std::string_view method, Engine::MethodArg arg = {});

// The first-visit tutorial of that type (1 pet shop, 2 care, 3 breeding, 4 mail, 5 cat list).
void ShowTutorial(int32_t tutorialType);

// The short notice with the language table's text of that key.
void ShowNotice(int32_t languageKey);

// Copies text to the clipboard and shows the "copied" notice.
void CopyToClipboard(const std::string& text);

}  // namespace Pawmark::Interface::InterfaceCalls
