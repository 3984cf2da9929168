// The host simulator's master files for the end-to-end tests: written where
// the terminal's upload reads them, and their contracts read back.
#pragma once

#include <string>
#include <vector>

namespace hostmaster {

// One line of the host's contract file: its text and its '|'-separated fields.
struct ContractLine {
    std::string text;
    std::vector<std::string> fields;
};

// Has the host simulator write its master files into the folder (made if
// missing); the lines of its contract file, none when that failed.
std::vector<ContractLine> WriteMasterFiles(const std::string& folder);

// Copies master files written before into the folder (made if missing); the
// lines of the contract file, none when that failed.
std::vector<ContractLine> CopyMasterFiles(const std::string& from, const std::string& folder);

// The first contract of the instrument (and symbol, unless empty) with every
// field a contract line has; nullptr when there is none.
const ContractLine* FindContract(const std::vector<ContractLine>& lines, const std::string& instrument,
                                 const std::string& symbol = "");

}  // namespace hostmaster
