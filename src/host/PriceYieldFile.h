// "PriceYield.txt": the table of price texts to yield texts that the logon
// loads into the session once per run, from the database folder on the
// default market's log drive.
#pragma once

#include <string>
#include <unordered_map>

namespace priceyield {

// "D:\VRANCDDB-QWX\PriceYield.txt" for drive 'D'.
std::string FilePath(char drive);
// Every line with a comma gives key = the text before the first comma and
// value = the text after the last comma (line ends dropped); lines without
// one are skipped. A file that does not open gives an empty table.
std::unordered_map<std::string, std::string> ReadFile(const std::string& path);

}  // namespace priceyield
