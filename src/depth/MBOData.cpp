// The market by order window's data path: the book messages (7200 broadcast,
// 1011 reply) and status messages (6013, 6581, 7305, 7340) it takes, checked
// against the bound contract and the bytes that arrived, kept as the header
// block and the two book copies, and written into the grids with the colour
// of how each value moved.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/CMBOCM.h"
#include "common/FieldText.h"
#include "common/HostMessage.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "depth/CMBO.h"
#include "depth/MBOBookRecord.h"
#include "depth/DepthWindow.h"
#include "app/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGridCtrl.h"

namespace {

constexpr double kFO = CUtility::kCdPriceScale;
constexpr size_t kOrdersAt = 96;  // P+56: ten entries of 18 bytes
constexpr size_t kEntrySize = 18;
constexpr uint8_t kAllOrNone = 0x40, kMinimumFill = 0x80;

using depth::Le16;
using depth::Le32;
using depth::LeDouble;
using depth::Reverse;

using localdb::FieldText;
template <size_t N, size_t M>
void CopyText(char (&to)[N], const char (&from)[M]) {
    std::memset(to, 0, N);
    std::memcpy(to, from, std::min(N - 1, M));
}

using depth::Db;

std::string Price(int32_t price, int decimals) {
    char text[CUtility::kPriceTextSize] = {};
    CUtility::FormatPriceText(price, text, decimals, 1);
    return text;
}
std::string Quantity(double value) {
    if (value > 999999999) return "***";
    char text[32];
    std::snprintf(text, sizeof text, "%9.0f", value);
    return text;
}
using depth::CellNumber;
// Palette 2 higher, 1 lower, 0 equal or nothing shown before.
int Movement(double now, double before) { return before != 0 && now > before ? 2 : before != 0 && now < before ? 1 : 0; }

// Where the book message's fields lie past the order entries, by code.
struct Tail {
    size_t buyTotal, sellTotal, high, low, end;
};
constexpr Tail k7200Tail{376, 384, 402, 406, CMBOCM::kBookLength};
constexpr Tail k1011Tail{276, 284, 294, 298, CMBOCM::kReplyLength};

}  // namespace

// ---- Taking a message ---------------------------------------------------------------------------

LRESULT CMBO::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 0;
    const CPooledMessage message(wParam, lParam);
    return message ? TakeHostData(message.data(), message.length(), static_cast<int>(wParam & 0xFF)) : 0;
}

int CMBO::TakeHostData(uint8_t* m, size_t length, int market) {
    if (!m || length < 40 || !m_hWnd || !IsWindowVisible()) return 0;
    if (Le16(m + 12) != 0) {
        std::string text = CUtility::GetReplyErrorText(m, length, static_cast<int16_t>(market), 0);
        CUtility::ShowMessage(m_hWnd, 0, MB_OK | MB_ICONWARNING, 0, text.c_str());
        return 0;
    }
    m_nMarket = market;
    switch (Le16(m + 10)) {
        case TC_BCAST_MARKET_PICTURE:
        case TC_MBO_INQUIRY_REPLY: return ApplyBookMessage(m, length);
        case TC_MARKET_OPEN_MSG: return ApplyMarketOpen(m, length);
        case TC_BCAST_AUCTION_STATUS: return ApplyAuctionStatus(m, length);
        case TC_CONTRACT_UPDATE:
        case TC_CONTRACT_UPDATE_2: return ApplySecurityStatus(m, length);
        default: return 0;
    }
}

void CMBO::ClearBook() {
    ClearHeaderBlock(m_Header);
    ::ClearBook(m_BookB);
}

