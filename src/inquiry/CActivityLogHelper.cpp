/*
 * Fills the activity log's page of rows for one contract, either from the local database or from
 * the host. StartInquiry resolves the contract, chooses the source and asks for the first page;
 * paging then goes through ReadLocalPage or RequestHostPage. Locally, ReadPage passes this object
 * to the database's walk, and FilterRecord tests a record and stores it through ConvertLocal. From
 * the host, ProcessReply decodes the answer to the request that BuildRequest prepared. Both ways
 * end in m_Page, where rowCounter says how many rows are valid, and the rows on display supply the
 * anchors for the next or previous page.
 */
#include "inquiry/CActivityLogHelper.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/HostMessage.h"
#include "common/InquirySessionValues.h"
#include "common/OrderKinds.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "runtime/CUtility.h"

namespace {

constexpr int16_t kCdMarket = 1;
// StartInquiry refuses a contract with a lower token and returns 2.
constexpr int32_t kFirstDerivativeToken = 1001;

using localdb::FieldText;

template <size_t N>
void Copy(char (&to)[N], const std::string& text) {
    // Zeroing first and copying at most N - 1 bytes leaves a terminator in place; longer text is
    // cut.
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

// The comparison ends at a terminator, so bytes behind it in a fixed field do not matter.
bool SameText(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n) == 0; }

std::string Upper(std::string s) {
    // The cast keeps a negative char out of toupper, where it would be undefined.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Text that does not start with a number gives 0, and reading stops at the first character that is
// not a digit.
int32_t Decimal(const std::string& s) { return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10)); }

void PutBeDouble(uint8_t* p, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    // The high half goes first: 1.0 has the bits 3FF0000000000000 and is sent as 3F F0 followed by
    // six zero bytes.
    wire::PutBe32(p, static_cast<uint32_t>(bits >> 32));
    wire::PutBe32(p + 4, static_cast<uint32_t>(bits));
}

// One 1051 record in machine order, read within the bytes that arrived.
ACTIVITY_LOG_RECORD DecodeRecord(const HostMessage& m, size_t at) {
    // The memcpy and data[] reads below are not bounds-checked here; ProcessReply makes sure that
    // the whole record lies inside the message before calling.
    ACTIVITY_LOG_RECORD r{};
    r.user_id = m.Be32(at + offsetof(ACTIVITY_LOG_RECORD, user_id));
    std::memcpy(r.participant, m.data + at + offsetof(ACTIVITY_LOG_RECORD, participant), sizeof r.participant);
    r.open_close = static_cast<char>(m.data[at + offsetof(ACTIVITY_LOG_RECORD, open_close)]);
    r.cover_uncover = static_cast<char>(m.data[at + offsetof(ACTIVITY_LOG_RECORD, cover_uncover)]);
    r.order_number = m.BeDouble(at + offsetof(ACTIVITY_LOG_RECORD, order_number));
    r.buy_sell = m.Be16(at + offsetof(ACTIVITY_LOG_RECORD, buy_sell));
    r.quantity = m.Be32(at + offsetof(ACTIVITY_LOG_RECORD, quantity));
    r.price = m.Be32(at + offsetof(ACTIVITY_LOG_RECORD, price));
    // Kept as two raw bytes; ConvertHost joins them low byte first.
    std::memcpy(r.order_terms, m.data + at + offsetof(ACTIVITY_LOG_RECORD, order_terms), 2);
    r.gtd_date = m.Be32(at + offsetof(ACTIVITY_LOG_RECORD, gtd_date));
    r.disclosed_quantity = m.Be32(at + offsetof(ACTIVITY_LOG_RECORD, disclosed_quantity));
    r.minimum_fill = m.Be32(at + offsetof(ACTIVITY_LOG_RECORD, minimum_fill));
    r.trigger_price = m.Be32(at + offsetof(ACTIVITY_LOG_RECORD, trigger_price));
    r.trade_number = m.Be32(at + offsetof(ACTIVITY_LOG_RECORD, trade_number));
    std::memcpy(r.activity_code, m.data + at + offsetof(ACTIVITY_LOG_RECORD, activity_code), 2);
    r.activity_time = m.Be32(at + offsetof(ACTIVITY_LOG_RECORD, activity_time));
    std::memcpy(r.page_key, m.data + at + offsetof(ACTIVITY_LOG_RECORD, page_key), 8);
    return r;
}

