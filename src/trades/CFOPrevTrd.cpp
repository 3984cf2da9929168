/*
 * Answers a search for a contract's earlier trades and turns the pages of the result. Search
 * checks the criteria, picks a route from the session, and then walks the local trades index or
 * posts a request to the host. A local walk calls back into TestRecord, which filters records
 * against m_Key and m_Criteria and stores page rows; bounds, totals and contract data are worked
 * out afterwards. The paging methods start from those bounds, the first row or a host position, so
 * Search has to run before them. Browse steps to a neighbouring contract, writes it into the
 * criteria and calls Search again.
 */
#include "trades/CFOPrevTrd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/ContractFields.h"
#include "common/InquirySessionValues.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "localdb/CKorvexDB.h"
#include "localdb/TextIds.h"
#include "orderentry/TextIds.h"
#include "inquiry/TextIds.h"
#include "runtime/CUtility.h"
#include "trades/PrevTradesTotals.h"
#include "trades/TextIds.h"

namespace {

constexpr int16_t kUserDealer = 0, kUserInquiry = 3, kUserCorporate = 4, kUserBranch = 5, kUserAdmin = 6;

// strnlen stops at n, so a fixed-width field that fills its array without a terminator can be
// passed. Trailing spaces are cut and leading ones stay; a field of spaces gives an empty string.
std::string Trimmed(const char* text, size_t n) {
    std::string s(text, strnlen(text, n));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The placeholder is a field's prompt text and counts as no input, just like an empty field. Up to
// 32 bytes are read, so a shorter array must hold a terminator.
bool Blank(const char* text, const char* placeholder) {
    const std::string s = Trimmed(text, 32);
    return s.empty() || s == placeholder;
}

// Longer text is cut to N - 1 characters and the field is always terminated. The source must be
// terminated as well, because %s reads to its end.
template <size_t N>
void PutText(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text);
}

// At most two digits.
void CaLevelText(char (&out)[3], int16_t level) {
    // Negative levels become 0 and levels above 99 keep their last two digits: 7 gives "7", 12
    // gives "12" and 105 gives "5".
    const int v = level < 0 ? 0 : level % 100;
    out[0] = static_cast<char>(v >= 10 ? '0' + v / 10 : '0' + v);
    out[1] = v >= 10 ? static_cast<char>('0' + v % 10) : '\0';
    out[2] = '\0';
}

// Give-up results count as trades on pages and in totals, while BrowseCandidate accepts a narrower
// set when it looks for a contract to step to.
bool IsTradeActivity(int16_t status) {
    return status == orderstatus::kTraded || status == orderstatus::kFillModified ||
           status == orderstatus::kGiveUpApproved || status == orderstatus::kGiveUpRejected;
}

}  // namespace

int DbPrevTradesContracts::GetSecurityStatus(const CONTRACT_DESC* desc, ldb_security_info* out) {
    return m_Db.GetSecurityStatus(desc, out);
}
int DbPrevTradesContracts::GetSecurityToken(CONTRACT_DESC desc, int32_t* token) {
    return m_Db.GetSecurityToken(desc, token);
}
int DbPrevTradesContracts::GetPrvTrdStatusInfo(const MKT_TOKEN_BOOK_AUCTION_KEY* key, ldb_market_info* out) {
    return m_Db.GetPrvTrdStatusInfo(key, out);
}

// The type is the letter's place in the list, counted from 1: "N" gives 1, "A" gives 4 and "C"
// gives 7. Anything but exactly one known letter gives -1.
int16_t PrevTradesMarketType(const char* letter) {
    static const char kLetters[] = "NODASTC";
    // The empty string needs its own test: strchr would match the terminator of kLetters and
    // return type 8.
    if (letter == nullptr || letter[0] == '\0' || letter[1] != '\0') return -1;
    const char* at = std::strchr(kLetters, letter[0]);
    return at ? static_cast<int16_t>(at - kLetters + 1) : -1;
}

// ---- Local or host ------------------------------------------------------------

bool PrevTradesRouting::Own(const CMarketSession& s, int32_t branchId, int32_t dealerId) {
    // Tells whether the local trades can answer for this branch and dealer. A session with the
    // remote flag set owns nothing, whatever its user type.
    if (InquirySessionValues::RemoteInquiryFlag(s) != 0) return false;
    switch (s.m_UserType) {
        case kUserDealer: return true;
        case kUserBranch: return dealerId == s.m_UserId;
        // A corporate user owns its own branch and dealer pair; with the cross-branch flag at 0
        // any pair counts as owned.
        case kUserCorporate:
            return (branchId == InquirySessionValues::BranchId(s) && dealerId == s.m_UserId) ||
                   InquirySessionValues::CrossBranchFlag(s) == 0;
        default: return false;
    }
}

PrevTradesRoute PrevTradesRouting::ForSearch(const CMarketSession& s, int32_t branchId, int32_t dealerId,
                                             bool browse) {
    switch (s.m_UserType) {
        case 1:
        case 2: return PrevTradesRoute::Host;
        case kUserDealer:
        case kUserCorporate:
        case kUserBranch:
            if (browse) return PrevTradesRoute::Local;
            return Own(s, branchId, dealerId) ? PrevTradesRoute::Local : PrevTradesRoute::Host;
        // An admin is never owner in Own, so outside browse mode the local trades are tried first
        // and the host remains as the second source.
        case kUserAdmin: return browse ? PrevTradesRoute::Local : PrevTradesRoute::LocalThenHost;
        default: return PrevTradesRoute::None;
    }
}

PrevTradesRoute PrevTradesRouting::ForPaging(const CMarketSession& s, int32_t branchId, int32_t dealerId,
                                             bool browse) {
    const int16_t remote = InquirySessionValues::RemoteInquiryFlag(s);
    // The order of these tests matters. The cases that must go to the host are settled first, and
    // the ownership test then splits what is left into local alone and local followed by host. An
    // admin without browse mode and with remote flag 0 ends as LocalThenHost.
    if (s.m_UserType == 1 || s.m_UserType == 2) return PrevTradesRoute::Host;
    if (s.m_UserType == kUserAdmin && (remote == 1 || remote == 2)) return PrevTradesRoute::Host;
    if (ForSearch(s, branchId, dealerId, browse) == PrevTradesRoute::Host) return PrevTradesRoute::Host;
    if (!Own(s, branchId, dealerId) && !browse) return PrevTradesRoute::LocalThenHost;
    return PrevTradesRoute::Local;
}

