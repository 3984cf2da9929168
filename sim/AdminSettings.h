// The settings of the member's administration that the host keeps: its
// branches, the order value limits of branches and users, the order and
// spread limits, the collateral limits and their packets (see sim/README.md).
// Amounts are kept as they travel: doubles in the host's units of each
// message family, -1.0 unlimited.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hostsim {

struct UserEntry;

// A value limit in lakhs is sent as rupees times 10^7, that is lakhs times 10^12.
constexpr double kLakhValueUnits = 1e12;
// A collateral amount in lakhs is sent as lakhs times 10^7.
constexpr double kLakhCollateralUnits = 1e7;
constexpr double kUnlimited = -1.0;
// A used collateral limit of exactly -10.0: no used limit applies.
constexpr double kCollateralUsedNone = -10.0;

// A branch's or user's order value limits, futures and options, each in the
// order buy set, sell set, buy used, sell used.
struct ValueLimits {
    enum : int { kBuySet = 0, kSellSet = 1, kBuyUsed = 2, kSellUsed = 3 };
    double futures[4] = {kUnlimited, kUnlimited, 0.0, 0.0};
    double options[4] = {kUnlimited, kUnlimited, 0.0, 0.0};
};

// A user's order (or spread order) limits: quantity and value (-1.0 unlimited).
struct OrderLimits {
    double quantity = 0;
    double value = 0;
};

struct BranchSetting {
    int16_t id = 0;
    std::string name;  // at most 25 characters
};

struct CollateralSetting {
    std::string code;  // at most 12 characters
    std::string name;  // at most 25 characters
    char type = 'T';   // 'T' trading member, 'P' participant
    double set = kUnlimited;
    double used = 0;
};

struct AdminSettings {
    std::vector<BranchSetting> branches;
    std::map<int16_t, ValueLimits> branchLimits;
    std::map<int32_t, ValueLimits> userValueLimits;
    std::map<int32_t, OrderLimits> orderLimits, spreadLimits;
    std::vector<CollateralSetting> collateral;
    int collateralPacket = 10;  // records per 5319 (1-12)

    // Reads one configuration line of `name` (branch, limits, order_limits,
    // spread_limits, collateral, collateral_packet); false with a reason.
    bool Parse(const std::string& name, const std::string& value, std::string& error);
};

// Whether `name` is a configuration name of AdminSettings.
bool IsAdminSetting(const std::string& name);
// The user line's items of the administration: `status=A|D|I` and
// `ip=PRIMARY[;SECONDARY...]`; false with a reason.
bool ParseAdminUserItem(const std::string& name, const std::string& value, UserEntry& u, std::string& error);

}  // namespace hostsim
