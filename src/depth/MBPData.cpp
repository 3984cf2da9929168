// The market by price window's data path: the host messages it takes (books
// 7200, 7208 and 1021, status changes 7305 and 7340, market open 6013) in
// either market's form, checked against the bound contract and the bytes that
// arrived, kept as the header block and the two book copies.
#include <cstring>
#include <tuple>

#include "app/CAppSession.h"
#include "common/CMBOCM.h"
#include "common/CPrimaryInquiry.h"
#include "common/HostMessage.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "depth/CMBP.h"
#include "depth/CMBPFO.h"
#include "depth/DepthWindow.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGridCtrl.h"

namespace {

using depth::Le16;
using depth::Le32;
using depth::LeDouble;
using depth::Reverse;

// Where a book's fields lie in one message form (offsets from the record).
struct BookLayout {
    // levels is where the first price level starts and levelSize the distance to the next, buy
    // levels first and then sell.
    size_t token, tokenWidth, book, traded, last, indicator, percent, average, levels, levelSize;
    int markers;  // 0: none
    // end is the first byte past the last field, the length ApplyBook demands before it reads
    // anything. The marker offsets count only when markers is nonzero.
    size_t buyMarker, sellMarker, buyTotal, sellTotal, high, low, end;
};
// The values go by position, so a new member in BookLayout shifts them all. The levels can be
// checked against the field behind them: 276 plus ten levels of 10 bytes is 376, the buy total.
constexpr BookLayout k7200{40, 4, 44, 48, 52, 56, 58, 70, 276, 10, 0, 0, 0, 376, 384, 402, 406, 410};
constexpr BookLayout kReplyFO{40, 4, 44, 48, 52, 56, 58, 70, 74, 10, 0, 0, 0, 174, 182, 192, 196, 200};
// The levels start at 72, two bytes earlier than in kReplyFO, and end at 172, where the markers
// lie that kReplyFO lacks.
constexpr BookLayout kReplyCM{40, 4, 44, 48, 52, 56, 58, 70, 72, 10, 1, 172, 174, 176, 184, 194, 198, 202};
// The 7208 layouts count from a record within the packet and not from the message, hence the token
// at 0 where the others have 40.
constexpr BookLayout k7208FO{0, 4, 4, 8, 12, 16, 18, 30, 56, 12, 1, 176, 178, 180, 188, 206, 210, 214};
// The token is 2 bytes here, so the fields after it lie two bytes earlier than in k7208FO. The
// levels are 10 bytes instead of 12.
constexpr BookLayout k7208CM{0, 2, 2, 6, 10, 14, 16, 28, 54, 10, 1, 154, 156, 158, 166, 184, 188, 192};

// The market-0 reply's numeric fields, converted in place.
void SwapReplyCM(uint8_t* m) {
    // The bytes from 72 to 171 are left out on purpose: they are the price levels, which ApplyBook
    // reads in the host's order. The last field ends at 202, so the caller must have checked for
    // that length. A second run would undo the first.
    static constexpr struct {
        size_t at, width;
    } kFields[] = {{40, 4}, {44, 2}, {48, 4},  {52, 4},  {58, 4},  {70, 4},
                   {172, 2}, {174, 2}, {176, 8}, {184, 8}, {194, 4}, {198, 4}};
    for (const auto& f : kFields) Reverse(m + f.at, f.width);
}

int32_t TokenOf(const uint8_t* r, const BookLayout& l) { return l.tokenWidth == 4 ? Le32(r + l.token) : Le16(r + l.token); }

using depth::Db;

using depth::CopyText;

}  // namespace

// ---- Taking a message ---------------------------------------------------------------------------

LRESULT CMBP::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 0;
    const CPooledMessage message(wParam, lParam);
    // The market is the low byte of wParam; 0x0301 gives market 1. The data is used only while
    // message is alive, and what the window keeps is copied out of it.
    return message ? TakeHostData(message.data(), message.length(), static_cast<int>(wParam & 0xFF)) : 0;
}

