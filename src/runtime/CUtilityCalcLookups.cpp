// The calculators' look-ups of a selected contract: the future of an
// option's symbol and expiry, and the price of a contract's underlying asset.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/FieldText.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/ContractRecords.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeDbReader.h"

namespace {

constexpr double kPriceScale = 10000000.0;
constexpr int kFirstFuturesNumber = 201, kLastFuturesNumber = 1000, kFirstOptionsNumber = 1001;
constexpr int32_t kFirstOptionToken = 1001;
constexpr int16_t kSuspended = 3;
constexpr int32_t kFirstAssetToken = 1, kLastAssetToken = 1001;

using localdb::FieldText;
using localdb::SetText;

// The instrument's number: the session's map, else its instrument record; -1 unknown.
int InstrumentNumber(CRuntimeDbReader* reader, const std::string& name) {
    // A mapped number wins, so the database is read just for names that the map answers with -1.
    const int mapped = CUtility::LookupNameCode(name);
    if (mapped != -1) return mapped;
    ldb_instrument_info instrument{};
    if (reader == nullptr || reader->GetInstrumentInfo(name.c_str(), &instrument) != 0) return -1;
    return instrument.instrument_id;
}

}  // namespace

// The selection comes by value, so renaming its instrument below leaves the caller's copy alone.
// Every path returns 1; a caller tells a missing future from a found one by the token, which stays
// 0.
int CUtility::GetFutureTokenForOption(CONTRACT_SELECTION selection, int32_t* token) const {
    if (token == nullptr) return 1;
    *token = 0;
    // Overwriting three characters keeps the rest of the name, so "OPTABC" is looked up as
    // "FUTABC".
    if (std::strncmp(selection.instrument_name, "OPT", 3) == 0) std::memcpy(selection.instrument_name, "FUT", 3);
    if (DbReader == nullptr) return 1;
    const std::string expiryText = FieldText(selection.expiry_date);
    const int32_t expiry = ExpiryTextToExchTime(expiryText.c_str());
    // Ten bytes are copied whatever they hold, and the eleventh stays zero, so a symbol that fills
    // its field still ends in a NUL.
    char symbol[11] = {};
    std::memcpy(symbol, selection.symbol, sizeof symbol - 1);
    int32_t found = 0;
    if (DbReader->GetInstrumentByContract(symbol, expiry, FieldText(selection.instrument_name).c_str(), &found) == 0)
        *token = found;
    return 1;
}

// Returns 0 when no contract can be settled on, and 1 from there on, even if the price can't be
// read. The text changes on full success alone, so the caller should set it beforehand.
int CUtility::GetUnderlyingPriceText(const CONTRACT_SELECTION& selection, std::string& text) const {
    if (DbReader == nullptr) return 0;
    const std::string instrument = FieldText(selection.instrument_name);
    CONTRACT_DESC key{};
    SetText(key.instrument_name, instrument);
    SetText(key.symbol, FieldText(selection.symbol));
    SetText(key.series, std::string("XX"));
    key.expiry_date = ExpiryTextToExchTime(FieldText(selection.expiry_date).c_str());
    SetText(key.option_type, FieldText(selection.option_type));
    key.ca_level = 0;
    // The number picks the search: 201 to 1000 looks for a future, 1001 and up for an exact
    // option, and anything else, -1 included, gives 0.
    const int number = InstrumentNumber(DbReader, instrument);
    int32_t contractToken = 0;
    if (number >= kFirstOptionsNumber) {
        std::string strike = FieldText(selection.strike_price);
        // The strike must be in its implied-decimal form before strtol, which would stop at a
        // decimal point and drop the rest.
        ToImpliedDecimalText(strike);
        key.strike_price = static_cast<int32_t>(std::strtol(strike.c_str(), nullptr, 10));
        ldb_security_info contract{};
        // An option is refused if it isn't found, if its token is below 1001, or if the second of
        // its market states is 3.
        if (DbReader->LDBReadContract(key, &contract) != 0 || contract.token < kFirstOptionToken ||
            contract.market_state[1].status == kSuspended)
            return 0;
        contractToken = contract.token;
    } else if (number >= kFirstFuturesNumber && number <= kLastFuturesNumber) {
        std::vector<ldb_security_info> futures;
        // This key carries no strike, which stays 0 from the initialiser, and the first future
        // returned stands for the whole selection.
        if (DbReader->GetMultipleSecBySelection(key, futures) != 0 || futures.empty()) return 0;
        contractToken = futures.front().token;
    } else {
        return 0;
    }
    ldb_security_info contract{};
    if (DbReader->GetSecurityInfoByToken(contractToken, &contract) != 0) return 1;
    const int32_t asset = contract.asset_token;
    // Both ends count: asset tokens 1 and 1001 are still looked up.
    if (asset < kFirstAssetToken || asset > kLastAssetToken) return 1;
    ldb_asset_info info{};
    if (DbReader->ReadAssetInfo(asset, &info) != 0) return 1;
    char out[64];
    // Stored prices count ten-millionths, so 1234500000 is formatted as 123.45 with the asset's
    // own precision.
    FormatFloat(out, sizeof out, info.deal_price / kPriceScale, 3, info.price_precision, 1);
    text = out;
    return 1;
}
