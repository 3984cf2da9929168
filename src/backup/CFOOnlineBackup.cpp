/*
 * Selects order, trade and spread records from the user database and collects them as text lines
 * for the backup files. RunBackup stores the request in members, checks that it selects something,
 * opens the database, has the selected files written and ends with CreateBackup. Orders and trades
 * come from the same query and are told apart by status; spreads have a query of their own. Each
 * line needs its contract's name, which FindContract looks up and keeps for the run. The
 * categories, options and session values must be set before the lines are built, because the steps
 * share them through members.
 */
#include "backup/CFOOnlineBackup.h"

#include <cctype>
#include <cstring>
#include <ctime>

#include "backup/TextIds.h"
#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "platform/base/WinErrors.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/ExchangeClock.h"

using namespace backup;

namespace {

constexpr int16_t kLastOrderStatus = 8;
// Orders have a status up to 8 and trades one from 11 on, so a record with status 9 or 10 goes
// into neither file.
constexpr int16_t kFirstTradeStatus = 11;
constexpr int16_t kMemberTypeCorporate = 3;
constexpr int16_t kFuturesStrike = -1;
constexpr int16_t kThreeLegs = 3;
constexpr int16_t kContractLevel = 99;

// Clears the whole field first, since contract keys are compared byte by byte and leftovers would
// make equal keys differ. At most N - 1 characters are copied, so the last byte stays NUL.
template <size_t N>
void PutText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

// For record fields that may fill their width without a NUL: the source size bounds the copy. A
// 10-byte field going into 11 bytes is copied whole and byte 10 ends it; a longer source is cut to
// N - 1.
template <size_t N>
void CopyField(char (&to)[N], const char* from, size_t fromSize) {
    std::memset(to, 0, N);
    std::memcpy(to, from, fromSize < N - 1 ? fromSize : N - 1);
    to[N - 1] = 0;
}

}  // namespace

// The link is called at once, so it must not be null. DataFolder returns no trailing backslash;
// adding it here lets the other methods append file names directly.
CFOOnlineBackup::CFOOnlineBackup(CBackupLink* link) : CMktOnlineBackup(link) {
    m_WorkFolder = m_pLink->DataFolder() + "\\";
}

// Built from the default name, not from the file name chosen for the category, so the temporary
// path stays the same whatever the user enters.
std::string CFOOnlineBackup::TempPath(int category) const {
    return m_WorkFolder + "Temp" + DefaultFileName(category);
}

void CFOOnlineBackup::SetCategories(const BACKUP_CATEGORY categories[kCategoryCount]) {
    for (int i = 0; i < kCategoryCount; ++i) m_Categories[i] = categories[i];
}

// Takes one copy per run, so a logon or logoff midway does not change the user and branch columns
// between lines.
void CFOOnlineBackup::LoadSessionValues() { m_Session = m_pLink->Session(); }

// Returns a BackupResult code. The options are kept by pointer, not copied, so they must stay
// alive and unchanged until the run ends. The selection checks come before the database is opened,
// so an empty request fails without touching it.
int CFOOnlineBackup::RunBackup(int, int, const BACKUP_CATEGORY categories[kCategoryCount], BACKUP_OPTIONS* options,
                               char marketType) {
    m_MarketType = marketType;
    SetCategories(categories);
    m_pOptions = options;
    // The map and the pointer into it are reset together; clearing only the map would leave
    // m_pLastContract dangling. Starting empty also makes each run read the contracts afresh.
    m_Contracts.clear();
    m_pLastContract = nullptr;
    LoadSessionValues();
    if (!IsAnyCategorySelected())
        return m_Session.member_type == kMemberTypeCorporate ? kBackupNothingSelectedMemberType3
                                                             : kBackupNothingSelected;
    m_OrderTradeMode = GetOrderTradeMode();
    m_SpreadSelected = m_Categories[kCategorySpread].include;
    // Only orders and trades have to name a side. A run with spreads alone has mode kModeNone and
    // skips this check.
    if (m_OrderTradeMode != kModeNone && !HasOrderTradeSides()) return kBackupNoSides;
    if (!OpenIndividualDB()) {
        m_pLink->ShowMessage(platform::StringText(kTextBackupDbOpenError), MB_OK | MB_ICONWARNING);
        return kBackupDbNotOpen;
    }
    m_DiskFull = false;
    WriteSelectedFiles();
    return CreateBackup();
}

