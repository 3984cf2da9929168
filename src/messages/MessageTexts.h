// Texts of the message server and its windows.
#pragma once

inline constexpr char kDownloadInProgressText[] = "Message Area Download In Progress";
inline constexpr char kDownloadNotCompletedText[] = "Message Area Download could not be completed";
