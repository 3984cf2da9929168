/*
 * Reads the host's settings from text, one "name = value" per line, and checks each value before
 * the rest of the program sees it. Load reads the file and passes its folder to Parse, which
 * resolves relative paths against it. Parse walks one chain of names and hands the larger values
 * to the helpers for users, feed shape and aggregate steps. It stops at the first bad line, with
 * the settings of the lines above already in place, so a configuration that failed to parse is
 * only partly filled.
 */
#include "sim/HostConfig.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <fstream>
#include <sstream>

#include "sim/ConfigText.h"
#include "sim/Control.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {
// An absolute path stays as it is; "keys.txt" with base "conf" becomes "conf/keys.txt".
std::string Resolve(const std::string& baseDir, const std::string& p) {
    if (p.empty() || p[0] == '/' || baseDir.empty()) return p;
    return baseDir + "/" + p;
}
}  // namespace

// The pointer points into the `users` vector, so adding a user may invalidate it.
UserEntry* HostConfig::FindUser(int32_t id) {
    for (UserEntry& u : users)
        if (u.id == id) return &u;
    return nullptr;
}

bool HostConfig::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read configuration " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    size_t slash = path.rfind('/');
    // The folder is what stands before the last slash: "conf/host.cfg" gives "conf", and a bare
    // file name gives ".".
    return Parse(ss.str(), slash == std::string::npos ? "." : path.substr(0, slash), error);
}