bool CFOOnlineBackup::WriteSelectedFiles() {
    const int bookType = m_pOptions->book_type;
    if (m_OrderTradeMode != kModeNone) WriteOrderTradeFiles(bookType);
    if (m_SpreadSelected) WriteSpreadFile(bookType);
    return true;
}

int CFOOnlineBackup::GetOrderTradeMode() {
    const bool orders = m_Categories[kCategoryOrder].include != 0;
    const bool trades = m_Categories[kCategoryTrade].include != 0;
    return orders && trades ? kModeBoth : trades ? kModeTrades : orders ? kModeOrders : kModeNone;
}

bool CFOOnlineBackup::IsAnyCategorySelected() {
    for (const BACKUP_CATEGORY& c : m_Categories)
        if (c.include) return true;
    return false;
}

// Each included category needs a side of its own: orders with open_buy set do not make up for
// included trades with no side, and the result is then false.
bool CFOOnlineBackup::HasOrderTradeSides() {
    auto anySide = [](const BACKUP_CATEGORY& c) { return c.open_buy || c.close_buy || c.open_sell || c.close_sell; };
    const BACKUP_CATEGORY& o = m_Categories[kCategoryOrder];
    const BACKUP_CATEGORY& t = m_Categories[kCategoryTrade];
    return !(o.include && !anySide(o)) && !(t.include && !anySide(t));
}

// The date goes in front of the extension: "orders.txt" becomes "orders_05Mar2024.txt", and
// "orders" becomes "orders_05Mar2024.TXT". The upper-case copy serves only to find the extension
// in any case; it has the same length, so the position also holds for the original name.
std::string CFOOnlineBackup::MakeBackupFileName(const std::string& name, const std::string& folder) {
    std::tm tm{};
    char date[32] = {};
    if (runtime::ExchangeLocalTime(m_pLink->HostTime(), tm)) std::strftime(date, sizeof date, "%d%b%Y", &tm);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string dated = name;
    const size_t at = upper.find(".TXT");
    if (at == std::string::npos)
        dated += std::string("_") + date + ".TXT";
    else
        dated.insert(at, std::string("_") + date);
    if (folder.empty()) return dated;
    return folder + (folder.back() == '\\' ? "" : "\\") + dated;
}

// folder goes in as the destination folder and comes back as the full file path. A return of 0
// means the file already exists, ERROR_FILE_NOT_FOUND that its folder exists but the file does
// not. The call also stores the folder and the categories, which DestinationPath reads later.
int CFOOnlineBackup::ResolveBackupPath(int category, std::string& folder,
                                       const BACKUP_CATEGORY categories[kCategoryCount]) {
    // Must be saved before folder is overwritten with the full path below.
    m_DestinationFolder = folder;
    SetCategories(categories);
    if (category < 0 || category >= kCategoryCount) return ERROR_INVALID_PARAMETER;
    std::string name = m_Categories[category].file_name;
    if (name.empty()) name = DefaultFileName(category);
    if (m_AppendDate) name = MakeBackupFileName(name, "");
    // The work folder ends in a backslash and so is never empty, which makes the call to back()
    // below valid for either choice.
    std::string base = folder.empty() ? m_WorkFolder : folder;
    if (base.back() != '\\') base += "\\";
    folder = base + name;
    std::string native;
    // Only the success of the call counts here; the resolved path itself is not used.
    if (!platform::ResolvePath(folder, native)) return ERROR_INVALID_NAME;
    if (platform::FileExists(folder)) return 0;
    const size_t slash = folder.find_last_of('\\');
    if (slash != std::string::npos && !platform::FolderExists(folder.substr(0, slash + 1)))
        return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
}

