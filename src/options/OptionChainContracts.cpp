// The data store's reads of the chain: its instruments, contracts and
// strikes, each contract's market snapshot with its implied volatility, the
// underlying and futures prices and the rates of the pricing model.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/FieldText.h"
#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "localdb/VolIntRates.h"
#include "options/COptionChainData.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"

namespace {

// Prices are whole numbers with seven decimals: 1234500000 stands for 123.45. An int32_t therefore
// reaches to about 214.74.
constexpr double kPriceScale = 10000000.0;
constexpr double kRateScale = 10000.0;  // hundredths of a percent to a fraction
// 365 days of 86400 seconds, with no allowance for leap years.
constexpr double kSecondsPerYear = 31536000.0;
constexpr double kOneDay = 1.0 / 365.0;  // the time of an option expiring today
constexpr int kFirstOptionInstrument = 1001;
constexpr int16_t kNormalBook = 1;
constexpr int16_t kSuspended = 3;
constexpr int kBuyLevel = 0, kSellLevel = 5;  // first of five buy, then five sell levels

// The contract fields the chain reads by their meaning: the selection copies
// the deletion text (master field 11) and the blocking window (36-43's second
// and third) into every element.
bool MarkedDeleted(const ldb_security_info& s) { return s.permitted_code[0] == '1' && s.permitted_code[1] == '\0'; }
int32_t BlockStart(const ldb_security_info& s) { return s.master_long_36_43[1]; }
int32_t BlockEnd(const ldb_security_info& s) { return s.master_long_36_43[2]; }
// The comparison is with the character '0', so any other value counts as eligible, a zero byte
// included.
bool Eligible(const ldb_security_info& s) { return s.market_state[0].eligibility != '0'; }

// Only the first two letters are compared. A type that neither this test nor IsPut accepts goes
// into neither map of BuildStrikeList. The text must not be null.
bool IsCall(const char* type) { return std::strncmp(type, "CE", 2) == 0 || std::strncmp(type, "CA", 2) == 0; }
bool IsPut(const char* type) { return std::strncmp(type, "PE", 2) == 0 || std::strncmp(type, "PA", 2) == 0; }

template <size_t N>
void SetText(char (&field)[N], const char* text) {
    // The whole field is cleared first, so no old bytes remain in a search key. A null text leaves
    // the field empty, and a long one is cut to N-1 characters so that the last byte stays zero.
    std::memset(field, 0, N);
    if (text) std::memcpy(field, text, strnlen(text, N - 1));
}

// A depth field the market information keeps in the host's byte order.
int32_t HostField(int32_t stored) {
    // The value was passed by copy, so the record's own bytes stay as they are. A stored
    // 0x64000000 comes back as 0x00000064, which is 100.
    CUtility::ReverseBytes(&stored, 4);
    return stored;
}

}  // namespace

// Turns the clock into a date text and back, which drops the time of day, so differences to other
// dates come out in whole days. 0 means that today's date could not be worked out.
int32_t COptionChainData::TodayExchTime() const {
    const int64_t now = GetSysTime().ComputeHostTime() - CUtility::kExchEpochOffset;
    char today[12] = {};
    // The range is tested before the cast, because a value beyond 32 bits would be cut to some
    // other date.
    if (now <= 0 || now > INT32_MAX || !m_Session.GetUtility().ExchTimeToDateText(static_cast<int32_t>(now), today))
        return 0;
    return CUtility::DateTimeTextToExchTime(nullptr, today, nullptr, nullptr);
}

// The expiry goes through the same date text as today's value, so its time of day does not count:
// 73 days ahead gives 73 / 365 = 0.2. A date that cannot be converted gives 0, which
// ComputeImpliedVol treats like an expiry today.
double COptionChainData::YearsToExpiry(int32_t expiry, int32_t today) const {
    char date[12] = {};
    if (!m_Session.GetUtility().ExchTimeToDateText(expiry, date)) return 0;
    const int32_t day = CUtility::DateTimeTextToExchTime(nullptr, date, nullptr, nullptr);
    if (day < 0 || today <= 0) return 0;
    return (double(day) - double(today)) / kSecondsPerYear;
}

// The second source of a price, taken from the normal book's row in the current market. A failed
// read gives 0, the same as no price.
int32_t COptionChainData::ReadWatchPrice(int32_t token) {
    CKorvexDB* db = Db();
    ldb_watch_record watch{};
    if (!db || db->GetWatchRecord(token, kNormalBook, 0, &watch, static_cast<int16_t>(m_Session.GetCurrentMarket())) != 0)
        return 0;
    return watch.row_numbers_48[4];  // the row's last traded price, offset 64
}

