// The depth book keeper: registrations, the book and status messages applied
// to every registered window's book, and the pooled copies sent to the
// visible ones.
#include "depth/CMBOThrdHndlr.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "app/CAppSession.h"
#include "app/MainThreadTask.h"
#include "common/CMBOCM.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "depth/DepthWindow.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"

// Keeps one book record for each registered window and refreshes the visible windows after a host
// message. OnRegisterWindow creates or rebinds a record; OnBroadcast unwraps a pooled message for
// TakeMessage, which turns away short and failed ones, picks a handler by transaction code and
// then posts the copies. Book packets are decoded into m_Header, m_BookA and m_BookB and copied
// from there into the records, while status messages change the records directly. The handlers
// reverse bytes in place inside the message, so the same buffer must not be applied twice.
BEGIN_MESSAGE_MAP(CMBOThrdHndlr, CWnd)
    ON_MESSAGE(WM_HOST_DATA, OnBroadcast)
    ON_MESSAGE(WM_MBO_REGISTER, OnRegisterWindow)
END_MESSAGE_MAP()

namespace {

// Ten entries of 18 bytes, five buy and then five sell, fill bytes 96 to 275. In the inquiry reply
// the total buy quantity follows directly at 276.
constexpr size_t kOrdersAt = 96;
constexpr size_t kEntrySize = 18;
// Bits of the flag byte at offset 12 of an entry.
constexpr uint8_t kAllOrNone = 0x40, kMinimumFill = 0x80;

// Atomic because this thread sets it and the main thread clears it.
std::atomic<bool> g_BookKeeperBoxUp{false};

using depth::Le16;
using depth::Le32;
using depth::Reverse;
// Copies at most N - 1 characters into a zeroed target, so the result is always terminated; a
// longer source is cut short.
template <size_t N, size_t M>
void CopyText(char (&to)[N], const char (&from)[M]) {
    std::memset(to, 0, N);
    std::memcpy(to, from, std::min(N - 1, M));
}

using depth::Db;

}  // namespace

CMBOThrdHndlr::CMBOThrdHndlr() { ClearHeaderBlock(m_Header); }

CMBOThrdHndlr::~CMBOThrdHndlr() = default;

// ---- Registration -------------------------------------------------------------------------------

LRESULT CMBOThrdHndlr::OnRegisterWindow(WPARAM, LPARAM lParam) {
    const auto* reg = reinterpret_cast<const MBO_REGISTRATION*>(lParam);
    if (!reg) return 1;
    MBO_REGISTRATION r;
    std::memcpy(&r, reg, sizeof r);
    // Records of destroyed windows go before the search, so that a recycled window handle does not
    // pick up an old book.
    std::erase_if(m_Books, [](const ENTRY& e) { return !::IsWindow(e.book->window); });
    ENTRY* entry = nullptr;
    for (ENTRY& e : m_Books)
        if (e.book->window == r.window) entry = &e;
    if (!entry) {
        ENTRY e;
        e.book = std::make_unique<MBO_THRDHNDLR_MEMBDATA>();
        // The record is posted as raw bytes, so its type has to remain plain data; zeroing it
        // gives a new window an empty book.
        std::memset(e.book.get(), 0, sizeof(MBO_THRDHNDLR_MEMBDATA));
        m_Books.push_back(std::move(e));
        // The pointer is taken after push_back, which may move the vector's elements.
        entry = &m_Books.back();
    }
    // Registering a known window again replaces only its registration values; the book already
    // gathered stays until a message changes it.
    MBO_THRDHNDLR_MEMBDATA& b = *entry->book;
    b.reg_value = r.value;
    b.reg_second_value = r.second_value;
    b.reg_auction_number = r.auction_number;
    b.reg_token = r.token;
    b.window = r.window;
    // The latest registration is also kept in the keeper itself. ApplyBook reads m_nRegValue from
    // here to decide on the byte order of the next reply.
    m_nRegValue = r.value;
    m_nRegSecond = r.second_value;
    m_nRegAuction = r.auction_number;
    m_nRegToken = r.token;
    m_hRegWindow = r.window;
    return 1;
}

// Also drops the records of destroyed windows, so TakeMessage walks only windows that existed a
// moment ago.
bool CMBOThrdHndlr::AnyShown() {
    std::erase_if(m_Books, [](const ENTRY& e) { return !::IsWindow(e.book->window); });
    for (const ENTRY& e : m_Books)
        if (::IsWindowVisible(e.book->window)) return true;
    return false;
}

