/*
 * Turns the host's local-database update messages into records and hands them to the common
 * database. Contract and spread messages are laid out byte by byte in a zeroed Record that is then
 * copied over the database structure, while the others fill their structures field by field. Body
 * fields are byte-swapped inside the message buffer as they are read, so one message can go
 * through its handler only once. The length is checked before any field is touched, and the
 * counted messages check their entry count against it as well.
 */
#include "host/LdbUpdateMessages.h"

#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/OrderKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/HostWire.h"
#include "localdb/CKorvexDB.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"

namespace {

// Converts a big-endian body field in place and reads it.
int32_t Take32(uint8_t* m, int at) {
    // The swap stays in the buffer: taking the same offset a second time would turn the value back
    // to host order.
    CUtility::ReverseBytes(m + at, 4);
    int32_t v;
    std::memcpy(&v, m + at, 4);
    return v;
}
int16_t Take16(uint8_t* m, int at) {
    CUtility::ReverseBytes(m + at, 2);
    int16_t v;
    std::memcpy(&v, m + at, 2);
    return v;
}

// A record built by its byte offsets.
template <size_t N>
struct Record {
    // Starts as zeros, so record bytes that no Put or Text call reaches are zero in the database
    // structure.
    uint8_t b[N] = {};
    void Put32(int at, int32_t v) { std::memcpy(b + at, &v, 4); }
    void Put16(int at, int16_t v) { std::memcpy(b + at, &v, 2); }
    // Cleared, copied, trailing blanks removed: a field of n + 1 bytes.
    void Text(int at, const uint8_t* from, int n) {
        char* field = reinterpret_cast<char*>(b + at);
        // Clears n + 1 bytes, so the byte after the text is its terminator. The field must have
        // that room: Text(8, from, 6) uses bytes 8 to 14 and the next field starts at 15.
        std::memset(field, 0, static_cast<size_t>(n) + 1);
        std::memcpy(field, from, static_cast<size_t>(n));
        CUtility::TrimRight(field);
    }
};

// Unlike Record::Text this one knows the size of its target and cuts the text to size - 1 bytes,
// so a terminator remains whatever the width in the message.
void TextField(char* field, size_t size, const uint8_t* from, int n) {
    std::memset(field, 0, size);
    std::memcpy(field, from, static_cast<size_t>(n) < size - 1 ? static_cast<size_t>(n) : size - 1);
    CUtility::TrimRight(field);
}

// Folds two flag bits into one character: '0' for neither, '3' for both, otherwise the character
// given for the bit that is set.
char PairFlag(uint8_t byte, uint8_t first, uint8_t second, char firstOnly, char secondOnly) {
    const bool a = byte & first, b = byte & second;
    return a && b ? '3' : a ? firstOnly : b ? secondOnly : '0';
}

// The entries of a counted message, or -1 when the count passes its end.
int Entries(uint8_t* message, int length, int entrySize) {
    // The count occupies bytes 40 and 41, so 42 bytes must be there before it is read.
    if (length < 42) return -1;
    const int n = Take16(message, 40);
    // With 12-byte entries and a count of 3 the message must have at least 42 + 36 = 78 bytes. The
    // product cannot overflow, as the count has 16 bits and the entry sizes are small.
    if (n < 0 || 42 + n * entrySize > length) return -1;
    return n;
}

}  // namespace