std::string CMBP::FormatHostError(const uint8_t* m, size_t length, int market) {
    if (market != 0 && market != 1) return {};
    std::string text = CUtility::GetReplyErrorText(m, length, static_cast<int16_t>(market), 0);
    // Up to its last full stop; a text without one is shown whole rather than as an empty box.
    const size_t stop = text.rfind('.');
    // "Order refused. Ref 12" becomes "Order refused."; the full stop itself is kept.
    if (stop != std::string::npos) text.resize(stop + 1);
    return text;
}

// Returns 1 when the message was taken and 0 when it was dropped or was an error reply. A hidden
// window takes nothing. The 40 bytes cover the code at 10 and the error field at 12; longer fields
// are checked by the method for each message.
int CMBP::TakeHostData(uint8_t* m, size_t length, int market) {
    if (!m || length < 40 || !m_hWnd || !IsWindowVisible()) return 0;
    // A nonzero value here marks an error reply. It is shown and ends the handling before
    // m_nMarket or the book is touched.
    if (Le16(m + 12) != 0) {
        const std::string text = FormatHostError(m, length, market);
        CUtility::ShowMessage(m_hWnd, 0, MB_OK | MB_ICONWARNING, 0, text.c_str());
        return 0;
    }
    m_nMarket = market;
    const int16_t code = Le16(m + 10);
    if (market == 0 || market == 1) {
        const bool fo = market == 1;
        switch (code) {
            case TC_BCAST_MBP: {
                // The two markets are converted in different places: derivatives here, cash inside
                // UpdateUnderlyingCM. That call must therefore run before ApplyMBP7208CM even when
                // the packet holds nothing about the underlying, as the applier converts nothing
                // itself.
                if (fo) CPrimaryInquiry::SwapMBPBroadcastFO(m, length);
                else UpdateUnderlyingCM(m, length);
                SetGridsDeferredPaint(true);
                const int applied = fo ? ApplyMBP7208FO(m, length) : ApplyMBP7208CM(m, length);
                // Switched off before the result is looked at, so a packet that is not for this
                // window cannot leave the grids deferred.
                SetGridsDeferredPaint(false);
                if (!applied) return 0;
                break;
            }
            case TC_BCAST_MARKET_PICTURE:
                if (!(fo ? ApplyMBP7200FO(m, length) : ApplyMBP7200CM(m, length))) return 0;
                break;
            case TC_MBP_INQUIRY_REPLY:
                if (!(fo ? ApplyMBPReplyFO(m, length) : ApplyMBPReplyCM(m, length))) return 0;
                break;
            case TC_CONTRACT_UPDATE:
            case TC_CONTRACT_UPDATE_2:
                if (!ApplySecurityStatus(m, length, fo)) return 0;
                break;
            case TC_MARKET_OPEN_MSG:
                if (!ApplyMarketOpen(m, length, fo)) return 0;
                break;
            // An unknown code is not refused: it goes on to the selection below and returns 1.
            default: break;
        }
    }
    // The selection is drawn again over the new texts.
    for (Grid g : {kSellDepth, kBuyDepth})
        if (m_pGrids[g] && G(g).GetSelectedRow() != -1) G(g).SelectRow(G(g).GetSelectedRow(), 1, -1, -1);
    return 1;
}

void CMBP::SetGridsDeferredPaint(bool on) {
    for (auto& g : m_pGrids)
        if (g) g->SetDeferredPaint(on ? TRUE : FALSE, 200);
}

// Leaves m_BookA alone; ApplyBook zeroes each of its rows just before filling it.
void CMBP::ClearDepthState() {
    ClearHeaderBlock(m_Header);
    ClearBook(m_BookB);
}

// ---- The book core ------------------------------------------------------------------------------

