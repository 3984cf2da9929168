#include "HostMasterFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hostmaster {

std::vector<ContractLine> WriteMasterFiles(const std::string& folder) {
    std::vector<ContractLine> lines;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string command = std::string(HOSTSIM_PROGRAM) + " --write-master " + folder + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return lines;
    std::ifstream in(folder + "/cd_contract.txt");
    for (std::string text; std::getline(in, text);) {
        ContractLine line{text, {}};
        std::stringstream ss(text);
        for (std::string field; std::getline(ss, field, '|');) line.fields.push_back(field);
        lines.push_back(std::move(line));
    }
    return lines;
}

const ContractLine* FindContract(const std::vector<ContractLine>& lines, const std::string& instrument,
                                 const std::string& symbol) {
    for (const ContractLine& line : lines)
        if (line.fields.size() >= 9 && line.fields[2] == instrument && (symbol.empty() || line.fields[3] == symbol))
            return &line;
    return nullptr;
}

}  // namespace hostmaster