// A buy's prices are shown negated; the host's most negative value has no
// opposite and is already negative, so it stays as it came.
int32_t BuyNegated(int32_t price) { return price == INT32_MIN ? price : -price; }

// Expects a cleared row: a trade leaves the order fields untouched, and the client type and order
// type are not set for either kind.
void ConvertHost(const ACTIVITY_LOG_RECORD& r, ACTIVITY_LOG_ROW& row) {
    row.user_id = r.user_id;
    std::memcpy(row.participant, r.participant, sizeof r.participant);
    row.open_close = r.open_close;
    row.cover_uncover = r.cover_uncover;
    row.order_number = r.order_number;
    row.buy_sell = r.buy_sell;
    row.quantity = r.quantity;
    row.price = (r.buy_sell == 1 && r.price != 0) ? BuyNegated(r.price) : r.price;
    // The first byte is the low one, so the bytes 01 02 give 0201 in hexadecimal.
    const uint16_t terms = static_cast<uint16_t>(r.order_terms[0] | r.order_terms[1] << 8);
    row.activity_code[0] = r.activity_code[0];
    row.activity_code[1] = r.activity_code[1];
    if (IsOrderActivity(r.activity_code)) {
        // The market bit outranks the at-open bit when both are set; with neither, a blank makes
        // the price show as a number outside the auction book.
        row.price_kind = (terms & kTermMarket) ? '2' : (terms & kTermAtOpen) ? '1' : ' ';
        // Immediate-or-cancel, then day, then good-till-cancelled: the last set wins.
        uint16_t duration = 0;
        if (terms & kTermIoc) duration = kTermIoc;
        if (terms & kTermDay) duration = kTermDay;
        if (terms & kTermGtc) duration = kTermGtc;
        row.order_terms = duration;
        row.gtd_date = r.gtd_date;
        row.disclosed_quantity = r.disclosed_quantity;
        row.minimum_fill = r.minimum_fill;
        const uint16_t copied = kTermAllOrNone | kTermMinFill;
        // The row keeps one duration bit at most plus the all-or-none and minimum-fill bits; other
        // bits, such as the market one, live on only in price_kind.
        row.order_terms = static_cast<uint16_t>((row.order_terms & ~copied) | (terms & copied));
        row.trigger_price = r.buy_sell == 1 ? BuyNegated(r.trigger_price) : r.trigger_price;
    } else {
        row.price_kind = ' ';
    }
    row.trade_number = r.trade_number;
    row.activity_time = r.activity_time;
    // The host's own key for the row, sent back by RequestHostPage as the anchor for paging.
    std::memcpy(row.page_key, r.page_key, 8);
}

}  // namespace

// Says that no page has been read yet, as distinct from 0 for a page without rows. A request for
// the next page returns early in both cases.
CActivityLogHelper::CActivityLogHelper() { rowCounter = -1; }

// Decides whether the local database can answer. Types 1 to 3 go to the host and types above 5 are
// read locally. Type 4 must ask for its own branch and dealer, type 5 for its own dealer: with own
// branch 12 and user 340, type 4 asking for 12 and 340 stays local, but dealer 341 goes to the
// host. A negative type goes to the host.
bool CActivityLogHelperFO::ChoosesLocal(int16_t userType, int16_t secondaryType, int32_t ownBranch, int32_t ownUser,
                                        int32_t criteriaBranch, int32_t criteriaDealer) {
    const bool ownSession = secondaryType >= 0 && secondaryType <= 2;
    switch (userType) {
    case 0: return ownSession;
    case 1:
    case 2:
    case 3: return false;
    case 4: return ownSession && criteriaBranch == ownBranch && criteriaDealer == ownUser;
    case 5: return ownSession && criteriaDealer == ownUser;
    default: return userType > 5;
    }
}

