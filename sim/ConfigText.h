// The text helpers the simulator's settings and key files share.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace hostsim {

// The text without its leading and trailing blanks, tabs and carriage returns.
inline std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The fields of a text between `by` characters, each trimmed.
inline std::vector<std::string> SplitFields(const std::string& s, char by = ',') {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string f;
    while (std::getline(ss, f, by)) out.push_back(Trim(f));
    return out;
}

// A decimal whole number that is the whole text.
inline bool ToLong(const std::string& s, long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = strtol(s.c_str(), &end, 10);
    return *end == 0;
}

// "ADDRESS:PORT" (a port of 0 to 65535).
inline bool ParseEndpoint(const std::string& v, std::string& host, int& port) {
    const size_t c = v.rfind(':');
    long p = 0;
    if (c == std::string::npos || !ToLong(v.substr(c + 1), p) || p < 0 || p > 65535) return false;
    host = v.substr(0, c);
    port = int(p);
    return true;
}

}  // namespace hostsim
