#include "trades/CCMPrevTrd.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/InquirySessionValues.h"
#include "inquiry/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/TextIds.h"
#include "trades/TextIds.h"
#include "trades/PrevTradesTotals.h"

namespace {

bool BlankSymbol(const char* symbol) {
    std::string s(symbol, strnlen(symbol, 11));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s.empty() || s == "SYMBOL";
}

// The auction number of a trade record (0 in the derivatives book).
int16_t RecordAuctionNumber(const ldb_order_info& r) { return r.auction_number; }

}  // namespace

int CCMPrevTrd::TestRecord(ldb_auction_order_info* record, int, int) {
    ldb_order_info r = AsOrderRecord(*record);
    return TestCommon(r);
}

int CCMPrevTrd::TestTotalsRecord(const ldb_auction_order_info* record) {
    return Passes(AsOrderRecord(*record)) ? 1 : 0;
}

int CCMPrevTrd::Search(PREVTRD_CRITERIA criteria) {
    INQ_CRITERIA_LEG& c = *criteria.contract;
    if (!BlankSymbol(c.symbol)) {
        char instrument[7] = {};
        if (m_Db.GetInstrument(c.symbol, c.series, instrument) == 0 && instrument[0] != '\0')
            std::memcpy(c.instrument_name, instrument, sizeof instrument);
    }
    return CFOPrevTrd::Search(criteria);
}

void CCMPrevTrd::WalkIndex(int walkMode) { WalkIndexOf<ldb_auction_order_info, IAuctionPrevTradesWindow>(walkMode); }

void CCMPrevTrd::AddTotals(const ORDER_INDEX_G_KEY& key) { AddTotalsOf<ldb_auction_order_info>(key); }

int CCMPrevTrd::ReadTrade(int how, const ORDER_PREV_TRADES_KEY* key, ldb_order_info& out) {
    ldb_auction_order_info r{};
    const int read = ReadTradeOf(how, key, r);
    if (read == 0) out = AsOrderRecord(r);
    return read;
}

// A capital-market contract is its instrument, symbol and series.
bool CCMPrevTrd::SameContract(const ldb_order_info& r) const {
    return std::strncmp(r.instrument_name, m_Key.instrument_name, sizeof r.instrument_name) == 0 &&
           std::strncmp(r.symbol, m_Key.symbol, sizeof r.symbol) == 0 &&
           std::strncmp(r.series, m_Key.series, sizeof r.series) == 0 && r.market_type == m_Key.market_type;
}

bool CCMPrevTrd::Passes(const ldb_order_info& r) const {
    if (!CFOPrevTrd::Passes(r)) return false;
    const int16_t auction = KeyAuctionNumber();
    return auction == 0 || RecordAuctionNumber(r) == auction;
}

CONTRACT_DESC CCMPrevTrd::ContractDesc() const {
    const INQ_CRITERIA_LEG& c = *m_Criteria.contract;
    CONTRACT_DESC d{};
    std::memcpy(d.instrument_name, c.instrument_name, sizeof d.instrument_name);
    d.instrument_name[6] = '\0';
    std::memcpy(d.symbol, c.symbol, sizeof d.symbol);
    d.symbol[10] = '\0';
    std::memcpy(d.series, c.series, 2);
    d.expiry_date = -1;
    d.strike_price = -1;
    std::memcpy(d.option_type, "XX", 3);
    d.ca_level = 0;
    return d;
}

int CCMPrevTrd::NoFirstContractText() const { return kTextNoTradesForAuction; }

bool CCMPrevTrd::StartsBrowse(INQ_CRITERIA_LEG& c) {
    if (!BlankSymbol(c.symbol)) return false;
    c.symbol[0] = '\0';
    c.series[0] = '\0';
    m_ContractText.symbol[0] = '\0';
    m_ContractText.series[0] = '\0';
    return true;
}

int CCMPrevTrd::CheckContract(INQ_CRITERIA_LEG&) {
    ldb_security_info contract{};
    return ReadContract(contract) ? 0 : kTextNotAValidContract;
}

int CCMPrevTrd::AfterContractCheck() {
    if (m_Browse && (m_BranchId != InquirySessionValues::BranchId(m_Session) || m_DealerId != m_Session.m_UserId))
        return kTextSymbolRequired;
    if (m_MarketType == 4 && KeyAuctionNumber() == 0) return kTextAuctionNumberMustBeEntered;
    return 0;
}

int CCMPrevTrd::FirstRequestRefusal() const {
    return m_Request.auction_number == 0 ? kTextAuctionNumberMustBeEntered : 0;
}

int16_t CCMPrevTrd::KeyAuctionNumber() const {
    return m_MarketType == 4 ? static_cast<int16_t>(std::atoi(m_Criteria.contract->auction_number)) : int16_t{0};
}
