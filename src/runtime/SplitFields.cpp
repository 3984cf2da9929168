#include "runtime/SplitFields.h"

namespace runtime {

std::vector<std::string> SplitFields(std::string_view text, char separator, size_t most) {
    std::vector<std::string> out;
    size_t from = 0;
    while (out.size() + 1 < most) {
        const size_t at = text.find(separator, from);
        if (at == std::string_view::npos) break;
        out.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    out.emplace_back(text.substr(from));
    return out;
}

}  // namespace runtime