// ---- Requests -------------------------------------------------------------------

namespace {

// Writes the value at its wire position and turns its bytes round in place. On a little-endian
// machine 1001 is stored as E9 03 00 00 and becomes 00 00 03 E9. memcpy is used because the target
// need not be aligned.
template <typename T>
void PutBig(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
    CUtility::ReverseBytes(at, sizeof value);
}

// Code and length go out in the machine's own byte order, unlike the body fields, which pass
// through PutBig.
void PutHeader(uint8_t* out, int16_t code, int16_t length) {
    std::memcpy(out + kPrevTradesHeaderCodeAt, &code, 2);
    std::memcpy(out + kPrevTradesHeaderLengthAt, &length, 2);
}

}  // namespace

void PrevTradesRequestBytes(const PREVTRD_REQUEST& q, uint8_t (&out)[sizeof(PREVTRD_REQUEST)]) {
    // The whole struct is copied first, which settles the text and one-character fields; the
    // header and the multi-byte numbers are then overwritten. A new multi-byte field needs its own
    // PutBig line here. The request itself stays in native order, so PageByHost can change it and
    // send it again.
    std::memcpy(out, &q, sizeof out);
    PutHeader(out, TC_PREV_TRADES_REQ, static_cast<int16_t>(sizeof out));
    PutBig(out + offsetof(PREVTRD_REQUEST, token), q.token);
    PutBig(out + offsetof(PREVTRD_REQUEST, market_type), q.market_type);
    PutBig(out + offsetof(PREVTRD_REQUEST, branch_id), q.branch_id);
    PutBig(out + offsetof(PREVTRD_REQUEST, dealer_id), q.dealer_id);
    PutBig(out + offsetof(PREVTRD_REQUEST, auction_number), q.auction_number);
    PutBig(out + offsetof(PREVTRD_REQUEST, end_time), q.end_time);
    PutBig(out + offsetof(PREVTRD_REQUEST, start_time), q.start_time);
}

void PrevTradesStatusBytes(const PREVTRD_STATUS_REQUEST& q, uint8_t (&out)[sizeof(PREVTRD_STATUS_REQUEST)]) {
    std::memcpy(out, &q, sizeof out);
    PutHeader(out, TC_CONTRACT_STATUS_REQ, static_cast<int16_t>(sizeof out));
    PutBig(out + offsetof(PREVTRD_STATUS_REQUEST, token), q.token);
    PutBig(out + offsetof(PREVTRD_STATUS_REQUEST, market_type), q.market_type);
    PutBig(out + offsetof(PREVTRD_STATUS_REQUEST, auction_number), q.auction_number);
}

// ---- The strategy ---------------------------------------------------------------

CFOPrevTrd::CFOPrevTrd(CKorvexDB& db, IPrevTradesContracts& contracts, const CMarketSession& session,
                       std::function<int32_t()> now, IPrevTradesSender* sender)
    : m_Db(db), m_Contracts(contracts), m_Session(session), m_Now(std::move(now)), m_Sender(sender) {}

bool CFOPrevTrd::InquiryUser() const { return m_Session.m_UserType == kUserInquiry; }

// Turns the criteria texts into the typed contract used for lookups and keys. An empty or "-1"
// expiry or strike becomes -1, the value for a contract that has none. The level is set to 99
// because the criteria's level is not part of this description; BuildKey fills it in.
CONTRACT_DESC CFOPrevTrd::ContractDesc() const {
    const INQ_CRITERIA_LEG& c = *m_Criteria.contract;
    CONTRACT_DESC d{};
    PutText(d.instrument_name, c.instrument_name);
    PutText(d.symbol, c.symbol);
    PutText(d.series, c.series);
    const std::string expiry = Trimmed(c.expiry_date, sizeof c.expiry_date);
    d.expiry_date = expiry.empty() || expiry == "-1"
                        ? -1
                        : CUtility::ExpiryTextToExchTime(expiry.c_str());  // the time of day included
    std::string strike = Trimmed(c.strike_price, sizeof c.strike_price);
    if (strike.empty() || strike == "-1") {
        d.strike_price = -1;
    } else {
        CUtility::ToImpliedDecimalText(strike);
        d.strike_price = static_cast<int32_t>(std::strtol(strike.c_str(), nullptr, 10));
    }
    PutText(d.option_type, c.option_type);
    d.ca_level = 99;
    return d;
}

// A successful lookup is not enough: the record returned must also carry the same name, symbol,
// series, expiry, strike and option type. The level is left out of the comparison because the
// description holds 99 there.
bool CFOPrevTrd::ReadContract(ldb_security_info& out) const {
    CONTRACT_DESC d = ContractDesc();
    if (m_Contracts.GetSecurityStatus(&d, &out) != 0) return false;
    return std::strncmp(out.instrument_name, d.instrument_name, sizeof d.instrument_name) == 0 &&
           std::strncmp(out.symbol, d.symbol, sizeof d.symbol) == 0 &&
           std::strncmp(out.series, d.series, sizeof d.series) == 0 && out.expiry_date == d.expiry_date &&
           out.strike_price == d.strike_price && std::strncmp(out.option_type, d.option_type, 3) == 0;
}

void CFOPrevTrd::FillContractText() {
    const INQ_CRITERIA_LEG& c = *m_Criteria.contract;
    // The fields are blanked with spaces first, so the bytes behind each text's terminator are
    // spaces too.
    std::memset(&m_ContractText, ' ', sizeof m_ContractText);
    PutText(m_ContractText.market_type, c.book_type);
    PutText(m_ContractText.instrument_name, c.instrument_name);
    PutText(m_ContractText.symbol, c.symbol);
    PutText(m_ContractText.series, c.series);
    PutText(m_ContractText.expiry_date, c.expiry_date);
    PutText(m_ContractText.strike_price, c.strike_price);
    PutText(m_ContractText.option_type, c.option_type);
    PutText(m_ContractText.ca_level, c.ca_level);
}