ORDER_ACTIVITY_KEY CActivityLogHelperFO::ContractKey() const {
    // The order number, time, status and fill number stay zero, so the key stands at the start of
    // the contract's records until ReadLocalPage fills them in.
    ORDER_ACTIVITY_KEY k{};
    std::memcpy(k.instrument_name, m_Contract.instrument_name, sizeof k.instrument_name);
    std::memcpy(k.symbol, m_Contract.symbol, sizeof k.symbol);
    std::memcpy(k.series, "XX", 2);
    k.expiry_date = m_Contract.expiry_date;
    k.strike_price = m_Contract.strike_price;
    std::memcpy(k.option_type, m_Contract.option_type, sizeof k.option_type);
    k.ca_level = m_Contract.ca_level;
    k.market_type = static_cast<int16_t>(m_nBookType);
    return k;
}

// Returns 0 when the inquiry was started, 1 without a database or a matching contract, and 2 for a
// token below the derivatives range. After 0 a local page is already read, while a host page
// follows later through ProcessReply.
int CActivityLogHelperFO::StartInquiry(const ACTIVITY_LOG_CRITERIA& criteria) {
    m_Criteria = criteria;
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    if (!db) return 1;
    CONTRACT_DESC key{};
    Copy(key.instrument_name, FieldText(criteria.instrument));
    Copy(key.symbol, FieldText(criteria.symbol));
    std::memcpy(key.series, "XX", 2);
    int16_t parts[3] = {1980, 1, 1};
    key.expiry_date = CUtility::AddExpiryTimeOfDay(
        CUtility::DateTimeTextToExchTime(parts, FieldText(criteria.expiry).c_str(), nullptr, nullptr));
    key.ca_level = -1;
    const std::string strike = FieldText(criteria.strike);
    // A strike of -1 stands for a contract without one and is looked up with option type XX; the
    // entered option type is then ignored.
    if (strike == "-1") {
        key.strike_price = -1;
        std::memcpy(key.option_type, "XX", 2);
    } else {
        std::string implied = strike;
        CUtility::ToImpliedDecimalText(implied);
        key.strike_price = Decimal(implied);
        Copy(key.option_type, FieldText(criteria.option_type));
    }
    if (db->LDBReadContract(key, &m_Contract) != 0) {
        // Clears the contract so that nothing of an earlier inquiry remains after a failed lookup.
        m_Contract = {};
        return 1;
    }
    if (m_Contract.token < kFirstDerivativeToken) return 2;

    const CMarketSession& cd = s->GetMarketSession(kCdMarket);
    m_nLocalSource = ChoosesLocal(cd.m_UserType, InquirySessionValues::RemoteInquiryFlag(cd),
                                  InquirySessionValues::BranchId(cd), cd.m_UserId, Decimal(FieldText(criteria.branch)),
                                  Decimal(FieldText(criteria.dealer)))
                         ? 1
                         : 0;
    const std::string book = Upper(FieldText(criteria.market_type));
    // The letter is taken in either case, so "o" gives 2. An unknown text keeps the book of the
    // previous inquiry, and the position below works the same way.
    m_nBookType = book == "N" ? 1 : book == "O" ? 2 : book == "D" ? 3 : book == "A" ? 4 : m_nBookType;
    const std::string position = Upper(FieldText(criteria.position));
    if (position == "ALL") m_cOpenClose = 'A';
    else if (position == "OPEN") m_cOpenClose = 'O';
    else if (position == "CLOSE") m_cOpenClose = 'C';

    // Runs after the book and position are set, since the local key, the filter and the host
    // request all read them.
    if (m_nLocalSource) {
        ReadLocalPage(kFirst);
    } else {
        BuildRequest();
        RequestHostPage(kFirst);
    }
    return 0;
}