int CMBO::ApplyBookMessage(uint8_t* m, size_t length) {
    const bool broadcast = Le16(m + 10) == TC_BCAST_MARKET_PICTURE;
    const Tail& tail = broadcast ? k7200Tail : k1011Tail;
    // A message shorter than its code's fields is released unread.
    if (length < tail.end) return 0;
    if (broadcast || m_nByteOrderFlag) {
        CMBOCM::SwapBookPacket(m, length);
        for (size_t at : {74, 76, 78}) Reverse(m + at, 2);
        for (size_t at : {80, 84, 88, 92}) Reverse(m + at, 4);
    } else {
        // The opener built this one in the PC's order; the host's later ones are not.
        m_nByteOrderFlag = 1;
    }
    if (Le32(m + 40) != m_nToken || Le16(m + 44) != m_nBookType || Le16(m + 74) != m_nAuctionNumber) return 0;
    ClearBook();
    ldb_security_info security{};
    CKorvexDB* db = Db();
    if (!db || db->GetSecurityData(m_nToken, &security) != 0) return 0;
    CopyText(m_Header.instrument_name, security.instrument_name);
    CopyText(m_Header.symbol, security.symbol);
    CopyText(m_Header.series, security.series);
    CopyText(m_Header.option_type, security.option_type);
    m_Header.expiry = security.expiry_date;
    m_Header.strike_price = security.strike_price;
    m_Header.book_type = Le16(m + 44);
    const int index = SecurityStatusIndex(m_Header.book_type);
    if (index >= 0) {
        m_Header.security_status = security.market_state[index].status;
        m_cStatusLetter = SecurityStatusLetter(m_Header.security_status, m_cStatusLetter);
    }
    m_Header.total_traded_qty = Le32(m + 48);
    m_Header.last_trade_price = Le32(m + 52);
    m_Header.net_change_indicator = static_cast<char>(m[56]);
    // A derivatives broadcast carries the reference price there, the book
    // reply the percentage itself.
    m_Header.percent_change = broadcast && m_nMarket == 1 ? PercentChangeFromReference(Le32(m + 58), Le32(m + 52))
                                                          : Le32(m + 58);
    m_Header.average_price = Le32(m + 70);
    m_Header.auction_number = Le16(m + 74);
    const char status = CUtility::TypeCodeToLetter(Le16(m + 76));
    m_Header.auction_status = status == ' ' ? '\0' : status;
    m_Header.initiator_side = Le16(m + 78) == 1 ? 'B' : 'S';
    m_Header.initiator_price = Le32(m + 80);
    m_Header.initiator_qty = Le32(m + 84);
    m_Header.auction_price = Le32(m + 88);
    m_Header.auction_qty = Le32(m + 92);
    m_Header.total_buy_qty = LeDouble(m + tail.buyTotal);
    m_Header.total_sell_qty = LeDouble(m + tail.sellTotal);
    m_Header.high_price = Le32(m + tail.high);
    m_Header.low_price = Le32(m + tail.low);
    // The entries are in the host's order in every form, the local 1011's too.
    const HostMessage book{m, length};
    for (int k = 0; k < 10; ++k) {
        const size_t e = kOrdersAt + static_cast<size_t>(k) * kEntrySize;
        const bool buy = k < 5;
        BOOK_ROW& row = m_BookA[k % 5];
        if (buy) std::memset(&row, 0, sizeof row);
        BOOK_HALF& half = buy ? row.buy : row.sell;
        half.side = buy ? 1 : 2;
        half.trader_id = book.Be32(e);
        half.quantity = book.Be32(e + 4);
        half.price = book.Be32(e + 8);
        const uint8_t terms = m[e + 12];
        if (terms & kAllOrNone) std::memcpy(half.terms, "AON", 4);
        if (terms & kMinimumFill) {
            std::memset(half.terms, 0, sizeof half.terms);
            std::memcpy(half.terms, "MF", 3);
            half.min_fill_qty = book.Be32(e + 14);
        }
    }
    std::memcpy(m_BookB, m_BookA, sizeof m_BookB);
    RefreshAll();
    return 1;
}