// Makes m_Key name the contract in the criteria. SameContract, Totals and the next or previous
// Browse step all read the contract from it, so it has to be rebuilt after the criteria change and
// before a walk. Side, time and fill number are placeholders that StartPass replaces.
void CFOPrevTrd::BuildKey() {
    const CONTRACT_DESC d = ContractDesc();
    m_Key = ORDER_PREV_TRADES_KEY{};
    contract::CopyFields(m_Key, d);
    m_Key.ca_level = d.ca_level == 99 ? static_cast<int16_t>(std::atoi(m_Criteria.contract->ca_level)) : d.ca_level;
    m_Key.auction_number = KeyAuctionNumber();
    m_Key.market_type = m_MarketType;
    m_Key.buy_sell = 1;
    m_Key.row_kind = rowkind::kFill;
}

PrevTradesRoute CFOPrevTrd::SearchRoute() const {
    return PrevTradesRouting::ForSearch(m_Session, m_BranchId, m_DealerId, m_Browse);
}
PrevTradesRoute CFOPrevTrd::PagingRoute() const {
    return PrevTradesRouting::ForPaging(m_Session, m_BranchId, m_DealerId, m_Browse);
}

// Returns 0 when a time or account entry is refused and also after handing over to Browse, so the
// result is told by m_MessageId and the page, not by the return value alone. The criteria come by
// value, which lets Browse pass m_Criteria itself.
int CFOPrevTrd::Search(PREVTRD_CRITERIA criteria) {
    m_Criteria = criteria;
    // The leg is changed through this reference: placeholders are emptied, the level is filled in,
    // and Browse writes the contract it found. Later calls read those changed values.
    INQ_CRITERIA_LEG& c = *m_Criteria.contract;
    m_MarketType = PrevTradesMarketType(c.book_type);

    const int32_t start = m_Criteria.start_time, end = m_Criteria.end_time;
    int refusal = 0;
    // Start and end must be given together, or both be 0 for no time limit. The missing end is
    // tested first; otherwise a start of 36000 with end 0 would be reported as start after end.
    // Equal times pass this check.
    if (start != 0 && end == 0)
        refusal = kTextEnterValidEndTime;
    else if (start != 0 && start > m_Now())
        refusal = kTextStartBeforeNow;
    else if (start != 0 && start > end)
        refusal = kTextStartBeforeEnd;
    else if (end != 0 && start == 0)
        refusal = kTextEnterValidStartTime;
    if (refusal != 0) {
        m_MessageId = refusal;
        return 0;
    }

    FillContractText();
    m_MemberId = Trimmed(m_Criteria.trading_member_id, sizeof m_Criteria.trading_member_id);
    // The copy into a string gives atoi a terminator even when the field is full. A blank id
    // becomes 0, which Passes reads as no filter on that id.
    m_BranchId = std::atoi(std::string(m_Criteria.branch_id, strnlen(m_Criteria.branch_id, 5)).c_str());
    m_DealerId = std::atoi(std::string(m_Criteria.dealer_id, strnlen(m_Criteria.dealer_id, 6)).c_str());
    m_AccountFor = Trimmed(m_Criteria.account_for, sizeof m_Criteria.account_for);

    // The flag is set here and not cleared, because Browse calls Search again with a symbol filled
    // in and browse mode has to outlast that call.
    if (StartsBrowse(c)) m_Browse = true;

    const int16_t type = m_Session.m_UserType;
    if (type == kUserInquiry) return 1;
    PrevTradesRoute route = SearchRoute();
    if (route == PrevTradesRoute::None) return 1;
    // A dealer's empty symbol names no contract: all-contracts mode steps to one.
    if (type != 1 && type != 2 && !m_Browse && !Blank(c.symbol, "SYMBOL")) {
        if (const int refused = CheckContract(c)) {
            m_MessageId = refused;
            return 1;
        }
    }
    if (const int refused = AfterContractCheck()) {
        m_MessageId = refused;
        return 0;
    }

    if (route == PrevTradesRoute::Local || route == PrevTradesRoute::LocalThenHost) {
        // Browse mode reads local trades, so a session that inquires remotely is turned away here
        // before a walk starts.
        if (InquirySessionValues::RemoteInquiryFlag(m_Session) != 0 && m_Browse) {
            m_MessageId = kTextDataNotAvailable;
            return 0;
        }
        if (m_AccountFor.empty()) {
            m_MessageId = kTextEnterAccountNo;
            return 0;
        }
        if (!m_Browse && type == kUserDealer && Blank(c.symbol, "SYMBOL")) m_AllContracts = true;
        BuildKey();
        m_Key.fill_time = start;
        // Browse picks the first contract and calls Search with its symbol set, so the nested call
        // does not come here again. It fills the page and notes the first row, and this outer call
        // has nothing left to do.
        if (Blank(c.symbol, "SYMBOL")) {
            Browse(kBrowseFirst);
            return 0;
        }
        // Buys come first and sells follow, both from the start time. Passes leaves out a fill at
        // exactly that time.
        const Pass sells{2, {start, 0}};
        Walk(0, true, true, Pass{1, {start, 0}}, &sells);
        NoteBounds();
        Totals();
        ContractData();
        const bool own = PrevTradesRouting::Own(m_Session, m_BranchId, m_DealerId);
        // In a search the host is asked only if the local page came out empty. A page with local
        // rows keeps the route as it is and sends no trades request; paging, in contrast, asks the
        // host after the local page.
        if (!own && !m_Browse && m_Page.row_count == 0) route = PrevTradesRoute::Host;
    }
    if (route == PrevTradesRoute::Host) SendFirstRequest();
    // Kept as the mark of the first page: PreviousPage compares the current first row with it to
    // know that it cannot go further back.
    m_FirstOfFirst = m_Page.rows[0];
    return 1;
}

