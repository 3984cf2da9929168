// The exchange's master data as the host holds it: contracts, spreads,
// participants, instruments, assets and index maps. Read from the master
// files the terminal loads, or generated; what the files do not carry
// (instruments, statuses, index maps) is always generated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {

// The exchange's usual regular lot (contracts) and tick (host units, 0.0025)
// of a currency contract, where neither the master files nor the
// configuration give others.
constexpr int32_t kRegularLot = 1;
constexpr int32_t kTickSize = 25000;

struct Contract {
    int32_t token = 0;
    int32_t assetToken = 0;
    std::string instrument;  // 6
    std::string symbol;      // 10
    std::string series;      // 2
    uint32_t expiry = 0;     // exchange time
    int32_t strike = 0;      // host units
    std::string optionType;  // 2 ("XX" for futures)
    int16_t caLevel = 0;
    int16_t status[4] = {1, 1, 1, 1};
    uint32_t updateTime = 0;
    int32_t basePrice = 0;   // host units; where the feed's prices start
    int32_t regularLot = kRegularLot;
    int32_t tickSize = kTickSize;  // host units
    // The day's price band (host units, inclusive) and the issued capital:
    // the host refuses orders outside them (16284, 16282).
    int32_t bandLow = 0, bandHigh = 0;
    double issuedCapital = 0;
    bool suspended = false;  // `suspend`: status 3 in the normal market; orders refused (16049)
    bool deleted = false;
};

// How the day's bands and issued capital are set: futures (and the asset
// lines) a percentage either side of the base price, options an absolute
// range, every contract the same issued capital.
struct DayRules {
    double futureBandPercent = 5.0;
    int32_t optionBandLow = 25000;        // 0.0025
    int32_t optionBandHigh = 250000000;   // 25.0000
    double issuedCapital = 100000000.0;
};

// Every spread contract's day range of the price difference, in host units
// (+-0.25): the spread master's columns 17 and 18 and the spread update's
// bytes 112 and 116.
constexpr int32_t kSpreadDayRange = 2500000;

struct SpreadContract {
    int32_t token1 = 0, token2 = 0;
    uint32_t updateTime = 0;
    bool deleted = false;
};

struct Participant {
    std::string id;    // 12
    std::string name;  // 25
    char status = 'A';
    uint32_t updateTime = 0;
    bool deleted = false;
};

struct Instrument {
    int16_t id = 0;
    std::string name;         // 6
    std::string description;  // 26
    uint32_t updateTime = 0;
};

struct Asset {
    int32_t token = 0;
    std::string name;  // 10
    int decimals = 4;
    int32_t volatility = 0;
    int32_t rate = 0;
    int16_t kind = 1;
    int32_t price = 0;  // host units
    uint32_t updateTime = 0;
    // A bond's coupon (percent times 100) and maturity (exchange time): the
    // interest-rate value and date of its master line (columns 14 and 29).
    int32_t coupon = 0;
    uint32_t maturity = 0;
};

struct IndexMap {
    std::string name;  // 26
    std::string text;  // 10
    uint8_t flag = 0;
    int32_t value = 0;
};

// The instrument of the asset lines, traded by series (no expiry).
constexpr const char* kSeriesInstrument = "UNDCUR";
// The 91-day treasury bill future (instrument 203) and its asset; quoted
// as 100 less the yield.
constexpr const char* kTBillInstrument = "FUTIRT";
constexpr const char* kTBillSymbol = "TBILL91";
constexpr int32_t kTBillQuote = 950000000;  // 95.0000
// The government bond under the interest-rate futures (FUTIRC).
constexpr const char* kBondSymbol = "GS2033";
constexpr int32_t kBondCoupon = 726;            // 7.26 percent
constexpr int32_t kBondPrice = 1005000000;      // 100.5000 per 100 of face
constexpr uint32_t kBondLifeDays = 3652;        // ten years
// The price decimals of every contract (master column 9).
constexpr int kPriceDecimals = 4;
// The contract multiplier of every contract (value = price x quantity x
// multiplier / 10^7).
constexpr int32_t kMultiplier = 1000;

class MasterData {
public:
    std::vector<Contract> contracts;
    std::vector<SpreadContract> spreads;
    std::vector<Participant> participants;
    std::vector<Instrument> instruments;
    std::vector<Asset> assets;
    std::vector<IndexMap> indexMaps;

    // A small market of currency futures and options on four assets,
    // expiring after `baseTime` (an exchange time).
    void Generate(uint32_t baseTime);
    // Reads cd_contract.txt, cd_spd_contract.txt and cd_participant.txt of
    // `folder` (those present); then generates instruments and index maps.
    bool LoadFolder(const std::string& folder, uint32_t baseTime, std::string& error);
    // Writes the three master files in the format the terminal loads.
    bool WriteFolder(const std::string& folder, std::string& error) const;

    const Contract* FindContract(int32_t token) const;
    Contract* FindContract(int32_t token);
    // Gives every contract its band (rounded inwards to the tick) and issued
    // capital; `band` commands later set single contracts.
    void SetDayRules(const DayRules& rules);

private:
    void GenerateDerived(uint32_t baseTime);
};

}  // namespace hostsim
