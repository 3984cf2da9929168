// The trade object's validation: the contract, the change test, the quantity
// rules, the accounts, participants and PANs of a modification.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/ClientTypes.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "runtime/HostUnits.h"
#include "trades/CTrade.h"
#include "trades/TextIds.h"

namespace {

// Decides whether an edited trade may replace the loaded one, stopping at the first rule broken
// and recording its text and field number through SetError. SetTrade and CheckTrade both run
// ValidateTrade, which compares the record with m_Loaded, stores it in m_Working and then checks
// its sides. The quantity rules read m_Working and m_Contract instead of arguments, so the
// contract must be read and the record stored before they run. The PAN functions are not part of
// that path.
constexpr int16_t kCd = 1;

using localdb::FieldText;
using localdb::SetText;
using localdb::TrimmedField;

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// The text is copied out before the field is cleared, because both are the same bytes. The rest of
// the field stays zero; a value that fills all N bytes has no terminating null, so readers must
// bound their reads.
template <size_t N>
void TrimField(char (&field)[N]) {
    const std::string t = TrimmedField(field);
    std::memset(field, 0, N);
    std::memcpy(field, t.data(), t.size());
}

bool EqualsNoCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    // Sizes are equal by now, so one index serves both texts. The casts matter because toupper is
    // undefined for a negative char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Nine digits at most keep the later atol in range even for a 32-bit long: 999999999 is below
// 2147483647. Signs, blanks and decimal points are refused. "0" passes here and is caught in
// CheckQuantity.
bool IsQuantityText(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// ---- CTrade's shared rules -----------------------------------------------------------

int CTrade::CheckQuantity(int16_t) {
    const std::string text = FieldText(m_Working.quantity);
    if (!IsQuantityText(text)) {
        SetError(kTextQuantityInvalid, 8);
        return 0;
    }
    const long quantity = std::atol(text.c_str());
    // Despite its name, price_param_2 serves as the regular lot here. An odd-lot trade whose
    // contract has 0 takes the lot from the market session; with no session it stays 0, and every
    // quantity is then refused.
    int32_t lot = m_Contract.price_param_2;
    if (m_Working.book_type == book::kOddLot && lot == 0) {
        const CMarketSession* s = CdSession();
        lot = s ? s->m_SystemValues88[0] : 0;
    }
    // An odd lot must be smaller than the regular lot: with a lot of 50, 49 passes and 50 is
    // refused. Any other book goes through CheckLotMultiple, which sets its own error.
    if (m_Working.book_type == book::kOddLot) {
        if (quantity >= lot) {
            SetError(kTextOddLotBelowRegularLot, 97);
            return 0;
        }
    } else if (CheckLotMultiple(lot) == 0) {
        return 0;
    }
    // The quantity can be kept or lowered but not raised: against a loaded 100, 100 passes and 101
    // is refused.
    if (quantity > m_Loaded.trade_quantity) {
        SetError(kTextNewQuantityBelowOriginal, 99);
        return 0;
    }
    // Zero can get this far, as it is below any positive odd-lot limit, and with a minimum lot of
    // 0 it also counts as a multiple.
    if (quantity == 0) {
        SetError(kTextQuantityMustBeEntered, 8);
        return 0;
    }
    if (static_cast<double>(quantity) > m_Contract.master_double_33) {
        SetError(kTextQuantityExceedsIssuedCapital, 98);
        return 0;
    }
    return 1;
}

int CTrade::CheckParticipant(int16_t market, int16_t side, const char* participant) {
    const std::string p = Trimmed(participant);
    // The member's own id needs no lookup. For any other participant a missing database or a
    // failed lookup is a refusal, while CheckDebarredAccount lets the account pass without a
    // database.
    if (p == MemberId()) return 1;
    CKorvexDB* db = Db();
    ldb_participant_info info{};
    char key[13] = {};
    std::memcpy(key, p.data(), p.size() < 12 ? p.size() : 12);
    if (!db || db->GetParticpantInfo(market, key, &info) != 0) {
        SetError(kTextParticipantInvalid, side == 1 ? 82 : 83);
        return 0;
    }
    if (info.participant_status == 'S') {
        SetError(kTextParticipantInactive, side == 1 ? 84 : 85);
        return 0;
    }
    return 1;
}

// Only the result -5 refuses the account; other results pass it. No error is set here, so the
// caller must set one, as CheckAccount does.
int CTrade::CheckDebarredAccount(const char* account, int16_t) {
    CKorvexDB* db = Db();
    if (!db) return 1;
    char key[11] = {};
    std::memcpy(key, account, strnlen(account, 10));
    const std::string member = MemberId();
    return db->IsDebarredClient(key, member.c_str()) == -5 ? 0 : 1;
}

// ---- CTradeFO ------------------------------------------------------------------------

int CTradeFO::CheckLotMultiple(int32_t lot) {
    // The multiple is counted from the minimum lot, not from zero: with a minimum of 25 and a lot
    // of 10, 25 and 35 pass while 30 is refused.
    const long quantity = std::atol(FieldText(m_Working.quantity).c_str());
    if (quantity < m_Contract.price_param_1) {
        SetError(kTextQuantityBelowMinimumLot, 101);
        return 0;
    }
    // A contract without a regular lot has no multiple to meet: refused as
    // not a multiple rather than divided by.
    if (lot <= 0 || (quantity - m_Contract.price_param_1) % lot != 0) {
        SetError(kTextQuantityNotRegularLotMultiple, 96);
        return 0;
    }
    return 1;
}

// The instrument, then the contract the trade names: a derivative's by its
// expiry, strike and option type, a cash market security's by its symbol alone.
int CTradeFO::CheckContract(const TRADE_INFO& r, bool derivative) {
    CKorvexDB* db = Db();
    ldb_instrument_info instrument{};
    // At most six characters go into eight zeroed bytes, so the name is terminated even when the
    // record's field is full.
    char name[8] = {};
    std::memcpy(name, r.instrument_name, strnlen(r.instrument_name, 6));
    if (!db || db->ValidateInstrument(name, &instrument) != 0) {
        SetError(kTextNotAValidContract, 2);
        return 0;
    }
    CONTRACT_DESC key{};
    std::memcpy(key.instrument_name, name, 6);
    SetText(key.symbol, TrimmedField(r.symbol));
    SetText(key.series, derivative ? "XX" : "GS");
    key.expiry_date = derivative ? CUtility::ExpiryTextToExchTime(FieldText(r.expiry_date).c_str()) : -1;
    key.strike_price = -1;
    SetText(key.option_type, "XX");
    // Instrument ids 201 to 1000 keep strike -1 and option type "XX"; other derivatives take both
    // from the record.
    if (derivative && (instrument.instrument_id < 201 || instrument.instrument_id > 1000)) {
        key.strike_price = static_cast<int32_t>(runtime::HostUnits(FieldText(r.strike_price)));
        // The text "-1" must stay the value -1, whatever HostUnits makes of it.
        if (FieldText(r.strike_price) == "-1") key.strike_price = -1;
        SetText(key.option_type, FieldText(r.option_type));
    }
    key.ca_level = derivative ? 99 : 0;
    // Fills m_Contract, which CheckQuantity and CheckLotMultiple read afterwards.
    if (db->LDBReadContract(key, &m_Contract) != 0) {
        SetError(kTextInvalidSecurity, 2);
        return 0;
    }
    if (m_Contract.token <= 0) {
        SetError(kTextSecurityNotInMarket, 3);
        return 0;
    }
    return 1;
}

// Returns 1, with an error set, when nothing changed, so here 1 is the refusal, the reverse of the
// other checks. PANs are not compared.
int CTradeFO::IsTradeUnchanged(const TRADE_INFO& r) {
    const TRADE_INFO& l = m_Loaded;
    // Compared as numbers, so "0100" equals "100".
    const bool quantity = std::atol(FieldText(r.quantity).c_str()) == std::atol(FieldText(l.quantity).c_str());
    const bool buy = r.buy_open_close == l.buy_open_close && r.buy_cover_uncover == l.buy_cover_uncover &&
                     FieldText(r.buy_account) == FieldText(l.buy_account) &&
                     FieldText(r.buy_participant) == FieldText(l.buy_participant);
    const bool sell = r.sell_open_close == l.sell_open_close && r.sell_cover_uncover == l.sell_cover_uncover &&
                      FieldText(r.sell_account) == FieldText(l.sell_account) &&
                      FieldText(r.sell_participant) == FieldText(l.sell_participant);
    const bool same = quantity && (r.side == 1 ? buy : r.side == 2 ? sell : buy && sell);
    if (!same) return 0;
    SetError(kTextTradeNotChanged, 86);
    return 1;
}

// The record as the checks read it, its accounts and participants trimmed,
// and the loaded trade's the same.
TRADE_INFO CTradeFO::TrimmedTrade(const ORDER_INFO& in) {
    // Copies by bytes, so ORDER_INFO must be at least as large as TRADE_INFO and share its layout.
    // m_Loaded is trimmed in place and stays so; without this, padding alone would look like a
    // change.
    TRADE_INFO r;
    std::memcpy(&r, &in, sizeof r);
    for (TRADE_INFO* t : {&r, &m_Loaded}) {
        TrimField(t->buy_account);
        TrimField(t->buy_participant);
        TrimField(t->sell_account);
        TrimField(t->sell_participant);
    }
    return r;
}

// The account and participant of each side the trade has.
int CTradeFO::CheckSides(const TRADE_INFO& r) {
    if (r.side == 1 || r.side == 3) {
        if (!CheckAccount(1, r.buy_participant, r.buy_account)) return 0;
        if (!CheckParticipant(kCd, 1, r.buy_participant)) return 0;
    }
    if (r.side == 2 || r.side == 3) {
        if (!CheckAccount(2, r.sell_participant, r.sell_account)) return 0;
        if (!CheckParticipant(kCd, 2, r.sell_participant)) return 0;
    }
    return 1;
}

// Both return 1 when the trade is accepted. Only SetTrade reads the contract and checks the
// quantity.
int CTradeFO::SetTrade(ORDER_INFO in) { return ValidateTrade(in, true); }

int CTradeFO::CheckTrade(ORDER_INFO in) { return ValidateTrade(in, false); }

// A modification's checks; `full` also checks its contract and quantity.
int CTradeFO::ValidateTrade(const ORDER_INFO& in, bool full) {
    m_ErrorId = -1;
    const TRADE_INFO r = TrimmedTrade(in);
    // Operation 2 is stored without any check. An operation other than 1 or 2 is accepted too, but
    // m_Working is left as it was.
    if (r.operation == 2) {
        m_Working = r;
        return 1;
    }
    if (r.operation != 1) return 1;
    if (full && !CheckContract(r, InstrumentType(r.instrument_name) > 100)) return 0;
    if (IsTradeUnchanged(r)) return 0;
    // Stored before CheckQuantity because that reads m_Working, so the new record remains there
    // even when a later check refuses it.
    m_Working = r;
    if (full && !CheckQuantity(kCd)) return 0;
    return CheckSides(r);
}

int CTradeFO::CheckAccount(int16_t side, const char* participant, const char* account) {
    // The lengths are bounded because a full field carries no terminating null.
    const std::string a = Trimmed(std::string(account, strnlen(account, 10)));
    const std::string p = Trimmed(std::string(participant, strnlen(participant, 12)));
    const bool buy = side == 1;
    const std::string member = MemberId();
    // The member's own account may only be used with the member as participant.
    if (a == member && p != member) {
        SetError(kTextProNotForParticipant, buy ? 82 : 83);
        return 0;
    }
    if (EqualsNoCase(a, "ACCOUNT")) {
        SetError(kTextAccountNumberMustBeEntered, buy ? 89 : 90);
        return 0;
    }
    COrderEntryLink* l = Link();
    if (l && l->DebarredListPresent() && CheckDebarredAccount(a.c_str(), kCd) == 0) {
        SetError(kTextAccountDebarred, buy ? 89 : 90);
        return 0;
    }
    return 1;
}

namespace {
// The PAN of the first client-master record of the account, or nothing.
bool FindPan(CKorvexDB* db, const std::string& account, const std::string& member, std::string& pan) {
    if (!db) return false;
    CLIENT_SEARCH search;
    search.account_number = account;
    search.broker_id = member;
    search.market_index = kCd;
    std::vector<ldb_client_info> found;
    db->SearchClientDB(search, found);
    // Each row is compared again with the whole account, so a looser match from the search is not
    // used. The first equal row ends the search even if its PAN is blank.
    for (const ldb_client_info& c : found)
        if (TrimmedField(c.account_number) == account) {
            pan = TrimmedField(c.pan);
            return true;
        }
    return false;
}
}  // namespace

// Returns 0 when a PAN is found and 1 when none is, with the error set. A participant that is
// given is trimmed in the caller's own buffer.
int CTradeFO::CheckAccountPan(int16_t side, const char* account, char* participant) {
    const std::string a = Trimmed(account);
    if (participant) CUtility::TrimRight(participant);
    std::string pan;
    if (FindPan(Db(), a, MemberId(), pan) && !pan.empty()) return 0;
    SetPanMissingError(side);
    return 1;
}

// Gives an empty text for an unknown account as well as for a blank PAN, and sets no error.
std::string CTradeFO::GetAccountPan(const char* account, const char*) {
    std::string pan;
    FindPan(Db(), Trimmed(account), MemberId(), pan);
    return pan;
}

void CTradeFO::KeepPans(ORDER_INFO in) {
    TRADE_INFO r;
    std::memcpy(&r, &in, sizeof r);
    std::memcpy(m_Working.buy_pan, r.buy_pan, sizeof r.buy_pan);
    std::memcpy(m_Working.sell_pan, r.sell_pan, sizeof r.sell_pan);
}

void CTradeFO::SetBuyParticipant(const char* p) { SetText(m_Working.buy_participant, p); }
void CTradeFO::SetSellParticipant(const char* p) { SetText(m_Working.sell_participant, p); }

// These four return 1 for a difference from the loaded trade; the comparison is exact, so a change
// of case counts.
int CTradeFO::IsBuyAccountChanged(const char* a) { return FieldText(m_Loaded.buy_account) != a ? 1 : 0; }
int CTradeFO::IsSellAccountChanged(const char* a) { return FieldText(m_Loaded.sell_account) != a ? 1 : 0; }
int CTradeFO::IsBuyParticipantChanged(const char* p) { return FieldText(m_Loaded.buy_participant) != p ? 1 : 0; }
int CTradeFO::IsSellParticipantChanged(const char* p) { return FieldText(m_Loaded.sell_participant) != p ? 1 : 0; }
// A blank-filled PAN (as the host sends one that is not given) equals an empty one.
int CTradeFO::IsPanChanged(const char* pan, int16_t side) {
    return Trimmed(side == 1 ? FieldText(m_Loaded.buy_pan) : FieldText(m_Loaded.sell_pan)) != Trimmed(pan) ? 1 : 0;
}

void CTradeFO::SetPanMissingError(int16_t side) { SetError(kTextPanNotOfAccount, side == 1 ? 89 : 90); }