// ---- Page walks -----------------------------------------------------------------

void CFOPrevTrd::ClearPage() {
    // A top-down page fills from row 0, a bottom-up page from the last row, so that rows read
    // backward still stand in forward order.
    m_Page = PREVTRD_PAGE{};
    m_Page.store_index = m_TopDown ? 0 : kPrevTradesPageRows - 1;
}

// Moves the position inside m_Key and leaves its contract part alone, so BuildKey must have run
// for this contract.
void CFOPrevTrd::StartPass(const Pass& p) {
    m_PassSide = p.side;
    m_Key.buy_sell = p.side;
    m_Key.row_kind = rowkind::kFill;
    m_Key.fill_time = p.from.time;
    m_Key.fill_number = p.from.number;
}

// A forward walk runs the buy pass and then the sell pass, a backward walk
// the sell pass and then the buy pass; the second pass is optional.
void CFOPrevTrd::Walk(int walkMode, bool forward, bool topDown, Pass first, const Pass* second) {
    // Mode 1 only counts matching records and leaves the page as it is. With m_ClearOnFirstStore
    // set the page is not cleared here either, but in TestCommon once a row is ready to replace
    // it.
    m_Forward = forward;
    m_TopDown = topDown;
    m_Counting = walkMode == 1;
    m_Count = 0;
    m_Passes[0] = first;
    m_PassCount = 1;
    if (second) m_Passes[m_PassCount++] = *second;
    m_PassIndex = 0;
    if (!m_ClearOnFirstStore && !m_Counting) ClearPage();
    StartPass(first);
    WalkIndex(walkMode);
}

// The local trades index over one record kind: the order records here, the
// auction records for the capital market.
template <typename Record, typename Window>
void CFOPrevTrd::WalkIndexOf(int walkMode) {
    Record buffer{};
    // The cast picks the callback interface that fits the record type; the records come back
    // through it while this call runs.
    m_Db.GetDisplayRecordsFromDB(walkMode, &buffer, static_cast<Window*>(this), 1);
}

template <typename Record>
void CFOPrevTrd::AddTotalsOf(const ORDER_INDEX_G_KEY& key) {
    TotalsAdderT<Record> adder(*this);
    Record buffer{};
    m_Db.GetTotalRecordsFromDB(&key, &buffer, &adder, 1);
    adder.CopyInto(m_Totals);
}

template <typename Record>
int CFOPrevTrd::ReadTradeOf(int how, const ORDER_PREV_TRADES_KEY* key, Record& out) {
    // Values 0 and 1 search after or before the key. The others step on from the record read last
    // and do not use the key, which is why Browse passes null for them.
    switch (how) {
        case 0: return m_Db.GetTradeGT(key, &out, 1);
        case 1: return m_Db.GetTradeLT(key, &out, 1);
        case 2: return m_Db.GetTradeNext(&out, 1);
        default: return m_Db.GetTradePrev(&out, 1);
    }
}

// The template bodies stand in this source file, so the auction versions are instantiated here for
// code compiled elsewhere to link against.
template void CFOPrevTrd::WalkIndexOf<ldb_auction_order_info, IAuctionPrevTradesWindow>(int);
template void CFOPrevTrd::AddTotalsOf<ldb_auction_order_info>(const ORDER_INDEX_G_KEY&);
template int CFOPrevTrd::ReadTradeOf<ldb_auction_order_info>(int, const ORDER_PREV_TRADES_KEY*,
                                                              ldb_auction_order_info&);

void CFOPrevTrd::WalkIndex(int walkMode) { WalkIndexOf<ldb_order_info, IPrevTradesWindow>(walkMode); }

void CFOPrevTrd::AddTotals(const ORDER_INDEX_G_KEY& key) { AddTotalsOf<ldb_order_info>(key); }

int CFOPrevTrd::ReadTrade(int how, const ORDER_PREV_TRADES_KEY* key, ldb_order_info& out) {
    return ReadTradeOf(how, key, out);
}

// The first wish is looked up in m_BrowseOptionType because Browse overwrites the criteria with
// the type it found. If "AL" were read from the criteria, stepping to a CE contract would limit
// later steps to CE.
bool CFOPrevTrd::BrowseOptionTypeTaken(const ldb_order_info& r) const {
    return std::strncmp(m_BrowseOptionType, "AL", 2) == 0 ||
           std::strncmp(r.option_type, m_Criteria.contract->option_type, 3) == 0;
}

int CFOPrevTrd::NoFirstContractText() const { return kTextInvalidCombinationOfTerms; }

// Browse mode needs both symbol and expiry left blank; an expiry alone does not start it.
// Placeholders are emptied so that later code does not take them for real values.
bool CFOPrevTrd::StartsBrowse(INQ_CRITERIA_LEG& c) {
    if (!Blank(c.symbol, "SYMBOL") || !Blank(c.expiry_date, "DDMMMYYYY")) return false;
    c.symbol[0] = '\0';
    c.expiry_date[0] = '\0';
    m_ContractText.symbol[0] = '\0';
    return true;
}

// Copies the contract's own level into the criteria. BuildKey reads it there, so this check has to
// come before the key is built. A token of 1000 is refused and 1001 is accepted.
int CFOPrevTrd::CheckContract(INQ_CRITERIA_LEG& c) {
    ldb_security_info contract{};
    if (!ReadContract(contract)) return kTextNotAValidContract;
    CaLevelText(c.ca_level, contract.ca_level);
    return contract.token < 1001 ? kTextInvalidContract : 0;
}

// Answers the walk when its range is used up. With two passes the first end moves m_Key to the
// second pass and returns 3; the second end returns 1, as does a walk with a single pass.
int CFOPrevTrd::PassEnd() {
    if (m_PassIndex + 1 >= m_PassCount) return 1;
    StartPass(m_Passes[++m_PassIndex]);
    return 3;
}