int CMBP::ApplyBook(const uint8_t* r, size_t length, BookForm form, int market) {
    // Shared by the three message forms in both markets: the layout says where the fields lie, the
    // code below what to do with them. Apart from the price levels, the numbers must already be in
    // this machine's order.
    const BookLayout& l = form == BookForm::k7200   ? k7200
                          : form == BookForm::kReply ? (market == 1 ? kReplyFO : kReplyCM)
                                                     : (market == 1 ? k7208FO : k7208CM);
    // Comes before the clearing, so a short message leaves the book as it was.
    if (length < l.end) return 0;
    // From here on a failure leaves the header block and m_BookB empty, and the callers then
    // return without calling ShowBook.
    ClearDepthState();
    CKorvexDB* db = Db();
    ldb_security_info c{};
    if (!db || db->GetSecurityData(TokenOf(r, l), &c) != 0) return 0;
    // A 7208 does not refresh the carry key; the names and expiry date from the last 7200 or 1021
    // stay.
    if (form != BookForm::k7208) {
        CopyText(m_CarryKey.instrument_name, c.instrument_name);
        CopyText(m_CarryKey.symbol, c.symbol);
        char date[32] = {}, time[32] = {};
        CUtility::ExchTimeToDateTimeText(c.expiry_date, date, time);
        std::memset(m_CarryKey.expiry_date, 0, sizeof m_CarryKey.expiry_date);
        // The memset above and the limit of one byte less than the field keep the text terminated,
        // however long the date is.
        std::memcpy(m_CarryKey.expiry_date, date, std::min(std::strlen(date), sizeof m_CarryKey.expiry_date - 1));
    }
    // Has to come first: it fills the block from the contract's record, the next line reads
    // book_type from it, and the message's own figures are then written over it.
    depth::HeaderFromSecurity(m_Header, c, Le16(r + l.book));
    const int status = SecurityStatusIndex(m_Header.book_type);
    // A book type without a status slot gives a negative index and status 0, which keeps the index
    // out of market_state.
    m_Header.security_status = status >= 0 ? c.market_state[status].status : 0;
    m_cStatusLetter = SecurityStatusLetter(m_Header.security_status, m_cStatusLetter);
    m_Header.total_traded_qty = Le32(r + l.traded);
    m_Header.last_trade_price = Le32(r + l.last);
    m_Header.net_change_indicator = static_cast<char>(r[l.indicator]);
    m_Header.average_price = Le32(r + l.average);
    m_Header.high_price = Le32(r + l.high);
    m_Header.low_price = Le32(r + l.low);
    m_Header.total_buy_qty = LeDouble(r + l.buyTotal);
    m_Header.total_sell_qty = LeDouble(r + l.sellTotal);
    if (l.markers) {
        m_Header.buy_total_marker = Le16(r + l.buyMarker);
        m_Header.sell_total_marker = Le16(r + l.sellMarker);
    }
    // The cash market sends the percentage itself. The derivatives market sends a reference price
    // at that offset, turned into a percentage with the last trade price, which must already be in
    // the header.
    if (market == 0) {
        m_Header.percent_change = Le32(r + l.percent);
    } else {
        m_Header.percent_change = PercentChangeFromReference(Le32(r + l.percent), m_Header.last_trade_price);
    }
    if (market == 1 && form != BookForm::k7200) m_nUnderlyingShown = m_nAssetPrice;
    // The price levels stay in the host's order in every form: read as they lie.
    const HostMessage book{const_cast<uint8_t*>(r), length};
    for (int i = 0; i < kBookRows; ++i) {
        std::memset(&m_BookA[i], 0, sizeof m_BookA[i]);
        // In the 7200 form row 2 starts at 276 + 2 * 10 = 296: quantity at 296, price at 300,
        // orders at 304. In the 12 byte levels of k7208FO the last two bytes are skipped.
        const size_t level = l.levels + static_cast<size_t>(i) * l.levelSize;
        m_BookA[i].buy.quantity = book.Be32(level);
        m_BookA[i].buy.price = book.Be32(level + 4);
        m_BookA[i].buy.orders = book.Be16(level + 8);
        m_BookA[i].buy.side = 1;
    }
    for (int i = 0; i < kBookRows; ++i) {
        // The sell levels follow the whole buy block, hence kBookRows + i.
        const size_t level = l.levels + static_cast<size_t>(kBookRows + i) * l.levelSize;
        m_BookA[i].sell.quantity = book.Be32(level);
        m_BookA[i].sell.price = book.Be32(level + 4);
        m_BookA[i].sell.orders = book.Be16(level + 8);
        m_BookA[i].sell.side = 2;
    }
    // m_BookB is the copy ShowBook reads. It is filled after both sides of m_BookA are complete.
    for (int i = 0; i < kBookRows; ++i) {
        std::memset(&m_BookB[i], 0, sizeof m_BookB[i]);
        for (auto [from, to, side] : {std::tuple{&m_BookA[i].buy, &m_BookB[i].buy, 1},
                                      std::tuple{&m_BookA[i].sell, &m_BookB[i].sell, 2}}) {
            to->quantity = from->quantity;
            to->price = from->price;
            to->orders = from->orders;
            to->side = static_cast<int16_t>(side);
        }
    }
    return 1;
}