// ---- Messages -----------------------------------------------------------------------------------

LRESULT CMBOThrdHndlr::OnBroadcast(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 0;
    const CPooledMessage message(wParam, lParam);
    // The low byte of wParam is the market number; the pooled message object must outlive the call
    // because TakeMessage works in its buffer.
    return message ? TakeMessage(message.data(), message.length(), static_cast<int>(wParam & 0xFF)) : 0;
}

std::string CMBOThrdHndlr::FormatHostError(const uint8_t* m, size_t length, int market) {
    if (market != 0 && market != 1) return {};
    return CUtility::GetReplyErrorText(m, length, static_cast<int16_t>(market), 1);
}

// The box is the main thread's, so this thread never waits on the user; while
// one is up, further texts go to the log.
void CMBOThrdHndlr::ReportError(const std::string& text) {
    bool idle = false;
    // The exchange succeeds for one caller only. The flag is released after the box call returns,
    // or at once if the post fails, in which case the text goes to the log.
    if (g_BookKeeperBoxUp.compare_exchange_strong(idle, true)) {
        if (mainthread::Post([text] {
                CAppSession* s = GetAppSession();
                CWnd* frame = s ? s->GetMainFrame() : nullptr;
                CUtility::ShowMessage(frame ? frame->GetSafeHwnd() : nullptr, 0, MB_OK | MB_ICONEXCLAMATION, 0,
                                      text.c_str());
                g_BookKeeperBoxUp.store(false);
            }))
            return;
        g_BookKeeperBoxUp.store(false);
    }
    CUtility::WriteAppLog("Depth book keeper: " + text);
}

int CMBOThrdHndlr::TakeMessage(uint8_t* m, size_t length, int market) {
    // Bytes 0 to 39 are the head, with the transaction code at 10 and the error code at 12. The
    // handlers check the longer lengths they need themselves.
    if (!m || length < 40) return 0;
    if (Le16(m + 12) != 0) {
        ReportError(FormatHostError(m, length, market));
        return 0;
    }
    // With no visible window the message is dropped whole, so hidden windows' books are not
    // brought up to date either.
    if (!AnyShown()) return 0;
    // Market and code are set before the dispatch because the handlers read them: the market
    // decides the field widths and offsets of some messages.
    m_nMarket = market;
    m_nCode = Le16(m + 10);
    int applied = 1;
    switch (m_nCode) {
        case TC_BCAST_MARKET_PICTURE: applied = ApplyBook7200(m, length); break;
        case TC_MBO_INQUIRY_REPLY: applied = ApplyBook1011(m, length); break;
        case TC_MARKET_OPEN_MSG: applied = ApplyBook6013(m, length); break;
        case TC_BCAST_AUCTION_STATUS: applied = ApplyBook6581(m, length); break;
        case TC_CONTRACT_UPDATE:
        case TC_CONTRACT_UPDATE_2: applied = ApplyBook7305(m, length); break;
        // Other codes change no book but leave applied at 1, so visible windows still get a copy,
        // with that code in last_code.
        default: break;
    }
    if (!applied) return 0;
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    for (ENTRY& e : m_Books) {
        // A hidden window's record was updated along with the others; it is only the copy that is
        // not sent.
        if (!::IsWindowVisible(e.book->window)) continue;
        e.book->last_code = m_nCode;
        // A copy of the book travels: the window never reads what this thread writes next.
        s->GetUtility().PostPooledMessage(e.book->window, WM_MBO_UPDATE, 0, e.book.get(), sizeof(MBO_THRDHNDLR_MEMBDATA));
    }
    return 1;
}

void CMBOThrdHndlr::ClearWorkBook() {
    ClearHeaderBlock(m_Header);
    ::ClearBook(m_BookB);
}

int CMBOThrdHndlr::ApplyBook7200(uint8_t* m, size_t length) { return ApplyBook(m, length, true); }

int CMBOThrdHndlr::ApplyBook1011(uint8_t* m, size_t length) { return ApplyBook(m, length, false); }