bool CFOPrevTrd::SameContract(const ldb_order_info& r) const {
    return std::strncmp(r.instrument_name, m_Key.instrument_name, sizeof r.instrument_name) == 0 &&
           std::strncmp(r.symbol, m_Key.symbol, sizeof r.symbol) == 0 &&
           std::strncmp(r.series, m_Key.series, sizeof r.series) == 0 && r.expiry_date == m_Key.expiry_date &&
           r.strike_price == m_Key.strike_price && std::strncmp(r.option_type, m_Key.option_type, 3) == 0 &&
           r.ca_level == m_Key.ca_level && r.market_type == m_Key.market_type;
}

// The one filter of pages and totals: member, dealer, branch, contract,
// activity, times, account, open/close and cover.
bool CFOPrevTrd::Passes(const ldb_order_info& r) const {
    if (Trimmed(r.broker_id, sizeof r.broker_id) != m_MemberId) return false;
    if (m_DealerId != 0 && r.user_id != m_DealerId) return false;
    // The order record carries no branch: the local trades are the branch's
    // that the terminal logged on under.
    if (m_BranchId != 0 && m_BranchId != InquirySessionValues::BranchId(m_Session)) return false;
    if (!SameContract(r) || r.row_kind != rowkind::kFill || !IsTradeActivity(r.status)) return false;
    // Both time limits are exclusive: with start 100 and end 200, fills at 101 to 199 pass.
    if (m_Criteria.start_time != 0 && r.fill_time <= m_Criteria.start_time) return false;
    if (m_Criteria.end_time != 0 && r.fill_time >= m_Criteria.end_time) return false;
    const std::string account = Trimmed(r.account_number, sizeof r.account_number);
    // The member's own trades carry the member id as account. For member 12345, "PRO" takes
    // account 12345 alone, "ALL CLIENT" takes the rest, "ALL" takes both, and any other text must
    // equal the account.
    if (m_AccountFor == "ALL CLIENT") {
        if (account == m_MemberId) return false;
    } else if (m_AccountFor == "PRO") {
        if (account != m_MemberId) return false;
    } else if (m_AccountFor != "ALL" && account != m_AccountFor) {
        return false;
    }
    if (m_Criteria.open_close != 'A' && m_Criteria.open_close != r.open_close) return false;
    if (m_Criteria.cover != 'A' && m_Criteria.cover != r.cover_uncover) return false;
    return true;
}

int CFOPrevTrd::TestRecord(ldb_order_info* r, int, int) { return TestCommon(*r); }

ldb_order_info CFOPrevTrd::AsOrderRecord(const ldb_auction_order_info& a) {
    // The bytes before pan are copied as one block and the rest of the order record stays zero.
    // The assertion covers the offset of pan alone, so the fields before it must keep the same
    // order and types in both records.
    static_assert(offsetof(ldb_auction_order_info, pan) == offsetof(ldb_order_info, pan));
    ldb_order_info r{};
    std::memcpy(&r, &a, offsetof(ldb_order_info, pan));
    return r;
}

// Handles one record of a walk: 0 goes on, 1 stops, and 3 comes from PassEnd after a change of
// pass. A record outside the contract or side ends the pass, while one that merely fails the
// filter is skipped.
int CFOPrevTrd::TestCommon(ldb_order_info& record) {
    ldb_order_info* r = &record;
    if (!SameContract(*r) || r->buy_sell != m_PassSide || r->row_kind != rowkind::kFill) return PassEnd();
    if (!Passes(*r)) return 0;
    if (m_Counting) {
        ++m_Count;
        return 0;
    }
    // This must come before the test for a full page. NextPage starts with the old rows still in
    // place, and a full old page would otherwise stop the walk before its first new row.
    if (m_ClearOnFirstStore) {
        m_ClearOnFirstStore = false;
        ClearPage();
    }
    // The count also guards the index: once a bottom-up page is full, store_index stands at -1 and
    // must not be used.
    if (m_Page.row_count >= kPrevTradesPageRows) return 1;
    PREVTRD_PAGE_ROW& row = m_Page.rows[m_Page.store_index];
    row = PREVTRD_PAGE_ROW{};
    row.order_number = r->order_number;
    row.side = r->buy_sell;
    row.open_close = r->open_close;
    row.cover = r->cover_uncover;
    row.pro_client = r->pro_client;
    PutText(row.participant, Trimmed(r->participant_code, sizeof r->participant_code).c_str());
    row.participant_status = r->giveup_state;
    std::memcpy(row.account, r->account_number, sizeof row.account);
    row.trade_number = r->fill_number;
    row.trade_quantity = r->fill_quantity;
    row.trade_price = r->fill_price;
    row.trade_time = r->fill_time;
    PutText(row.trading_member_id, Trimmed(r->broker_id, sizeof r->broker_id).c_str());
    row.user_id = r->user_id;
    row.branch_id = InquirySessionValues::BranchId(m_Session);
    row.present = 1;
    row.display_user_id = r->user_id;
    ++m_Page.row_count;
    ++(r->buy_sell == 1 ? m_Page.buy_count : m_Page.sell_count);
    m_Page.store_index += m_TopDown ? 1 : -1;
    return 0;
}

// Rows stored bottom-up that did not fill the page move up to the first row.
void CFOPrevTrd::PackBottomUp() {
    // On a five-row page with two rows stored, first is 3, so rows 3 and 4 move to 0 and 1 and the
    // others are emptied. Going upward reads each source row before it is overwritten.
    const int first = kPrevTradesPageRows - m_Page.row_count;
    if (first == 0) return;
    for (int i = 0; i < kPrevTradesPageRows; ++i)
        m_Page.rows[i] = i + first < kPrevTradesPageRows ? m_Page.rows[i + first] : PREVTRD_PAGE_ROW{};
}

