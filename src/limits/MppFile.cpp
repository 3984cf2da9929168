#include "limits/MppFile.h"

#include <cstdio>
#include <cstdlib>

#include "platform/sys/WholeFile.h"
#include "runtime/CUtility.h"

namespace mpp {

namespace {
constexpr int16_t kUserFolder = 3;
}

MppCheck CheckPercent(const std::string& text, double current, double& value) {
    if (text.empty()) return kNotEntered;
    value = std::strtod(text.c_str(), nullptr);
    if (value > kLargestPercent) return kAboveLimit;
    if (value == current) return kNotChanged;
    return kAccepted;
}

std::string MppFilePath(int market, int user) {
    return CUtility::GetPath(static_cast<int16_t>(market), kUserFolder) + "\\MPP" + std::to_string(user) + ".dat";
}

bool WriteMppFile(const std::string& path, double percent) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%f", percent);
    return n > 0 && platform::ReplaceWholeFile(path, text, static_cast<size_t>(n));
}

}  // namespace mpp
