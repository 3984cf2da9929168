/*
 * Pages through outstanding orders either from the local database or by asking the host. Query
 * checks the filter, chooses the source and fills the first page; Navigate then moves by key.
 * Local walks call back into the record tests and AddRow, and update the boundary rows from which
 * the next walk starts. Host moves only post a request, and the page comes later through
 * OnHostReply. The engine keeps a pointer to the caller's filter, so Query must come before a move
 * and the filter must outlive its use.
 */
#include "orderbook/COSOrdersFO.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderbook/OrderRecordFields.h"
#include "runtime/CUtility.h"

namespace {

// Buy prices are held negated, so an ascending walk meets the best buy first: -10500 comes before
// -10000. The lowest value therefore starts ahead of every buy.
constexpr int32_t kLowestPrice = -2147483647;
constexpr int32_t kHighest = 2147483647;
constexpr int kWalkFirst = 2, kWalkNext = 3, kWalkPrev = 4, kWalkLast = 5;
constexpr int kStepFirst = 1, kStepPrev = 2, kStepNext = 3;
constexpr int16_t kBookStopLoss = 3, kBookAuction = 7, kBookAllLast = 8;

template <size_t N>
void CopyText(char (&out)[N], const char* in) {
    std::snprintf(out, N, "%s", in ? in : "");
}

bool Equal(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n) == 0; }

// The position price of a record in the index its book is walked in.
int32_t WalkPrice(const ldb_order_info& r) {
    // Stop-loss orders are placed by their trigger price, so boundaries and keys must use that
    // price for them.
    return r.book_type == kBookStopLoss ? r.signed_trigger_price : r.signed_price;
}

// Entered, modified or partly traded: still in the book.
bool Outstanding(const ldb_order_info& r) {
    // Relies on the status codes from entered to partly traded being consecutive, with none in
    // between that has left the book.
    return r.status >= orderstatus::kEntered && r.status <= orderstatus::kPartlyTraded;
}

}  // namespace

COSOrdersFO::COSOrdersFO(CKorvexDB& db, IOsContractLookup& contracts, const CUtility& utility,
                         const OS_SESSION& session)
    : m_Db(db), m_Contracts(contracts), m_Utility(utility), m_Session(session) {}

int32_t COSOrdersFO::CriteriaExpiry() const {
    // The expiry text read as the contracts hold it: the day at the close
    // (14:30) already; the time of day is not added a second time.
    return CUtility::ExpiryTextToExchTime(m_Filter->criteria->expiry_date);
}

int32_t COSOrdersFO::CriteriaStrike() const {
    const char* text = m_Filter->criteria->strike_price;
    // The text -1 is a mark and not a price, so it must stay -1 instead of being scaled to
    // -10000000.
    if (std::strcmp(text, "-1") == 0) return -1;
    // Strikes are held with seven decimals: 74.25 becomes 742500000. Rounding matters because a
    // product a hair below the whole number would otherwise lose one.
    return static_cast<int32_t>(std::llround(std::strtod(text, nullptr) * 10000000.0));
}

ORDER_CRITERIA_KEY COSOrdersFO::CriteriaKey() const {
    const INQ_CRITERIA_LEG& c = *m_Filter->criteria;
    // Side, price and time stay zero here; WalkKey sets them for the walk in hand.
    ORDER_CRITERIA_KEY k{};
    CopyText(k.instrument_name, c.instrument_name);
    CopyText(k.symbol, c.symbol);
    CopyText(k.series, "XX");
    k.expiry_date = CriteriaExpiry();
    k.strike_price = CriteriaStrike();
    CopyText(k.option_type, c.option_type);
    k.ca_level = static_cast<int16_t>(m_CaLevel);
    k.book_type = static_cast<int16_t>(m_BookType);
    return k;
}

void COSOrdersFO::FillContractDesc(CONTRACT_DESC& d) const {
    const INQ_CRITERIA_LEG& c = *m_Filter->criteria;
    CopyText(d.instrument_name, c.instrument_name);
    CopyText(d.symbol, c.symbol);
    CopyText(d.series, c.series);
    d.expiry_date = CriteriaExpiry();
    d.strike_price = CriteriaStrike();
    CopyText(d.option_type, c.option_type);
    // The level in the description is fixed. The contract's own level comes back from the lookup
    // and goes into m_CaLevel, from where CriteriaKey takes it.
    d.ca_level = 99;
}

bool COSOrdersFO::LookupContract(ldb_security_info& out) {
    // An inquiry over all contracts names no single one, so the lookup is refused before the
    // symbol is read.
    if (m_AllContracts) return false;
    CONTRACT_DESC d{};
    FillContractDesc(d);
    out = ldb_security_info{};
    if (m_Contracts.Lookup(d, out) != 0) return false;
    // Later keys carry this level, so a contract has to be looked up before its pages are walked.
    m_CaLevel = out.ca_level;
    return true;
}

