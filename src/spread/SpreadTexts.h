// The texts of the spread windows that have no string-table number.
#pragma once

namespace spread {

inline constexpr const char* kTextNoMoreSpreadTasks = "No more spread MBP tasks can be started.";
inline constexpr const char* kTextCannotDisplayMoreTasks = "Cannot display more tasks.";
inline constexpr const char* kTextNoSpreadMBP = "No spread MBP found for this combination";
inline constexpr const char* kTextBroadcastError = "Error in receiving broadcast";
inline constexpr const char* kTextReplyError = "Error in receiving response from host. Please try again.";
inline constexpr const char* kTextColumnSettingsNotStored = "Couldn't store column settings!";
inline constexpr const char* kTextPriceDiffPlaceholder = "PRICE DIFF";

}  // namespace spread