// Draws from the header block and m_BookB, never from the message, so ApplyBook must have run.
// Rows that have become empty are blanked before the rest is drawn.
void CMBP::ShowBook(int market) {
    if (!m_pGrids[kBuyDepth]) return;
    if (market == 1) ShowMarketData();
    else ShowMarketDataCM();
    // These become the last row in use plus one, not a count of filled rows: with rows 0 and 2
    // filled the result is 3, and the gap at row 1 is not blanked by the loops below.
    int buyRows = 0, sellRows = 0;
    for (int i = 0; i < kBookRows; ++i) {
        const BOOK_HALF& b = m_BookB[i].buy;
        const BOOK_HALF& s = m_BookB[i].sell;
        if (b.quantity || b.price || b.orders) buyRows = i + 1;
        if (s.quantity || s.price || s.orders) sellRows = i + 1;
    }
    for (int r = buyRows; r < kBookRows; ++r)
        for (int c = 0; c < 3; ++c) G(kBuyDepth).SetCellText(r, c, "", 1);
    for (int r = sellRows; r < kBookRows; ++r)
        for (int c = 0; c < 3; ++c) G(kSellDepth).SetCellText(r, c, "", 1);
    if (market == 1) ClearDepthRows(buyRows, sellRows);
    // One index runs over both sides, from 0 to 2 * kBookRows - 1.
    for (int16_t i = 0; i < 2 * kBookRows; ++i) {
        if (market == 1) ShowDepthRow(i);
        else ShowDepthRowCM(i);
    }
    if (market == 1) ShowTotals();
    else ShowTotalsCM();
}

// ---- The appliers -------------------------------------------------------------------------------

// A whole message's book, when it is this window's contract's and book type's.
int CMBP::ApplyOwnBook(const uint8_t* m, size_t length, BookForm form, int market) {
    // 40 and 44 are where the token and book type lie in the 7200 and 1021 forms of either market.
    // They are read before ApplyBook checks the length and must already be converted, so both are
    // up to the caller.
    if (Le32(m + 40) != m_nToken || Le16(m + 44) != m_nBookType) return 0;
    if (!ApplyBook(m, length, form, market)) return 0;
    ShowBook(market);
    return 1;
}

int CMBP::ApplyMBP7200FO(uint8_t* m, size_t length) {
    // The conversion has to come before ApplyOwnBook compares the token; unconverted, it would not
    // match.
    if (!CMBPFO::SwapBookPacket(m, length)) return 0;
    return ApplyOwnBook(m, length, BookForm::k7200, 1);
}

int CMBP::ApplyMBP7200CM(uint8_t* m, size_t length) {
    if (!CMBOCM::SwapBookPacket(m, length)) return 0;
    return ApplyOwnBook(m, length, BookForm::k7200, 0);
}