int COSOrdersFO::Query(OS_FILTER& filter, int& result, OS_PAGE_DATA& page) {
    m_Totals[0] = m_Totals[1] = 0;
    const INQ_CRITERIA_LEG& c = *filter.criteria;
    // Placeholder texts left in the boxes are refused before any member but the totals changes, so
    // the filter and book of the former inquiry stay in place.
    if (std::strcmp(c.symbol, "SYMBOL") == 0 || (NeedsExpiry() && std::strcmp(c.expiry_date, "DDMMMYYYY") == 0)) {
        result = kOsNotValidContract;
        return 0;
    }
    // Only the address is kept. The criteria behind it are read at each fetch and are overwritten
    // when the engine steps to another contract.
    m_Filter = &filter;
    m_BookType = m_Utility.BookTypeNameToCode(c.book_type_name);
    // An empty or blank symbol asks for all contracts, which is allowed only for the user's own
    // branch and dealer number.
    m_AllContracts = c.symbol[0] == '\0' || c.symbol[0] == ' ';
    const bool ownBranchDealer = filter.branch_id == m_Session.branch_id && filter.dealer_id == m_Session.user_id;
    if (m_AllContracts && !ownBranchDealer) {
        result = kOsAllSecuritiesNotAllowed;
        return 0;
    }
    if (!m_AllContracts) {
        ldb_security_info s{};
        if (!LookupContract(s)) {
            result = kOsNotValidContract;
            return 0;
        }
        m_Token = s.token;
        if (TestsToken() && m_Token < 1001) {
            result = kOsTokenNotValid;
            return 0;
        }
    } else {
        m_HostFlag = 0;
        // Writes the first contract that has matching orders into the filter's criteria, so the
        // load below finds a real contract to walk.
        StepContract(kStepFirst);
    }
    // Types 1 to 3 ask the host every time. For the others remote_inquiry forces the host, and so
    // can someone else's orders: type 4 looks at branch and dealer, type 5 at the dealer alone,
    // type 0 at neither.
    switch (m_Session.user_type) {
    case 0: m_HostFlag = m_Session.remote_inquiry != 0; break;
    case 1:
    case 2:
    case 3: m_HostFlag = 1; break;
    case 4: m_HostFlag = m_Session.remote_inquiry != 0 || !ownBranchDealer; break;
    case 5: m_HostFlag = m_Session.remote_inquiry != 0 || filter.dealer_id != m_Session.user_id; break;
    default: break;
    }
    const int type = m_Session.user_type;
    if (type == 0 || type == 4 || type == 5) {
        if (!m_HostFlag) {
            LocalLoad();
        } else {
            result = HostStart();
            // Waiting for the host is the one good outcome here. The page is then filled from the
            // rows held so far, and the real rows follow with the reply.
            if (result != kOsResultWaitHost) return 0;
        }
    } else if (type >= 1 && type <= 3) {
        result = HostStart();
        if (result != kOsResultWaitHost) return 0;
    }
    FillPage(page);
    return 1;
}

// ---- Host pages ----------------------------------------------------------------

int COSOrdersFO::HostStart() {
    // Book type 0 stands for all books, which the host is asked for only when the dealer is the
    // user himself.
    if (m_Filter->dealer_id != m_Session.user_id && m_BookType == 0) return kOsAllBooksOwnUserOnly;
    ldb_security_info s{};
    // Fails for an inquiry over all contracts, since LookupContract refuses those, so the host is
    // asked about one contract at a time.
    if (!LookupContract(s)) return kOsNotValidContract;
    m_Token = s.token;
    m_Request = OS_INQUIRY_REQUEST{};
    m_Request.user_type = static_cast<int16_t>(m_Session.user_type);
    m_Request.token = m_Token;
    m_Request.book_type = static_cast<int16_t>(m_BookType);
    m_Request.position = m_Filter->position;
    // Fixed-width bytes without a terminator: five here and ten for the client below.
    std::memcpy(m_Request.trading_member_id, m_Filter->trading_member_id, 5);
    m_Request.branch_id = m_Filter->branch_id;
    m_Request.dealer_id = m_Filter->dealer_id;
    std::memcpy(m_Request.client, m_Filter->client, 10);
    m_Request.auction_number = static_cast<int16_t>(std::atoi(m_Filter->criteria->auction_number));
    return SendHost(0);
}

namespace {

OS_BOUNDARY Boundary(const RECORD_DATA& row) {
    OS_BOUNDARY b;
    // Host rows already hold the price as shown, positive on both sides, unlike the signed price
    // the local walk keeps.
    b.price = row.book_type == kBookStopLoss ? row.trigger_price : row.price;
    b.pro_client = row.pro_client;
    b.time_stamp = row.time_stamp;
    b.order_number = row.order_number;
    return b;
}

}  // namespace

