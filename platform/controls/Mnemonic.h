// The mnemonic of a label's text: the letter after a single '&' ("&&" is a
// literal '&'), as menus and dialog controls mark their Alt+letter keys.
#pragma once

#include <string>

namespace platform::controls {

// The mnemonic letter (lower case) of a text, 0 when none.
char Mnemonic(const std::string& text);

}  // namespace platform::controls
