// The line-based control language of the simulator, shared by the scenario
// file and the control channel. One command per line; see sim/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {

struct Command {
    std::string verb;
    std::vector<std::string> args;
    std::string rest;  // the text after the first `restFrom` words, as typed
};

// Splits a line into words; false for a blank line or a comment ('#').
bool ParseCommand(const std::string& line, Command& cmd, size_t restFrom);
// How many words come before the free text of a verb (its `rest`).
size_t RestFrom(const std::string& verb);

// A price text such as "83.2525" in host units (10^-7); false when it is not a
// positive number with at most seven decimals.
bool ParsePrice(const std::string& text, int32_t& hostUnits);
// Host units as a decimal text: four decimals where they hold the price,
// else seven.
std::string PriceText(int32_t hostUnits);

const char* ControlHelp();

}  // namespace hostsim