// Prepared once per inquiry; RequestHostPage later changes only the direction and the anchor
// fields.
void CActivityLogHelperFO::BuildRequest() {
    ACTIVITY_LOG_REQUEST& q = m_Request;
    q = {};
    const int16_t code = TC_ACTIVITY_LOG_REQ;
    const int16_t length = static_cast<int16_t>(sizeof q);
    // The header's code and length are in machine byte order, while the numbers of the body are
    // big-endian.
    std::memcpy(q.header + 10, &code, 2);
    std::memcpy(q.header + 38, &length, 2);
    wire::PutBe32(q.token, static_cast<uint32_t>(m_Contract.token));
    wire::PutBe16(q.book_type, static_cast<uint16_t>(m_nBookType));
    const std::string member = FieldText(m_Criteria.trading_member);
    // The member code is padded with blanks and has no terminator; a longer one is cut to the
    // field.
    std::memset(q.trading_member, ' ', sizeof q.trading_member);
    std::memcpy(q.trading_member, member.data(), std::min(member.size(), sizeof q.trading_member));
    wire::PutBe16(q.branch_id, static_cast<uint16_t>(Decimal(FieldText(m_Criteria.branch))));
    wire::PutBe32(q.user_id, static_cast<uint32_t>(Decimal(FieldText(m_Criteria.dealer))));
    const std::string forText = FieldText(m_Criteria.for_text);
    std::string account = forText;
    // For PRO the account is the trading member's own code without its trailing blanks.
    if (Upper(forText) == "PRO") {
        account = member;
        while (!account.empty() && account.back() == ' ') account.pop_back();
    }
    std::memset(q.account, ' ', sizeof q.account);
    if (!account.empty()) {
        std::memcpy(q.account, account.data(), std::min(account.size(), sizeof q.account));
        // A shorter account ends in a NUL with blanks behind it: AB12 becomes AB12, NUL, blanks.
        // An empty one leaves the field all blanks.
        if (account.size() < sizeof q.account) q.account[account.size()] = '\0';
    }
    if (CAppSession* s = GetAppSession()) {
        const std::string type = std::to_string(s->GetMarketSession(kCdMarket).m_UserType);
        // Sends the first digit without the sign, so both -1 and 12 give '1'.
        q.user_type = type[0] == '-' ? type[1] : type[0];
    }
    q.open_close = m_cOpenClose;
    std::memset(q.anchor_key, ' ', sizeof q.anchor_key);
    q.direction = ' ';
}

void CActivityLogHelperFO::RequestHostPage(int direction) {
    // One request at a time: a page asked for while a reply is due is dropped, not queued.
    if (m_nRequestOutstanding) return;
    ACTIVITY_LOG_REQUEST& q = m_Request;
    switch (direction) {
    case kPrevious:
    case kNext: {
        // Anchors from the page on display; a page without rows has none.
        const int at = direction == kPrevious ? 0 : rowCounter - 1;
        // Also catches rowCounter at 0 or -1, where the next page would anchor before row 0. With
        // 5 rows, next anchors on row 4 and previous on row 0.
        if (at < 0 || at >= kActivityLogPageRows) return;
        q.direction = direction == kPrevious ? 'U' : 'D';
        PutBeDouble(q.anchor_order, m_Page[at].order_number);
        std::memcpy(q.anchor_key, m_Page[at].page_key, sizeof q.anchor_key);
        break;
    }
    case kFirst: q.direction = 'H'; break;
    case kLast: q.direction = 'E'; break;
    default: return;
    }
    CAppSession* s = GetAppSession();
    if (!s) return;
    // The flag is set only when the post succeeded, so a failed send does not block later ones.
    if (s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kConnInteractiveCD), WM_SEND_TO_HOST, 0, &q,
                                          sizeof q) == 1)
        m_nRequestOutstanding = 1;
}

int CActivityLogHelperFO::ProcessReply(const HostMessage& reply) {
    m_nRequestOutstanding = 0;
    int16_t error = 0;
    if (reply.Has(12, 2)) std::memcpy(&error, reply.data + 12, 2);
    // On a host error the text goes to m_Message and the page on display stays as it was, with its
    // row count.
    if (error != 0) {
        m_Message = CUtility::GetReplyErrorText(reply.data, reply.length, kCdMarket, 1);
        return 1;
    }
    const int announced = reply.Be16(kActivityLogCountAt);
    int count = 0;
    // Stops at the announced count, the page size or the end of the message, whichever comes
    // first.
    for (int i = 0; i < std::min(announced, kActivityLogPageRows); ++i) {
        const size_t at = kActivityLogRecordsAt + static_cast<size_t>(i) * sizeof(ACTIVITY_LOG_RECORD);
        if (!reply.Has(at, sizeof(ACTIVITY_LOG_RECORD))) break;
        runningTotal = i;
        m_Page[i] = {};
        ConvertHost(DecodeRecord(reply, at), m_Page[i]);
        ++count;
    }
    // Rows beyond the count may still hold the previous page, so readers must stop at rowCounter.
    rowCounter = count;
    return 0;
}

