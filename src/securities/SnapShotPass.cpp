/*
 * Writes market snapshots to two CSV files, adding a row for a token when its data differs from
 * the row before. Take reads the contract records and then the assets, formats their data parts,
 * and compares time stamps and checksums with those in the cache. WriteLine opens a file on first
 * need; the open handles and the cache last from pass to pass until Reset. Class 0 tokens go to
 * the CM file, other contracts and the assets to the CD file.
 */
#include "securities/SnapShotPass.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "platform/sys/File.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "runtime/TextPrintf.h"
#include "securities/TextIds.h"

namespace {

// Stored values count ten-millionths: 835000000 is 83.5.
constexpr double kCdScale = 10000000.0;

// Cuts the text to n - 1 characters and always ends it. The strnlen bound lets the source be a
// full field with no terminator. n must be at least 1, or n - 1 wraps.
void Copy(char* out, size_t n, const char* in, size_t inSize) {
    const size_t len = std::min(strnlen(in, inSize), n - 1);
    std::memcpy(out, in, len);
    out[len] = '\0';
}

// Matches "XX" alone, which is treated as no value; "XXA" has length 3 and is kept.
bool IsXX(const char* text, size_t n) { return strnlen(text, n) == 2 && text[0] == 'X' && text[1] == 'X'; }

using runtime::Printf;

// A price in host units with `decimals` decimals; plain "%f" for none.
std::string Price(double value, int decimals) {
    char text[64];
    FormatFloat(text, sizeof text, value, -1, decimals, 0);
    return text;
}

int32_t Reversed(int32_t v) {
    CUtility::ReverseBytes(&v, 4);
    return v;
}

// 37 columns. The contract rows and the asset rows are built in this order, so a column added here
// has to be added to both.
constexpr const char* kCdHeader =
    "TimeOfLogging,Instrument,Symbol,ExpiryDate,StrikePrice,OptionType,CALevel,Book Type,VolTradedToday,"
    "LastTradeQty,HighPrice,LowPrice,LastTradedPrice,ClosingPrice,OpenPrice,BuyPrice1,BuyQty1,BuyPrice2,BuyQty2,"
    "BuyPrice3,BuyQty3,BuyPrice4,BuyQty4,BuyPrice5,BuyQty5,SellPrice1,SellQty1,SellPrice2,SellQty2,SellPrice3,"
    "SellQty3,SellPrice4,SellQty4,SellPrice5,SellQty5,CorporateAction,Current OI\n";
constexpr const char* kCmHeader =
    "TimeOfLogging,Symbol,Series,BookType,VolTradedToday,LastTradeQty,HighPrice,LowPrice,LastTradedPrice,"
    "ClosingPrice,OpenPrice,BuyPrice1,BuyQty1,BuyPrice2,BuyQty2,BuyPrice3,BuyQty3,BuyPrice4,BuyQty4,BuyPrice5,"
    "BuyQty5,SellPrice1,SellQty1,SellPrice2,SellQty2,SellPrice3,SellQty3,SellPrice4,SellQty4,SellPrice5,SellQty5,"
    "Corp-Action\n";

}  // namespace

// The table has to exist before the first Checksum call, which reads it.
CSnapShotPass::CSnapShotPass() { BuildChecksumTable(); }

CSnapShotPass::~CSnapShotPass() { Reset(); }

void CSnapShotPass::BuildChecksumTable() { CUtility::BuildCrcTable(m_Table); }

uint32_t CSnapShotPass::Checksum(const std::string& text) const {
    return CUtility::UpdateCrc(text.size(), kChecksumStart, text.data(), m_Table);
}

