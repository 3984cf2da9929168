/*
 * Routes client record work to one of two tables of the common database. The two descriptors are
 * built once, on first use, and handed out by reference, so their addresses stay valid for a
 * ClientContext to keep. The add, modify, delete, search and presence functions test the
 * descriptor's records value and pass the database's answer on, while the PAN check reads the
 * descriptor's rule fields instead.
 */
#include "limits/ClientTable.h"

#include "limits/ClientFiles.h"
#include "localdb/CKorvexDB.h"
#include "localdb/LdbContext.h"
#include "localdb/records/ClientTypes.h"

namespace limits {

const ClientTable& ClientMasterTable() {
    // The values are matched to ClientTable's fields by position, so a field added or moved in the
    // struct must be added or moved here and in the debarred table too.
    static const ClientTable table{ClientTable::kClients, 163, "Client Master", 10,
                                   /*panTakesUnderscore*/ true, /*panMandatory*/ true, /*panExemptAllowed*/ true,
                                   /*panExactLength*/ true, /*resetsDefaultAccounts*/ true,
                                   /*remembersFolders*/ true, /*takesPreset*/ true, /*writesBackup*/ true,
                                   /*keepsDebarredFlag*/ false};
    return table;
}

const ClientTable& DebarredClientTable() {
    static const ClientTable table{ClientTable::kDebarredClients, 213, "Debarred Client Master", 12,
                                   /*panTakesUnderscore*/ false, /*panMandatory*/ false, /*panExemptAllowed*/ false,
                                   /*panExactLength*/ false, /*resetsDefaultAccounts*/ false,
                                   /*remembersFolders*/ false, /*takesPreset*/ false, /*writesBackup*/ false,
                                   /*keepsDebarredFlag*/ true};
    return table;
}

int AddRecord(const ClientTable& t, CKorvexDB& db, const ldb_client_info& r) {
    return t.records == ClientTable::kClients ? db.AddClient(r) : db.AddDebarredClient(r);
}

int ModifyRecord(const ClientTable& t, CKorvexDB& db, const ldb_client_info& r) {
    return t.records == ClientTable::kClients ? db.ModifyClientDB(r) : db.ModifyDebarredClientDB(r);
}

int DeleteRecord(const ClientTable& t, CKorvexDB& db, const ldb_client_info& r) {
    return t.records == ClientTable::kClients ? db.DeleteClient(r) : db.DeleteDebarredClient(r);
}

int SearchRecords(const ClientTable& t, CKorvexDB& db, const CLIENT_SEARCH& s, std::vector<ldb_client_info>& out) {
    return t.records == ClientTable::kClients ? db.SearchClientDB(s, out) : db.SearchDebarredClientDB(s, out);
}

bool AccountPresent(const ClientTable& t, CKorvexDB& db, const std::string& account, const std::string& member) {
    const int answer = t.records == ClientTable::kClients ? db.IsClientPresent(account.c_str(), member.c_str())
                                                           : db.IsDebarredClient(account.c_str(), member.c_str());
    // An answer other than kLdbExists counts as absent, a failed lookup included.
    return answer == kLdbExists;
}

bool UploadPanValid(const ClientTable& t, const std::string& pan) {
    // Tested first because the underscore in "PAN_EXEMPT" would fail the letters and digits test
    // below.
    if (t.panExemptAllowed && pan == kPanExempt) return true;
    if (!IsAlphaNumericText(pan)) return false;
    // With panLength 12 and no exact length, "ABC12" passes; the client master's exact 10 refuses
    // it.
    return t.panExactLength ? pan.size() == t.panLength : pan.size() <= t.panLength;
}

}  // namespace limits