void CMBO::RefreshAll() {
    if (!m_pGrids[kBuyBook]) return;
    FillHeaderGrids();
    auto held = [](const BOOK_HALF& h) { return h.quantity != 0 || h.price != 0 || h.orders != 0; };
    for (bool buy : {true, false}) {
        int count = 0;
        for (int r = 0; r < kBookRows; ++r)
            if (held(buy ? m_BookB[r].buy : m_BookB[r].sell)) count = r + 1;
        CGridCtrl& g = G(buy ? kBuyBook : kSellBook);
        for (int r = count; r < kBookRows; ++r)
            for (int c = 0; c < 5; ++c) g.SetCellText(r, c, "", 0);
    }
    for (int i = 0; i < 10; ++i) FillBookRow(i);
    FillTotals();
    G(kBuyBook).Invalidate();
    G(kSellBook).Invalidate();
}

void CMBO::ColourCell(Grid g, int row, int col, int entry) {
    G(g).SetCellTextColour(row, col, entry);
    G(g).SetCellBackColour(row, col, entry);
}

void CMBO::FillBookRow(int index) {
    if (!m_pGrids[kBuyBook] || index < 0 || index > 9) return;
    const bool buy = index % 2 == 1;
    const int row = index / 2;
    const BOOK_HALF& half = buy ? m_BookB[row].buy : m_BookB[row].sell;
    if (half.trader_id == 0 || half.side == 0) return;
    const Grid grid = buy ? kBuyBook : kSellBook;
    CGridCtrl& g = G(grid);
    const int priceCol = buy ? 4 : 0, fillCol = buy ? 3 : 1, termsCol = buy ? 1 : 3, traderCol = buy ? 0 : 4;
    const double before = CellNumber(g, row, priceCol) * kFO;
    std::string price;
    int entry = 0;
    if (half.price == -1 || half.price == 0) {
        price = half.price == -1 ? "ATO" : "ATA";
        entry = 3;
    } else {
        price = Price(half.price, m_nPricePrecision);
        if (before != 0 && std::llround(before) != half.price) {
            const bool better = buy ? half.price > before : half.price < before;
            entry = better ? 2 : 1;
        }
    }
    ColourCell(grid, row, priceCol, entry);
    g.SetCellText(row, priceCol, price.c_str(), 1);
    g.SetCellText(row, fillCol, Quantity(half.min_fill_qty).c_str(), 1);
    g.SetCellText(row, 2, Quantity(half.quantity).c_str(), 1);
    g.SetCellText(row, termsCol, FieldText(half.terms).c_str(), 1);
    if (row == 0) g.SetCellText(row, traderCol, half.trader_id == 1 ? "*    " : "     ", 1);
}