// Builds the request for a key, 0 being the first page. Each early return leaves without posting;
// kOsResultWaitHost means the request is out and a reply is awaited.
int COSOrdersFO::SendHost(int key) {
    switch (key) {
    case 0:
        m_Request.direction = ' ';
        m_Request.buy = m_Request.sell = OS_BOUNDARY{};
        break;
    case kOsKeyPageDown:
    case kOsKeyPageUp: {
        const bool down = key == kOsKeyPageDown;
        // An earlier empty reply showed that nothing lies beyond this page, so the key is answered
        // here without asking again.
        if (down && m_HostNothingAfter) return kOsEndOfList;
        if (!down && m_HostNothingBefore) return kOsFirstPage;
        m_Request.direction = down ? 'D' : 'U';
        const int16_t counts[2] = {m_BuyCount, m_SellCount};
        const RECORD_DATA* rows[2] = {m_BuyRows, m_SellRows};
        OS_BOUNDARY* out[2] = {&m_Request.buy, &m_Request.sell};
        for (int s = 0; s < 2; ++s) {
            // A move down continues from a side's last row and a move up from its first. A side
            // showing no rows uses the boundary kept for it, so it keeps its place in the book
            // while the other side moves.
            if (counts[s] > 0)
                *out[s] = Boundary(down ? rows[s][counts[s] - 1] : rows[s][0]);
            else
                *out[s] = down ? m_HostShortLast[s] : m_HostShortFirst[s];
        }
        // After a page move the display may stand anywhere, so End and Home must be allowed to ask
        // again.
        m_HostAtEnd = m_HostAtStart = 0;
        break;
    }
    case kOsKeyEnd:
    case kOsKeyHome: {
        const bool end = key == kOsKeyEnd;
        // A second End in a row is answered with end of list, and a second Home with first page,
        // as long as no page move came between them.
        if (end ? m_HostAtEnd : m_HostAtStart) return end ? kOsEndOfList : kOsFirstPage;
        m_Request.direction = end ? 'E' : 'H';
        m_HostAtEnd = end ? 1 : 0;
        m_HostAtStart = end ? 0 : 1;
        break;
    }
    default: return kOsResultNone;
    }
    uint8_t bytes[kOsInquiryRequestLength];
    OsInquiryBytes(m_Request, bytes);
    // Without a sender, or when posting fails, m_Waiting is not set here.
    if (!m_Sender || !m_Sender->Post(bytes, sizeof bytes)) return kOsHostRequestNotSent;
    m_Waiting = 1;
    return kOsResultWaitHost;
}

void COSOrdersFO::TakeHostRows(const OS_HOST_ROW* rows, int count, int side, RECORD_DATA* out) {
    for (int i = 0; i < count; ++i) {
        const OS_HOST_ROW& h = rows[i];
        RECORD_DATA& r = out[i];
        r = RECORD_DATA{};
        r.user_id = h.user_id;
        r.book_type = h.book_type;
        r.open_close = h.open_close;
        std::memcpy(r.account, h.account, sizeof r.account);
        r.pro_client = h.pro_client;
        r.time_stamp = h.time_stamp;
        r.order_number = h.order_number;
        r.quantity = h.quantity;
        // The host sends buy prices negated: -10050 for side 1 is shown as 10050, while sell
        // prices are taken as they are.
        const int32_t price = side == 1 ? -h.price : h.price;
        if (h.book_type == kBookStopLoss)
            r.trigger_price = price;
        else
            r.price = price;
        r.cover_uncover = 'U';
        CopyText(r.book_type_text, BookTypeText(r.book_type, 0));
        MakePriceText(r, side, m_Decimals);
    }
    // A side with one to three rows may be empty on a later page, so its outer rows are remembered
    // as boundaries. A count of zero is handled by OnHostReply, which knows the request's
    // boundary.
    if (count > 0 && count < kOsPageRows) {
        m_HostShortFirst[side - 1] = Boundary(out[0]);
        m_HostShortLast[side - 1] = Boundary(out[count - 1]);
    }
}

int COSOrdersFO::OnHostReply(const char* message, int length, int& result, OS_PAGE_DATA& page, char* errorText) {
    if (errorText) errorText[0] = '\0';
    result = kOsResultNone;
    if (!m_Waiting) return 0;  // not asked for: released unread
    // A negative length becomes 0, so it cannot turn into a huge size.
    HostMessage m{reinterpret_cast<uint8_t*>(const_cast<char*>(message)), length > 0 ? static_cast<size_t>(length) : 0};
    OS_INQUIRY_REPLY reply;
    std::string text;
    const OsReplyStatus status = ReadOsInquiryReply(m, reply, text);
    // Some other message arrived, so the engine goes on waiting and the page is not touched.
    if (status == OsReplyStatus::NotThisReply) {
        result = kOsResultWaitHost;
        return 0;
    }
    // From here on the request counts as answered, even when the answer is an error, so the next
    // move can ask afresh.
    m_Waiting = 0;
    if (status == OsReplyStatus::Short) text = "Communications has failed - Call Support";
    if (status != OsReplyStatus::Taken) {
        if (errorText) std::snprintf(errorText, 129, "%s", text.c_str());
        result = kOsResultWaitHost;
        return 0;
    }
    // Nothing before or after the page shown: that page stays, its rows stay
    // the boundaries, and the same key again is answered without asking.
    if (reply.buy_count == 0 && reply.sell_count == 0) {
        // The same test of both counts does not apply to first, Home or End requests: for those an
        // empty reply is a real result and fills an empty page.
        if (m_Request.direction == 'U') {
            m_HostNothingBefore = 1;
            result = kOsFirstPage;
            return 0;
        }
        if (m_Request.direction == 'D') {
            m_HostNothingAfter = 1;
            result = kOsEndOfList;
            return 0;
        }
    }
    // A reply that is taken changes the page, so what was known about its neighbours no longer
    // holds.
    m_HostNothingBefore = m_HostNothingAfter = 0;
    m_BuyCount = reply.buy_count;
    m_SellCount = reply.sell_count;
    for (int i = 0; i < 4; ++i) m_MarketStatus[i] = reply.market_status[i];
    TakeHostRows(reply.buy_rows, m_BuyCount, 1, m_BuyRows);
    TakeHostRows(reply.sell_rows, m_SellCount, 2, m_SellRows);
    // A side that ran out keeps the boundary row its request carried: a zero
    // one would have the host send that side empty on every later page.
    if (m_Request.direction == 'D' || m_Request.direction == 'U') {
        if (m_BuyCount == 0) m_HostShortFirst[0] = m_HostShortLast[0] = m_Request.buy;
        if (m_SellCount == 0) m_HostShortFirst[1] = m_HostShortLast[1] = m_Request.sell;
    }
    // Totals come with the reply; the local totals walk is not run for host pages.
    m_Totals[0] = reply.buy_total;
    m_Totals[1] = reply.sell_total;
    FillPage(page);
    return 1;
}