int CMBOThrdHndlr::ApplyBook(uint8_t* m, size_t length, bool broadcast) {
    if (length < (broadcast ? CMBOCM::kBookLength : CMBOCM::kReplyLength)) return 0;
    // Broadcasts arrive in the host's order, and so do replies while m_nRegValue is set. A
    // registration with 0 announces one reply already in the PC's order: it skips the conversion,
    // and the flag goes to 1 so that the next reply is converted.
    if (broadcast || m_nRegValue) {
        CMBOCM::SwapBookPacket(m, length);
        for (size_t at : {74, 76, 78}) Reverse(m + at, 2);
        for (size_t at : {80, 84, 88, 92}) Reverse(m + at, 4);
    } else {
        m_nRegValue = 1;
    }
    // The order entries are reversed in both cases, because a reply built from the local store
    // keeps them as received. Offset 12 holds single flag bytes and is left alone.
    for (int k = 0; k < 10; ++k) {
        uint8_t* e = m + kOrdersAt + static_cast<size_t>(k) * kEntrySize;
        for (size_t at : {0, 4, 8, 14}) Reverse(e + at, 4);
    }
    m_nLastToken = Le32(m + 40);
    m_nLastBookType = Le16(m + 44);
    m_nLastAuction = Le16(m + 74);
    ClearWorkBook();
    ldb_security_info security{};
    CKorvexDB* db = Db();
    // An unknown token ends here with 0: nothing is posted and the registered records keep their
    // last book, although the work header has been cleared.
    if (!db || db->GetSecurityData(m_nLastToken, &security) != 0) return 0;
    CopyText(m_Header.instrument_name, security.instrument_name);
    CopyText(m_Header.symbol, security.symbol);
    CopyText(m_Header.series, security.series);
    CopyText(m_Header.option_type, security.option_type);
    m_Header.expiry = security.expiry_date;
    m_Header.strike_price = security.strike_price;
    m_Header.book_type = m_nLastBookType;
    // A book type without a status of its own gives a negative index, which must not reach the
    // market_state array.
    const int index = SecurityStatusIndex(m_Header.book_type);
    m_Header.security_status = index >= 0 ? security.market_state[index].status : 0;
    m_cStatusLetter = SecurityStatusLetter(m_Header.security_status, m_cStatusLetter);
    // The broadcast is longer after the entries: the totals lie 100 bytes further on than in the
    // reply, and the high and low prices 108 bytes.
    const size_t buyTotal = broadcast ? 376 : 276, sellTotal = broadcast ? 384 : 284;
    const size_t high = broadcast ? 402 : 294, low = broadcast ? 406 : 298;
    m_Header.total_traded_qty = Le32(m + 48);
    m_Header.last_trade_price = Le32(m + 52);
    m_Header.net_change_indicator = static_cast<char>(m[56]);
    // A derivatives broadcast carries the reference price there, the book
    // reply the percentage itself.
    m_Header.percent_change = broadcast && m_nMarket == 1 ? PercentChangeFromReference(Le32(m + 58), Le32(m + 52))
                                                          : Le32(m + 58);
    m_Header.average_price = Le32(m + 70);
    m_Header.auction_number = m_nLastAuction;
    const char letter = CUtility::TypeCodeToLetter(Le16(m + 76));
    m_Header.auction_status = letter == ' ' ? '\0' : letter;
    m_Header.initiator_side = Le16(m + 78) == 1 ? 'B' : 'S';
    m_Header.initiator_price = Le32(m + 80);
    m_Header.initiator_qty = Le32(m + 84);
    m_Header.auction_price = Le32(m + 88);
    m_Header.auction_qty = Le32(m + 92);
    // The eight-byte totals are copied as bytes, since the offsets in the message need not suit
    // their alignment.
    std::memcpy(&m_Header.total_buy_qty, m + buyTotal, 8);
    std::memcpy(&m_Header.total_sell_qty, m + sellTotal, 8);
    m_Header.high_price = Le32(m + high);
    m_Header.low_price = Le32(m + low);
    for (int k = 0; k < 10; ++k) {
        const uint8_t* e = m + kOrdersAt + static_cast<size_t>(k) * kEntrySize;
        const bool buy = k < 5;
        // Entries k and k + 5 share a row, so k = 7 fills the sell half of row 2. The memset
        // clears both halves and is done on the buy pass only; it relies on all buys coming before
        // the sells.
        BOOK_ROW& row = m_BookA[k % 5];
        if (buy) std::memset(&row, 0, sizeof row);
        BOOK_HALF& half = buy ? row.buy : row.sell;
        half.side = buy ? 1 : 2;
        half.trader_id = Le32(e);
        half.quantity = Le32(e + 4);
        half.price = Le32(e + 8);
        if (e[12] & kAllOrNone) std::memcpy(half.terms, "AON", 4);
        // Minimum fill wins when both bits are set: flags of 0xC0 write AON first and then replace
        // it with MF. Without this bit the minimum quantity stays 0.
        if (e[12] & kMinimumFill) {
            std::memset(half.terms, 0, sizeof half.terms);
            std::memcpy(half.terms, "MF", 3);
            half.min_fill_qty = Le32(e + 14);
        }
    }
    std::memcpy(m_BookB, m_BookA, sizeof m_BookB);
    for (ENTRY& e : m_Books) {
        MBO_THRDHNDLR_MEMBDATA& b = *e.book;
        // last_token holds only the low 16 bits, so token 70000 becomes 4464 there; last_token32
        // has the whole value. The registration fields are not touched, so the posted copy still
        // tells what the window asked for.
        b.last_token = static_cast<int16_t>(m_nLastToken);
        b.last_token32 = m_nLastToken;
        b.last_book_type = m_nLastBookType;
        b.last_auction_number = m_nLastAuction;
        b.status_letter = m_cStatusLetter;
        b.last_code = m_nCode;
        std::memcpy(&b.header, &m_Header, sizeof m_Header);
        std::memcpy(b.book_a, m_BookA, sizeof m_BookA);
        std::memcpy(b.book_b, m_BookB, sizeof m_BookB);
    }
    return 1;
}