std::string CFOOnlineBackup::DestinationPath(int category) {
    // The conditional yields a temporary string, and binding it to a const reference keeps it
    // alive to the end of the method.
    const std::string& name = m_Categories[category].file_name.empty() ? std::string(DefaultFileName(category))
                                                                        : m_Categories[category].file_name;
    if (m_AppendDate) return MakeBackupFileName(name, m_DestinationFolder);
    const std::string& folder = m_DestinationFolder;
    return folder + (!folder.empty() && folder.back() == '\\' ? "" : "\\") + name;
}

// Prepares the files before reading any records. If the order file cannot be prepared, the trades
// are not tried either. Normal and auction records are then handled in two passes, each flushed on
// its own; kMarketAll runs both.
void CFOOnlineBackup::WriteOrderTradeFiles(int bookType) {
    const bool orders = m_OrderTradeMode == kModeOrders || m_OrderTradeMode == kModeBoth;
    const bool trades = m_OrderTradeMode == kModeTrades || m_OrderTradeMode == kModeBoth;
    if (orders && !PrepareCategory(kCategoryOrder)) return;
    if (trades && !PrepareCategory(kCategoryTrade)) return;
    CKorvexDB* db = m_pLink->Database();
    if (db == nullptr) return;
    m_OrderLines.clear();
    m_TradeLines.clear();
    if (m_MarketType == kMarketAll || m_MarketType == kMarketNormal) {
        OrderRecordList records;
        if (db->GetOrderTradeInfo(records, 1) == 0) {
            ReserveLines(records.size());
            for (auto& r : records) {
                // Status and mode must agree: in kModeTrades a record with status 5 gives false
                // for both values and is dropped before the filter is run.
                const bool order = r->status <= kLastOrderStatus && m_OrderTradeMode != kModeTrades;
                const bool trade = r->status >= kFirstTradeStatus && m_OrderTradeMode != kModeOrders;
                if ((order || trade) && FilterOrderTrade(r.get(), bookType)) WriteOrderTradeLines(r.get(), 1);
            }
            // The lines now hold all that is needed, so the records are released before the text
            // is written out.
            records.clear();
            FlushOrderTradeLines();
        }
    }
    if (m_MarketType == kMarketAuction || m_MarketType == kMarketAll) {
        AuctionRecordList records;
        if (db->GetAuctionOrderTradeInfo(records, 1) == 0) {
            // The auction pass starts from empty buffers, so no line of the normal pass can go out
            // a second time.
            m_OrderLines.clear();
            m_TradeLines.clear();
            ReserveLines(records.size());
            for (auto& r : records) {
                const bool order = r->status <= kLastOrderStatus && m_OrderTradeMode != kModeTrades;
                const bool trade = r->status >= kFirstTradeStatus && m_OrderTradeMode != kModeOrders;
                if ((order || trade) && FilterAuctionOrderTrade(r.get(), bookType))
                    WriteAuctionOrderTradeLines(r.get(), 1);
            }
            records.clear();
            FlushOrderTradeLines();
        }
    }
}

namespace {
}  // namespace