void CFOPrevTrd::NoteBounds() {
    // Remembers where each side's rows begin and end, reading from row 0, so a bottom-up page must
    // be packed before this runs. The defaults serve sides missing from the page: with sells alone
    // m_LastBuy stays kEnd, and the next buy pass finds nothing and gives way to the sells. An
    // empty page continues from kStart.
    m_FirstBuy = m_LastBuy = m_FirstSell = kEnd;
    m_LastSell = kStart;
    bool buys = false, sells = false;
    for (int i = 0; i < m_Page.row_count; ++i) {
        const PREVTRD_PAGE_ROW& row = m_Page.rows[i];
        const Bound b{row.trade_time, row.trade_number};
        if (row.side == 1) {
            if (!buys) m_FirstBuy = b;
            m_LastBuy = b;
            buys = true;
        } else {
            if (!sells) m_FirstSell = b;
            m_LastSell = b;
            sells = true;
        }
    }
    // A page of buys only goes on with the first sell; one with sells is past every buy.
    if (!buys && !sells) m_LastBuy = kStart;
}

int CFOPrevTrd::TestTotalsRecord(const ldb_order_info* r) { return Passes(*r) ? 1 : 0; }

void CFOPrevTrd::Totals() {
    m_Totals = PREVTRD_TOTALS{};
    // The key names no side, time or fill number, so the totals cover buys and sells of the whole
    // list and not just the page. Passes filters them as it filters the rows.
    ORDER_INDEX_G_KEY key{};
    contract::CopyFields(key, m_Key);
    key.ca_level = m_Key.ca_level;
    key.market_type = m_Key.market_type;
    key.row_kind = rowkind::kFill;
    AddTotals(key);
}

void CFOPrevTrd::ContractData() {
    ldb_security_info contract{};
    CONTRACT_DESC d = ContractDesc();
    if (m_Contracts.GetSecurityStatus(&d, &contract) == 0) {
        const int index = MarketStatusIndex();
        // The market status is taken only for an index from 0 to 3; otherwise the earlier value
        // stays.
        if (index >= 0 && index <= 3) m_MarketStatus = contract.market_state[index].status;
        CaLevelText(m_ContractText.ca_level, contract.ca_level);
    }
    // The token lookup uses level 0, while the status lookup above used 99, so the order of the
    // two matters.
    d.ca_level = 0;
    int32_t token = 0;
    if (m_Contracts.GetSecurityToken(d, &token) != 0) return;
    static const int16_t kInfoBook[] = {0, 1, 4, 5, 7};
    // Type 2 reads book 4 and type 3 reads book 5. Types outside 1 to 4, -1 among them, use book 0
    // and never index the table.
    MKT_TOKEN_BOOK_AUCTION_KEY key{token, m_MarketType >= 1 && m_MarketType <= 4 ? kInfoBook[m_MarketType] : int16_t{0},
                                   0};
    ldb_market_info info{};
    if (m_Contracts.GetPrvTrdStatusInfo(&key, &info) == 0) {
        m_LastTrade = PREVTRD_LAST_TRADE{token,
                                         m_MarketType,
                                         info.last_traded_price,
                                         info.last_trade_quantity,
                                         info.last_trade_time,
                                         info.volume_traded};
    } else if (m_Session.m_UserType != kUserAdmin) {
        SendStatusRequest(token);
    }
}

// ---- Host requests -------------------------------------------------------------

bool CFOPrevTrd::SendRequest() {
    // The waiting state is set before the post and taken back if the post fails. The bytes are a
    // converted copy, so m_Request stays usable for the next page.
    m_RequestPending = 1;
    m_MessageId = kPrevTradesWaitHost;
    uint8_t bytes[sizeof(PREVTRD_REQUEST)];
    PrevTradesRequestBytes(m_Request, bytes);
    if (m_Sender && m_Sender->Post(bytes, sizeof bytes)) return true;
    // Not posted: nothing will answer, so the window is not left waiting.
    m_RequestPending = 0;
    m_MessageId = kTextHostRequestNotSent;
    return false;
}

int CFOPrevTrd::SendFirstRequest() {
    if (m_Session.m_UserType == kUserAdmin && InquirySessionValues::AdminInquiryValue(m_Session) != 0) return 0;
    ldb_security_info contract{};
    CONTRACT_DESC d = ContractDesc();
    m_Contracts.GetSecurityStatus(&d, &contract);
    m_Request = PREVTRD_REQUEST{};
    m_Request.token = contract.token;
    m_Request.market_type = m_MarketType;
    // The text fields are padded with spaces and carry no terminator. At most 5 characters of the
    // member id are copied, and the account is cut to its field.
    std::memset(m_Request.trading_member_id, ' ', sizeof m_Request.trading_member_id);
    std::memcpy(m_Request.trading_member_id, m_MemberId.data(), std::min(m_MemberId.size(), size_t{5}));
    m_Request.branch_id = static_cast<int16_t>(m_BranchId);
    m_Request.dealer_id = m_DealerId;
    // The host is given the member id in place of "PRO", the same account that Passes compares
    // with locally. "ALL" and "ALL CLIENT" are sent as they are.
    const std::string account = m_AccountFor == "PRO" ? m_MemberId : m_AccountFor;
    std::memset(m_Request.account, ' ', sizeof m_Request.account);
    std::memcpy(m_Request.account, account.data(), std::min(account.size(), sizeof m_Request.account));
    if (m_MarketType == 4) m_Request.auction_number = static_cast<int16_t>(std::atoi(m_Criteria.contract->auction_number));
    m_Request.end_time = m_Criteria.end_time;
    m_Request.start_time = m_Criteria.start_time;
    std::memset(m_Request.host_position, ' ', sizeof m_Request.host_position);
    // The first request starts with the buys, side 1, and has a blank direction; PageByHost later
    // sets both.
    m_Request.side_digit = '1';
    m_Request.open_close_code = m_Criteria.open_close == 'O' ? '1' : m_Criteria.open_close == 'C' ? '2' : '0';
    m_Request.direction = ' ';
    m_Request.cover_code = CoverCode();
    if (m_Browse) return 0;
    if (const int refused = FirstRequestRefusal()) {
        m_MessageId = refused;
        return 0;
    }
    return SendRequest() ? 1 : 0;
}