void CActivityLogHelperFO::ReadPage(const ORDER_ACTIVITY_KEY& key, int forward, int startRow) {
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    // The row to be filled next: the top one for a forward walk, the bottom one for a backward
    // walk. FilterRecord writes there without moving it.
    runningTotal = startRow;
    if (!db) {
        rowCounter = 0;
        return;
    }
    db->GetActivityRecord(key, forward, kCdMarket, this);
}

// The return value is -1 on every path and says nothing about success; the outcome is in
// rowCounter and m_Page.
int CActivityLogHelperFO::ReadLocalPage(int direction) {
    ORDER_ACTIVITY_KEY key = ContractKey();
    // Completes the key with a displayed row's order number, time, status and fill number, so that
    // the walk starts from that record.
    auto tailOf = [&key](const ACTIVITY_LOG_ROW& row) {
        key.order_number = row.order_number;
        key.activity_time = row.activity_time;
        key.status = row.record_type;
        key.fill_number = row.trade_number;
    };
    switch (direction) {
    case kFirst: ReadPage(key, 1, 0); break;
    case kPrevious:
        if (m_nFirstRow < 0) return -1;
        tailOf(m_Page[m_nFirstRow]);
        ReadPage(key, 0, kActivityLogPageRows - 1);
        // A backward walk that does not fill the page leaves its rows at the bottom, so the first
        // page is read again from the top instead.
        if (rowCounter >= 1 && rowCounter < kActivityLogPageRows) return ReadLocalPage(kFirst);
        break;
    case kNext:
        if (m_nLastRow < 0) return -1;
        tailOf(m_Page[m_nLastRow]);
        ReadPage(key, 1, 0);
        break;
    case kLast:
        // Puts the key beyond the contract's records, with 2147483647 the largest time and fill
        // number, so that walking backward meets the last record first.
        key.order_number = 1e16;
        key.activity_time = 2147483647;
        key.status = orderstatus::kFillCancelRejected;
        key.fill_number = 2147483647;
        ReadPage(key, 0, kActivityLogPageRows - 1);
        // Moves a part-filled page to the top, where readers expect row 0. On a page of ten with
        // four found, rows 6 to 9 become rows 0 to 3; memmove is needed because the ranges can
        // overlap.
        if (rowCounter > 0 && rowCounter < kActivityLogPageRows) {
            // The rows stand at the bottom of the page.
            std::memmove(&m_Page[0], &m_Page[kActivityLogPageRows - rowCounter],
                         sizeof(ACTIVITY_LOG_ROW) * static_cast<size_t>(rowCounter));
        }
        break;
    default: return -1;
    }
    // The anchors move only when rows were found. A step past either end therefore keeps the
    // earlier ones, and paging can go on from them.
    if (rowCounter > 0) {
        m_nFirstRow = 0;
        m_nLastRow = rowCounter - 1;
    }
    return -1;
}