// Lines are applied in order. A plain setting given twice keeps its last value, while users,
// holidays, assets, portfolios and scenario lines add up.
bool HostConfig::Parse(const std::string& text, const std::string& baseDir, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = Trim(line);
        // A # starts a comment only as the first character of a line; after a value it is part of
        // the value.
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        // Puts the line number before the reason and returns false, so that a branch can report
        // and leave in one statement.
        auto bad = [&](const std::string& why) {
            error = "configuration line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (eq == std::string::npos) return bad("expected name = value");
        // Splitting at the first = keeps later ones in the value, which user items such as level=3
        // and the asset line's instrument=NAME rely on.
        std::string n = Trim(t.substr(0, eq)), v = Trim(t.substr(eq + 1));
        long num = 0;
        if (n == "listen") {
            if (!ParseEndpoint(v, listenAddress, listenPort)) return bad("listen needs address:port");
        } else if (n == "keys") {
            keyFile = Resolve(baseDir, v);
        } else if (n == "default_initial_password") {
            if (v.size() > 8) return bad("the default initial password has at most 8 characters");
            defaultInitialPassword = v;
        } else if (n == "streams") {
            if (!ToLong(v, num) || num < 1 || num > 9) return bad("streams must be 1 to 9");
            streams = int(num);
        } else if (n == "download_point") {
            downloadPoint = strtoull(v.c_str(), nullptr, 10);
        } else if (n == "market_status") {
            auto f = SplitFields(v);
            if (f.size() != 4) return bad("market_status needs four values");
            for (int i = 0; i < 4; ++i) {
                if (!ToLong(f[i], num)) return bad("market_status values are numbers");
                marketStatus[i] = int16_t(num);
            }
        } else if (n == "timeout_period") {
            if (!ToLong(v, num)) return bad("timeout_period is a number");
            timeoutPeriod = int16_t(num);
        } else if (n == "position_service") {
            if (v != "yes" && v != "no") return bad("position_service is yes or no");
            positionService = v == "yes";
        } else if (n == "snap_time") {
            if (!ToLong(v, num) || num < 0 || num > 86400) return bad("snap_time is 0 to 86400 seconds");
            snapTime = int32_t(num);
        } else if (n == "regular_lot" || n == "tick_size") {
            // The upper bound must be tested on the long, before the cast to int32_t could change
            // the value.
            if (!ToLong(v, num) || num <= 0 || num > INT32_MAX) return bad(n + " is a positive number");
            (n == "regular_lot" ? regularLot : tickSize) = int32_t(num);
        } else if (n == "user") {
            // id, password, member, type, name [, expired]
            auto f = SplitFields(v);
            // Five fields are required, and whatever follows them is read as a flag or a
            // name=value item.
            if (f.size() < 5) return bad("user needs id, password, member, type, name");
            UserEntry u;
            long id = 0, type = 0;
            if (!ToLong(f[0], id) || !ToLong(f[3], type) || type < 0 || type > 6) return bad("bad user id or type");
            if (f[1].size() > 8 || f[2].size() > 5) return bad("password has at most 8 characters, member id 5");
            u.id = int32_t(id);
            u.password = f[1];
            u.member = f[2];
            u.type = int16_t(type);
            u.name = f[4];
            // The branch defaults to the last four digits of the id: 12345 gives 2345. It has to
            // be set before the items are read, so that branch=N can replace it.
            u.branch = int16_t(id % 10000);
            for (size_t i = 5; i < f.size(); ++i) {
                std::string why;
                if (f[i] == "expired") u.expired = true;
                else if (f[i] == "locked") u.locked = true;
                else if (f[i].find('=') != std::string::npos) {
                    // The items are applied to the local entry, which joins `users` only after all
                    // of them have passed.
                    if (!ParseUserItem(f[i], u, why)) return bad(why);
                } else return bad("unknown user flag " + f[i]);
            }
            users.push_back(u);
        } else if (n == "holiday") {
            int y = 0, m = 0, d = 0;
            if (sscanf(v.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return bad("holiday is YYYY-MM-DD");
            holidays.push_back(ExchangeDateFromCivil(y, m, d));
        } else if (n == "member_name") {
            memberName = v;
        } else if (n == "broadcast") {
            if (!ParseEndpoint(v, broadcastGroup, broadcastPort)) return bad("broadcast needs group:port");
        } else if (n == "broadcast_interface") {
            broadcastInterface = v;
        } else if (n == "broadcast_ttl") {
            if (!ToLong(v, num) || num < 0 || num > 255) return bad("broadcast_ttl is 0 to 255");
            broadcastTtl = int(num);
        } else if (n == "broadcast_stream_id") {
            // The range is that of int8_t, so the cast keeps the value.
            if (!ToLong(v, num) || num < -128 || num > 127) return bad("broadcast_stream_id is a signed byte");
            broadcastStreamId = int8_t(num);
        } else if (n == "picture_records" || n == "feed_codes" || n == "feed_tokens") {
            std::string why;
            if (!ParseFeedSetting(n, v, feedShape, why)) return bad(why);
        } else if (n == "mba_qty_steps" || n == "mba_value_steps") {
            std::string why;
            if (!ParseAggregateSteps(n, v, feedShape, why)) return bad(why);
        } else if (n == "broadcast_rate") {
            broadcastRate = strtod(v.c_str(), nullptr);
            if (broadcastRate < 0) return bad("broadcast_rate may not be negative");
        } else if (n == "interactive_blocks") {
            // Only these three words switch the setting on; anything else means off.
            interactiveBlocks = v == "1" || v == "yes" || v == "on";
        } else if (n == "order_number_base") {
            double d = strtod(v.c_str(), nullptr);
            // Order numbers travel as doubles: whole numbers up to 2^53.
            if (!(d >= 1) || d > 9.0e15) return bad("order_number_base is 1 to 9000000000000000");
            // A fraction is dropped, so 1000.7 becomes 1000 and the numbers counted up from it
            // stay whole.
            orderNumberBase = std::floor(d);
        } else if (n == "future_band_percent") {
            double d = strtod(v.c_str(), nullptr);
            // Both ends are excluded, and the negated form again refuses NaN.
            if (!(d > 0 && d < 100)) return bad("future_band_percent is above 0 and below 100");
            dayRules.futureBandPercent = d;
        } else if (n == "option_band") {
            auto f = SplitFields(v);
            int32_t low = 0, high = 0;
            // LOW may equal HIGH. Both prices are parsed into locals, so a bad pair leaves the
            // earlier band untouched.
            if (f.size() != 2 || !ParsePrice(f[0], low) || !ParsePrice(f[1], high) || low <= 0 || high < low)
                return bad("option_band needs LOW, HIGH prices with LOW above 0 and not above HIGH");
            dayRules.optionBandLow = low;
            dayRules.optionBandHigh = high;
        } else if (n == "issued_capital") {
            if (!ToLong(v, num) || num < 1) return bad("issued_capital is a whole number above 0");
            dayRules.issuedCapital = double(num);
        } else if (n == "fill_number_base") {
            if (!ToLong(v, num) || num < 1 || num > 2000000000) return bad("fill_number_base is 1 to 2000000000");
            fillNumberBase = int32_t(num);
        } else if (n == "order_stream") {
            if (!ToLong(v, num) || num < 1 || num > 9) return bad("order_stream must be 1 to 9");
            orderStream = int(num);
        } else if (n == "np_page_records") {
            if (!ToLong(v, num) || num < 1 || num > 59) return bad("np_page_records must be 1 to 59");
            npPageRecords = int(num);
        } else if (n == "offline_delay") {
            if (!ToLong(v, num) || num < 0 || num > 65535) return bad("offline_delay is 0 to 65535 seconds");
            offlineDelay = uint16_t(num);
        } else if (n == "movement_interval") {
            if (!ToLong(v, num) || num < 1 || num > 1440) return bad("movement_interval is 1 to 1440 minutes");
            movementInterval = int(num);
        } else if (n == "market_open") {
            int h = -1, m = -1;
            char tail = 0;
            // The extra %c catches trailing text: "09:15" fills two items and is accepted,
            // "09:15x" fills three and is refused.
            if (sscanf(v.c_str(), "%d:%d%c", &h, &m, &tail) != 2 || h < 0 || h > 23 || m < 0 || m > 59)
                return bad("market_open is HH:MM");
            // Kept as seconds since midnight: 09:15 is 9 * 3600 + 15 * 60 = 33300.
            marketOpen = h * 3600 + m * 60;
        } else if (n == "asset") {
            // TOKEN, instrument=NAME
            auto f = SplitFields(v);
            AssetSetting a;
            // rfind with position 0 can match only at the start, so this tests for the prefix.
            if (f.size() != 2 || !ToLong(f[0], num) || f[1].rfind("instrument=", 0) != 0) {
                return bad("asset needs TOKEN, instrument=NAME");
            }
            a.token = int32_t(num);
            // 11 is the length of "instrument=", so the two must change together.
            a.instrument = f[1].substr(11);
            if (a.instrument.empty() || a.instrument.size() > 6) return bad("an instrument name has 1 to 6 characters");
            assetSettings.push_back(a);
        } else if (n == "portfolio") {
            // NAME, TOKEN, TOKEN ...
            auto f = SplitFields(v);
            PortfolioSetting p;
            if (f.size() < 2 || f[0].empty() || f[0].size() > 10) return bad("portfolio needs NAME (1 to 10 characters), TOKEN ...");
            p.name = f[0];
            for (size_t i = 1; i < f.size(); ++i) {
                // One bad token refuses the whole line, because the portfolio is added only after
                // the loop.
                if (!ToLong(f[i], num) || num <= 0 || num > INT32_MAX) return bad("portfolio tokens are numbers above 0");
                p.tokens.push_back(int32_t(num));
            }
            portfolios.push_back(p);
        } else if (n == "portfolio_packet") {
            if (!ToLong(v, num) || num < 1 || num > 47) return bad("portfolio_packet must be 1 to 47");
            portfolioPacket = int(num);
        } else if (n == "x25_listen") {
            if (!ParseEndpoint(v, x25Address, x25Port)) return bad("x25_listen needs address:port");
        } else if (n == "x25_broadcast_address") {
            // Checked and kept as text, not as a number, so leading zeros survive and 15 digits
            // need no wide integer.
            if (v.empty() || v.size() > 15 || v.find_first_not_of("0123456789") != std::string::npos)
                return bad("x25_broadcast_address is 1 to 15 decimal digits");
            x25BroadcastAddress = v;
        } else if (n == "index_inquiry") {
            if (v != "Y" && v != "N") return bad("index_inquiry is Y or N");
            indexInquiry = v[0];
        } else if (n == "report_entries") {
            if (!ToLong(v, num) || num < 1 || num > 100) return bad("report_entries is 1 to 100");
            reportEntries = int(num);
        } else if (n == "x25_cm_report_address") {
            if (v.empty() || v.size() > 15 || v.find_first_not_of("0123456789") != std::string::npos)
                return bad("x25_cm_report_address is 1 to 15 decimal digits");
            x25CmReportAddress = v;
        } else if (n == "download_inclusive") {
            downloadInclusive = v == "1" || v == "yes" || v == "on";
        } else if (n == "download_pause") {
            if (!ToLong(v, num) || num < 0 || num > 600000) return bad("download_pause is 0 to 600000 ms");
            downloadPauseMs = int(num);
        } else if (n == "ldb_alternate_codes") {
            ldbAlternateCodes = v == "1" || v == "yes" || v == "on";
        } else if (n == "assume_logon") {
            if (!ToLong(v, num)) return bad("assume_logon names a user id");
            assumeUser = int32_t(num);
        } else if (n == "strict") {
            // The reverse of the other switches: only these three words turn it off, and any other
            // value turns it on.
            strict = !(v == "0" || v == "no" || v == "off");
        } else if (n == "master") {
            masterFolder = Resolve(baseDir, v);
        } else if (n == "seed") {
            if (!ToLong(v, num)) return bad("seed is a number");
            seed = uint32_t(num);
        } else if (n == "scenario") {
            std::ifstream sf(Resolve(baseDir, v));
            // The scenario is read here and now, so an unreadable file fails the configuration.
            // For the key file and the master folder only the path is stored.
            if (!sf) return bad("cannot read scenario " + v);
            std::string sl;
            while (std::getline(sf, sl)) scenario.push_back(sl);
        } else if (IsAdminSetting(n)) {
            std::string why;
            if (!admin.Parse(n, v, why)) return bad(why);
        } else {
            // An unknown name is an error, not skipped, so a misspelt setting cannot silently
            // leave its default in force.
            return bad("unknown name " + n);
        }
    }
    return true;
}

// Expects an item that contains =, which Parse checks before it calls. On failure `error` holds
// the reason and no numeric field has been changed.
bool ParseUserItem(const std::string& item, UserEntry& u, std::string& error) {
    size_t eq = item.find('=');
    std::string name = Trim(item.substr(0, eq)), value = Trim(item.substr(eq + 1));
    // These two go to their own parser before the number check below, which every other item has
    // to pass.
    if (name == "status" || name == "ip") return ParseAdminUserItem(name, value, u, error);
    long v = 0;
    if (!ToLong(value, v)) {
        error = "user item " + name + " needs a number";
        return false;
    }
    auto within = [&](long low, long high) {
        if (v >= low && v <= high) return true;
        error = "user item " + name + " is " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    };
    if (name == "branch") {
        // The range is the non-negative half of int16_t, so the cast cannot turn a branch
        // negative.
        if (!within(0, 32767)) return false;
        u.branch = int16_t(v);
    } else if (name == "category") {
        if (!within(1, 4)) return false;
        u.category = int16_t(v);
    } else if (name == "level" || name == "view" || name == "cross_branch" || name == "admin_inquiry") {
        if (!within(0, 255)) return false;
        // Picks the one-byte field to set. The last choice takes whatever is left, so a name added
        // to the condition above needs its own case here, or it would land in adminInquiry.
        uint8_t& field = name == "level" ? u.level : name == "view" ? u.view : name == "cross_branch" ? u.crossBranch : u.adminInquiry;
        field = uint8_t(v);
    } else {
        error = "unknown user item " + name +
                " (branch, level, category, view, cross_branch, admin_inquiry, status, ip)";
        return false;
    }
    return true;
}

// Splits the value into numbers and the words none and all, then lets each setting judge the mix.
// The shape is written only after its check has passed, so a refused value leaves it unchanged.
bool ParseFeedSetting(const std::string& name, const std::string& value, FeedShape& shape, std::string& error) {
    std::vector<long> numbers;
    std::string word;
    bool none = false, all = false;
    // Files the collected word and clears it. On a word that is neither known nor a number it
    // returns false and leaves the word in place, which the check after the loop takes as the sign
    // of failure.
    auto take = [&]() {
        if (word.empty()) return true;
        char* end = nullptr;
        long n = strtol(word.c_str(), &end, 10);
        // The two words are compared before *end is looked at, as strtol cannot read them and
        // would have them refused.
        if (word == "none") none = true;
        else if (word == "all") all = true;
        else if (*end != 0) return false;
        else numbers.push_back(n);
        word.clear();
        return true;
    };
    // The added space ends the last word, so it is filed like the others.
    for (char c : value + " ") {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!take()) break;
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        error = name + ": " + word + " is not a number";
        return false;
    }
    if (name == "picture_records") {
        // Exactly one number is wanted, so "2 3", "all" and an empty value are refused.
        if (numbers.size() != 1 || none || all || numbers[0] < 1 || numbers[0] > 4) {
            error = "picture_records is 1 to 4";
            return false;
        }
        shape.pictureRecords = size_t(numbers[0]);
        return true;
    }
    if (name == "feed_codes") {
        static const long known[] = {7200, 7201, 7202, 7130, 7211, 7213, 7214, 7215, 7216};
        // Either none by itself or at least one code; an empty value is neither and is refused.
        bool ok = none ? numbers.empty() && !all : !numbers.empty() && !all;
        for (long n : numbers) ok = ok && std::find(std::begin(known), std::end(known), n) != std::end(known);
        if (!ok) {
            error = "feed_codes is none or a list of 7200, 7201, 7202, 7130, 7211, 7213, 7214, 7215, 7216";
            return false;
        }
        // For none this stores an empty list.
        shape.codes.assign(numbers.begin(), numbers.end());
        return true;
    }
    if (name == "feed_tokens") {
        // Here the word that stands alone is all, and it is stored as an empty list. An empty list
        // thus comes from none for the codes but from all for the tokens.
        bool ok = all ? numbers.empty() && !none : !numbers.empty() && !none;
        for (long n : numbers) ok = ok && n > 0 && n <= INT32_MAX;
        if (!ok) {
            error = "feed_tokens is all or a list of tokens";
            return false;
        }
        shape.tokens.assign(numbers.begin(), numbers.end());
        return true;
    }
    error = "unknown feed setting " + name;
    return false;
}

// Reads the steps into a local list that replaces the one in `shape` only when the whole value is
// good.
bool ParseAggregateSteps(const std::string& name, const std::string& value, FeedShape& shape, std::string& error) {
    std::vector<int64_t> steps;
    std::string word;
    for (size_t i = 0; i <= value.size(); ++i) {
        // A comma is assumed behind the last character, so the final step is handled inside the
        // loop.
        char ch = i < value.size() ? value[i] : ',';
        if (ch != ',' && ch != ' ' && ch != '\t') {
            word += ch;
            continue;
        }
        // Separators in a row, as in "100, 500", give an empty word, which is skipped.
        if (word.empty()) continue;
        char* end = nullptr;
        long long n = strtoll(word.c_str(), &end, 10);
        // Values are named in currency units and kept in hundredths.
        const long long kept = name == "mba_value_steps" ? n * 100 : n;
        // Each step must be greater than the one before, so 100, 100 is refused. Both sides of the
        // comparison are in the kept unit: for mba_value_steps, 100, 500 is compared and stored as
        // 10000, 50000.
        if (*end || n <= 0 || n > 1000000000000LL || (!steps.empty() && kept <= steps.back())) {
            error = name + " is one to five rising numbers above 0";
            return false;
        }
        steps.push_back(kept);
        word.clear();
    }
    // The count is checked at the end, which also catches a value that holds only separators.
    if (steps.empty() || steps.size() > 5) {
        error = name + " is one to five rising numbers above 0";
        return false;
    }
    (name == "mba_qty_steps" ? shape.qtySteps : shape.valueSteps) = steps;
    return true;
}

}  // namespace hostsim
