// The market price protection percent of the logged-on user: the check of
// a typed percent and the one-line file that holds it in his folder, which
// the logon reads back.
#pragma once

#include <string>

namespace mpp {

enum MppCheck : int { kAccepted = 0, kNotEntered = 1, kAboveLimit = 2, kNotChanged = 3 };

constexpr double kLargestPercent = 99.99;
inline constexpr const char* kTextNotEntered = "Market Price Protection Limit percent not entered";
inline constexpr const char* kTextAboveLimit = "MPP Percent greater than 99.99.";
inline constexpr const char* kTextNotChanged = "Values Not changed";
inline constexpr const char* kTextSaved = "Update successful";

// The typed text against the market's current percent; value gets the text's value.
MppCheck CheckPercent(const std::string& text, double current, double& value);
// "\MPP" + user + ".dat" in the market's user folder.
std::string MppFilePath(int market, int user);
// The file written whole with "%f" and no line end; false (the old file
// kept) when it cannot be.
bool WriteMppFile(const std::string& path, double percent);

}  // namespace mpp
