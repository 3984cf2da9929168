// Small helpers the order window's files share: book-type codes and texts,
// price texts split at the point, and the two order-entry switches.
#pragma once

#include <string>

namespace orderwindow {

// "RL" 1, "ST" 2, "SL" 3, "NT" 4, "OL" 5, "RD" 6, "AU" 7, "MT" 10; others 0.
int BookTypeCode(const std::string& text);
// The text of a book-type code; empty for other codes.
const char* BookTypeText(int code);
// The text without its leading blanks.
std::string TrimLeftText(const std::string& text);
// "80.5" to "80" and "5"; a text without a point is all whole part.
void SplitPrice(const std::string& price, std::string& whole, std::string& decimals);
// The order-entry switches of the session: OrderConfirmation (1: the confirm
// key is the right-hand Ctrl only) and OrderPriceFocus (1: the paisa field).
int OrderConfirmation();
int OrderPriceFocus();

}  // namespace orderwindow