// Tries the last contract, then the run's map, then the database. Returned references and
// m_pLastContract point at map elements, so the map must keep them in place when it grows. A
// reference to m_Refused holds only until the next refused read.
const CFOOnlineBackup::KnownContract& CFOOnlineBackup::FindContract(const CONTRACT_DESC& key) {
    // A day's records mostly follow one another on a few contracts.
    if (m_pLastContract != nullptr && std::memcmp(&m_LastKey, &key, sizeof key) == 0) return *m_pLastContract;
    // The raw bytes of the key serve as the map key, so callers start from an empty key and
    // zero-fill its texts; a stray byte would look like another contract.
    const std::string bytes(reinterpret_cast<const char*>(&key), sizeof key);
    auto it = m_Contracts.find(bytes);
    if (it != m_Contracts.end()) {
        m_LastKey = key;
        m_pLastContract = &it->second;
        return it->second;
    }
    KnownContract known;
    ldb_security_info contract{};
    // A contract that is not found is stored too, with found left false, so its other records do
    // not read the database again.
    const int r = m_pLink->Database()->LDBReadContract(key, &contract);
    if (r == 0) {
        known.found = true;
        known.name = localdb::FieldText(contract.contract_name);
        known.shortText = localdb::FieldText(contract.master_text_52);
    }
    // A refused lock is asked again for the next record.
    if (r != 0 && r != kLdbNotFound) {
        // The result is returned by reference, so it needs a member to live in; the local would be
        // gone after the return. It stays out of the map, as an entry there would stop the retry.
        m_Refused = known;
        return m_Refused;
    }
    m_LastKey = key;
    m_pLastContract = &m_Contracts.emplace(bytes, std::move(known)).first->second;
    return *m_pLastContract;
}

// Builds the lookup key from a normal or auction record. The series is not taken from the record
// but given by the caller. A strike of -1 sets the option type to "XX", whatever the record's
// field holds.
template <class R>
const CFOOnlineBackup::KnownContract& CFOOnlineBackup::ReadContract(const R* record, const char* series) {
    CONTRACT_DESC key{};
    CopyField(key.instrument_name, record->instrument_name, sizeof record->instrument_name);
    CopyField(key.symbol, record->symbol, sizeof record->symbol);
    PutText(key.series, series);
    key.expiry_date = record->expiry_date;
    key.strike_price = record->strike_price;
    if (record->strike_price == kFuturesStrike)
        PutText(key.option_type, "XX");
    else
        CopyField(key.option_type, record->option_type, sizeof record->option_type);
    key.ca_level = kContractLevel;
    return FindContract(key);
}

// Returns false without writing a line when the contract is not found. The two status ranges do
// not overlap, so a record gives at most one line even in kModeBoth. The name refers into the
// contract store, so no other lookup may come before the line is written.
bool CFOOnlineBackup::WriteOrderTradeLines(ldb_order_info* record, int) {
    const KnownContract& contract = ReadContract(record, "XX");
    if (!contract.found) return false;
    const std::string& name = contract.name;
    const std::string& shortText = contract.shortText;
    if ((m_OrderTradeMode == kModeOrders || m_OrderTradeMode == kModeBoth) && record->status <= kLastOrderStatus &&
        m_WriteOrder)
        WriteOrderLine(record, name, shortText, 1);
    if ((m_OrderTradeMode == kModeTrades || m_OrderTradeMode == kModeBoth) && record->status >= kFirstTradeStatus &&
        m_WriteTrade)
        WriteTradeLine(record, name, 1);
    return true;
}

// Works like the normal version but looks the contract up under series "GS" instead of "XX".
bool CFOOnlineBackup::WriteAuctionOrderTradeLines(ldb_auction_order_info* record, int) {
    const KnownContract& contract = ReadContract(record, "GS");
    if (!contract.found) return false;
    const std::string& name = contract.name;
    const std::string& shortText = contract.shortText;
    if ((m_OrderTradeMode == kModeOrders || m_OrderTradeMode == kModeBoth) && record->status <= kLastOrderStatus &&
        m_WriteOrder)
        WriteAuctionOrderLine(record, name, shortText, 1);
    if ((m_OrderTradeMode == kModeTrades || m_OrderTradeMode == kModeBoth) && record->status >= kFirstTradeStatus &&
        m_WriteTrade)
        WriteAuctionTradeLine(record, name, 1);
    return true;
}

