#include "runtime/HostUnits.h"

#include <cctype>
#include <cstdlib>

#include "runtime/CUtility.h"

namespace runtime {

int64_t HostUnits(const std::string& text) {
    bool digit = false;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
    if (!digit) return 0;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (!(std::isdigit(first) || first == '.' || first == '-')) return 0;
    std::string t = text;
    CUtility::ToImpliedDecimalText(t);
    return std::strtoll(t.c_str(), nullptr, 10);
}

}  // namespace runtime