// ---- Record tests ------------------------------------------------------------

bool COSOrdersFO::BookTypeTaken(int16_t bookType) const {
    if (m_BookType == 0) return true;
    // When books are merged, a query for book 1 also takes book 2. A query for book 2 itself still
    // takes book 2 alone.
    if (m_BookType == 1 && m_Session.merge_book_types == 1) return bookType == 1 || bookType == 2;
    return bookType == m_BookType;
}

bool COSOrdersFO::ClientTaken(const ldb_order_info& record, bool excludeOwn) const {
    const char* client = m_Filter->client;
    // "ALL CLIENT" means clients without the member's own orders, while plain "ALL" includes them.
    // The longer text has to be tested by its ten characters, not as a mere prefix of "ALL".
    if (std::strncmp(client, "ALL CLIENT", 10) == 0) {
        if (!excludeOwn) return true;
        char own[6] = {};
        std::memcpy(own, m_Filter->trading_member_id, 5);
        // The member id is padded to five bytes. Trimmed, "AB   " compares equal to an account
        // holding "AB", which is how own orders are recognised.
        CUtility::TrimRight(own);
        return std::strncmp(record.account_number, own, sizeof record.account_number) != 0;
    }
    if (std::strcmp(client, "ALL") == 0) return true;
    return Equal(client, record.account_number, 11);
}

bool COSOrdersFO::PositionTaken(const ldb_order_info& record) const {
    switch (m_Filter->position) {
    case '1': return record.open_close == 'O';
    case '2': return record.open_close == 'C';
    default: return true;
    }
}

bool COSOrdersFO::FilterTaken(const ldb_order_info& record) const {
    if (!ClientTaken(record, true) || !PositionTaken(record)) return false;
    // An order type of 0 takes all types; otherwise the code worked out from the record must
    // match.
    return m_Filter->order_type == 0 || m_Filter->order_type == orderfields::OrderTypeCode(record);
}

// Returns 1 to take a record. A record of another contract also sets stop, which tells the walk to
// end; the other refusals only skip the record.
int COSOrdersFO::TestRecord(const ORDER_CRITERIA_KEY* key, const ldb_order_info* r, int side, int* stop,
                            int walkMode) {
    if (!Equal(r->symbol, key->symbol, sizeof r->symbol) ||
        !Equal(r->instrument_name, key->instrument_name, sizeof r->instrument_name) ||
        r->expiry_date != key->expiry_date || r->strike_price != key->strike_price ||
        !Equal(r->option_type, key->option_type, sizeof r->option_type)) {
        *stop = 1;
        return 0;
    }
    if (!Outstanding(*r) || r->row_kind == rowkind::kSuperseded || r->buy_sell != side) return 0;
    if (!BookTypeTaken(r->book_type)) return 0;
    // Rows sharing the boundary's price and time: only those beyond the
    // boundary row in order-number order belong to the page.
    const int index = side - 1;
    // With the last shown row at price -10050, time 500 and order 12, a record at the same price
    // and time is skipped up to order 12 and taken from 13 on. Without this, rows of the page
    // before would appear twice.
    if (walkMode == kWalkNext && WalkPrice(*r) == WalkPrice(m_Last[index]) &&
        r->activity_time == m_Last[index].activity_time && r->order_number <= m_Last[index].order_number)
        return 0;
    // The mirror case for moving back: at the first row's price and time only lower order numbers
    // are taken.
    if (walkMode == kWalkPrev && WalkPrice(*r) == WalkPrice(m_First[index]) &&
        r->activity_time == m_First[index].activity_time && r->order_number >= m_First[index].order_number)
        return 0;
    return FilterTaken(*r) ? 1 : 0;
}

// Judges records for both sides' totals, so there is no side or boundary test. The contract comes
// from the filter and not from the key, and a record with strike -1 passes besides one with the
// strike asked.
int COSOrdersFO::TestTotalsRecord(const ORDER_CRITERIA_KEY*, const ldb_order_info* r, int* stop) {
    const INQ_CRITERIA_LEG& c = *m_Filter->criteria;
    const int32_t strike = CriteriaStrike();
    if (!Equal(r->symbol, c.symbol, sizeof r->symbol) ||
        !Equal(r->instrument_name, c.instrument_name, sizeof r->instrument_name) ||
        !Equal(r->option_type, c.option_type, sizeof r->option_type) || r->expiry_date != CriteriaExpiry() ||
        (r->strike_price != strike && r->strike_price != -1)) {
        *stop = 1;
        return 0;
    }
    if (!Outstanding(*r) || r->row_kind == rowkind::kSuperseded) return 0;
    return BookTypeTaken(r->book_type) && FilterTaken(*r) ? 1 : 0;
}

