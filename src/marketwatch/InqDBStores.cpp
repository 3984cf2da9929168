// The broadcast store's single-message stores: a contract's book update
// (7200), an auction's status (6581), a spread's picture (7211) and an
// asset's outside-market prices (7214). Each checks the message holds the
// fields it reads, converts them and writes through a database call that
// takes its own transaction and lock.
#include <cstring>
#include <string>
#include <utility>

#include "app/CAppSession.h"
#include "common/CMBOCM.h"
#include "common/HostMessage.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/BroadcastFields.h"
#include "marketwatch/CInqDBHandler.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"

namespace {

using namespace mwbcast;

constexpr size_t k6581Length = 75;    // up to the status byte
constexpr size_t k7211Length = 204;   // up to the last price
constexpr size_t k7214Entries = 54;   // ten entries of five 32-bit fields
constexpr size_t k7214Entry = 20;
constexpr size_t k7214Length = k7214Entries + 10 * k7214Entry;
constexpr int16_t kAuctionBook = 7;

// The database's book argument: the book type, and for the auction book the
// auction number in the high half.
int32_t BookOf(int16_t bookType, int16_t auction) {
    return bookType == kAuctionBook ? static_cast<int32_t>(uint32_t(uint16_t(auction)) << 16 | uint16_t(kAuctionBook))
                                    : bookType;
}

}  // namespace

int CInqDBHandler::Store7200(uint8_t* message, size_t length) {
    CKorvexDB* db = Db();
    if (!db || !message || CMBOCM::SwapBookPacket(message, length) != 1) return 0;
    // The book routine leaves the auction fields (74-95) to this store.
    for (size_t at : {74, 76, 78}) Reverse(message + at, 2);
    for (size_t at : {80, 84, 88, 92}) Reverse(message + at, 4);
    const int32_t token = Get32(message + 40);
    if (db->IsSecurityValid(token) != 0) {
        CUtility::WriteAppLog("Broadcast store: 7200 of unknown token " + std::to_string(token) + " not stored");
        return 0;
    }
    ldb_market_info m{};
    m.token = token;
    m.book_type = Get16(message + 44);
    m.trading_status = Get16(message + 46);
    m.volume_traded = Get32(message + 48);
    m.last_traded_price = Get32(message + 52);
    m.net_change_indicator = static_cast<char>(message[56]);
    m.net_price_change = Get32(message + 58);
    m.last_trade_quantity = Get32(message + 62);
    m.last_trade_time = Get32(message + 66);
    m.average_trade_price = Get32(message + 70);
    m.auction_number = Get16(message + 74);
    m.auction_status = CUtility::TypeCodeToLetter(Get16(message + 76));
    m.initiator_type = Get16(message + 78) == 1 ? 'B' : 'S';
    m.initiator_price = Get32(message + 80);
    m.initiator_quantity = Get32(message + 84);
    m.auction_price = Get32(message + 88);
    m.auction_quantity = Get32(message + 92);
    for (int k = 0; k < 10; ++k) std::memcpy(m.order_depth[k].entry, message + 96 + static_cast<size_t>(k) * 18, 18);
    std::memcpy(&m.total_buy_quantity, message + 376, 8);
    std::memcpy(&m.total_sell_quantity, message + 384, 8);
    const uint8_t bits = message[392];
    const bool b5 = bits & 0x20, b4 = bits & 0x10;
    m.buy_sell_indicator = static_cast<char>(b5 && b4 ? 3 : b5 ? 1 : b4 ? 2 : 0);
    m.last_trade_direction = bits & 0x40 ? '-' : bits & 0x80 ? '+' : ' ';
    m.close_price = Get32(message + 394);
    m.open_price = Get32(message + 398);
    m.high_price = Get32(message + 402);
    m.low_price = Get32(message + 406);
    return db->UpdateMktInfoOnMBOUpdt(token, BookOf(m.book_type, m.auction_number), &m) == 0 ? 1 : 0;
}

int CInqDBHandler::Store6581(uint8_t* message, size_t length) {
    CKorvexDB* db = Db();
    if (!db || !message || length < k6581Length) return 0;
    const int32_t token = Conv32(message + 40);
    const int16_t auction = Conv16(message + 72);
    // The database reads the status byte two bytes past the auction number.
    return db->UpdateMktInfoAuctionStatus(token, BookOf(kAuctionBook, auction), message + 72) == 0 ? 1 : 0;
}

int CInqDBHandler::Store7211(uint8_t* message, size_t length) {
    CKorvexDB* db = Db();
    if (!db || !message || length < k7211Length) return 0;
    const HostMessage p{message, length};
    ldb_spmkt_info s{};
    s.token1 = p.Be32(40);
    s.token2 = p.Be32(44);
    s.short_values[0] = p.Be16(48);
    s.short_values[1] = p.Be16(50);
    // The message's value at 52 is not kept: the record holds when it was stored.
    s.long_values[0] = static_cast<int32_t>(::GetTickCount());
    s.long_values[1] = p.Be32(56);
    s.value8 = p.Be64(60);
    for (size_t k = 0; k < 5; ++k) {
        const std::pair<size_t, LDB_SPREAD_DEPTH*> sides[] = {{68 + 10 * k, &s.buy_depth[k]},
                                                              {118 + 10 * k, &s.sell_depth[k]}};
        for (auto [from, to] : sides) {
            to->orders = p.Be16(from);
            to->quantity = p.Be32(from + 2);
            to->price = p.Be32(from + 6);
        }
    }
    s.total_buy_quantity = p.BeDouble(168);
    s.total_sell_quantity = p.BeDouble(176);
    for (size_t i = 0; i < 4; ++i) s.values[1 + i] = p.Be32(184 + 4 * i);
    s.values[0] = p.Be32(200);
    return db->UpdateSpdMktInfo(s.token1, s.token2, &s) == 0 ? 1 : 0;
}

int CInqDBHandler::Store7214(uint8_t* message, size_t length) {
    CKorvexDB* db = Db();
    if (!db || !message || length < k7214Length) return 0;
    const HostMessage m{message, length};
    const int32_t token = m.Be32(40);
    ldb_asset_info asset{};
    if (db->GetAssetInfoFromDB(token, &asset) != 0) return 0;
    // The price of the first and of the sixth entry (the best of each side),
    // read on copies: the message keeps its order. The first goes to the
    // record's field at 12, the sixth to the one at 8.
    const uint8_t* entries = message + k7214Entries;
    asset.ask_price = m.Be32(k7214Entries + 4);
    asset.bid_price = m.Be32(k7214Entries + 5 * k7214Entry + 4);
    if (db->WriteBidAskPriceFromOTCMBP(asset) != 0) return 0;
    ldb_otcmbp_info otc{};
    otc.asset_token = token;
    for (size_t k = 0; k < 10; ++k) {
        const uint8_t* e = entries + k * k7214Entry;
        int32_t* to = otc.levels[k].values;
        // As received; the level's fourth value stays 0.
        std::memcpy(&to[0], e, 12);
        std::memcpy(&to[4], e + 12, 8);
    }
    return db->UpdateOTCMktInfo(token, &otc) == 0 ? 1 : 0;
}
