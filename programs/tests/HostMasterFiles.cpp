/*
 * Both ways of getting the files end in ContractLines, which parses cd_contract.txt into the rows
 * that FindContract searches; a failure comes back as an empty vector.
 */
#include "HostMasterFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hostmaster {

namespace {

// Empty fields keep their place except a last one: "a||b" gives three fields, "a|b|" only two. A
// blank line still gives an entry, with no fields.
std::vector<ContractLine> ContractLines(const std::string& folder) {
    std::vector<ContractLine> lines;
    std::ifstream in(folder + "/cd_contract.txt");
    for (std::string text; std::getline(in, text);) {
        ContractLine line{text, {}};
        std::stringstream ss(text);
        for (std::string field; std::getline(ss, field, '|');) line.fields.push_back(field);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

std::vector<ContractLine> WriteMasterFiles(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string command = std::string(HOSTSIM_PROGRAM) + " --write-master " + folder + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    return ContractLines(folder);
}

std::vector<ContractLine> CopyMasterFiles(const std::string& from, const std::string& folder) {
    std::error_code ec;
    // The result is not checked here, since a folder that could not be made fails the first copy
    // below.
    std::filesystem::create_directories(folder, ec);
    for (const char* name : {"cd_contract.txt", "cd_participant.txt", "cd_spd_contract.txt"}) {
        std::filesystem::copy_file(from + "/" + name, folder + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        // Stops at the first failure; files copied before it stay in the folder.
        if (ec) return {};
    }
    return ContractLines(folder);
}

// The pointer refers into the caller's vector, so it lasts only while that vector lives unchanged.
const ContractLine* FindContract(const std::vector<ContractLine>& lines, const std::string& instrument,
                                 const std::string& symbol) {
    for (const ContractLine& line : lines)
        if (line.fields.size() >= 9 && line.fields[2] == instrument && (symbol.empty() || line.fields[3] == symbol))
            return &line;
    return nullptr;
}

}  // namespace hostmaster
