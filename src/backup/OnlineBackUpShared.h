// What the online backup dialog's files share: its texts and the small
// helpers that move texts between its controls and the fixed fields.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "app/OnlineBackupOptions.h"
#include "backup/BackupRecords.h"
#include "common/FieldText.h"
#include "runtime/CUtility.h"

namespace backup::dialog {

// Seconds from 1 January 1970 to 1 January 1980.
constexpr int64_t kUnixTo1980 = 315532800;

constexpr const char* kTradeName = "Trade";
constexpr const char* kOrderName = "Order";
constexpr const char* kSpreadName = "Spread";
// The array's size is fixed by kCategoryCount. A name too many does not compile, but one too few
// does and leaves a null pointer at the end, so a new category needs its name added here.
constexpr const char* kCategoryNames[kCategoryCount] = {kTradeName, kOrderName, kSpreadName, "Exercise",
                                                        "Position Liquidation"};
constexpr const char* kClientEntries[] = {"All", "All Clients", "Pro"};
constexpr const char* kNoClient = "Client A/C";

// The dialog's own texts.
constexpr const char* kCommonDbOpenError = "Error while opening  Common database";
constexpr const char* kIndividualDbCloseError = "Error while closing  Individual database";
constexpr const char* kCommonDbCloseError = "Error while closing  common database";
constexpr const char* kBrowseTitle = "Select a Starting Directory";
constexpr const char* kFolderEmpty = "Directory Field is empty";
constexpr const char* kUserIdMissing = "User Id must be entered";
constexpr const char* kUserDbMissing = "User database does not exists.";
constexpr const char* kClientMissing = "Client I/D has to be entered";
constexpr const char* kStartDateBad = "Start date is invalid. Type date as DDMMMYYYY";
constexpr const char* kEndDateBad = "END date is invalid. Type date as DDMMMYYYY";
constexpr const char* kStartTimeBad = "Start time is invalid. Type time as HH:MM";
constexpr const char* kEndTimeBad = "End time is invalid. Type time as HH:MM";
constexpr const char* kSpreadAlone = "Backup for Spread is not obtainable with Order and/or Trade or Ex and/or PL.";
constexpr const char* kFileExists = "  file already exists. Delete the old File?";
constexpr const char* kNoFolder = "Directory does not exist";
constexpr const char* kStartAfterNow = "Start Date and Time must be Less than Current Date and Time";
constexpr const char* kEndAfterNow = "End Date and Time must be Less than Current Date and Time";
constexpr const char* kEndBeforeStart = "Start Date and Time must be Less than End Date and Time";
constexpr const char* kOrderRange = "Order Start No. must be Less than Order End No.";
constexpr const char* kTradeRange = "Trade Start No. must be Less than Trade End No.";
constexpr const char* kSpreadRange = "Spread Start No. must be Less than Spread End No.";
constexpr const char* kParticipantBad = "ParticipantID is Invalid";
constexpr const char* kIntervalZero = "Interval must be at least one minute";
constexpr const char* kFileNameSemicolon = "File name cannot contain ;";
constexpr const char* kStart = "Start";
constexpr const char* kStop = "Stop";

// The status line of a run's result; null leaves the line as it is.
inline const char* ResultText(int result) {
    // Only results that need their own message are listed. A new result code without a case here
    // leaves the old status line standing.
    switch (result) {
        case kBackupDiskFull: return "There  is not enough space on the disc";
        case kBackupOrderTempUnreadable: return "Could not Open Order File to Read";
        case kBackupTradeTempUnreadable: return "Could not Open Trade File to Read";
        case kBackupSpreadTempUnreadable: return "Could not Open Spread File to Read";
        case kBackupOrderFileUnwritable: return "Could not make the Order File";
        case kBackupTradeFileUnwritable: return "Could not make the Trade File";
        case kBackupSpreadFileUnwritable: return "Could not make the Spread File";
        case kBackupNothingSelected: return "Backup :Order,Trade,Spread,Exercise,PL choice must be given.";
        case kBackupNothingSelectedMemberType3: return "Backup : Exercise,PL choice must be given.";
        case kBackupNoSides: return "Order and/or Trade: BUY/SELL OPEN/CLOSE choice must be given.";
        // kBackupDone ends up here as well, since TakeBackup writes that line itself with the time
        // in it. So do the three results for a category without records.
        default: return nullptr;
    }
}

// A run whose period is written: done, or nothing of a category to write.
inline bool PeriodCovered(int result) {
    // TakeBackup drops the pending end time when this is false, so the next run starts from the
    // old end again. A result added here lets the period move on, and what it failed to write
    // would not be fetched by a later periodic run.
    return result == kBackupDone || result == kBackupNoOrders || result == kBackupNoTrades ||
           result == kBackupNoSpreads;
}

// Compares without regard to case: "all" equals "ALL", but "All " with a blank does not. The
// lengths are compared first, because std::equal takes no end for b and would otherwise read past
// it. b must not be null.
inline bool SameText(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               // toupper is undefined for negative values, which a plain char above 127 may be,
               // hence the casts.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Fills a fixed field and cuts silently what does not fit: "ABCDEFG" in a field of 5 becomes
// "ABCD". A caller can lower the limit with most but cannot raise it above N - 1, so a closing
// zero remains.
template <size_t N>
void PutField(char (&field)[N], const std::string& text, size_t most = N - 1) {
    // The whole field is cleared, so nothing of a longer earlier text stays behind the new one.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min({text.size(), most, N - 1}));
}

inline std::string Cut(const std::string& text, size_t most) { return text.substr(0, std::min(text.size(), most)); }

// Start No and End No: a text that is not a number reads 0 (open).
inline double NumberOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The way back from NumberOf for display: whole numbers only, with zero shown as an empty text,
// which NumberOf reads as 0 again. 12 gives "12", and 0.4 rounds to "0" and so gives an empty
// text.
inline std::string NumberText(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", v);
    return std::string(text) == "0" ? std::string() : std::string(text);
}

inline int32_t ExchTimeOf(const std::string& date, const std::string& time) {
    // The call needs room for the separate date and time parts. They are dropped here, and only
    // the combined time is returned.
    int16_t dateParts[3] = {}, timeParts[4] = {};
    return CUtility::DateTimeTextToExchTime(dateParts, date.c_str(), timeParts, time.c_str());
}

// Resets the whole record, not just the ranges: anything put into it earlier, such as the
// participant, is lost. Callers must therefore fill in their values afterwards, as RunEngine does
// by calling this before TakeBackup.
inline void OpenRanges(BACKUP_OPTIONS& o) {
    o = BACKUP_OPTIONS{};
    // Both ends are set to -1 because 0 is what an empty edit reads as.
    o.trade_number_from = o.trade_number_to = -1;
    o.order_number_from = o.order_number_to = -1.0;
    o.spread_number_from = o.spread_number_to = -1.0;
    o.exercise_number_from = o.exercise_number_to = -1.0;
    o.liquidation_number_from = o.liquidation_number_to = -1.0;
}

// Gives a pointer to the main frame's own record, so writes through it change that record and it
// must not be used after the frame is gone. The result is null without a session or when the main
// frame is of another type.
inline ONLINE_BACKUP_OPTIONS* MainFrameOptions() {
    CAppSession* s = GetAppSession();
    auto* frame = s ? dynamic_cast<CVRANMain*>(s->GetMainFrame()) : nullptr;
    return frame ? &frame->GetOnlineBackupOptions() : nullptr;
}

// Prefers the frame passed in and falls back to the session's. A null argument is allowed and goes
// straight to the fallback, as PostNcDestroy uses it. The result can still be null.
inline CVRANMain* MainFrame(CWnd* frame) {
    if (auto* main = dynamic_cast<CVRANMain*>(frame)) return main;
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<CVRANMain*>(s->GetMainFrame()) : nullptr;
}

}  // namespace backup::dialog
