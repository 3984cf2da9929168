#include "app/CAppSession.h"

#include "platform/sys/StringTable.h"
#include "runtime/TextIds.h"

namespace {
constexpr int kBookTypeTexts = 5;
}  // namespace

std::string CAppSession::GetBookTypeName(int index) {
    if (index < 0 || index >= kBookTypeTexts) return "";
    return platform::StringText(kTextBookTypeAll + static_cast<UINT>(index));
}

int CAppSession::GetBookTypeIndex(const std::string& name) {
    for (int i = 0; i < kBookTypeTexts; ++i)
        if (name == GetBookTypeName(i)) return i;
    return -1;
}