void CFOPrevTrd::SendStatusRequest(int32_t token) {
    m_StatusRequest = PREVTRD_STATUS_REQUEST{};
    m_StatusRequest.token = token;
    m_StatusRequest.market_type = m_MarketType;
    if (m_MarketType == 4)
        m_StatusRequest.auction_number = static_cast<int16_t>(std::atoi(m_Criteria.contract->auction_number));
    m_RequestPending = 1;
    uint8_t bytes[sizeof(PREVTRD_STATUS_REQUEST)];
    PrevTradesStatusBytes(m_StatusRequest, bytes);
    if (!(m_Sender && m_Sender->Post(bytes, sizeof bytes))) {
        m_RequestPending = 0;
        m_MessageId = kTextHostRequestNotSent;
    }
}

// The paging request: the kept first request with a new direction.
bool CFOPrevTrd::PageByHost(char direction) {
    if (InquirySessionValues::RemoteInquiryFlag(m_Session) != 0 && m_Browse) {
        m_MessageId = kTextDataNotAvailable;
        return false;
    }
    // Paging reuses the request built by SendFirstRequest; a token of 0 means it names no
    // contract, so nothing is sent.
    if (m_Request.token == 0 || m_Browse) return false;
    m_Request.direction = direction;
    m_Request.open_close_code = m_Criteria.open_close == 'O' ? '1' : m_Criteria.open_close == 'C' ? '2' : '0';
    if (direction == 'U' || direction == 'D') {
        if (m_Page.row_count == 0) {
            m_Request.side_digit = '2';
        } else {
            // Up continues from the first row shown and down from the last. If the last row is a
            // sell, down sends its host position and side digit '2'. First and last page requests
            // leave both fields as they were.
            const PREVTRD_PAGE_ROW& row = m_Page.rows[direction == 'U' ? 0 : m_Page.row_count - 1];
            std::memcpy(m_Request.host_position, row.host_position, sizeof row.host_position);
            m_Request.side_digit = static_cast<char>('0' + row.side);
        }
    }
    return SendRequest();
}

// ---- Paging ----------------------------------------------------------------------

// The frame of every paging key: an inquiry user beeps; the host serves the
// page when the route says so, and after the local page when it says both.
// `local` reads the page here; a value it returns ends the key with it.
int CFOPrevTrd::TurnPage(char direction, const std::function<std::optional<int>()>& local) {
    if (InquiryUser()) {
        CUtility::Beep();
        return 0;
    }
    const PrevTradesRoute route = PagingRoute();
    // On the host route nothing local is read; the return tells only whether the request was
    // posted.
    if (route == PrevTradesRoute::Host) return PageByHost(direction) ? 1 : 0;
    // An empty optional means that a new page was read and its bounds, totals and contract data
    // are still due. A value means the key is finished, because nothing was read or because Browse
    // has already run a full Search.
    if (const std::optional<int> ended = local()) return *ended;
    NoteBounds();
    Totals();
    ContractData();
    if (route == PrevTradesRoute::LocalThenHost) PageByHost(direction);
    return 1;
}

int CFOPrevTrd::FirstPage() {
    return TurnPage('H', [this]() -> std::optional<int> {
        // In all-contracts mode the first page is that of the first contract, not the start of the
        // present one.
        if (m_AllContracts) return Browse(kBrowseFirst) == 0 ? 1 : 0;
        BuildKey();
        const Pass sells{2, kStart};
        Walk(3, true, true, Pass{1, kStart}, &sells);
        m_EndReached = false;
        return std::nullopt;
    });
}

int CFOPrevTrd::LastPage() {
    return TurnPage('E', [this]() -> std::optional<int> {
        // Browse shows the last contract from its first page, so the walk below still has to run
        // to reach its end.
        if (m_AllContracts && Browse(kBrowseLast) != 0) return 0;
        BuildKey();
        const Pass buys{1, kEnd};
        // The list ends with the sells, so they are read first, backward from the end, and the
        // buys fill what room is left.
        Walk(4, false, false, Pass{2, kEnd}, &buys);
        PackBottomUp();
        m_EndReached = true;
        return std::nullopt;
    });
}

int CFOPrevTrd::NextPage() {
    return TurnPage('D', [this]() -> std::optional<int> {
        BuildKey();
        // After the last page the first page follows.
        const Bound afterBuy = m_EndReached ? kStart : m_LastBuy;
        const Bound afterSell = m_EndReached ? kStart : m_LastSell;
        const Pass sells{2, afterSell};
        // Delays the clearing until a new row turns up. If none does, the flag is still set after
        // the walk, which is how the end of the list is noticed.
        m_ClearOnFirstStore = true;
        Walk(2, true, true, Pass{1, afterBuy}, &sells);
        if (m_ClearOnFirstStore) {  // nothing new: the old page stays
            // Dropped before Browse, whose Search starts a walk that must clear the page itself.
            m_ClearOnFirstStore = false;
            if (SteppingContracts() && Browse(kBrowseNext) == 0) return 1;
            // The end is remembered, so pressing next once more starts again from kStart with the
            // first page.
            m_EndReached = true;
            m_MessageId = kTextEndOfList;
            return 0;
        }
        m_EndReached = false;
        return std::nullopt;
    });
}

int CFOPrevTrd::PreviousPage() {
    return TurnPage('U', [this]() -> std::optional<int> {
        // A copy is needed, because the walks below clear the page before the row's values are
        // done with.
        const PREVTRD_PAGE_ROW first = m_Page.rows[0];
        if (first.order_number == m_FirstOfFirst.order_number && first.trade_number == m_FirstOfFirst.trade_number) {
            if (SteppingContracts() && Browse(kBrowsePrevious) == 0) return 1;
            m_MessageId = kTextFirstPage;
            return 0;
        }
        BuildKey();
        const Pass before{first.side, {first.trade_time, first.trade_number}};
        const Pass buys{1, kEnd};
        // Before a sell come earlier sells and then the buys, so two passes are needed; before a
        // buy there are only earlier buys.
        const Pass* second = first.side == 2 ? &buys : nullptr;
        Walk(1, false, false, before, second);
        // With a page of ten rows and four trades before it, reading backward would show just
        // those four. The list is then read from its start, which fills the page with the first
        // ten. The count must be used before the next Walk resets it.
        if (m_Count >= kPrevTradesPageRows) {
            Walk(5, false, false, before, second);
            PackBottomUp();
        } else {
            const Pass sells{2, kStart};
            Walk(5, true, true, Pass{1, kStart}, &sells);
        }
        m_EndReached = false;
        return std::nullopt;
    });
}

