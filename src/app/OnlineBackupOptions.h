// The user's saved online backup options: one record the main frame keeps,
// cleared and read back from the user's settings at every logon completion;
// the online backup dialog writes it and reads it. The six stored values are
// outside input: fields are split at ';' from the left, texts are cut to
// their fields and a number field that is not a whole number keeps the
// cleared record's value (0; 1 for the interval minute).
#pragma once

#include <functional>
#include <string>

struct ONLINE_BACKUP_OPTIONS {
    // Contract filter: the dialog's control texts.
    char marketType[9];
    char instrument[8];
    char symbol[12];
    char series[4];
    char expiry[13];
    char strike[13];
    char optionType[4];
    char client[12];
    int periodic;
    int loaded;  // 1 once "OnlBkpSaveOptions" was read
    int intervalHour;
    int intervalMinute;
    char bookType[17];
    int appendDate;
    std::string folder;
    int category;
    struct {
        int include, openBuy, closeBuy, openSell, closeSell;
        double start, end;
        int giveUp, confirm;
        char fileName[258];
        char participant[16];
    } trade;
    struct {
        int include, openBuy, closeBuy, openSell, closeSell;
        double start, end;
        char fileName[273];
    } order;
    struct {
        int include;
        double start, end;
        char fileName[273];
    } spread;
};

namespace onlinebackup {

// All zero and empty but the interval minute, 1.
void ResetOptions(ONLINE_BACKUP_OPTIONS& options);
// Reads the six values through `read` (name -> stored text) into the record.
// An empty or missing value leaves its part of the record as it was.
using ValueReader = std::function<std::string(const char* name)>;
void LoadOptions(ONLINE_BACKUP_OPTIONS& options, const ValueReader& read);

}  // namespace onlinebackup
