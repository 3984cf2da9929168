/*
 * Runs the derivatives engine over auction order records. Each walk callback copies its record
 * into the order layout, lets the derivatives test judge it and then also compares the auction
 * number that Query stored. The page walk converts the boundary rows to the auction layout and
 * back, so the paging state stays in the base class. Keys and contract descriptions carry series
 * GS and expiry -1.
 */
#include "orderbook/COSOrdersCM.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "localdb/CKorvexDB.h"
#include "runtime/CUtility.h"

namespace {

constexpr int16_t kBookAuction = 7;
constexpr int32_t kBookAllMarkets = 9;

template <size_t N>
void CopyText(char (&out)[N], const char* in) {
    std::snprintf(out, N, "%s", in ? in : "");
}

}  // namespace

COSOrdersCM::COSOrdersCM(CKorvexDB& db, IOsContractLookup& contracts, const CUtility& utility,
                         const OS_SESSION& session)
    : COSOrdersFO(db, contracts, utility, session) {}

int COSOrdersCM::Query(OS_FILTER& filter, int& result, OS_PAGE_DATA& page) {
    // Stored before the base query runs, because that query may load the page and the callbacks
    // compare records with this number. Text without a number gives 0, which takes records whose
    // auction number is 0.
    m_AuctionNumber = std::atoi(filter.criteria->auction_number);
    return COSOrdersFO::Query(filter, result, page);
}

// The auction record is the first 296 bytes of the order record: the
// derivatives tests read it through that layout.
ldb_order_info COSOrdersCM::AsOrder(const ldb_auction_order_info& record) {
    static_assert(sizeof(ldb_auction_order_info) <= sizeof(ldb_order_info));
    // Fields beyond the shorter auction record stay zero in the result.
    ldb_order_info out{};
    std::memcpy(static_cast<void*>(&out), &record, sizeof record);
    return out;
}

void COSOrdersCM::FillContractDesc(CONTRACT_DESC& d) const {
    COSOrdersFO::FillContractDesc(d);
    CopyText(d.series, "GS");
    d.expiry_date = -1;
}

ORDER_CRITERIA_KEY COSOrdersCM::CriteriaKey() const {
    ORDER_CRITERIA_KEY k = COSOrdersFO::CriteriaKey();
    CopyText(k.series, "GS");
    k.expiry_date = -1;
    // Only the auction book puts its number into the page key; for the other books the key holds 0
    // and AuctionTaken alone compares the number.
    k.auction_number = static_cast<int16_t>(BookType() == kBookAuction ? m_AuctionNumber : 0);
    return k;
}

int COSOrdersCM::TestRecord(const ORDER_CRITERIA_KEY* key, const ldb_auction_order_info* record, int side, int* stop,
                            int walkMode) {
    const ldb_order_info r = AsOrder(*record);
    const int taken = COSOrdersFO::TestRecord(key, &r, side, stop, walkMode);
    // A wrong auction number skips the record without setting stop, so the walk goes on to the
    // next one.
    return taken && AuctionTaken(*record) ? 1 : 0;
}

void COSOrdersCM::AddRow(const ldb_auction_order_info* record, int side, void* rows) {
    const ldb_order_info r = AsOrder(*record);
    COSOrdersFO::AddRow(&r, side, rows);
}

int COSOrdersCM::TestTotalsRecord(const ORDER_CRITERIA_KEY* key, const ldb_auction_order_info* record, int* stop) {
    const ldb_order_info r = AsOrder(*record);
    const int taken = COSOrdersFO::TestTotalsRecord(key, &r, stop);
    return taken && AuctionTaken(*record) ? 1 : 0;
}

int COSOrdersCM::TestNewContract(const ORDER_CRITERIA_KEY* key, const ldb_auction_order_info* record,
                                 const char optionTypeFilter[3]) {
    const ldb_order_info r = AsOrder(*record);
    // The sense is reversed here: 1 passes the record over and 0 accepts its contract.
    if (COSOrdersFO::TestNewContract(key, &r, optionTypeFilter) != 0) return 1;
    return AuctionTaken(*record) ? 0 : 1;
}

void COSOrdersCM::WalkPage(int walkMode, const ORDER_CRITERIA_KEY& key, std::vector<RECORD_DATA>& rows, int side,
                           int16_t mode) {
    // The walk reads and updates boundaries in the auction layout, so both sides are converted
    // before it and written back after it. Without the copy back the next page would start from
    // old rows.
    ldb_auction_order_info first[2] = {};
    ldb_auction_order_info last[2] = {};
    for (int i = 0; i < 2; ++i) {
        std::memcpy(static_cast<void*>(&first[i]), &m_First[i], sizeof first[i]);
        std::memcpy(static_cast<void*>(&last[i]), &m_Last[i], sizeof last[i]);
    }
    m_Db.GetAllCMLDBOORecords(walkMode, &key, &rows, kOsPageRows, side, this, first, last, mode, m_AtStart);
    for (int i = 0; i < 2; ++i) {
        m_First[i] = AsOrder(first[i]);
        m_Last[i] = AsOrder(last[i]);
    }
}

void COSOrdersCM::WalkTotals(const ORDER_CRITERIA_KEY& key) {
    // The caller's key is const, so the number goes into a copy. It is set for whatever book is
    // asked, unlike in CriteriaKey.
    ORDER_CRITERIA_KEY k = key;
    k.auction_number = static_cast<int16_t>(m_AuctionNumber);
    m_Db.GetCMOOTotals(&k, m_Totals, static_cast<int16_t>(BookType()), this);
}

int COSOrdersCM::WalkNewContract(NEW_SECURITY_BLOCK& block) {
    NEW_SECURITY_AUCTION_BLOCK auction{};
    auction.direction = block.direction;
    auction.criteria = block.criteria;
    auction.criteria.auction_number = static_cast<int16_t>(m_AuctionNumber);
    auction.text = block.text;
    auction.book_filter = block.book_filter;
    auction.message_id = block.message_id;
    // The walk calls back through this object's auction interface, so the tests above decide which
    // contract is found.
    auction.window = this;
    return m_Db.GetNewSecurityCMAuction(&auction);
}

void COSOrdersCM::MakeTitle(char* title) const {
    static const char* const kMarkets[] = {"Normal", "OddLot", "Spot", "AUCTION"};
    // Books 1 to 4 share the first market, so book 2 gives "Normal"; book 9 lists all four names
    // and has no status letter.
    const int32_t book = BookType();
    std::string t;
    int market = -1;
    if (book >= 1 && book <= 4) market = 0;
    else if (book == 5) market = 1;
    else if (book == 6) market = 2;
    else if (book == kBookAuction) market = 3;
    if (market >= 0) {
        t = std::string(kMarkets[market]) + "\t";
    } else if (book == kBookAllMarkets) {
        for (const char* name : kMarkets) t += std::string(name) + "\t";
    }
    char letter[14] = {};
    // The market index also selects the status, so the order of kMarkets must match that of the
    // status array.
    if (market >= 0) CUtility::GetMarketStatusLetter(MarketStatus()[market], market == 3 ? 0 : 1, letter);
    const INQ_CRITERIA_LEG& c = *Filter().criteria;
    t += std::string("\t") + letter + "\t" + c.instrument_name + "\t" + c.symbol + "\tGS\t";
    std::snprintf(title, 100, "%s", t.c_str());
}