void CMBO::FillHeaderGrids() {
    if (!m_pGrids[kHeader]) return;
    CGridCtrl& h = G(kHeader);
    char book[8] = "";
    CUtility::GetBookTypeShortName(m_Header.book_type, book);
    h.SetCellText(0, 0, book, 1);
    h.SetCellText(0, 1, FieldText(m_Header.instrument_name).c_str(), 1);
    h.SetCellText(0, 2, FieldText(m_Header.symbol).c_str(), 1);
    const std::string series = FieldText(m_Header.series);
    h.SetCellText(0, 3, series == "XX" ? "  " : series.c_str(), 1);
    if (h.GetCellText(0, 4) == "P" && m_cStatusLetter == 'P') ColourCell(kHeader, 0, 4, 3);
    h.SetCellText(0, 4, std::string(1, m_cStatusLetter).c_str(), 1);
    if (m_cStatusLetter == ' ') m_HeaderTips[4].clear();
    ColourCell(kHeader, 0, 5, Movement(m_Header.total_traded_qty, CellNumber(h, 0, 5)));
    h.SetCellText(0, 5, std::to_string(m_Header.total_traded_qty).c_str(), 1);
    // The header is packed: its fields are copied out, never bound by reference.
    const std::pair<int, int32_t> prices[] = {{6, int32_t{m_Header.high_price}},
                                              {7, int32_t{m_Header.low_price}},
                                              {8, int32_t{m_Header.last_trade_price}},
                                              {9, int32_t{m_Header.average_price}}};
    for (auto [col, price] : prices) {
        ColourCell(kHeader, 0, col, Movement(price, std::trunc(CellNumber(h, 0, col) * kFO)));
        h.SetCellText(0, col, Price(price, m_nPricePrecision).c_str(), 1);
    }
    h.SetCellText(0, 10, std::string(1, m_Header.net_change_indicator).c_str(), 1);
    ColourCell(kHeader, 0, 11, Movement(m_Header.percent_change, std::trunc(CellNumber(h, 0, 11) * 100)));
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.2f", m_Header.percent_change / 100.0);
    h.SetCellText(0, 11, percent, 1);
    if (m_nBookType != 7) return;
    CGridCtrl& a = G(kAuction);
    a.SetCellText(0, 0, std::to_string(m_Header.auction_number).c_str(), 1);
    const std::string status = m_Header.auction_status ? std::string(1, m_Header.auction_status) : std::string();
    const std::string shown = a.GetCellText(0, 1);
    if (shown == " " && status != shown) ColourCell(kAuction, 0, 1, 3);
    a.SetCellText(0, 1, status.c_str(), 1);
    a.SetCellText(0, 2, platform::StringText(m_Header.initiator_side == 'B' ? kTextSideBuy : kTextSideSell), 1);
    if (m_Header.initiator_price == 0) {
        ColourCell(kAuction, 0, 3, 3);
        a.SetCellText(0, 3, "ATA", 1);
    } else {
        ColourCell(kAuction, 0, 3, Movement(m_Header.initiator_price, std::trunc(CellNumber(a, 0, 3) * kFO)));
        a.SetCellText(0, 3, Price(m_Header.initiator_price, m_nPricePrecision).c_str(), 1);
    }
    ColourCell(kAuction, 0, 4, Movement(m_Header.initiator_qty, CellNumber(a, 0, 4)));
    a.SetCellText(0, 4, std::to_string(m_Header.initiator_qty).c_str(), 1);
    const std::pair<int, int32_t> auctionPrices[] = {{5, m_Header.auction_price}, {6, m_Header.average_price}};
    for (auto [col, price] : auctionPrices) {
        ColourCell(kAuction, 0, col, Movement(price, std::trunc(CellNumber(a, 0, col) * kFO)));
        a.SetCellText(0, col, Price(price, m_nPricePrecision).c_str(), 1);
    }
    ColourCell(kAuction, 0, 7, Movement(m_Header.auction_qty, CellNumber(a, 0, 7)));
    a.SetCellText(0, 7, std::to_string(m_Header.auction_qty).c_str(), 1);
}

void CMBO::FillTotals() {
    if (!m_pGrids[kBuyTotal]) return;
    char text[48];
    ColourCell(kBuyTotal, 0, 0, Movement(m_Header.total_buy_qty, CellNumber(G(kBuyTotal), 0, 0)));
    std::snprintf(text, sizeof text, "%12.0f", m_Header.total_buy_qty);
    G(kBuyTotal).SetCellText(0, 0, text, 1);
    ColourCell(kSellTotal, 0, 1, Movement(m_Header.total_sell_qty, CellNumber(G(kSellTotal), 0, 1)));
    std::snprintf(text, sizeof text, "%12.0f", m_Header.total_sell_qty);
    G(kSellTotal).SetCellText(0, 1, text, 1);
    G(kBuyTotal).SetCellText(0, 1, "Total Buy", 0);
    G(kSellTotal).SetCellText(0, 0, "Total Sell", 0);
}

// ---- Status messages ----------------------------------------------------------------------------

int CMBO::ApplyAuctionStatus(uint8_t* m, size_t length) {
    if (length < 75) return 0;
    Reverse(m + 72, 2);
    if (Le16(m + 72) != m_nAuctionNumber) return 0;
    m_Header.auction_status = static_cast<char>(m[74]);
    if (m_pGrids[kAuction]) ColourCell(kAuction, 0, 1, 3);
    FillHeaderGrids();
    return 1;
}

