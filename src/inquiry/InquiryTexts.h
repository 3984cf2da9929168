// The book-type names of the market letters, as the criteria bar shows them.
#pragma once

#include <string>

namespace inquiry {

// "Regular Lot" for 'N', "Odd Lot" 'O', "Retail Debt" 'D', "Auction" 'A'; else empty.
std::string BookNameOf(char letter);
// The letter of a book-type name: 'A', 'D', 'O', else 'N'.
char LetterOfBook(const std::string& name);

}  // namespace inquiry