int StoreContractUpdate(uint8_t* m, int length, CKorvexDB& db) {
    // 298 is the end of the last field read, the four bytes at 294, so this one test covers all
    // the offsets below.
    if (!m || length < kContractUpdateLength) return -1;
    Record<sizeof(ldb_security_info)> r;
    const int32_t token = Take32(m, 40);
    r.Put32(0, token);
    r.Text(8, m + 44, 6);
    r.Text(15, m + 50, 10);
    if (token < 1001)
        std::memcpy(r.b + 26, "GS", 3);
    else
        r.Text(26, m + 60, 2);
    r.Put32(32, Take32(m, 62));
    r.Put32(36, Take32(m, 66));
    r.Text(40, m + 70, 2);
    r.Put16(44, Take16(m, 72));
    r.Put16(48, Take16(m, 74));
    // An eight-byte field is turned round as a whole; swapping it as two 32-bit halves would leave
    // the halves exchanged.
    CUtility::ReverseBytes(m + 76, 8);
    std::memcpy(r.b + 96, m + 76, 8);
    r.Put32(108, Take32(m, 84));
    r.Put32(104, Take32(m, 88));
    r.Text(176, m + 92, 12);
    // One round for each of the four market types: a flag in the top bit and a 16-bit status two
    // bytes later. Type 4 (i = 3) reads bytes 116 and 118 and fills record bytes 64 and 66.
    for (int i = 0; i < 4; ++i) {
        r.b[52 + 4 * i] = (m[104 + 4 * i] & 0x80) ? '1' : '0';
        r.Put16(54 + 4 * i, Take16(m, 106 + 4 * i));
    }
    r.Put16(50, Take16(m, 120));
    for (int i = 0; i < 7; ++i) r.Put32(68 + 4 * i, Take32(m, 122 + 4 * i));
    r.Text(189, m + 150, 25);
    // Paired by position: the 32-bit field at from[i] in the message goes to to[i] in the record,
    // for example 250 to 4. Both lists must keep the same length and order.
    const int from[] = {176, 180, 184, 188, 192, 196, 200, 204, 208, 214, 218, 222, 226, 230, 250, 264, 294};
    const int to[] = {112, 116, 120, 124, 136, 140, 144, 128, 132, 148, 152, 160, 164, 172, 4, 156, 272};
    for (size_t i = 0; i < sizeof(from) / sizeof(from[0]); ++i) r.Put32(to[i], Take32(m, from[i]));
    r.b[218] = static_cast<uint8_t>(PairFlag(m[212], 0x20, 0x40, '1', '2'));
    r.Text(262, m + 234, 6);
    r.Text(251, m + 240, 10);
    const uint8_t f0 = m[262], f1 = m[263];
    r.b[215] = static_cast<uint8_t>(PairFlag(f0, 0x04, 0x08, '1', '2'));
    r.b[216] = static_cast<uint8_t>(PairFlag(f0, 0x10, 0x80, '1', '2'));
    // The characters are the other way round than in the neighbouring flags: bit 0x20 alone gives
    // '2' and 0x40 alone gives '1'.
    r.b[217] = static_cast<uint8_t>(PairFlag(f0, 0x20, 0x40, '2', '1'));
    r.b[245] = (f0 & 0x01) ? 'A' : 'E';
    r.b[246] = (f1 & 0x80) ? 'Y' : 'N';
    r.b[247] = (f1 & 0x40) ? 'Y' : 'N';
    r.b[248] = (f1 & 0x20) ? 'Y' : 'N';
    r.b[250] = (f1 & 0x08) ? 'Y' : 'N';
    r.Text(219, m + 269, 25);
    // A constant, not a field of the message.
    r.Put16(168, 15);
    const bool deleted = m[268] == 'Y';

    HOST_CONTRACT_UPDATE update{};
    std::memcpy(&update.contract, r.b, sizeof(update.contract));
    // Index contracts are kept only while their status in market type 4 is 2.
    if (token < 1001 && update.contract.market_state[3].status != marketstatus::kOpen) return 0;
    // The token's portfolio entries go before the contract itself is updated with its delete flag.
    if (deleted) db.DeletePortfToken(token, 1);
    update.delete_flag = deleted ? 1 : 0;
    return db.UpdateContractFromHost(update);
}

int StoreSpreadContractUpdate(uint8_t* m, int length, CKorvexDB& db) {
    if (!m || length < kSpdContractUpdateLength) return -1;
    Record<sizeof(ldb_spdcontract_info)> r;
    r.Put32(0, Take32(m, 40));
    r.Put32(4, Take32(m, 44));
    // Record offsets of the seven fields of each leg. The legs are 30 bytes apart in the message,
    // starting at 48 and 78, but not evenly placed in the record, hence the table.
    const int legs[2][7] = {{12, 19, 30, 36, 40, 44, 48}, {50, 57, 68, 72, 76, 80, 84}};
    for (int leg = 0; leg < 2; ++leg) {
        const int d = 48 + 30 * leg;
        const int* at = legs[leg];
        r.Text(at[0], m + d, 6);
        r.Text(at[1], m + d + 6, 10);
        r.Text(at[2], m + d + 16, 2);
        r.Put32(at[3], Take32(m, d + 18));
        r.Put32(at[4], Take32(m, d + 22));
        r.Text(at[5], m + d + 26, 2);
        std::memcpy(r.b + at[6], m + d + 28, 2);  // copied as received
    }
    for (int i = 0; i < 5; ++i) r.Put32(88 + 4 * i, Take32(m, 108 + 4 * i));
    r.b[132] = (m[128] & 0x80) ? '1' : '0';
    // Byte 130 is the last one used, which gives the minimum length of 131.
    const bool deleted = m[130] == 'Y';
    r.b[133] = deleted ? 'Y' : 'N';
    HOST_SPREAD_UPDATE update{};
    std::memcpy(&update.spread, r.b, sizeof(update.spread));
    update.delete_flag = deleted ? 1 : 0;
    return db.UpdateSpdContractToken(update);
}

int StoreParticipantUpdate(uint8_t* m, int length, CKorvexDB& db) {
    if (!m || length < kParticipantUpdateLength) return -1;
    HOST_PARTICIPANT_UPDATE u{};
    TextField(u.participant_id, sizeof(u.participant_id), m + 40, 12);
    // The same 12 bytes serve as the key to search by and as the new id.
    TextField(u.search_id, sizeof(u.search_id), m + 40, 12);
    TextField(u.participant_name, sizeof(u.participant_name), m + 52, 25);
    u.participant_status = static_cast<char>(m[77]);
    u.update_time = Take32(m, 78);
    u.search_market = 1;
    u.participant_market = 1;
    u.delete_flag = m[82] == 'Y' ? 1 : 0;
    return db.UpdateParticipantFromHost(u);
}