int CMBO::ApplyMarketOpen(uint8_t* m, size_t length) {
    // The token is 16 bits in the securities form, 32 in the derivatives form.
    const bool fo = m_nMarket == 1;
    if (length < (fo ? 56u : 54u)) return 0;
    Reverse(m + 52, fo ? 4 : 2);
    const int32_t token = fo ? Le32(m + 52) : Le16(m + 52);
    if (token != m_nToken) return 0;
    if (m_Header.book_type >= book::kRegularLot && m_Header.book_type <= book::kNegotiated) {
        m_Header.security_status = marketstatus::kOpen;
        m_cStatusLetter = 'O';
        if (m_pGrids[kHeader]) ColourCell(kHeader, 0, 4, 3);
    }
    FillHeaderGrids();
    return 1;
}

int CMBO::ApplySecurityStatus(uint8_t* m, size_t length) {
    const bool fo = m_nMarket == 1;
    const size_t statuses = fo ? 106 : 84;
    if (length < statuses + 16) return 0;
    Reverse(m + 40, fo ? 4 : 2);
    const int32_t token = fo ? Le32(m + 40) : Le16(m + 40);
    if (token != m_nToken) return 0;
    const int index = SecurityStatusIndex(m_Header.book_type);
    if (index >= 0) {
        uint8_t* field = m + statuses + 4 * static_cast<size_t>(index);
        Reverse(field, 2);
        const int16_t status = Le16(field);
        if (status != m_Header.security_status) {
            m_Header.security_status = status;
            if (m_pGrids[kHeader]) ColourCell(kHeader, 0, 4, 3);
            m_cStatusLetter = SecurityStatusLetter(status, m_cStatusLetter);
        }
    }
    FillHeaderGrids();
    return 1;
}

// ---- The book keeper's record -------------------------------------------------------------------

LRESULT CMBO::OnBookUpdate(WPARAM, LPARAM lParam) {
    if (lParam == 0) return 0;
    const CPooledMessage message(lParam);
    // The book keeper posts a pooled copy of the book: nothing it writes later is read here.
    if (!message) return 0;
    MBO_THRDHNDLR_MEMBDATA record;
    std::memcpy(&record, message.data(), sizeof record);
    return ApplyBookRecord(record);
}

int CMBO::ApplyBookRecord(const MBO_THRDHNDLR_MEMBDATA& r) {
    switch (r.last_code) {
        case TC_BCAST_MARKET_PICTURE:
        case TC_MBO_INQUIRY_REPLY:
            // The whole token rides beside its 16-bit copy: all 32 bits are compared.
            if (r.last_token32 != m_nToken || r.last_token != static_cast<int16_t>(m_nToken) || r.last_book_type != m_nBookType ||
                r.last_auction_number != m_nAuctionNumber)
                return 0;
            m_cStatusLetter = r.status_letter;
            std::memcpy(&m_Header, &r.header, sizeof m_Header);
            std::memcpy(m_BookA, r.book_a, sizeof m_BookA);
            std::memcpy(m_BookB, r.book_b, sizeof m_BookB);
            RefreshAll();
            return 1;
        case TC_MARKET_OPEN_MSG:
            if (r.reg_token != static_cast<int16_t>(m_nToken)) return 0;
            m_Header.security_status = r.header.security_status;
            m_cStatusLetter = r.status_letter;
            if (m_pGrids[kHeader]) ColourCell(kHeader, 0, 4, 3);
            FillHeaderGrids();
            return 1;
        case TC_BCAST_AUCTION_STATUS:
            if (r.reg_auction_number != m_nAuctionNumber) return 0;
            m_Header.auction_status = r.header.auction_status;
            if (m_pGrids[kAuction]) ColourCell(kAuction, 0, 1, 3);
            FillHeaderGrids();
            return 1;
        case TC_CONTRACT_UPDATE:
        case TC_CONTRACT_UPDATE_2:
            if (r.reg_token != static_cast<int16_t>(m_nToken)) return 0;
            if (r.header.security_status != m_Header.security_status) {
                m_Header.security_status = r.header.security_status;
                m_cStatusLetter = r.status_letter;
                if (m_pGrids[kHeader]) ColourCell(kHeader, 0, 4, 3);
            }
            FillHeaderGrids();
            return 1;
        default: return 0;
    }
}