// ---- Browse ----------------------------------------------------------------------

bool CFOPrevTrd::BrowseCandidate(const ldb_order_info& r, int16_t side, bool skipCurrent) const {
    const INQ_CRITERIA_LEG& c = *m_Criteria.contract;
    if (r.buy_sell != side || r.row_kind != rowkind::kFill || r.market_type != m_MarketType) return false;
    if (r.status != orderstatus::kTraded && r.status != orderstatus::kFillModified) return false;
    if (std::strncmp(r.instrument_name, c.instrument_name, sizeof r.instrument_name) != 0) return false;
    if (!BrowseOptionTypeTaken(r)) return false;
    // m_Key still names the contract on display, so its trades are passed over when stepping to a
    // neighbour.
    if (skipCurrent && SameContract(r)) return false;  // the contract shown now
    if (m_Criteria.start_time != 0 && r.fill_time <= m_Criteria.start_time) return false;
    return true;
}

namespace {

// Key order of two contracts: symbol, then expiry, strike, option type.
int CompareContracts(const ldb_order_info& a, const ldb_order_info& b) {
    if (int d = std::strncmp(a.symbol, b.symbol, sizeof a.symbol)) return d;
    if (a.expiry_date != b.expiry_date) return a.expiry_date < b.expiry_date ? -1 : 1;
    if (a.strike_price != b.strike_price) return a.strike_price < b.strike_price ? -1 : 1;
    return std::strncmp(a.option_type, b.option_type, 3);
}

}  // namespace

// Steps to the first, previous, next or last contract that has a matching
// trade and searches it: 0 when one was found, -1 when there is none. The
// first step starts before every symbol and the last after every symbol.
int CFOPrevTrd::Browse(BrowseStep step) {
    // Stepping is limited to the session's own branch and dealer; any other pair is refused before
    // the index is read.
    if (m_BranchId != InquirySessionValues::BranchId(m_Session) || m_DealerId != m_Session.m_UserId) {
        m_MessageId = kTextDataNotAvailable;
        return -1;
    }
    INQ_CRITERIA_LEG& c = *m_Criteria.contract;
    // Saved once, before the first contract found replaces the option type in the criteria.
    if (!m_BrowseOptionKept) {
        std::memcpy(m_BrowseOptionType, c.option_type, sizeof m_BrowseOptionType);
        m_BrowseOptionKept = true;
    }
    const bool backward = step == kBrowsePrevious || step == kBrowseLast;
    const bool skipCurrent = step == kBrowsePrevious || step == kBrowseNext;
    bool found = false;
    ldb_order_info best{};
    // Each side is searched separately and the nearer contract wins, so one traded on a single
    // side is not missed. If the next buy is in contract B and the next sell in A, a forward step
    // goes to A.
    for (int16_t side = 1; side <= 2; ++side) {
        ORDER_PREV_TRADES_KEY from{};
        std::memcpy(from.instrument_name, c.instrument_name, sizeof from.instrument_name);
        if (step == kBrowseLast) {
            // The last byte stays zero as the terminator. For the first step the symbol is left
            // all zero, which sorts before any text.
            std::memset(from.symbol, 0x7f, sizeof from.symbol - 1);  // after every symbol
        } else if (step != kBrowseFirst) {
            from = m_Key;
            from.buy_sell = step == kBrowseNext ? 3 : 0;  // past or before the contract's trades
            from.row_kind = rowkind::kSuperseded;
            from.fill_time = 0;
            from.fill_number = 0;
        }
        ldb_order_info r{};
        int read = ReadTrade(backward ? 1 : 0, &from, r);
        for (; read == 0; read = ReadTrade(backward ? 3 : 2, nullptr, r)) {
            // Records of another instrument name lie beyond the range to search, so reading ends
            // there.
            if (std::strncmp(r.instrument_name, c.instrument_name, sizeof r.instrument_name) != 0) break;
            if (BrowseCandidate(r, side, skipCurrent)) break;
        }
        // The loop also ends on a record of another instrument with read still 0, so the record is
        // tested once more before it is taken.
        if (read != 0 || !BrowseCandidate(r, side, skipCurrent)) continue;
        const bool nearer = !found || (backward ? CompareContracts(r, best) > 0 : CompareContracts(r, best) < 0);
        if (nearer) best = r;
        found = true;
    }
    if (!found) {
        // Only the first step sets a text here. For next and previous the paging methods set their
        // own when -1 comes back.
        if (step == kBrowseFirst) m_MessageId = NoFirstContractText();
        return -1;
    }
    PutText(c.symbol, Trimmed(best.symbol, sizeof best.symbol).c_str());
    std::memcpy(c.option_type, best.option_type, sizeof c.option_type);
    c.option_type[2] = '\0';
    // Writes the strike in the form ContractDesc reads back: -1 stays "-1", and 1255000000 divided
    // by 10000000 gives "125.5000".
    if (best.strike_price == -1) {
        PutText(c.strike_price, "-1");
    } else {
        std::snprintf(c.strike_price, sizeof c.strike_price, "%.4f", best.strike_price / 10000000.0);
    }
    CUtility utility;
    char expiry[16] = {};
    if (utility.ExchTimeToDateText(best.expiry_date, expiry)) PutText(c.expiry_date, expiry);
    // Needed because Search skips CheckContract in browse mode, and BuildKey would otherwise use
    // the level of the previous contract.
    CaLevelText(c.ca_level, best.ca_level);
    m_Page = PREVTRD_PAGE{};
    m_EndReached = false;
    // Rebuilds m_Key for the new contract and fills the page. Its return value is not passed on: 0
    // here says that a contract was found, not that rows are shown.
    Search(m_Criteria);
    return 0;
}