// Returns 0 to accept a record's contract and 1 to pass it over, the opposite of TestRecord.
int COSOrdersFO::TestNewContract(const ORDER_CRITERIA_KEY* key, const ldb_order_info* r,
                                 const char optionTypeFilter[3]) {
    if (r->row_kind != rowkind::kCurrent || !Equal(r->instrument_name, key->instrument_name, sizeof r->instrument_name))
        return 1;
    // A filter starting with "AL" lets a step cross to other option types; otherwise it stays
    // within the key's own.
    if (!Equal(r->option_type, key->option_type, 3) && std::strncmp(optionTypeFilter, "AL", 2) != 0) return 1;
    const bool sameContract = r->expiry_date == key->expiry_date && r->strike_price == key->strike_price &&
                              Equal(r->option_type, key->option_type, 3) &&
                              Equal(r->symbol, key->symbol, sizeof r->symbol);
    // Orders of the contract being left are passed over, or a step would stop where it began.
    if (sameContract) return 1;
    if (!Outstanding(*r) || !BookTypeTaken(r->book_type)) return 1;
    // The record test's client and order-type rules, so that stepping never
    // stops at a contract whose page would be empty.
    return FilterTaken(*r) ? 0 : 1;
}

// ---- Rows ----------------------------------------------------------------------

const char* COSOrdersFO::BookTypeText(int16_t bookType, int16_t stopLossVariant) {
    switch (bookType) {
    case 1: return "RL";
    case 2: return "ST";
    case 3: return stopLossVariant == 1 ? "MT" : "SL";
    case 4: return "NT";
    case 5: return "OL";
    case 6: return "RD";
    case 7: return "AU";
    default: return "";
    }
}

void COSOrdersFO::MakePriceText(RECORD_DATA& row, int side, int decimals) {
    // This price marks an order at the open: the highest value for a buy, and 0 for a sell.
    const int32_t openSentinel = side == 1 ? kHighest : 0;
    // Tested first because an auction sell at 0 would otherwise match the sell mark below and read
    // ATO instead of ATA.
    if (row.book_type == kBookAuction && row.price == 0) {
        CopyText(row.price_text, "ATA");
    } else if (row.book_type != kBookStopLoss && (row.market_price_flag == '1' || row.price == openSentinel)) {
        CopyText(row.price_text, "ATO");
    } else if (row.book_type != kBookStopLoss && row.market_price_flag == '2' && row.price == 0) {
        CopyText(row.price_text, "Market");
    } else {
        char text[32] = {};
        // Stop-loss rows show their trigger price, the one they are placed by in the book.
        CUtility::FormatPriceText(row.book_type == kBookStopLoss ? row.trigger_price : row.price, text, decimals, 1);
        CopyText(row.price_text, text);
    }
}

void COSOrdersFO::AddRow(const ldb_order_info* r, int side, void* rows) {
    RECORD_DATA row{};
    // The id is the session user's and is not read from the record.
    row.user_id = m_Session.user_id;
    row.book_type = r->book_type;
    row.stop_loss_variant = orderfields::StopLossVariant(*r);
    std::memcpy(row.account, r->account_number, sizeof row.account);
    // Ends the account text even when the record's field fills all its bytes, at the cost of the
    // last character.
    row.account[sizeof row.account - 1] = '\0';
    row.order_number = r->order_number;
    row.quantity = r->quantity_remaining;
    row.time_stamp = r->activity_time;
    row.pro_client = r->pro_client;
    if (side == 1) {
        // Undoes the negation of stored buy prices, so -10050 is shown as 10050. Sell prices below
        // are copied unchanged.
        row.price = r->signed_price == 0 ? 0 : -r->signed_price;
        if (r->book_type == kBookStopLoss) row.trigger_price = -r->signed_trigger_price;
    } else if (r->book_type == kBookStopLoss) {
        row.trigger_price = r->signed_trigger_price;
    } else {
        row.price = r->signed_price;
    }
    const char flag = orderfields::MarketPriceFlag(*r);
    row.market_price_flag = flag == '1' || flag == '2' ? flag : '0';
    CopyText(row.book_type_text, BookTypeText(row.book_type, row.stop_loss_variant));
    row.open_close = r->open_close;
    row.cover_uncover = r->cover_uncover;
    // Kept in the object as well, because rows from the host are formatted with the same
    // m_Decimals.
    m_Decimals = m_Utility.GetPriceDecimals(std::string(r->symbol, strnlen(r->symbol, sizeof r->symbol)));
    MakePriceText(row, side, m_Decimals);
    // The untyped pointer must be the vector that Walk handed to the database call.
    static_cast<std::vector<RECORD_DATA>*>(rows)->push_back(row);
}

// ---- Fetches ---------------------------------------------------------------------

void COSOrdersFO::WalkPage(int walkMode, const ORDER_CRITERIA_KEY& key, std::vector<RECORD_DATA>& rows, int side,
                           int16_t mode) {
    // The database calls back into this object for each record and is given both boundary arrays,
    // which hold the rows the next move starts from.
    m_Db.GetAllFOLDBOORecords(walkMode, &key, &rows, kOsPageRows, side, this, m_First, m_Last, mode, 0, m_AtStart);
}

void COSOrdersFO::WalkTotals(const ORDER_CRITERIA_KEY& key) {
    m_Db.GetFOOOTotals(&key, m_Totals, static_cast<int16_t>(m_BookType), this);
}

int COSOrdersFO::WalkNewContract(NEW_SECURITY_BLOCK& block) { return m_Db.GetNewSecurityFO(&block); }

