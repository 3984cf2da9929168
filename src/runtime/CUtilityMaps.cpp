// The utility object's contract maps: filled from the contract records of
// the common database, extended later, read by every thread through copies.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>

#include "localdb/records/CommonRecords.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeDbReader.h"
#include "runtime/SessionLink.h"

namespace {

// A fixed-width text of a record as a map key: at most width bytes, up to
// the first NUL, trailing blanks removed.
std::string KeyText(const char* field, size_t width) {
    std::string key(field, strnlen(field, width));
    CUtility::TrimRightStr(key);
    return key;
}

// The look-up side of KeyText: both cut at 10 characters and trim the same way, so "ABCDEFGHIJKL"
// finds the entry stored as "ABCDEFGHIJ". Change one width without the other and look-ups miss.
std::string SymbolKey(const std::string& symbol) {
    std::string key = symbol.substr(0, 10);
    CUtility::TrimRightStr(key);
    return key;
}

std::string ExpiryText(int32_t expiry) {
    char date[10];
    CUtility::ExchTimeToDateTimeText(expiry, date, nullptr);
    return date;
}

// The values go in by position, so their order must follow the members of CONTRACT_DETAILS;
// price_param_3 stands before price_param_2 here.
CONTRACT_DETAILS DetailsOf(const ldb_security_info& c) {
    return CONTRACT_DETAILS{c.price_multiplier, c.price_precision, c.price_param_3, c.price_param_2};
}

// A null reader gives an empty list, so the loads then add nothing. The loads call this before
// they take MapLock, which keeps the database read from holding up the readers.
std::vector<ldb_security_info> AllContracts(CRuntimeDbReader* reader) {
    std::vector<ldb_security_info> contracts;
    if (reader != nullptr) reader->GetFirstSecurity(contracts);
    return contracts;
}

}  // namespace

// The counter is one for the whole process, not one per object, because the answer kept in
// GetPriceDecimals is shared by all objects used on a thread. The first number given is 1, which
// leaves 0 free to mean that nothing is kept.
uint64_t CUtility::NewDecimalsVersion() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1) + 1;
}

// The caller must hold MapLock for writing, as no lock is taken here. The expiry text goes with
// the decimals flag, not with the details flag.
void CUtility::AddContractLocked(const ldb_security_info& c, bool decimals, bool details) {
    const std::string symbol = KeyText(c.symbol, 10);
    if (decimals) {
        TokenDecimals[c.token] = c.price_precision;
        SymbolDecimals[symbol] = c.price_precision;
        SymbolExpiry[symbol] = ExpiryText(c.expiry_date);
        // Stored after the maps have changed. A thread that sees the new number drops its kept
        // answer and then waits at MapLock until the writer is done.
        DecimalsVersion.store(NewDecimalsVersion(), std::memory_order_release);
    }
    if (details) {
        TokenDetails[c.token] = DetailsOf(c);
        SymbolDetails[symbol] = DetailsOf(c);
    }
}

// The loads fill one map at a time, so that the entries of each map lie
// together in memory: the token look-ups of every window stay in cache.
void CUtility::LoadInstrumentMaps() {
    // Entries already in the maps are overwritten or left, never removed, and where a symbol
    // occurs in several records the last one wins.
    const auto contracts = AllContracts(DbReader);
    std::unique_lock lock(MapLock);
    TokenDecimals.reserve(TokenDecimals.size() + contracts.size());
    for (const auto& c : contracts) TokenDecimals[c.token] = c.price_precision;
    for (const auto& c : contracts) SymbolDecimals[KeyText(c.symbol, 10)] = c.price_precision;
    // Only the decimals are versioned, so the number can be given before the expiry texts are
    // filled; the lock is still held and keeps readers out until both are complete.
    DecimalsVersion.store(NewDecimalsVersion(), std::memory_order_release);
    for (const auto& c : contracts) SymbolExpiry[KeyText(c.symbol, 10)] = ExpiryText(c.expiry_date);
}

// Fills the two details maps and leaves DecimalsVersion alone, since GetPriceDecimals does not
// read them.
void CUtility::LoadInstrumentPrecision() {
    const auto contracts = AllContracts(DbReader);
    std::unique_lock lock(MapLock);
    TokenDetails.reserve(TokenDetails.size() + contracts.size());
    for (const auto& c : contracts) TokenDetails[c.token] = DetailsOf(c);
    for (const auto& c : contracts) SymbolDetails[KeyText(c.symbol, 10)] = DetailsOf(c);
}