int CMBOThrdHndlr::ApplyBook6013(uint8_t* m, size_t length) {
    const bool fo = m_nMarket == 1;
    // Market 1 has a four-byte token at 52 and so needs 56 bytes; the other markets have two bytes
    // and need 54.
    if (length < (fo ? 56u : 54u)) return 0;
    Reverse(m + 52, fo ? 4 : 2);
    const int32_t token = fo ? Le32(m + 52) : Le16(m + 52);
    for (ENTRY& e : m_Books) {
        MBO_THRDHNDLR_MEMBDATA& b = *e.book;
        b.last_token = static_cast<int16_t>(token);
        b.last_token32 = token;
        // The last token is noted in every record, but only a matching registration with a book
        // type in this range is marked open.
        if (b.reg_token == token && b.header.book_type >= book::kRegularLot &&
            b.header.book_type <= book::kNegotiated) {
            b.header.security_status = marketstatus::kOpen;
            b.status_letter = 'O';
        }
    }
    return 1;
}

int CMBOThrdHndlr::ApplyBook6581(uint8_t* m, size_t length) {
    // The auction number and its status where the message carries them (72, 74).
    if (length < 75) return 0;
    // Reversed once before the loop, as every record is compared with the same number.
    Reverse(m + 72, 2);
    const int16_t auction = Le16(m + 72);
    for (ENTRY& e : m_Books)
        if (e.book->reg_auction_number == auction) e.book->header.auction_status = static_cast<char>(m[74]);
    return 1;
}

int CMBOThrdHndlr::ApplyBook7305(uint8_t* m, size_t length) {
    const bool fo = m_nMarket == 1;
    const size_t statuses = fo ? 106 : 84;
    // Four status fields of 4 bytes each follow the offset, one for each index, which makes the
    // 16.
    if (length < statuses + 16) return 0;
    Reverse(m + 40, fo ? 4 : 2);
    const int32_t token = fo ? Le32(m + 40) : Le16(m + 40);
    // Two windows can show the same token and book type. The flag keeps the second from reversing
    // the field again: bytes 00 02 become 2 once, and a second turn would make them 512.
    bool converted[4] = {};
    for (ENTRY& e : m_Books) {
        MBO_THRDHNDLR_MEMBDATA& b = *e.book;
        b.last_token = static_cast<int16_t>(token);
        b.last_token32 = token;
        if (b.reg_token != token) continue;
        const int index = SecurityStatusIndex(b.header.book_type);
        if (index < 0) continue;  // no status of its own: left as it is
        uint8_t* field = m + statuses + 4 * static_cast<size_t>(index);
        if (!converted[index]) {
            Reverse(field, 2);
            converted[index] = true;
        }
        const int16_t status = Le16(field);
        // The letter is worked out anew only when the status really changes; an unchanged status
        // leaves it as it was.
        if (status != b.header.security_status) {
            b.header.security_status = status;
            b.status_letter = SecurityStatusLetter(status, b.status_letter);
        }
    }
    return 1;
}