void COSOrdersFO::Walk(std::vector<RECORD_DATA>& rows, int side, int walkMode, const ORDER_CRITERIA_KEY& key) {
    // Fetches reuse one vector for both sides, so rows of the buy side must not remain when the
    // sell side is walked.
    rows.clear();
    // The index is the one of the book asked (the stop-loss book has its
    // own), not the one of the key's start book type: the last page of a
    // merged regular lot starts at book type 3 and a next page at the
    // boundary's book type less one.
    WalkPage(walkMode, key, rows, side, static_cast<int16_t>(m_BookType == kBookStopLoss ? kBookStopLoss : 0));
    if (walkMode == kWalkPrev || walkMode == kWalkLast) {
        // Backward walks meet the rows latest first.
        std::reverse(rows.begin(), rows.end());
        // The first row met going back is the bottom of the page, so after the reversal the
        // boundaries change places to keep m_First at the top. An empty walk leaves them as they
        // were.
        if (!rows.empty()) std::swap(m_First[side - 1], m_Last[side - 1]);
    }
}

ORDER_CRITERIA_KEY COSOrdersFO::WalkKey(int side, int32_t price, int32_t time) const {
    ORDER_CRITERIA_KEY k = CriteriaKey();
    k.buy_sell = static_cast<int16_t>(side);
    k.signed_price = price;
    k.activity_time = time;
    return k;
}

void COSOrdersFO::FetchFirstPage(std::vector<RECORD_DATA>& rows, int side) {
    // Buys start at the lowest signed price, which is the highest price bid, and sells at 0, so
    // both sides begin with the best price.
    Walk(rows, side, kWalkFirst, WalkKey(side, side == 1 ? kLowestPrice : 0, 0));
    m_AtStart[side - 1] = 1;
}

void COSOrdersFO::FetchNextPage(std::vector<RECORD_DATA>& rows, int side) {
    // A reference to the boundary that the walk may replace, so the key is completed from it
    // before Walk is called.
    const ldb_order_info& last = m_Last[side - 1];
    ORDER_CRITERIA_KEY k = WalkKey(side, WalkPrice(last), last.activity_time);
    // Just before the boundary's key, so that rows sharing its price and time
    // are met again and the record test keeps those not shown yet.
    k.book_type = static_cast<int16_t>((m_BookType == 0 ? last.book_type : m_BookType) - 1);
    Walk(rows, side, kWalkNext, k);
    // Fewer than a full page means the side has run out. A page that is exactly full leaves this
    // unset, and the end is then found by the next move down.
    if (rows.size() < kOsPageRows) m_AtEnd[side - 1] = 1;
}

void COSOrdersFO::FetchPrevPage(std::vector<RECORD_DATA>& rows, int side) {
    const ldb_order_info& first = m_First[side - 1];
    ORDER_CRITERIA_KEY k = WalkKey(side, WalkPrice(first), first.activity_time);
    // For all books the boundary's own book is needed to place the key; a single book is already
    // in it.
    if (m_BookType == 0) k.book_type = first.book_type;
    Walk(rows, side, kWalkPrev, k);
    // If two rows remain before the page, showing just those would leave gaps, so the first page
    // is read again from the top. With no rows at all nothing is read again, and the empty result
    // reaches TurnPage.
    if (rows.size() < kOsPageRows) {
        m_AtStart[side - 1] = 1;
        // Too few before the page: show the book's first page instead.
        if (!rows.empty()) FetchFirstPage(rows, side);
    }
}

void COSOrdersFO::FetchLastPage(std::vector<RECORD_DATA>& rows, int side) {
    // After every order of the side, whatever its price and time.
    ORDER_CRITERIA_KEY k = WalkKey(side, kHighest, kHighest);
    // The key's book must sort after the books wanted. A merged query takes books 1 and 2, so its
    // key stands at 3; with all books it stands at 8.
    if (m_BookType == 0)
        k.book_type = kBookAllLast;
    else if (m_BookType == 1 && m_Session.merge_book_types == 1)
        k.book_type = kBookStopLoss;
    Walk(rows, side, kWalkLast, k);
    // Set however many rows were found, since this page ends the list by definition.
    m_AtEnd[side - 1] = 1;
}

// ---- Moves -------------------------------------------------------------------------

void COSOrdersFO::PutRows(const std::vector<RECORD_DATA>& rows, RECORD_DATA* out, int16_t& count) {
    // Holds the count to the size of the fixed page arrays.
    count = static_cast<int16_t>(std::min<size_t>(rows.size(), kOsPageRows));
    for (int i = 0; i < count; ++i) out[i] = rows[static_cast<size_t>(i)];
}

// Loads both sides into the engine's own rows, which FillPage copies out later, and reports in
// shortSide which sides came up with less than a full page.
void COSOrdersFO::LoadStored(FetchFn fetch, int32_t (&shortSide)[2]) {
    std::vector<RECORD_DATA> rows;
    RECORD_DATA* const out[2] = {m_BuyRows, m_SellRows};
    int16_t* const counts[2] = {&m_BuyCount, &m_SellCount};
    for (int s = 0; s < 2; ++s) {
        (this->*fetch)(rows, s + 1);
        PutRows(rows, out[s], *counts[s]);
        // Written as 0 or 1 for both sides, so flags left by an earlier contract are replaced.
        shortSide[s] = *counts[s] < kOsPageRows;
    }
}