// Must not be called with MapLock held for writing: building the text reads the decimals map, and
// a shared_mutex cannot be taken twice by one thread.
std::string CUtility::DescriptionOf(const ldb_security_info& c) const {
    return BuildContractDescription(c.instrument_name, c.symbol, c.expiry_date, c.strike_price, c.option_type);
}

// Run this after LoadInstrumentMaps, because the descriptions depend on the decimals loaded there.
void CUtility::LoadSymbolMap() {
    // The descriptions read the decimals map, so they are built before the
    // writer's lock is taken.
    const auto contracts = AllContracts(DbReader);
    std::vector<std::pair<std::string, int32_t>> entries;
    entries.reserve(contracts.size());
    for (const auto& c : contracts) entries.emplace_back(DescriptionOf(c), c.token);
    std::unique_lock lock(MapLock);
    // Moving the text out leaves the token of the same pair intact. Contracts without a
    // description are skipped, and of two equal descriptions the later token stays.
    for (auto& [description, token] : entries)
        if (!description.empty()) DescriptionToToken[std::move(description)] = token;
}

// Works in two steps under separate locks: the decimals must be in the map before DescriptionOf
// can use them, and DescriptionOf must run unlocked. Between the steps another thread can find the
// contract's decimals but not yet its description.
void CUtility::AddContractToMaps(const ldb_security_info& contract) {
    {
        std::unique_lock lock(MapLock);
        AddContractLocked(contract, true, true);
    }
    std::string description = DescriptionOf(contract);
    if (description.empty()) return;
    std::unique_lock lock(MapLock);
    DescriptionToToken[std::move(description)] = contract.token;
}

// The entries go to the session, not to a map of this object, so MapLock is not needed. Without a
// reader or a session nothing is loaded.
void CUtility::LoadAssetMap() {
    CSessionLink* session = GetSessionLink();
    if (DbReader == nullptr || session == nullptr) return;
    std::vector<ldb_asset_info> assets;
    DbReader->GetIRFDataFromAssetInfo(assets);
    for (const auto& a : assets) {
        char date[10];
        ExchTimeToDateTimeTextSp(a.interest_rate_date, date, nullptr, 0);
        session->SetAssetEntry(a.asset_token, date, a.interest_rate_value);
    }
}

void CUtility::ClearSymbolMap() {
    std::unique_lock lock(MapLock);
    DescriptionToToken.clear();
}

bool CUtility::IsSymbolMapEmpty() const {
    std::shared_lock lock(MapLock);
    return DescriptionToToken.empty();
}

// The text must match exactly, with no trimming. An unknown description gives 0, which
// GetPriceDecimalsByToken answers with kUnknownDecimals.
int32_t CUtility::GetDescriptionToken(const std::string& description) const {
    std::shared_lock lock(MapLock);
    const auto it = DescriptionToToken.find(description);
    return it == DescriptionToToken.end() ? 0 : it->second;
}

int CUtility::GetPriceDecimals(const std::string& symbol) const {
    // The last answer of this thread, while the map is as it was read: a
    // confirmation's lines ask for their symbol's decimals more than once.
    // The version is read before the map, so an answer read during a change
    // is kept under the version before it and not given again.
    struct Kept {
        uint64_t version = 0;  // 0: nothing kept
        std::string symbol;
        int decimals = 0;
    };
    // One answer for each thread, so it needs no lock. Calls that alternate between two symbols go
    // to the map each time.
    thread_local Kept kept;
    const uint64_t version = DecimalsVersion.load(std::memory_order_acquire);
    // Compares the symbol as it was passed, before it is cut and trimmed, to save building the
    // key. An unknown symbol's answer is kept too, until AddContractLocked or a load publishes a
    // new version.
    if (kept.version == version && kept.symbol == symbol) return kept.decimals;
    const std::string key = SymbolKey(symbol);
    int decimals;
    {
        std::shared_lock lock(MapLock);
        const auto it = SymbolDecimals.find(key);
        decimals = it == SymbolDecimals.end() ? kUnknownDecimals : it->second;
    }
    kept.version = version;
    kept.symbol = symbol;
    kept.decimals = decimals;
    return decimals;
}

