// The simulator's configuration: gateway and broadcast addresses, the logon
// users, the key configuration file and the market's settings. A text file of
// "name = value" lines (see sim/README.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/AdminSettings.h"
#include "sim/MasterData.h"

namespace hostsim {

// What the broadcast feed sends: each datagram a market picture of
// `pictureRecords` contracts (cycling through `tokens`, empty: every
// contract) and the next of `codes` in turn (empty: pictures only).
struct FeedShape {
    size_t pictureRecords = 2;
    std::vector<uint16_t> codes = {7200, 7213, 7214, 7213};
    std::vector<int32_t> tokens;
    // The standard steps of the market-by-aggregate figures: quantities,
    // and values in hundredths of the currency unit (`mba_value_steps`
    // names currency units).
    std::vector<int64_t> qtySteps = {100, 200, 500, 1000, 2000};
    std::vector<int64_t> valueSteps = {10000000, 20000000, 50000000, 100000000, 200000000};
};
// Reads `mba_qty_steps` or `mba_value_steps`: one to five rising numbers,
// commas or blanks between them.
bool ParseAggregateSteps(const std::string& name, const std::string& value, FeedShape& shape, std::string& error);
// Reads `picture_records N`, `feed_codes LIST|none` or `feed_tokens A,B,...|all`
// (words or commas) into `shape`; false with a reason for anything else.
// Tokens are checked against the master data by the feed's owner.
bool ParseFeedSetting(const std::string& name, const std::string& value, FeedShape& shape, std::string& error);

struct UserEntry {
    int32_t id = 0;
    std::string password;  // empty: the user still has the default initial password
    std::string member;
    int16_t type = 0;
    std::string name;
    bool expired = false;
    // A scripted refusal of this user's next logons (0 = none).
    uint16_t refuseCode = 0;
    std::string refuseText;
    bool shortReply = false;
    // What 2301 and 2311 say of the user beyond the id, type and names.
    int16_t branch = 0;         // 112-113; the id modulo 10000 unless `branch=` names one
    uint8_t level = 0;          // 122
    int16_t category = 2;       // 202-203, the member type 1-4
    uint8_t view = 0;           // 204
    uint8_t crossBranch = 0;    // 230
    uint8_t adminInquiry = 0;   // 231
    // What the member's administration sees of the user: the password
    // status ('A' active, 'D' disabled, 'I' inactive), the lock and the
    // registered addresses (the primary first, at most 14 secondary).
    char status = 'A';
    bool locked = false;
    std::vector<std::string> addresses;
};
// Reads one trailing `name=value` item of a `user` line (branch, level,
// category, view, cross_branch, admin_inquiry) into `u`.
bool ParseUserItem(const std::string& item, UserEntry& u, std::string& error);

// `asset = TOKEN, instrument=NAME`: the instrument name an asset's prices
// (7213) travel under, which sets their units.
struct AssetSetting {
    int32_t token = 0;
    std::string instrument;  // at most 6 characters
};

// `portfolio = NAME, TOKEN, TOKEN ...`: an exchange-defined portfolio, which
// the host sends (1776) after a logon's message download.
struct PortfolioSetting {
    std::string name;  // 1 to 10 characters
    std::vector<int32_t> tokens;
};

struct HostConfig {
    std::string listenAddress = "127.0.0.1";
    int listenPort = 0;
    std::string keyFile;
    std::string defaultInitialPassword;
    int streams = 1;                 // message streams of the download (1..9)
    uint64_t downloadPoint = 0;      // message download point sent in 2301
    // The phase of market types 1-4, as 1601 sends it: 1 pre-open, 2 open,
    // 3 closed, 4 post-close (`status` commands change it).
    int16_t marketStatus[4] = {2, 2, 2, 2};  // open in every market type
    int16_t timeoutPeriod = 600;
    // 1601's flags byte 98 bit 0x80 (the host serves positions) and the
    // snap-quote display time at 66; both reach a terminal at its next logon.
    bool positionService = false;
    int32_t snapTime = 30;
    // The market's regular lot and tick (host units) of the system status
    // reply, which the terminal takes for contracts that give none.
    int32_t regularLot = kRegularLot;
    int32_t tickSize = kTickSize;
    std::vector<UserEntry> users;
    std::vector<uint32_t> holidays;  // exchange times
    // The order and spread limits (quantity, value in host units) of the
    // users without `order_limits` or `spread_limits` of their own.
    double userLimits[2] = {10000000.0, 5000000.0};
    std::string memberName = "Demo Trading Member";

    std::string broadcastGroup = "239.255.42.1";
    int broadcastPort = 0;
    std::string broadcastInterface = "127.0.0.1";
    int broadcastTtl = 0;
    int8_t broadcastStreamId = 1;
    double broadcastRate = 2.0;      // datagrams per second
    FeedShape feedShape;
    bool interactiveBlocks = false;  // pack logon updates into 7777 blocks

    // The order side: the host's first order and fill numbers and the
    // message stream of the confirmations.
    double orderNumberBase = 1000000000000001.0;
    DayRules dayRules;  // the day's price bands and issued capital
    int32_t fillNumberBase = 100001;
    int orderStream = 1;
    int npPageRecords = 20;  // net positions per 1772 page (1-59)
    uint16_t offlineDelay = 0;  // seconds between the orders of an offline batch (9021)
    // The market movement's intervals (1101): their length and the day's open.
    int movementInterval = 15;         // minutes
    int marketOpen = 9 * 3600;         // seconds after the exchange's midnight
    std::vector<AssetSetting> assetSettings;
    std::vector<PortfolioSetting> portfolios;
    int portfolioPacket = 10;  // portfolio entries per 1776 (1-47)

    // The X.25 side: listener (port -1: none) and the called address whose
    // calls receive the broadcast feed.
    std::string x25Address = "127.0.0.1";
    int x25Port = -1;
    std::string x25BroadcastAddress = "2001";
    // The logon reply's index-inquiry flag (byte 199, 'Y' or 'N') and the
    // value of the 7205 that follows each 1073.
    char indexInquiry = 'Y';
    int16_t indexInquiryValue = 1;
    // The report connection: entries a report record holds (at most what
    // keeps it within an X.25 message), and the called address of the
    // capital-market segment's report calls.
    int reportEntries = 3;
    std::string x25CmReportAddress = "2003";

    // Hooks of the message download and the logon.
    bool downloadInclusive = false;  // the start sequence's own message is sent again
    int downloadPauseMs = 0;         // pause before every 7021 after the first, and before 7031
    bool ldbAlternateCodes = false;  // contract and spread updates as 7340 and 7341
    int32_t assumeUser = 0;          // every connection counts as logged on as this user
    bool strict = true;              // framing faults of the terminal close its link

    AdminSettings admin;             // branches, limits and collateral of the member's administration

    std::string masterFolder;        // empty: generate the master data
    uint32_t seed = 1;
    std::vector<std::string> scenario;  // control lines run at start

    // Reads the file; relative paths in it are taken from the file's folder.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& baseDir, std::string& error);

    UserEntry* FindUser(int32_t id);
};

}  // namespace hostsim