// Writes straight into the caller's page and leaves the engine's stored rows alone, unlike
// LoadStored.
void COSOrdersFO::FetchSides(FetchFn fetch, OS_PAGE_DATA& page, const int32_t* skip) {
    std::vector<RECORD_DATA> rows;
    RECORD_DATA* const out[2] = {page.buy_rows, page.sell_rows};
    int16_t* const counts[2] = {&page.buy_count, &page.sell_count};
    for (int s = 0; s < 2; ++s) {
        // A side already at its end keeps the rows and count it shows while the other side turns.
        if (skip && skip[s]) continue;
        (this->*fetch)(rows, s + 1);
        PutRows(rows, out[s], *counts[s]);
    }
}

void COSOrdersFO::ReadMarketStatus() {
    ldb_security_info s{};
    const int32_t all = m_AllContracts;
    // The lookup refuses all-contract inquiries, but by now the criteria name a single contract.
    // The flag is lowered for the call and put back after it.
    m_AllContracts = 0;
    if (LookupContract(s))
        for (int i = 0; i < 4; ++i) m_MarketStatus[i] = s.market_state[i].status;
    m_AllContracts = all;
}

void COSOrdersFO::LocalLoad() {
    if (m_AllContracts) m_HostFlag = 0;
    // After a first page a short side has nothing beyond it, so the result goes into m_AtEnd. The
    // totals must come after this, since their key depends on the row counts it sets.
    LoadStored(&COSOrdersFO::FetchFirstPage, m_AtEnd);
    ReadMarketStatus();
    ComputeTotals();
}

void COSOrdersFO::ComputeTotals() {
    ORDER_CRITERIA_KEY k = WalkKey(1, kLowestPrice, 0);
    k.ca_level = 0;
    if (m_BookType == 0) k.book_type = m_BuyCount > 0 && m_SellCount > 0 ? 1 : 0;
    // Cleared before each walk, so that repeated moves do not add to the former totals.
    m_Totals[0] = m_Totals[1] = 0;
    WalkTotals(k);
}

// Finds the nearest contract with matching orders in the given direction and makes it the current
// one. Returns 0 on success or else the message to show.
int COSOrdersFO::StepContract(int direction) {
    NEW_SECURITY_BLOCK block{};
    block.direction = direction;
    // To go on, the key uses side 3 with the highest price and time, behind the buys of side 1 and
    // the sells of side 2 of the current contract. First and previous steps start ahead of its
    // orders.
    block.criteria = direction == kStepNext ? WalkKey(3, kHighest, kHighest) : WalkKey(1, kLowestPrice, 0);
    block.criteria.ca_level = 0;
    // A symbol starting with a blank also means all contracts; making it empty lets the first step
    // search from the beginning.
    if (m_AllContracts && direction == kStepFirst && block.criteria.symbol[0] == ' ') block.criteria.symbol[0] = 0;
    OO_CONTRACT_TEXT text{};
    int message = 0;
    block.text = &text;
    block.book_filter = static_cast<int16_t>(m_BookType);
    block.message_id = &message;
    block.window = this;
    // The walk can fail by its return value or by a message. The message wins, and without one the
    // answer follows from the direction.
    if (WalkNewContract(block) != 0 || message != 0)
        return message != 0 ? message : (direction == kStepFirst ? kOsNoOutstanding
                                                                  : direction == kStepPrev ? kOsFirstPage
                                                                                           : kOsEndOfList);
    // From here the filter names the contract found. Later keys, lookups and titles are built from
    // these criteria, so the caller sees the change too.
    INQ_CRITERIA_LEG& c = *m_Filter->criteria;
    // The length is bounded because the text may fill its field without a terminator; the same
    // holds for the fields below.
    CopyText(c.instrument_name, std::string(text.instrument_name, strnlen(text.instrument_name, 7)).c_str());
    CopyText(c.symbol, std::string(text.symbol, strnlen(text.symbol, 11)).c_str());
    CopyText(c.series, text.series[0] != '\0' ? std::string(text.series, strnlen(text.series, 3)).c_str() : "XX");
    CopyText(c.expiry_date, std::string(text.expiry_text, strnlen(text.expiry_text, 12)).c_str());
    CopyText(c.strike_price, std::string(text.strike_text, strnlen(text.strike_text, 12)).c_str());
    CopyText(c.option_type, std::string(text.option_type, strnlen(text.option_type, 3)).c_str());
    CopyText(c.ca_level, std::string(text.ca_level_text, strnlen(text.ca_level_text, 40)).c_str());
    return 0;
}

void COSOrdersFO::Navigate(int key, OS_PAGE_DATA& page, int& newContract, int& result, OS_FILTER& filter) {
    m_Filter = &filter;
    // On the host path nothing in the page changes now: the result says whether to wait, and
    // OnHostReply delivers the rows.
    if (m_HostFlag) {
        result = SendHost(key);
        return;
    }
    switch (key) {
    case kOsKeyPageUp: PageUp(key, page, newContract, result); break;
    case kOsKeyPageDown: PageDown(key, page, newContract, result); break;
    case kOsKeyEnd: End(key, page, newContract, result); break;
    case kOsKeyHome: Home(key, page, newContract, result); break;
    default: return;
    }
    // The totals are read again after each local move, and copied out because a plain page turn
    // does not go through FillPage.
    ComputeTotals();
    page.buy_total = m_Totals[0];
    page.sell_total = m_Totals[1];
}