// The watch row is asked only when the market record cannot be read; a last price of 0 in a record
// that was read is returned as it is. ReadUnderlyingPrice goes on to the watch row in that case
// too.
int32_t COptionChainData::ReadLastPrice(int32_t token) {
    CKorvexDB* db = Db();
    ldb_market_info market{};
    if (db && db->GetMarketInfoByToken2(token, &market) == 0) return market.last_traded_price;
    return ReadWatchPrice(token);
}

int32_t COptionChainData::ReadUnderlyingPrice(int32_t token) {
    CKorvexDB* db = Db();
    if (!db || token == 0) return 0;
    // Asset tokens are priced from their own table and have no second source: if that read fails,
    // the answer is 0.
    if (CUtility::IsAssetToken(token)) {
        ldb_asset_info asset{};
        return db->GetAssetPrices(token, &asset) == 0 ? asset.deal_price : 0;
    }
    ldb_market_info market{};
    if (db->GetMarketInfoByToken2(token, &market) == 0 && market.last_traded_price > 0) return market.last_traded_price;
    return ReadWatchPrice(token);
}

int COptionChainData::LoadOptionInstruments(std::vector<std::unique_ptr<ldb_instrument_info>>& instruments) {
    CKorvexDB* db = Db();
    if (!db) return 0;
    // The read's answer tells nothing (it answers -2 after a walk that read
    // records, 0 when it found none): what it appended does.
    db->GetAllInstruments(instruments);
    // This test comes before the filter, so a result of 1 means that instruments were read, not
    // that one of them is left after it.
    if (instruments.empty()) return 0;
    std::erase_if(instruments, [](const auto& i) { return !i || i->instrument_id < kFirstOptionInstrument; });
    return 1;
}

int COptionChainData::LoadContracts(SecurityList& contracts, const char* instrument, const char* symbol,
                                    const char* expiry) {
    CKorvexDB* db = Db();
    if (!db || !expiry) return 0;
    // A text that is no date converts to some day all the same: it is refused first.
    char date[16] = {};
    // The length is checked before the text is normalised into the 16 bytes of date. strnlen looks
    // at no more than 12 characters, so an unterminated text is not read further than that.
    if (strnlen(expiry, 12) > 11 || !CUtility::NormaliseDateText(expiry, date, 1)) return 0;
    const int32_t day = CUtility::DateTimeTextToExchTime(nullptr, date, nullptr, nullptr);
    if (day == -1) return 0;
    CONTRACT_DESC key{};
    SetText(key.instrument_name, instrument);
    SetText(key.symbol, symbol);
    SetText(key.series, "XX");
    // The converted date is a bare day, while the key's expiry also carries a time of day, so that
    // has to be added before the search.
    key.expiry_date = CUtility::AddExpiryTimeOfDay(day);
    // A strike of -1 and the type "AL" leave both open, so one read brings the calls and puts of
    // the whole expiry.
    key.strike_price = -1;
    std::memcpy(key.option_type, "AL", 2);
    // The read answers 0 when its walk could start, matching or not.
    return db->GetMultipleSecBySelection(key, contracts) == 0 && !contracts.empty() ? 1 : 0;
}

int COptionChainData::RemoveStrike(OcContractMap& calls, OcContractMap& puts, std::vector<int32_t>& strikes,
                                   int32_t strike) {
    // The strike list decides whether a strike is present. This works because BuildStrikeList
    // enters a strike in the list whenever it puts one of its contracts into a map.
    auto it = std::find(strikes.begin(), strikes.end(), strike);
    if (it == strikes.end()) return 0;
    calls.erase(strike);
    puts.erase(strike);
    strikes.erase(it);
    return 1;
}

