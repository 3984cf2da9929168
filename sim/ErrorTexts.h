// The host's texts of the error codes it answers order and trade requests
// with. Every text ends in a full stop: the terminal keeps a reply's text up
// to its last one.
#pragma once

#include <cstdint>
#include <string>

namespace hostsim {

// The text of `error`; a general text for a code the table does not hold.
std::string ErrorText(uint16_t error);
// True when the table holds the code.
bool HasErrorText(uint16_t error);
// The text of a refusal with its reason code: the reason's word first where
// the reason names one (11 "ORD_NUMBER not found."), as the terminal words
// the same refusal in its message lines.
std::string RefusalText(uint16_t error, int16_t reason);

}  // namespace hostsim
