// The six handlers and the request's local records: what each reply and
// confirmation adds to the second segment, and the chain of records a
// confirmation without error keeps.
#include "posttrade/CExPlHostHelperImpl.h"

#include <cstdio>
#include <cstring>

#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/OrderKeys.h"
#include "posttrade/CExPlLink.h"

using namespace explmsg;

namespace {

constexpr int16_t kCdMarket = 1;
// These values are stored in request_status, and CExPL's ConfirmationCode picks the transaction
// code from the same numbers, so the two must change together.
constexpr int16_t kStatusEntered = 1, kStatusModified = 2, kStatusCancelled = 3;

// The host's "... by Exchange / Clearing Member / Trader" for who acted.
std::string ByParty(const char* head, int16_t party) {
    // Any party other than the two tested reads as "Trader".
    const char* who = party == kPartyExchange ? "Exchange" : party == kPartyClearingMember ? "Clearing Member" : "Trader";
    return std::string(head) + who;
}

}  // namespace

// The checks come before any write, so on false the record, the line and the fields are untouched
// and the handler simply returns. The record is filled before the line because FormatMessageLine
// is handed that same record and extends its second segment.
bool CExPlHostHelperImpl::Begin(HostMessage m, MSG_AREA_RECORD* record, char* line, EXPL_FIELDS& f) {
    if (record == nullptr || line == nullptr || !m.Has(0, kLength)) return false;
    f = ReadExPlFields(m);
    FillMessageRecord(f, record);
    FormatMessageLine(f, record, line);
    return true;
}

void CExPlHostHelperImpl::AppendStatus(MSG_AREA_RECORD* record, const char* text) {
    char* second = record->lines[1];
    const size_t n = strnlen(second, kMsgLineChars);
    // A blank goes in only where the segment has text that does not already end in a blank or tab,
    // so the status word never starts an empty segment with a gap.
    if (n > 0 && second[n - 1] != ' ' && second[n - 1] != '\t') msgarea::AppendChar(second, ' ');
    msgarea::Append(second, text);
}

void CExPlHostHelperImpl::OnExPlEntryResponse(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    EXPL_FIELDS f;
    if (Begin(m, record, line, f)) AppendStatus(record, "REQUESTED");
}

void CExPlHostHelperImpl::OnExPlModResponse(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    EXPL_FIELDS f;
    if (Begin(m, record, line, f)) AppendStatus(record, "Modify Requested");
}

void CExPlHostHelperImpl::OnExPlCxlResponse(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    EXPL_FIELDS f;
    if (Begin(m, record, line, f)) AppendStatus(record, "CANCEL REQUESTED ");
}

void CExPlHostHelperImpl::OnExPlEntryConfirmation(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    Confirm(m, record, line, kStatusEntered);
}

void CExPlHostHelperImpl::OnExPlModConfirmation(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    Confirm(m, record, line, kStatusModified);
}

void CExPlHostHelperImpl::OnExPlCxlConfirmation(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    Confirm(m, record, line, kStatusCancelled);
}

// The common path of the three confirmations: format first, then either the error text or a status
// word and a database step. The database results are dropped here; a failed step reaches the
// application log through LogResult and the displayed line stays as it is.
void CExPlHostHelperImpl::Confirm(HostMessage m, MSG_AREA_RECORD* record, char* line, int16_t status) {
    EXPL_FIELDS f;
    if (!Begin(m, record, line, f)) return;
    // A refused request is shown with its reason and changes nothing.
    if (f.errorCode != 0) {
        FormatConfirmationError(f, record);
        return;
    }
    ldb_expl_info stored;
    HostMsgToRecord(f, &stored);
    if (status == kStatusEntered) {
        // A request the exchange entered itself says so in place of the word.
        AppendStatus(record, f.party == kPartyExchange ? "Entered by Exchange" : "CONFIRMED");
        // Set for entry confirmations alone; the other two branches leave the flag as Begin left
        // it.
        record->copy_flag = f.copyMark != 0 ? '1' : '\0';
        AddConfirmedRecord(stored);
    } else if (status == kStatusModified) {
        // The temporary string lives until the end of the statement, long enough for AppendStatus
        // to copy its characters.
        AppendStatus(record, ByParty("Modified by ", f.party).c_str());
        ApplyModifyConfirmation(stored);
    } else {
        AppendStatus(record, ByParty("Cancelled by ", f.party).c_str());
        ApplyCancelConfirmation(stored);
    }
}

// ---- The local record ------------------------------------------------------------

void CExPlHostHelperImpl::HostMsgToRecord(HostMessage m, ldb_expl_info* out) {
    if (out == nullptr) return;
    HostMsgToRecord(ReadExPlFields(m), out);
}