// Fills the two maps and the sorted strike list from contracts, and returns the number of strikes.
// The maps hold plain pointers to the elements of contracts, so that list has to outlive them.
int COptionChainData::BuildStrikeList(const SecurityList& contracts, OcContractMap& calls, OcContractMap& puts,
                                      std::vector<int32_t>& strikes, const CONTRACT_SELECTION& request) {
    // Only the strike list is emptied here. The maps are filled on top of what they hold, so the
    // caller has to bring them empty for a new chain.
    strikes.clear();
    if (contracts.empty()) return 0;
    const std::string symbol = localdb::FieldText(request.symbol);
    // Tells whether lastDropped holds a strike yet, so that its starting 0 is not taken for a
    // dropped strike.
    bool dropped = false;
    int32_t lastDropped = 0;
    for (const auto& c : contracts) {
        if (!c) continue;
        ldb_security_info listed{};
        // Each contract is read again by its full key, and eligibility, symbol and deletion are
        // judged on that fresh record, not on the list's element.
        if (!IsContractListed(c->instrument_name, c->symbol, c->series, c->expiry_date, c->strike_price,
                              c->option_type, c->ca_level, &listed))
            continue;
        // The selection matches symbols by prefix: a longer namesake is not this chain's.
        if (!Eligible(listed) || localdb::FieldText(listed.symbol) != symbol) continue;
        const int32_t strike = c->strike_price;
        // If the call at strike 100 is accepted and its put is deleted, the call is taken out
        // again. If the deleted one comes first, the other is refused through lastDropped. One
        // remembered strike is enough because contracts of equal strike follow each other.
        if (MarkedDeleted(listed) || (dropped && strike == lastDropped)) {
            // Contracts come in key order: a strike goes whole when any of its contracts is deleted.
            RemoveStrike(calls, puts, strikes, strike);
            dropped = true;
            lastDropped = strike;
            continue;
        }
        if (IsCall(c->option_type)) calls[strike] = c.get();
        else if (IsPut(c->option_type)) puts[strike] = c.get();
        // A call and a put share one strike, so the second of them must not add it again.
        if (std::find(strikes.begin(), strikes.end(), strike) == strikes.end()) strikes.push_back(strike);
    }
    std::sort(strikes.begin(), strikes.end());
    return static_cast<int>(strikes.size());
}

// Looks the contract up by its exact key. The record is copied to out only on success, and out may
// be null when the answer alone is wanted.
bool COptionChainData::IsContractListed(const char* instrument, const char* symbol, const char* series, int32_t expiry,
                                        int32_t strike, const char* optionType, int16_t level, ldb_security_info* out) {
    CKorvexDB* db = Db();
    if (!db || !instrument || !symbol || !series || !optionType) return false;
    CONTRACT_DESC key{};
    SetText(key.instrument_name, instrument);
    SetText(key.symbol, symbol);
    SetText(key.series, series);
    key.expiry_date = expiry;
    key.strike_price = strike;
    SetText(key.option_type, optionType);
    key.ca_level = level;
    ldb_security_info found{};
    if (db->LDBReadContract(key, &found) != 0) return false;
    if (out) *out = found;
    return true;
}

bool COptionChainData::IsContractActive(const ldb_security_info* contract) {
    if (!contract || !Eligible(*contract) || contract->market_state[1].status == kSuspended) return false;
    const int32_t today = TodayExchTime();
    const int32_t start = BlockStart(*contract), end = BlockEnd(*contract);
    // The start day belongs to the block and the end day does not: a block from day 10 to day 12
    // covers days 10 and 11. A start of 0 means no block, and an end of 0 means one without an
    // end.
    const bool blocked = start != 0 && start <= today && (end == 0 || end > today);
    return !blocked;
}

int COptionChainData::GetContractValues(const ldb_security_info* contract, OC_CONTRACT_VALUES& out,
                                        CONTRACT_SELECTION request) {
    if (!contract) {
        out = OC_CONTRACT_VALUES{};
        return 0;
    }
    // Reads the shared prices for this one contract. For a whole chain, calling ReadChainPrices
    // once and passing its result to the other overload avoids reading the underlying, the futures
    // and the date again for each contract.
    return GetContractValues(contract, out, ReadChainPrices(contract->asset_token, request));
}

OC_CHAIN_PRICES COptionChainData::ReadChainPrices(int32_t assetToken, CONTRACT_SELECTION request) {
    OC_CHAIN_PRICES prices;
    prices.asset_token = assetToken;
    prices.underlying = ReadUnderlyingPrice(assetToken);
    prices.today = TodayExchTime();
    // The futures of the same symbol and expiry, for Black-76.
    CKorvexDB* db = Db();
    // The request is this method's own copy, so the terminators can be forced in here without
    // touching the caller's. They keep the string calls below inside each field.
    request.instrument_name[sizeof request.instrument_name - 1] = '\0';
    request.symbol[sizeof request.symbol - 1] = '\0';
    request.expiry_date[sizeof request.expiry_date - 1] = '\0';
    if (db && std::strncmp(request.instrument_name, "OPT", 3) == 0) {
        char futures[sizeof request.instrument_name] = {};
        std::memcpy(futures, request.instrument_name, strnlen(request.instrument_name, sizeof futures - 1));
        // The futures name differs in its first three letters alone: OPTIDX becomes FUTIDX. An
        // instrument that does not start with OPT skips this block, and prices.futures keeps its
        // initial value.
        std::memcpy(futures, "FUT", 3);
        int32_t token = 0;
        if (db->GetInstrumentByContract(request.symbol, CUtility::ExpiryTextToExchTime(request.expiry_date), futures,
                                        &token) == 0)
            db->GetMarketInfoByMarket(token, &prices.futures);
    }
    return prices;
}

