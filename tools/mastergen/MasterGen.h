#pragma once
// Synthetic exchange master files for tests, benchmarks and the host
// simulator: N contracts, assets, spreads, combination contracts and
// participants, written in the terminal's four master-file formats. All names
// and figures are made up here.

#include <cstdint>
#include <string>
#include <vector>

namespace mastergen {

struct Options {
    int assets = 4;           // asset lines (tokens 1 .. assets), at most 1000
    int contracts = 100;      // contract lines from token 1001
    int spreads = 10;         // pairs of futures of one asset
    int combinations = 5;     // cross-currency lines
    int participants = 10;
    int32_t baseTime = 1200000000;  // exchange time of the first expiry
    int32_t updateTime = 1100000000;
    const char* header = "VRANCD";  // first six characters of every file
};

// One generated contract, as its line will read.
struct Contract {
    int32_t token = 0;
    int32_t assetToken = 0;
    std::string instrument;
    std::string symbol;
    std::string series;
    int32_t expiry = 0;
    int32_t strike = 0;
    std::string optionType;
    int32_t updateTime = 0;
    char deleteFlag = 'N';
};

struct MasterSet {
    std::vector<Contract> assets;     // tokens 1 .. n
    std::vector<Contract> contracts;  // tokens from 1001
    std::vector<std::pair<int32_t, int32_t>> spreads;       // leg tokens
    std::vector<std::pair<int32_t, int32_t>> combinations;  // leg tokens
    std::vector<std::string> participants;                  // ids
};

MasterSet Generate(const Options& options);

// The 68 columns of a contract line (asset lines when token <= 1000).
std::vector<std::string> ContractColumns(const Contract& c);
std::vector<std::string> SpreadColumns(const Contract& leg1, const Contract& leg2);
std::vector<std::string> CombinationColumns(int32_t token, const Contract& leg1, const Contract& leg2);
std::vector<std::string> ParticipantColumns(const std::string& id, int index, int32_t updateTime);
// Every column followed by '|', then the tail.
std::string JoinLine(const std::vector<std::string>& columns, const std::string& tail);

// Writes cd_participant.txt, cd_contract.txt, cd_spd_contract.txt and
// cd_comb_contract.txt into the native folder `folder` (lines end in CR LF).
bool WriteMasterFiles(const std::string& folder, const Options& options, std::string& error);

}  // namespace mastergen
