// What tells the client master from the debarred client master: the table
// of the common database each keeps and the few rules that differ between
// them. The dialog, its upload and its list file ask this, never the kind.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "localdb/records/CommonRecords.h"
#include "platform/base/WinTypes.h"

class CKorvexDB;
struct CLIENT_SEARCH;

namespace limits {

struct ClientTable {
    enum Records { kClients, kDebarredClients };
    Records records;
    UINT dialogId;
    const char* caption;
    size_t panLength;             // the PAN edit's maximum, the saved list's PAN width
    bool panTakesUnderscore;      // '_' may be typed into the PAN (for "PAN_EXEMPT")
    bool panMandatory;            // Add, Modify and the upload refuse an empty PAN
    bool panExemptAllowed;        // "PAN_EXEMPT" stands for a PAN
    bool panExactLength;          // any other PAN has exactly panLength characters
    bool resetsDefaultAccounts;   // Delete resets the order-entry defaults naming the account
    bool remembersFolders;        // "ClientMasterPath" read at opening and written on leaving
    bool takesPreset;             // opens on a market and account given by the caller
    bool writesBackup;            // the backup file of the member's clients on leaving
    bool keepsDebarredFlag;       // keeps g_DebarredClientsPresent current
};

const ClientTable& ClientMasterTable();
const ClientTable& DebarredClientTable();

// The database operations on the table's records, with the database's answers.
int AddRecord(const ClientTable& table, CKorvexDB& db, const ldb_client_info& record);
int ModifyRecord(const ClientTable& table, CKorvexDB& db, const ldb_client_info& record);
int DeleteRecord(const ClientTable& table, CKorvexDB& db, const ldb_client_info& record);
int SearchRecords(const ClientTable& table, CKorvexDB& db, const CLIENT_SEARCH& search,
                  std::vector<ldb_client_info>& out);
// true when the table holds the account for the trading member.
bool AccountPresent(const ClientTable& table, CKorvexDB& db, const std::string& account, const std::string& member);

// An upload line's PAN as the table takes it (the fields upper-cased and
// trimmed): the client master's ten letters and digits or "PAN_EXEMPT", the
// debarred list's up to twelve letters and digits, none included.
bool UploadPanValid(const ClientTable& table, const std::string& pan);

}  // namespace limits