int COptionChainData::GetContractValues(const ldb_security_info* contract, OC_CONTRACT_VALUES& out,
                                        const OC_CHAIN_PRICES& prices) {
    out = OC_CONTRACT_VALUES{};  // a read that fails leaves 0, the volatility -1
    if (!contract) return 0;
    CKorvexDB* db = Db();
    // The shared underlying price fits only contracts of the same asset; any other contract has
    // its own underlying read.
    const int32_t underlying =
        contract->asset_token == prices.asset_token ? prices.underlying : ReadUnderlyingPrice(contract->asset_token);
    ldb_market_info market{};
    if (db && db->GetMarketInfoByToken2(contract->token, &market) == 0) {
        out.last_traded_price = market.last_traded_price / kPriceScale;
        out.total_traded_quantity = market.volume_traded;
        // The depth fields have to pass through HostField before use, while the last price and the
        // volume above are taken as they stand.
        out.best_buy_quantity = HostField(market.price_depth[kBuyLevel].quantity);
        out.best_buy_price = HostField(market.price_depth[kBuyLevel].price) / kPriceScale;
        out.best_sell_quantity = HostField(market.price_depth[kSellLevel].quantity);
        out.best_sell_price = HostField(market.price_depth[kSellLevel].price) / kPriceScale;
        double vol = 0;
        out.implied_volatility = ComputeImpliedVol(contract->token, contract->asset_token, market.last_traded_price,
                                                   underlying, contract->strike_price, contract->option_type,
                                                   contract->expiry_date, vol, prices.futures, prices.today)
                                     ? vol
                                     : -1;
    }
    ldb_oi_info oi{};
    // Open interest is read apart from the market record, so it can be there when that one is
    // missing. An answer of 0 means found, and -1 marks a missing figure, since 0 is a possible
    // count.
    out.open_interest = db && db->IsOIInfoPresent(contract->token, &oi) == 0 ? oi.open_interest : -1;
    // Says that a contract was given, not that a read succeeded.
    return 1;
}

int COptionChainData::ComputeImpliedVol(int32_t optionToken, int32_t underlyingToken, int32_t optionPrice,
                                        int32_t underlyingPrice, int32_t strike, const char* optionType,
                                        int32_t expiry, double& volatility, int32_t futuresPrice) {
    return ComputeImpliedVol(optionToken, underlyingToken, optionPrice, underlyingPrice, strike, optionType, expiry,
                             volatility, futuresPrice, TodayExchTime());
}