std::string CSnapShotPass::HostTimeText(const char* format) const {
    // Without a clock the time is 0, the epoch, shown in local time.
    const time_t now = static_cast<time_t>(clock ? clock() : 0);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[64] = {};
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

std::string CSnapShotPass::LastSnapshotText() const {
    return std::string(platform::StringText(kTextLastSnapshotAt)) + HostTimeText("%X");
}

// Below 1 is class 0, 1 to 1000 class 2, the rest class 1: token 1000 gives 2 and 1001 gives 1.
// The class picks the file, the price scale and whether open interest is added.
int CSnapShotPass::GetTokenClass(int32_t token) {
    if (token < 1) return 0;
    return token <= 1000 ? 2 : 1;
}

// The handles are nulled after closing, so a second call, such as the destructor's, closes nothing
// twice. Clearing the cache drops the stamps and checksums, so the next pass compares with fresh
// entries.
void CSnapShotPass::Reset() {
    if (m_CmFile) platform::FClose(m_CmFile);
    if (m_CdFile) platform::FClose(m_CdFile);
    m_CmFile = m_CdFile = nullptr;
    m_Cache.clear();
    keys.clear();
    assets.clear();
}

// Caches the entry even when the token is not found, so the database is asked once per token until
// Reset.
sec_file_info CSnapShotPass::BuildSecFileInfo(int32_t token, int16_t marketType) {
    sec_file_info info;
    ldb_security_info c{};
    if (db && db->GetSecurityInfoByToken(token, &c) == 0) {
        Copy(info.instrument, sizeof info.instrument, c.instrument_name, sizeof c.instrument_name);
        Copy(info.symbol, sizeof info.symbol, c.symbol, sizeof c.symbol);
        if (!IsXX(c.series, sizeof c.series)) Copy(info.series, sizeof info.series, c.series, sizeof c.series);
        info.ca_level = c.ca_level;
        // -1 means the contract has no expiry or strike, and the text stays as it started; a
        // strike of 0 is still formatted.
        if (c.expiry_date != -1) CUtility::ExchTimeToDateTimeText(c.expiry_date, info.expiry, nullptr);
        if (c.strike_price != -1) {
            const int decimals = symbolDecimals ? symbolDecimals(info.symbol) : 7;
            FormatFloat(info.strike, sizeof info.strike, c.strike_price / kCdScale, 3, decimals, 0);
        }
        if (!IsXX(c.option_type, sizeof c.option_type))
            Copy(info.option_type, sizeof info.option_type, c.option_type, sizeof c.option_type);
    }
    info.market_type = marketType;
    m_Cache[token] = info;
    return info;
}

std::string CSnapShotPass::ContractDataPart(const ldb_market_info& m, int decimals, int tokenClass) const {
    const bool cm = tokenClass == 0;
    // Class 0 prices count hundredths and the others ten-millionths: 123.45 is stored as 12345 in
    // class 0 and as 1234500000 elsewhere.
    const double scale = cm ? 100.0 : kCdScale;
    const int p = cm ? 2 : decimals;
    std::string text = Printf("%ld,%ld", static_cast<long>(m.volume_traded), static_cast<long>(m.last_trade_quantity));
    for (int32_t price : {m.high_price, m.low_price, m.last_traded_price, m.close_price, m.open_price})
        text += "," + Price(price / scale, p);
    for (const LDB_MBP_ENTRY& d : m.price_depth) {
        // The depth stays in the host's byte order in the record.
        text += "," + Price(Reversed(d.price) / scale, p);
        text += Printf(",%ld", static_cast<long>(Reversed(d.quantity)));
    }
    return text;
}

// Fills the 14 columns from LastTradedPrice to SellPrice1, with XX where no figure is given. Take
// puts 12 columns before them and 11 after, which makes the header's 37.
std::string CSnapShotPass::AssetDataPart(const ldb_asset_info& a) const {
    const int p = a.price_precision;
    return Price(a.deal_price / kCdScale, p) + "," + Price(a.asset_field_c / kCdScale, p) + ",XX," +
           Price(a.bid_price / kCdScale, p) + ",XX,XX,XX,XX,XX,XX,XX,XX,XX," + Price(a.ask_price / kCdScale, p);
}

// Names the file by the local day on which it is opened; a file left open keeps that name past
// midnight. Returns 1 on success and 0 on failure.
int CSnapShotPass::OpenSnapShotFile(int kind) {
    const std::string date = HostTimeText("%d%b%Y");
    std::string path = kind == kCmFile ? cmFolder : cdFolder;
    if (path.empty() || path.back() != '\\') path += '\\';
    path += (kind == kCmFile ? "FCM_MBPData_" : "CD_MBPData_") + date + ".csv";
    unsigned flags = platform::kFileWrite | platform::kFileCreate | platform::kFileText;
    flags |= overwrite ? platform::kFileTruncate : platform::kFileAppend;
    platform::CrtFile* f = platform::OpenFile(path, flags);
    (kind == kCmFile ? m_CmPath : m_CdPath) = path;
    if (!f) {
        if (showMessage) showMessage(platform::StringText(kind == kCmFile ? kTextCmFileFailed : kTextFoFileFailed));
        return 0;
    }
    // A file appended to that already has text keeps its one header; a new, empty or overwritten
    // one gets it here.
    if (overwrite || platform::FLength(f) == 0) platform::FPuts(kind == kCmFile ? kCmHeader : kCdHeader, f);
    (kind == kCmFile ? m_CmFile : m_CdFile) = f;
    return 1;
}

bool CSnapShotPass::WriteLine(int kind, const std::string& line) {
    // A reference, so the handle OpenSnapShotFile stores in the member shows through f for the
    // write below.
    platform::CrtFile*& f = kind == kCmFile ? m_CmFile : m_CdFile;
    if (!f && !OpenSnapShotFile(kind)) return false;
    platform::FPuts(line.c_str(), f);
    return true;
}

CSnapShotPass::Result CSnapShotPass::Take() {
    const int64_t now = clock ? clock() : 0;
    // The end time itself still gets a pass.
    if (now > endTime) return kEndReached;
    if (!db) return kPassDone;
    const std::string time = HostTimeText("%H:%M:%S");
    bool failed = false;

    std::vector<std::unique_ptr<ldb_market_info>> markets;
    db->ReadMarketInfoList(markets, keys, selectedOnly);
    for (const auto& record : markets) {
        const ldb_market_info& m = *record;
        if (m.book_type != book::kRegularLot && m.book_type != book::kOddLot && m.book_type != book::kRetailDebt)
            continue;
        auto it = m_Cache.find(m.token);
        sec_file_info entry = it != m_Cache.end() ? it->second : BuildSecFileInfo(m.token, m.book_type);
        // The cheap stamp test comes first and saves formatting a record that has not moved.
        if (m.update_time == entry.last_stamp) continue;
        const int decimals = tokenDecimals ? tokenDecimals(m.token) : 7;
        const int tokenClass = GetTokenClass(m.token);
        const std::string data = ContractDataPart(m, decimals, tokenClass);
        // The sum covers the data part alone. Time and open interest join the line later, so a
        // change in them by itself writes no row.
        const uint32_t sum = Checksum(data);
        if (sum == entry.last_checksum) continue;
        std::string line;
        if (tokenClass == 0) {
            line = Printf("%s,%s,%s,%d,", time.c_str(), entry.symbol, entry.series, m.book_type);
        } else {
            line = Printf("%s,%s,%s,%s,%s,%s,%d,%d,", time.c_str(), entry.instrument, entry.symbol, entry.expiry,
                          entry.strike[0] ? entry.strike : "XX", entry.option_type[0] ? entry.option_type : "XX",
                          entry.ca_level, m.book_type);
        }
        line += data + "," + entry.corporate_action;
        if (tokenClass == 1) {
            // Class 1 rows end with an interest column, 0 if the lookup fails; class 2 rows end at
            // the corporate action.
            ldb_oi_info oi{};
            line += db->GetOIInfo(m.token, &oi) == 0 ? Printf(",%ld", static_cast<long>(oi.open_interest)) : ",0";
        }
        line += "\n";
        if (!WriteLine(tokenClass == 0 ? kCmFile : kCdFile, line)) {
            failed = true;
            break;
        }
        // Set after the write, so a record whose file could not be opened is tried again on the
        // next pass.
        entry.last_stamp = m.update_time;
        entry.last_checksum = sum;
        m_Cache[m.token] = entry;
    }
    // Frees the contract records before the assets are read.
    markets.clear();

    // Runs even after a contract row failed, since that break left just the first loop.
    std::vector<std::unique_ptr<ldb_asset_info>> assetRecords;
    db->GetAssetsByTokens(assetRecords, assets, selectedOnly);
    for (const auto& record : assetRecords) {
        const ldb_asset_info& a = *record;
        auto it = m_Cache.find(a.asset_token);
        if (it == m_Cache.end()) {
            sec_file_info fresh;
            Copy(fresh.instrument, sizeof fresh.instrument, "ASSET", 6);
            Copy(fresh.symbol, sizeof fresh.symbol, a.asset_name, sizeof a.asset_name);
            it = m_Cache.emplace(a.asset_token, fresh).first;
        }
        // A reference, so the changes below land in the cache; the contract loop works on a copy
        // and stores it back.
        sec_file_info& entry = it->second;
        if (a.update_time == entry.last_stamp) continue;
        const std::string data = AssetDataPart(a);
        const uint32_t sum = Checksum(data);
        if (sum == entry.last_checksum) continue;
        const std::string line = time + ",ASSET," + entry.symbol + ",XX,XX,XX,XX,XX,XX,XX,XX,XX," + data +
                                 ",XX,XX,XX,XX,XX,XX,XX,XX,XX,XX,XX\n";
        if (!WriteLine(kCdFile, line)) {
            failed = true;
            break;
        }
        entry.last_stamp = a.update_time;
        entry.last_checksum = sum;
    }
    if (failed) return kFileFailed;
    if (m_CmFile) platform::FFlush(m_CmFile);
    if (m_CdFile) platform::FFlush(m_CdFile);
    return kPassDone;
}
