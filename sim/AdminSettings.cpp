#include "sim/AdminSettings.h"

#include <cstdlib>

#include "sim/ConfigText.h"
#include "sim/HostConfig.h"

namespace hostsim {

namespace {

constexpr size_t kMaxSecondaryAddresses = 14;
constexpr size_t kAddressWidth = 18;
constexpr int kMaxCollateralPacket = 12;  // 44 + 74 x 12 bytes fit a frame of 1001

bool Decimal(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = strtod(s.c_str(), &end);
    return *end == 0;
}

// A limit in lakhs ("unlimited" or a negative number: unlimited) as it
// travels in `units`.
bool Lakhs(const std::string& s, double units, double& wire) {
    double v = 0;
    if (s == "unlimited") {
        wire = kUnlimited;
        return true;
    }
    if (!Decimal(s, v)) return false;
    wire = v < 0 ? kUnlimited : v * units;
    return true;
}

// `limits = branch|user ID, FUT_BUY, FUT_SELL, OPT_BUY, OPT_SELL [, used=FB;FS;OB;OS]`
bool ParseValueLimits(const std::string& value, AdminSettings& a, std::string& error) {
    auto f = SplitFields(value, ',');
    // The used limits may follow the last set limit after a blank.
    if (f.size() == 5 && f[4].find(" used=") != std::string::npos) {
        const size_t at = f[4].find(" used=");
        f.push_back(Trim(f[4].substr(at + 1)));
        f[4] = Trim(f[4].substr(0, at));
    }
    auto who = SplitFields(f.empty() ? "" : f[0], ' ');
    std::erase(who, "");
    long id = 0;
    const bool usage = f.size() < 5 || f.size() > 6 || who.size() != 2 || (who[0] != "branch" && who[0] != "user") ||
                       !ToLong(who[1], id) || id < 0;
    ValueLimits l;
    const int set[4][2] = {{0, ValueLimits::kBuySet}, {0, ValueLimits::kSellSet}, {1, ValueLimits::kBuySet},
                           {1, ValueLimits::kSellSet}};
    bool ok = !usage;
    for (int i = 0; ok && i < 4; ++i)
        ok = Lakhs(f[size_t(i) + 1], kLakhValueUnits, (set[i][0] ? l.options : l.futures)[set[i][1]]);
    if (ok && f.size() == 6) {
        auto used = SplitFields(f[5].rfind("used=", 0) == 0 ? f[5].substr(5) : "", ';');
        ok = used.size() == 4;
        const int at[4][2] = {{0, ValueLimits::kBuyUsed}, {0, ValueLimits::kSellUsed}, {1, ValueLimits::kBuyUsed},
                              {1, ValueLimits::kSellUsed}};
        for (int i = 0; ok && i < 4; ++i)
            ok = Lakhs(used[size_t(i)], kLakhValueUnits, (at[i][0] ? l.options : l.futures)[at[i][1]]);
    }
    if (!ok) {
        error = "limits needs branch|user ID, FUT_BUY, FUT_SELL, OPT_BUY, OPT_SELL [, used=FB;FS;OB;OS] "
                "(lakhs, unlimited or -1)";
        return false;
    }
    if (who[0] == "branch") {
        if (id > 32767) {
            error = "a branch id is 0 to 32767";
            return false;
        }
        a.branchLimits[int16_t(id)] = l;
    } else {
        a.userValueLimits[int32_t(id)] = l;
    }
    return true;
}

// `order_limits = USER, QTY, VALUE` (VALUE in lakhs; -1 unlimited).
bool ParseOrderLimits(const std::string& name, const std::string& value, AdminSettings& a, std::string& error) {
    auto f = SplitFields(value, ',');
    long user = 0;
    double qty = 0;
    OrderLimits l;
    if (f.size() != 3 || !ToLong(f[0], user) || user <= 0 || !Decimal(f[1], qty) ||
        !Lakhs(f[2], kLakhValueUnits, l.value)) {
        error = name + " needs USER, QTY, VALUE (the value in lakhs; -1 unlimited)";
        return false;
    }
    l.quantity = qty < 0 ? kUnlimited : qty;
    (name == "order_limits" ? a.orderLimits : a.spreadLimits)[int32_t(user)] = l;
    return true;
}

// `collateral = CODE, NAME, T|P, SET, USED` (lakhs; a negative set is
// unlimited, a used -10 none, another negative used unlimited).
bool ParseCollateral(const std::string& value, AdminSettings& a, std::string& error) {
    auto f = SplitFields(value, ',');
    CollateralSetting c;
    double used = 0;
    bool ok = f.size() == 5 && !f[0].empty() && f[0].size() <= 12 && f[1].size() <= 25 &&
              (f[2] == "T" || f[2] == "P") && Lakhs(f[3], kLakhCollateralUnits, c.set) && Decimal(f[4], used);
    if (!ok) {
        error = "collateral needs CODE (1-12 characters), NAME (at most 25), T|P, SET, USED (lakhs)";
        return false;
    }
    c.code = f[0];
    c.name = f[1];
    c.type = f[2][0];
    c.used = used == -10 ? kCollateralUsedNone : used < 0 ? kUnlimited : used * kLakhCollateralUnits;
    a.collateral.push_back(c);
    return true;
}

}  // namespace

bool IsAdminSetting(const std::string& name) {
    return name == "branch" || name == "limits" || name == "order_limits" || name == "spread_limits" ||
           name == "collateral" || name == "collateral_packet";
}

bool AdminSettings::Parse(const std::string& name, const std::string& value, std::string& error) {
    if (name == "limits") return ParseValueLimits(value, *this, error);
    if (name == "order_limits" || name == "spread_limits") return ParseOrderLimits(name, value, *this, error);
    if (name == "collateral") return ParseCollateral(value, *this, error);
    long n = 0;
    if (name == "collateral_packet") {
        if (!ToLong(value, n) || n < 1 || n > kMaxCollateralPacket) {
            error = "collateral_packet is 1 to 12";
            return false;
        }
        collateralPacket = int(n);
        return true;
    }
    // branch = ID, NAME
    size_t comma = value.find(',');
    BranchSetting b;
    if (comma == std::string::npos || !ToLong(Trim(value.substr(0, comma)), n) || n < 0 || n > 32767 ||
        Trim(value.substr(comma + 1)).size() > 25) {
        error = "branch needs ID (0-32767), NAME (at most 25 characters)";
        return false;
    }
    b.id = int16_t(n);
    b.name = Trim(value.substr(comma + 1));
    branches.push_back(b);
    return true;
}

bool ParseAdminUserItem(const std::string& name, const std::string& value, UserEntry& u, std::string& error) {
    if (name == "status") {
        if (value != "A" && value != "D" && value != "I") {
            error = "user item status is A, D or I";
            return false;
        }
        u.status = value[0];
        return true;
    }
    auto addresses = SplitFields(value, ';');
    bool ok = !addresses.empty() && addresses.size() <= kMaxSecondaryAddresses + 1;
    for (const std::string& a : addresses) ok = ok && !a.empty() && a.size() <= kAddressWidth;
    if (!ok) {
        error = "user item ip is PRIMARY[;SECONDARY...]: at most 14 secondary, each 1 to 18 characters";
        return false;
    }
    u.addresses = addresses;
    return true;
}

}  // namespace hostsim
