#include "app/CAppSession.h"

#include "platform/sys/StringTable.h"

namespace {
constexpr UINT kFirstBookTypeText = 61537;
constexpr int kBookTypeTexts = 5;
}  // namespace

std::string CAppSession::GetBookTypeName(int index) {
    if (index < 0 || index >= kBookTypeTexts) return "";
    return platform::StringText(kFirstBookTypeText + static_cast<UINT>(index));
}

int CAppSession::GetBookTypeIndex(const std::string& name) {
    for (int i = 0; i < kBookTypeTexts; ++i)
        if (name == GetBookTypeName(i)) return i;
    return -1;
}
