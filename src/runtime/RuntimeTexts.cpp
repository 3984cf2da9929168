#include "runtime/RuntimeTexts.h"

#include <cstring>

#include "platform/sys/StringTable.h"
#include "runtime/TextIds.h"

namespace runtime {

const char* Text(UINT id) { return platform::StringText(id); }

const char* MonthAbbrev(int month) {
    if (month < 1 || month > 12) return "";
    return Text(kTextJanuary - 1 + static_cast<UINT>(month));
}

int MonthFromAbbrev(const char* text) {
    if (text == nullptr) return 0;
    for (int m = 1; m <= 12; ++m) {
        const char* name = MonthAbbrev(m);
        const size_t n = std::strlen(name);
        if (n != 0 && std::strncmp(text, name, n) == 0) return m;
    }
    return 0;
}

}  // namespace runtime