int CMBP::ApplyMBPReplyFO(uint8_t* m, size_t length) {
    if (length < CMBPFO::kReplyLength) return 0;
    if (m_pGrids[kSellDepth]) {
        G(kSellDepth).SetColumnWidth(0, Scaled(80), TRUE);
        G(kSellDepth).SetColumnWidth(1, Scaled(60), TRUE);
        G(kSellDepth).SetColumnWidth(2, Scaled(30) + 15, TRUE);
    }
    // Every 1021 reaches kind 5: the opener's own (in the PC's order) is the
    // one whose token reads as this window's as it lies.
    if (m_nByteOrderFlag == 0 && Le32(m + 40) == m_nToken) m_nByteOrderFlag = 1;
    else CMBPFO::SwapBookPacket(m, length);
    return ApplyOwnBook(m, length, BookForm::kReply, 1);
}

int CMBP::ApplyMBPReplyCM(uint8_t* m, size_t length) {
    // Checked before SwapReplyCM, which writes up to byte 201.
    if (length < kReplyCM.end) return 0;
    if (m_nByteOrderFlag == 0 && Le32(m + 40) == m_nToken) m_nByteOrderFlag = 1;
    else SwapReplyCM(m);
    return ApplyOwnBook(m, length, BookForm::kReply, 0);
}

namespace {
// The packet is the window's when record 0, or record 1 of a packet of more
// than one, names its token and book type (whole records only).
bool PacketMatches(const uint8_t* m, int whole, int16_t count, size_t size, const BookLayout& l, int32_t token,
                   int16_t book) {
    auto matches = [&](int i) {
        const uint8_t* r = m + CPrimaryInquiry::kMBPRecordsOffset + static_cast<size_t>(i) * size;
        return TokenOf(r, l) == token && Le16(r + l.book) == book;
    };
    // The count of whole records is tested before each look, so a record that did not fully arrive
    // is not read.
    return (whole > 0 && matches(0)) || (count != 1 && whole > 1 && matches(1));
}
}  // namespace

int CMBP::ApplyMBP7208FO(uint8_t* m, size_t length) { return ApplyMBP7208(m, length, 1); }

int CMBP::ApplyMBP7208CM(uint8_t* m, size_t length) { return ApplyMBP7208(m, length, 0); }

// Expects a packet that is already converted. The records are applied one after another and drawn
// once at the end.
int CMBP::ApplyMBP7208(const uint8_t* m, size_t length, int market) {
    const size_t size = market == 1 ? CPrimaryInquiry::kMBPRecordSizeFO : CPrimaryInquiry::kMBPRecordSizeCM;
    const BookLayout& layout = market == 1 ? k7208FO : k7208CM;
    const int16_t count = Le16(m + 40);
    const int whole = CPrimaryInquiry::WholeRecords(count, length, size);
    if (!PacketMatches(m, whole, count, size, layout, m_nToken, m_nBookType)) return 0;
    for (int i = 0; i < whole; ++i) {
        const uint8_t* r = m + CPrimaryInquiry::kMBPRecordsOffset + static_cast<size_t>(i) * size;
        // The packet can carry other contracts' records. If two have this token, the later one
        // wins, as ApplyBook starts from a cleared book.
        if (TokenOf(r, layout) != m_nToken) continue;
        if (!ApplyBook(r, size, BookForm::k7208, market)) return 0;
    }
    ShowBook(market);
    return 1;
}