void CExPlHostHelperImpl::HostMsgToRecord(const EXPL_FIELDS& f, ldb_expl_info* out) {
    if (out == nullptr) return;
    // The copies below take their length from the destination, so equal sizes keep them from
    // reading past the source field or dropping its end.
    static_assert(sizeof out->participant == sizeof f.participant && sizeof out->account_number == sizeof f.account);
    static_assert(sizeof out->broker_id == sizeof f.tradingMember && sizeof out->remarks == sizeof f.remarks);
    *out = ldb_expl_info{};
    out->request_number = f.requestNumber;
    // CExPL maps this letter back to a request kind, and it is also part of the key that finds a
    // repeated confirmation.
    out->request_type = f.requestKind == kRequestExercise ? 'E' : 'P';
    out->request_time = f.entryTime;
    out->last_update_time = f.logTime;
    out->quantity = f.quantity;
    out->token = f.token;
    // CExPL reads request_value_b back as the pro/client field and request_value_d as the exercise
    // kind. It does not use request_value_a, as it prints the normal market instead.
    out->request_value_a = f.marketType;
    out->request_value_b = f.proClient;
    out->branch_id = f.branchId;
    out->request_value_d = f.exerciseType;
    out->market_code[0] = '0';
    std::memcpy(out->participant, f.participant, sizeof out->participant);
    std::memcpy(out->account_number, f.account, sizeof out->account_number);
    std::memcpy(out->broker_id, f.tradingMember, sizeof out->broker_id);
    std::memcpy(out->remarks, f.remarks, sizeof out->remarks);
    out->user_id = f.userId;
}

// A result of kLdbOk selects the wording for a repeat, not for an ordinary success:
// AddConfirmedRecord passes it when the request was already there, and the other calls pass a
// failure. The request number is a double, printed without decimals.
void CExPlHostHelperImpl::LogResult(const ldb_expl_info& r, const char* step, int result) {
    if (m_Link == nullptr) return;
    char text[160];
    if (result == kLdbOk)
        std::snprintf(text, sizeof text, "Exercise request %c %.0f: the %s is stored once", r.request_type,
                      r.request_number, step);
    else
        std::snprintf(text, sizeof text, "Exercise request %c %.0f: the %s was not stored (database result %d)",
                      r.request_type, r.request_number, step, result);
    m_Link->WriteAppLog(text);
}

// The record is taken by value, so the row kind and status are set on a private copy. A repeat
// counts as success: the second confirmation of request 12 of type 'E' finds the first one, logs
// it and returns kLdbOk without adding a row.
int CExPlHostHelperImpl::AddConfirmedRecord(ldb_expl_info record) {
    CKorvexDB* db = m_Link != nullptr ? m_Link->Db() : nullptr;
    if (db == nullptr) return kLdbNotFound;
    record.row_kind = rowkind::kCurrent;
    record.request_status = kStatusEntered;
    // Only this thread writes these records, so the look and the add meet no
    // other writer: a repeated entry confirmation is shown and kept once.
    ldb_expl_info current{};
    const int found = db->GetExPLOnExplNo(EXPL_NUMBER_KEY{record.request_number, 1, record.request_type, {}},
                                          &current, kCdMarket);
    if (found == kLdbOk) {
        LogResult(record, "repeated entry confirmation", found);
        return kLdbOk;
    }
    // With the lock refused it is unknown whether the request is already stored, and adding now
    // could store it twice. Other failures of the lookup go on to the add.
    if (found == kLdbLockRefused) {
        LogResult(record, "entry confirmation", found);
        return found;
    }
    const int r = db->AddExPlRec(record, kCdMarket);
    if (r != kLdbOk) LogResult(record, "entry confirmation", r);
    return r;
}

// Shared by modification and cancellation, which differ in the status stored and the words logged.
// Unlike the entry step it does not look for a repeat first; the database call's result is logged
// if it failed and returned as it is.
int CExPlHostHelperImpl::Supersede(ldb_expl_info record, int16_t status) {
    CKorvexDB* db = m_Link != nullptr ? m_Link->Db() : nullptr;
    if (db == nullptr) return kLdbNotFound;
    record.request_status = status;
    const int r = db->SupersedeExPlRec(record, kCdMarket);
    if (r != kLdbOk)
        LogResult(record, status == kStatusModified ? "modification confirmation" : "cancellation confirmation", r);
    return r;
}

int CExPlHostHelperImpl::ApplyModifyConfirmation(ldb_expl_info record) { return Supersede(record, kStatusModified); }

int CExPlHostHelperImpl::ApplyCancelConfirmation(ldb_expl_info record) {
    return Supersede(record, kStatusCancelled);
}