// Returns 1 when the record was stored, 2 when it belongs to another contract or book or the page
// has no row left, and 3 when it fits the contract but is not wanted.
int CActivityLogHelperFO::FilterRecord(ldb_order_info r, ORDER_ACTIVITY_KEY k) {
    if (!SameText(r.instrument_name, k.instrument_name, sizeof k.instrument_name) ||
        !SameText(r.symbol, k.symbol, sizeof k.symbol) || !SameText(r.series, k.series, sizeof k.series) ||
        r.expiry_date != k.expiry_date || r.strike_price != k.strike_price ||
        !SameText(r.option_type, k.option_type, sizeof k.option_type) || r.market_type != k.market_type)
        return 2;
    switch (r.status) {
        case orderstatus::kPartlyTraded:
        case orderstatus::kRejected:
        case orderstatus::kModifyRejected:
        case orderstatus::kCancelRejected:
        case orderstatus::kFillOther:
        case orderstatus::kFillModifyRejected:
        case orderstatus::kFillCancelRejected: return 3;
        case orderstatus::kFullyTraded:
            // A fully traded order is dropped in its current form but kept for the other row
            // kinds.
            if (r.row_kind == rowkind::kCurrent) return 3;
            break;
        default: break;
    }
    if (r.market_type != m_nBookType) return 3;
    if (m_cOpenClose != 'A' && m_cOpenClose != r.open_close) return 3;
    // PRO wants pro_client 2, ALL CLIENT wants 1, ALL takes both, and other text must equal the
    // record's account number.
    const std::string forText = FieldText(m_Criteria.for_text);
    if (forText == "PRO") {
        if (r.pro_client != 2) return 3;
    } else if (forText == "ALL CLIENT") {
        if (r.pro_client != 1) return 3;
    } else if (forText != "ALL") {
        if (FieldText(r.account_number) != forText) return 3;
    }
    // Guards the write below, and comes after the filters, so an unwanted record still gives 3 on
    // a full page.
    if (runningTotal < 0 || runningTotal >= kActivityLogPageRows) return 2;
    ACTIVITY_LOG_ROW& row = m_Page[runningTotal];
    // ConvertLocal sets only the fields of its branch, so what an earlier page left in the row
    // must go first.
    row = {};
    ConvertLocal(r, row);
    return 1;
}

void CActivityLogHelperFO::ConvertLocal(const ldb_order_info& r, ACTIVITY_LOG_ROW& row) const {
    row.user_id = r.user_id;
    std::memcpy(row.participant, r.participant_code, sizeof r.participant_code);
    row.order_number = r.order_number;
    row.open_close = r.open_close;
    row.cover_uncover = r.cover_uncover;
    row.buy_sell = r.buy_sell;
    // The status and the fill number are kept for paging too: ReadLocalPage puts both into the key
    // of the next walk.
    row.record_type = r.status;
    row.pro_client = r.pro_client;
    row.order_type = r.confirmation_value_290;
    row.activity_code[0] = r.activity_code[0];
    row.activity_code[1] = r.activity_code[1];
    row.activity_time = r.activity_time;
    row.trade_number = r.fill_number;
    const bool order = r.status == orderstatus::kEntered || r.status == orderstatus::kModified ||
                       r.status == orderstatus::kFullyTraded || r.status == orderstatus::kCancelled;
    if (order) {
        row.quantity = r.quantity_remaining;
        row.price_kind = (r.price_kind == '1' || r.price_kind == '2') ? r.price_kind : ' ';
        // The record keeps a buy's prices negated already; the row does too.
        row.price = r.buy_sell == 1 ? -std::abs(r.signed_price) : r.signed_price;
        uint16_t terms = 0;
        if (r.validity == '1') terms = kTermIoc;
        else if (r.validity == '0') terms = kTermDay;
        else if (r.validity == '2') terms = kTermGtc;
        // Validity '3' sets no duration bit, which RowCells shows as GTD together with this date.
        row.gtd_date = r.validity == '3' ? r.good_till_date : 0;
        // What remains of the disclosed quantity counts only if the order had one.
        row.disclosed_quantity = r.disclosed_quantity != 0 ? r.disclosed_quantity_remaining : 0;
        if (r.all_or_none == '1') terms |= kTermAllOrNone;
        if (r.minimum_fill_quantity != 0) {
            // A minimum fill displaces all-or-none: an order with both, say a minimum of 50, is
            // shown as MF alone.
            terms = static_cast<uint16_t>((terms | kTermMinFill) & ~kTermAllOrNone);
            row.minimum_fill = r.minimum_fill_quantity;
        }
        row.order_terms = terms;
        // Taking the absolute value first gives a buy a negative trigger whichever sign was
        // stored: 1250 and -1250 both become -1250.
        row.trigger_price = r.buy_sell == 1 ? -std::abs(r.signed_trigger_price) : r.signed_trigger_price;
    } else {
        // The other statuses are shown with the fill's quantity and price, and their order terms
        // stay cleared.
        row.quantity = r.fill_quantity;
        row.price_kind = ' ';
        // A buy's price negated, as the host's pages and the order rows show it.
        row.price = r.buy_sell == 1 ? -std::abs(r.fill_price) : r.fill_price;
    }
}