// Finds the volatility that explains the option's price and returns 1, or returns 0 and leaves
// volatility untouched. An expiry, underlying price or option price passed as 0 is looked up
// first, so the caller may leave out what it does not have.
int COptionChainData::ComputeImpliedVol(int32_t optionToken, int32_t underlyingToken, int32_t optionPrice,
                                        int32_t underlyingPrice, int32_t strike, const char* optionType,
                                        int32_t expiry, double& volatility, int32_t futuresPrice, int32_t today) {
    CKorvexDB* db = Db();
    if (!db) return 0;
    double years = 0;
    if (expiry > 0) {
        years = YearsToExpiry(expiry, today);
    } else {
        ldb_security_info own{};
        if (db->GetSecurityInfoByToken(optionToken, &own) == 0) years = YearsToExpiry(own.expiry_date, today);
    }
    // Pricing formulas divide by the square root of the time, so it must not be 0. One day stands
    // in, also when the expiry could not be worked out.
    if (years == 0) years = kOneDay;
    if (underlyingPrice <= 0) underlyingPrice = ReadUnderlyingPrice(underlyingToken);
    const char model = m_cPricingModel;
    // Any model letter other than B and G falls to Black-76, which is why a missing underlying
    // price does not stop that case.
    const bool black76 = model != 'B' && model != 'G';  // needs the futures price, not the underlying's
    if (!black76 && underlyingPrice <= 0) return 0;
    // The second look at the price has to come before the test below, which refuses an option
    // still without one.
    if (optionPrice == 0) optionPrice = ReadLastPrice(optionToken);
    if (!optionType || optionType[0] == '\0' || std::strncmp(optionType, "XX", 2) == 0 || optionPrice <= 0) return 0;
    // The pricing library is reached through a link that may be null, and then there is no
    // volatility.
    COptionPricing* pricing = GetRuntimeFeatures().pricing;
    if (!pricing) return 0;
    const double s = underlyingPrice / kPriceScale, k = strike / kPriceScale, p = optionPrice / kPriceScale;
    const double f = futuresPrice / kPriceScale;
    // A rate of 650 becomes 0.065 and one of 150 becomes 0.015. Model G takes both, while the
    // other two take the difference, here 0.05.
    const double rd = m_nDomesticRate / kRateScale, rf = m_nForeignRate / kRateScale;
    // A type that passed the test above and is not CE or CA is priced as a put.
    const bool call = IsCall(optionType);
    double vol = 0;
    if (model == 'B') {
        vol = call ? pricing->ImpliedVolCall(s, k, rd - rf, years, p) : pricing->ImpliedVolPut(s, k, rd - rf, years, p);
    } else if (model == 'G') {
        vol = call ? pricing->ImpliedVolCall2(s, k, rd, rf, years, p) : pricing->ImpliedVolPut2(s, k, rd, rf, years, p);
    } else {
        vol = call ? pricing->ImpliedVolCall3(f, k, rd - rf, years, p) : pricing->ImpliedVolPut3(f, k, rd - rf, years, p);
    }
    // The library's 0 is "no volatility": the cell keeps what it shows.
    if (!(vol > 0) || !std::isfinite(vol)) return 0;
    // Handed out in percent: 0.125 becomes 12.5. A NaN does not get this far, because it fails the
    // comparison with 0.
    volatility = vol * 100.0;
    return 1;
}

// Writes price only when a positive one was found, so on 0 the caller's value stands.
int COptionChainData::GetUnderlyingPrice(double& price) {
    const int32_t p = ReadUnderlyingPrice(m_nUnderlyingToken);
    if (p <= 0) return 0;
    price = p / kPriceScale;
    return 1;
}

// Returns the store's own status, where 0 means found, unlike the methods here that return 1 for
// success. Without a database it is -2, and token is written only on 0.
int COptionChainData::FindFuturesToken(const char* futuresInstrument, const char* symbol, const char* expiry,
                                       const char* optionType, const char* strike, int32_t& token) {
    CKorvexDB* db = Db();
    if (!db) return -2;
    CONTRACT_DESC key{};
    SetText(key.instrument_name, futuresInstrument);
    SetText(key.symbol, symbol);
    SetText(key.series, "XX");
    SetText(key.option_type, optionType);
    // The strike text is read as a whole number in the store's units and kPriceScale is not
    // applied. A null strike gives -1, as does an absent expiry in the next line.
    key.strike_price = strike ? static_cast<int32_t>(std::strtol(strike, nullptr, 10)) : -1;
    key.expiry_date = expiry && expiry[0] ? CUtility::ExpiryTextToExchTime(expiry) : -1;
    key.ca_level = 0;
    ldb_security_info found{};
    const int status = db->GetSecurityStatus(&key, &found);
    if (status == 0) token = found.token;
    return status;
}

// Gives 0 when the record cannot be read, and does not turn to the watch row as ReadLastPrice
// does.
double COptionChainData::GetFuturesLastPrice(int32_t token) {
    CKorvexDB* db = Db();
    ldb_market_info market{};
    if (!db || db->GetMarketInfo(token, &market) != 0) return 0;
    return market.last_traded_price / kPriceScale;
}

// ComputeImpliedVol uses the two rate members as they stand, so the rates have to be loaded before
// it, and again when the asset changes, since the foreign rate depends on it.
void COptionChainData::LoadRates(int32_t assetToken) {
    LoadDomesticRate();
    LoadForeignRate(assetToken);
}

void COptionChainData::LoadDomesticRate() {
    // Without a database the rate loaded before stays in force, and the foreign rate below behaves
    // the same way.
    if (CKorvexDB* db = Db()) m_nDomesticRate = localdb::EffectiveDomesticRate(*db);
}

void COptionChainData::LoadForeignRate(int32_t assetToken) {
    if (CKorvexDB* db = Db()) m_nForeignRate = localdb::EffectiveForeignRate(*db, assetToken);
}