int StoreInstrumentUpdate(uint8_t* m, int length, CKorvexDB& db) {
    if (!m || length < kInstrumentUpdateLength) return -1;
    const int16_t id = Take16(m, 40);
    // The result is 0, not an error, although nothing is written for these ids.
    if (id >= 101 && id <= 200) return 0;
    HOST_INSTRUMENT_UPDATE u{};
    u.search_id = id;
    u.instrument_id = id;
    TextField(u.instrument_name, sizeof(u.instrument_name), m + 42, 6);
    TextField(u.instrument_desc, sizeof(u.instrument_desc), m + 48, 26);
    u.update_time = Take32(m, 74);
    u.delete_flag = m[78] == 'Y' ? 1 : 0;
    return db.UpdateInstrumentFromHost(u);
}

int StoreSecurityStatusUpdate(uint8_t* m, int length, CKorvexDB& db) {
    const int n = m ? Entries(m, length, 12) : -1;
    if (n < 0) return -1;
    for (int i = 0; i < n; ++i) {
        const int at = 42 + 12 * i;
        ldb_security_info record{};
        const int32_t token = Take32(m, at);
        // The statuses follow the token as four 16-bit values, so an entry has 4 + 8 = 12 bytes.
        // The rest of the record stays zero.
        for (int t = 0; t < 4; ++t) record.market_state[t].status = Take16(m, at + 4 + 2 * t);
        db.UpdateMarketStatusFromHost(token, record);
    }
    return 0;
}

int StoreAssetUpdate(uint8_t* m, int length, CKorvexDB& db, CAppSession& session) {
    const int n = m ? Entries(m, length, 26) : -1;
    if (n < 0) return -1;
    int32_t stamp;
    // Taken without a swap, because the header was already converted; Take32 here would reverse
    // it.
    std::memcpy(&stamp, m + 4, 4);  // the header's time stamp, machine order
    for (int i = 0; i < n; ++i) {
        uint8_t* e = m + 42 + 26 * i;
        ASSET_INIT_SOURCE source{};
        ldb_asset_info& a = source.asset;
        a.update_time = stamp;
        TextField(a.asset_name, sizeof(a.asset_name), e, 10);
        // The message holds two digits with no terminator, so they are copied to a three-byte text
        // first: "02" gives a precision of 2.
        char digits[3] = {static_cast<char>(e[10]), static_cast<char>(e[11]), 0};
        a.price_precision = static_cast<int16_t>(std::atoi(digits));
        a.volatility = Take32(e, 12);
        a.asset_token = Take32(e, 16);
        a.price_multiplier = Take32(e, 20);
        a.domestic_interest_rate = Take16(e, 24);
        // Stops at the first entry the database refuses; the entries before it stay written, and
        // the closing records and the reload below are left out.
        if (db.InitialiseAssetDB(source) != 0) return -2;
        db.InitAssetVolIntRateDB(a.volatility, a.domestic_interest_rate, 0, '4', a.asset_token);
        db.UpdateAssetPriceParams(a.asset_token, a.price_multiplier, a.price_precision);
    }
    // The system status reply stores this value at logon, so that reply must have been handled
    // before the asset update.
    const int32_t value102 = session.GetMarketSession(1).m_SystemValue102;
    for (char kind : {'1', '2', '5'}) db.InitAssetVolIntRateDB(0, 0, 0, kind, 0);
    // The logon's domestic rate is the first custom domestic rate.
    db.InitAssetVolIntRateDB(0, 0, value102, '3', 0);
    // After the entries one more record goes in, with token -1 and the session value as its
    // foreign rate.
    ASSET_INIT_SOURCE closing{};
    closing.asset.asset_token = -1;
    closing.asset.foreign_interest_rate = value102;
    db.InitialiseAssetDB(closing);
    // The market watch's handler reloads the rates it shows.
    for (const TASK_INFO& w : session.g_WindowList.Entries(kKindMktWatchThrdHndlr)) {
        if (!w.window) continue;
        ::SendMessage(w.window->GetSafeHwnd(), WM_MW_RELOAD_RATES, 0, 0);
        // Only the first entry that has a window gets the message.
        break;
    }
    return 0;
}

int StoreIndexMapUpdate(uint8_t* m, int length, CKorvexDB& db) {
    const int n = m ? Entries(m, length, 42) : -1;
    if (n < 0) return -1;
    for (int i = 0; i < n; ++i) {
        // An entry is 26 + 10 bytes of names, the delete flag at 36 and a 32-bit value at 38,
        // together 42 bytes.
        uint8_t* e = m + 42 + 42 * i;
        ldb_bcmp_info entry{};
        TextField(entry.bcast_name, sizeof(entry.bcast_name), e, 26);
        TextField(entry.changed_name, sizeof(entry.changed_name), e + 26, 10);
        entry.delete_flag = static_cast<char>(e[36]);
        entry.market_capitalisation = Take32(e, 38);
        if (db.UpdateBcastMapTable(&entry) != 0) return -2;
    }
    // Runs once, after the whole map is stored. An entry that failed has already returned -2, so a
    // partly stored map is not applied.
    db.ApplyBcastMapToIndexInfo();
    return 0;
}