// Serves both directions. The flags named there tell which sides have reached the end being moved
// to, and those named away belong to the opposite end: for Page Down they are m_AtEnd and
// m_AtStart.
void COSOrdersFO::TurnPage(int direction, OS_PAGE_DATA& page, int& newContract, int& result) {
    const bool next = direction == kStepNext;
    int32_t (&there)[2] = next ? m_AtEnd : m_AtStart;
    int32_t (&away)[2] = next ? m_AtStart : m_AtEnd;
    if (there[0] && there[1]) {
        StepAcross(direction, there, away, page, newContract, result);
        return;
    }
    // With buys at the end and sells not, only the sells are fetched and the buys stay on display.
    FetchSides(next ? &COSOrdersFO::FetchNextPage : &COSOrdersFO::FetchPrevPage, page, there);
    // Moving back and finding no rows on either side of a single contract means the first page was
    // already shown. In other cases the page has left the opposite end, so its flags are lowered.
    if (!next && !m_AllContracts && page.buy_count == 0 && page.sell_count == 0)
        result = kOsFirstPage;
    else
        away[0] = away[1] = 0;
}

void COSOrdersFO::StepAcross(int direction, int32_t (&there)[2], int32_t (&away)[2], OS_PAGE_DATA& page,
                             int& newContract, int& result) {
    const bool next = direction == kStepNext;
    // A single contract has no neighbour to step to, so the end is simply reported.
    if (!m_AllContracts) {
        result = next ? kOsEndOfList : kOsFirstPage;
        return;
    }
    // Raised before the step is tried, so the caller sees it even when no further contract is
    // found.
    newContract = 1;
    const int r = StepContract(direction);
    if (r != 0) {
        result = r;
        // No contract that way: both flags stay up, so the same key tries the step again instead
        // of fetching past the end.
        there[0] = there[1] = 1;
        return;
    }
    // A step forward opens the new contract at its first page and a step back at its last, so the
    // pages read on without a break. A short side is at once marked as having nothing further that
    // way.
    LoadStored(next ? &COSOrdersFO::FetchFirstPage : &COSOrdersFO::FetchLastPage, there);
    ReadMarketStatus();
    ComputeTotals();
    FillPage(page);
    // The new contract was entered at the near end, so the opposite key steps straight back to the
    // one just left.
    away[0] = away[1] = 1;
}

void COSOrdersFO::PageDown(int, OS_PAGE_DATA& page, int& newContract, int& result) {
    TurnPage(kStepNext, page, newContract, result);
}

void COSOrdersFO::PageUp(int, OS_PAGE_DATA& page, int& newContract, int& result) {
    TurnPage(kStepPrev, page, newContract, result);
}

void COSOrdersFO::JumpTo(FetchFn fetch, int32_t (&there)[2], int32_t (&away)[2], int alreadyThere,
                         OS_PAGE_DATA& page, int& result) {
    // Fetches only when at least one side is away from the wanted end; otherwise the page stays
    // and only the message is returned.
    if (there[0] && there[1]) {
        result = alreadyThere;
        return;
    }
    // No skip flags: both sides are read again, so that they stand at the same end of the book.
    FetchSides(fetch, page, nullptr);
    there[0] = there[1] = 1;
    away[0] = away[1] = 0;
}

void COSOrdersFO::Home(int, OS_PAGE_DATA& page, int&, int& result) {
    JumpTo(&COSOrdersFO::FetchFirstPage, m_AtStart, m_AtEnd, kOsFirstPage, page, result);
}

void COSOrdersFO::End(int, OS_PAGE_DATA& page, int&, int& result) {
    JumpTo(&COSOrdersFO::FetchLastPage, m_AtEnd, m_AtStart, kOsEndOfList, page, result);
}

// ---- Page data -------------------------------------------------------------------

void COSOrdersFO::MakeTitle(char* title) const {
    // Books outside 5, 6 and 7 are all titled NORMAL.
    const char* marketType = m_BookType == 5 ? "ODDLOT" : m_BookType == 6 ? "RETDEBT" : m_BookType == 7 ? "AUCTION"
                                                                                                        : "NORMAL";
    const INQ_CRITERIA_LEG& c = *m_Filter->criteria;
    std::string t = std::string(marketType) + "\t\t" + c.instrument_name + "\t" + c.symbol + "\t" + c.expiry_date +
                    "\t";
    // Strike and option type are added only when the instrument's code is 1001 or more; for lower
    // codes the title ends after the expiry.
    if (CUtility::LookupNameCode(c.instrument_name) >= 1001)
        t += std::string(c.strike_price) + "\t" + c.option_type + "\t";
    // The title buffer must hold 100 bytes; longer text is cut there and still terminated.
    std::snprintf(title, 100, "%s", t.c_str());
}

// Copies the stored state into the page. The whole row arrays are copied, so the counts say how
// many rows are valid and those beyond may be left from earlier pages.
void COSOrdersFO::FillPage(OS_PAGE_DATA& page) const {
    MakeTitle(page.title);
    page.buy_count = m_BuyCount;
    page.sell_count = m_SellCount;
    std::copy(std::begin(m_BuyRows), std::end(m_BuyRows), page.buy_rows);
    std::copy(std::begin(m_SellRows), std::end(m_SellRows), page.sell_rows);
    page.buy_total = m_Totals[0];
    page.sell_total = m_Totals[1];
    page.filled = 1;
}