void CFOOnlineBackup::ReserveLines(size_t records) {
    // Room for a line of either kind per record, so the buffers grow once.
    constexpr size_t kLineBytes = 340;
    // In kModeBoth each buffer is sized for all records: 10,000 of them reserve 3,400,000 bytes
    // for orders and as many for trades.
    if (m_OrderTradeMode == kModeOrders || m_OrderTradeMode == kModeBoth) m_OrderLines.reserve(records * kLineBytes);
    if (m_OrderTradeMode == kModeTrades || m_OrderTradeMode == kModeBoth) m_TradeLines.reserve(records * kLineBytes);
}

// Nothing is written if the file cannot be prepared, there is no database or the query fails. The
// market type is not looked at, so spreads are read the same way for each choice of market.
void CFOOnlineBackup::WriteSpreadFile(int bookType) {
    if (!PrepareCategory(kCategorySpread)) return;
    CKorvexDB* db = m_pLink->Database();
    if (db == nullptr) return;
    SpdRecordList records;
    if (db->GetSpreadInfo(records) != 0) return;
    m_SpreadLines.clear();
    for (auto& r : records) {
        if (r->activity > kLastOrderStatus || !FilterSpread(r.get(), bookType)) continue;
        // A leg whose contract is missing leaves that spread out, not the run's others.
        if (!WriteSpreadLines(r.get())) {
            char text[96];
            std::snprintf(text, sizeof text, "Online backup: spread order %.0f left out, a leg's contract is missing",
                          r->order_number);
            m_pLink->WriteAppLog(text);
        }
    }
    records.clear();
    FlushSpreadLines();
}

// Looks up all the legs before writing, so a missing contract gives false and no partial line.
bool CFOOnlineBackup::WriteSpreadLines(const ldb_spd_order_info* record) {
    // One leg's fields as pointers into the record, letting a single loop handle the differently
    // named members. The sizes go along because a plain pointer no longer carries the field's
    // width, which CopyField needs.
    struct Leg {
        const char* instrument;
        size_t instrumentSize;
        const char* symbol;
        size_t symbolSize;
        int32_t expiry, strike;
        const char* optionType;
        size_t optionSize;
    };
    const ldb_spd_order_info& r = *record;
    const Leg legs[3] = {
        {r.leg1_instrument, sizeof r.leg1_instrument, r.leg1_symbol, sizeof r.leg1_symbol, r.leg1_expiry,
         r.leg1_strike, r.leg1_option_type, sizeof r.leg1_option_type},
        {r.leg2_instrument, sizeof r.leg2_instrument, r.leg2_symbol, sizeof r.leg2_symbol, r.leg2_expiry,
         r.leg2_strike, r.leg2_option_type, sizeof r.leg2_option_type},
        {r.leg3_instrument, sizeof r.leg3_instrument, r.leg3_symbol, sizeof r.leg3_symbol, r.leg3_expiry,
         r.leg3_strike, r.leg3_option_type, sizeof r.leg3_option_type}};
    std::string names[3], shortTexts[3];
    // Kind 3 has three legs to look up; any other kind, one-leg orders included, looks up two. For
    // those names[2] stays empty.
    const int count = r.order_kind == kThreeLegs ? 3 : 2;
    for (int i = 0; i < count; ++i) {
        // A new key for each leg, so nothing of the previous leg can remain in it.
        CONTRACT_DESC key{};
        CopyField(key.instrument_name, legs[i].instrument, legs[i].instrumentSize);
        CopyField(key.symbol, legs[i].symbol, legs[i].symbolSize);
        PutText(key.series, "XX");
        key.expiry_date = legs[i].expiry;
        key.strike_price = legs[i].strike;
        if (legs[i].strike == kFuturesStrike)
            PutText(key.option_type, "XX");
        else
            CopyField(key.option_type, legs[i].optionType, legs[i].optionSize);
        key.ca_level = kContractLevel;
        const KnownContract& contract = FindContract(key);
        if (!contract.found) return false;
        names[i] = contract.name;
        shortTexts[i] = contract.shortText;
    }
    if (r.activity <= kLastOrderStatus) WriteSpreadLine(r, names, shortTexts);
    return true;
}