void CMBP::UpdateUnderlyingCM(uint8_t* m, size_t length) {
    // Must stay ahead of the early return below: ApplyMBP7208CM reads the same buffer next and
    // needs it converted whether or not the underlying is in it.
    CPrimaryInquiry::SwapMBPBroadcastCM(m, length);
    const size_t size = CPrimaryInquiry::kMBPRecordSizeCM;
    const int16_t count = Le16(m + 40);
    const int whole = CPrimaryInquiry::WholeRecords(count, length, size);
    if (!PacketMatches(m, whole, count, size, k7208CM, m_nAssetToken, m_nAssetBookType)) return;
    for (int i = 0; i < whole && m_pGrids[kHeader3]; ++i) {
        const uint8_t* r = m + CPrimaryInquiry::kMBPRecordsOffset + static_cast<size_t>(i) * size;
        if (TokenOf(r, k7208CM) != m_nAssetToken) continue;
        // Kept even when the cell shows 0.00, and ApplyBook later copies it for derivatives books.
        m_nAssetPrice = Le32(r + k7208CM.last);
        // A token of 1000 or less shows a fixed 0.00 without colour.
        if (m_nToken < 1001) {
            G(kHeader3).SetCellText(0, 4, "0.00", 1);
            continue;
        }
        m_nUnderlyingShown = m_nAssetPrice;
        // The previous price is read back from the cell, so it must be fetched before the new text
        // goes in. An empty or zero cell gives 0, and the first price appears without a change
        // colour.
        double shown = 0;
        G(kHeader3).GetCellDouble(0, 4, shown);
        const int64_t before = static_cast<int64_t>(shown * CUtility::kCdPriceScale);
        if (before != 0) ColourCell(kHeader3, 0, 4, m_nAssetPrice > before ? 2 : m_nAssetPrice < before ? 1 : 0);
        char text[48];
        FormatFloat(text, sizeof text, m_nAssetPrice / CUtility::kCdPriceScale, -1, m_nPricePrecision, 1);
        G(kHeader3).SetCellText(0, 4, text, 1);
    }
}

void CMBP::ApplyStatusField(uint8_t* statuses) {
    const int index = SecurityStatusIndex(m_Header.book_type);
    if (index < 0) return;
    // Each entry is 4 bytes with the status in the first two, so index 2 is at statuses + 8. The
    // reversal changes the buffer, so it may be done once per message.
    uint8_t* field = statuses + 4 * static_cast<size_t>(index);
    Reverse(field, 2);
    const int16_t status = Le16(field);
    // A repeated status neither colours the cell nor changes the letter. The header takes the new
    // value only when the grid exists.
    if (status != m_Header.security_status && m_pGrids[kHeader4]) {
        m_Header.security_status = status;
        ColourCell(kHeader4, 0, 0, 3);
        m_cStatusLetter = SecurityStatusLetter(status, m_cStatusLetter);
    }
}

namespace {
// The token at `at`, turned to this machine's order: 4 bytes in the
// derivatives market, 2 in the cash market.
int32_t TakeToken(uint8_t* m, size_t at, bool derivatives) {
    // Reverses the bytes in the message itself; a second call on the same message would turn them
    // back.
    Reverse(m + at, derivatives ? 4 : 2);
    return derivatives ? Le32(m + at) : Le16(m + at);
}
}  // namespace

int CMBP::ApplySecurityStatus(uint8_t* m, size_t length, bool derivatives) {
    // The status entries start at 106 or 84, and these lengths leave room for four of 4 bytes: 106
    // + 16 = 122 and 84 + 16 = 100.
    if (length < (derivatives ? 122u : 100u)) return 0;
    if (TakeToken(m, 40, derivatives) != m_nToken) return 0;
    ApplyStatusField(m + (derivatives ? 106 : 84));
    // The header is drawn even when the status was unchanged.
    if (derivatives) ShowMarketData();
    else ShowMarketDataCM();
    return 1;
}

int CMBP::ApplyMarketOpen(uint8_t* m, size_t length, bool derivatives) {
    // The length needed is just the token's end: 52 + 4 = 56 for derivatives, 52 + 2 = 54 for
    // cash.
    if (length < (derivatives ? 56u : 54u)) return 0;
    if (TakeToken(m, 52, derivatives) != m_nToken) return 0;
    // For a book type outside this range the status stays as it was, but the header is still drawn
    // and the message counts as taken.
    if (m_Header.book_type >= book::kRegularLot && m_Header.book_type <= book::kNegotiated && m_pGrids[kHeader4]) {
        m_Header.security_status = marketstatus::kOpen;
        m_cStatusLetter = 'O';
        ColourCell(kHeader4, 0, 0, 3);
    }
    if (derivatives) ShowMarketData();
    else ShowMarketDataCM();
    return 1;
}