int CUtility::GetPriceDecimalsByToken(int32_t token) const {
    if (token <= 0) return kUnknownDecimals;
    std::shared_lock lock(MapLock);
    const auto it = TokenDecimals.find(token);
    return it == TokenDecimals.end() ? kUnknownDecimals : it->second;
}

// When the symbol is missing only these two members are set and the others keep the caller's
// values; when it is found the whole structure is replaced.
void CUtility::GetContractDetails(const std::string& symbol, CONTRACT_DETAILS& details) const {
    details.multiplier = kUnknownMultiplier;
    details.decimals = kUnknownDecimals;
    const std::string key = SymbolKey(symbol);
    std::shared_lock lock(MapLock);
    const auto it = SymbolDetails.find(key);
    if (it != SymbolDetails.end()) details = it->second;
}

// The tick is price_param_3 of the details, not their multiplier; a missing symbol leaves both
// unknown values in place.
void CUtility::GetInstrumentDetails(const std::string& symbol, int32_t& tick, int& decimals) const {
    tick = kUnknownMultiplier;
    decimals = kUnknownDecimals;
    const std::string key = SymbolKey(symbol);
    std::shared_lock lock(MapLock);
    const auto it = SymbolDetails.find(key);
    if (it == SymbolDetails.end()) return;
    tick = it->second.price_param_3;
    decimals = it->second.decimals;
}

// Gives the expiry text of the symbol, as a copy that stays valid after the lock is released, or
// an empty string when the symbol is empty or unknown.
std::string CUtility::GetMappedString(const std::string& symbol) const {
    if (symbol.empty()) return std::string();
    const std::string key = SymbolKey(symbol);
    std::shared_lock lock(MapLock);
    const auto it = SymbolExpiry.find(key);
    return it == SymbolExpiry.end() ? std::string() : it->second;
}

int CUtility::LookupNameCode(const std::string& instrumentName) {
    const CSessionLink* session = GetSessionLink();
    int16_t number = 0;
    if (session == nullptr || !session->GetInstrumentNumber(instrumentName, number)) return -1;
    return number;
}

// Returns 1 even without a session; the record is then reset to its default values.
int CUtility::GetMarketWatchSelection(CONTRACT_SELECTION& record) {
    const CSessionLink* session = GetSessionLink();
    record = session != nullptr ? session->GetMarketWatchSelection() : CONTRACT_SELECTION{};
    return 1;
}

void CUtility::SetLastContract(const CONTRACT_SELECTION& contract) {
    std::unique_lock lock(MapLock);
    LastContract = contract;
}

CONTRACT_SELECTION CUtility::GetLastContract() const {
    std::shared_lock lock(MapLock);
    return LastContract;
}

// Mode 0 takes a number from the default market's address, with key 0 for the primary and 1 for
// the secondary. Mode 1 turns a broadcast market id into the index 0 or 1. Other modes give -1.
int CUtility::GetMarketIndex(int key, int mode) {
    const CSessionLink* session = GetSessionLink();
    if (mode == 0) {
        if (key != 0 && key != 1) return -1;
        std::string address;
        if (session != nullptr) {
            const MARKET_PROFILE profile = session->GetMarketProfile(session->GetDefaultMarket());
            address = key == 0 ? profile.primaryMarketAddressX25 : profile.secondaryMarketAddressX25;
        }
        if (address.empty()) return key == 0 ? 4 : 6;
        // The last two characters are the number: an address ending in "507" gives "07" and so 7.
        // A single character is taken whole, because size() - 2 would wrap round and make substr
        // throw.
        const std::string digits = address.size() == 1 ? address : address.substr(address.size() - 2);
        return std::atoi(digits.c_str());
    }
    if (mode == 1) {
        if (session == nullptr) return -1;
        // If both markets have the same id, the lower index is returned.
        for (int market = 0; market < 2; ++market)
            if (session->GetBroadcastMarketId(market) == key) return market;
        return -1;
    }
    return -1;
}

int CUtility::IsValidMarketIndex(int value) { return value == 0 || value == 1 ? 1 : 0; }

int CUtility::HasUserRight(int kind) {
    const CSessionLink* session = GetSessionLink();
    return session != nullptr ? session->CheckUserRights(kind) : 0;
}
