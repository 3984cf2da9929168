#include "app/OnlineBackupOptions.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/CAppRegistry.h"

namespace onlinebackup {
namespace {

// The fields of a value split at ';' from the left; the last one runs to the
// end of the text (it may hold a ';' itself).
std::vector<std::string> Fields(const std::string& value, size_t count) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (fields.size() + 1 < count) {
        const size_t end = value.find(';', start);
        if (end == std::string::npos) break;
        fields.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    fields.push_back(value.substr(start));
    fields.resize(count);
    return fields;
}

// A field that is not a whole number (nor fits one) keeps the cleared
// record's value.
int Int(const std::string& field, int cleared = 0) { return CAppRegistry::ReadNumber(field, cleared); }
double Double(const std::string& field) { return std::strtod(field.c_str(), nullptr); }

// Copies a text cut to its field; `always` copies an empty text too.
template <size_t N>
void Text(char (&to)[N], const std::string& from, bool always = false) {
    if (from.empty() && !always) return;
    const size_t n = from.size() < N - 1 ? from.size() : N - 1;
    std::memcpy(to, from.data(), n);
    to[n] = 0;
}

}  // namespace

void ResetOptions(ONLINE_BACKUP_OPTIONS& o) {
    o = ONLINE_BACKUP_OPTIONS{};
    o.intervalMinute = 1;
}

void LoadOptions(ONLINE_BACKUP_OPTIONS& o, const ValueReader& read) {
    if (const std::string v = read("OnlBkpContract"); !v.empty()) {
        const auto f = Fields(v, 7);
        Text(o.marketType, f[0], true);  // the market type is always taken
        Text(o.instrument, f[1]);
        Text(o.symbol, f[2]);
        Text(o.series, f[3]);
        Text(o.expiry, f[4]);
        Text(o.strike, f[5]);
        Text(o.optionType, f[6]);
    }
    if (const std::string v = read("OnlBkpSaveOptions"); !v.empty()) {
        const auto f = Fields(v, 7);
        Text(o.client, f[0]);
        o.periodic = Int(f[1]);
        o.loaded = 1;
        o.intervalHour = Int(f[2]);
        o.intervalMinute = Int(f[3], 1);
        Text(o.bookType, f[4]);
        o.appendDate = Int(f[5]);
        if (!f[6].empty()) o.folder = f[6];
    }
    if (const std::string v = read("OnlBkpCategory"); !v.empty()) o.category = Int(v);
    if (const std::string v = read("OnlBkpTrade"); !v.empty()) {
        const auto f = Fields(v, 11);
        auto& t = o.trade;
        t.include = Int(f[0]), t.openBuy = Int(f[1]), t.closeBuy = Int(f[2]);
        t.openSell = Int(f[3]), t.closeSell = Int(f[4]);
        t.start = Double(f[5]), t.end = Double(f[6]);
        Text(t.fileName, f[7]);
        t.giveUp = Int(f[8]), t.confirm = Int(f[9]);
        Text(t.participant, f[10]);
    }
    if (const std::string v = read("OnlBkpOrder"); !v.empty()) {
        const auto f = Fields(v, 8);
        auto& r = o.order;
        r.include = Int(f[0]), r.openBuy = Int(f[1]), r.closeBuy = Int(f[2]);
        r.openSell = Int(f[3]), r.closeSell = Int(f[4]);
        r.start = Double(f[5]), r.end = Double(f[6]);
        Text(r.fileName, f[7]);
    }
    if (const std::string v = read("OnlBkpSpread"); !v.empty()) {
        const auto f = Fields(v, 4);
        o.spread.include = Int(f[0]);
        o.spread.start = Double(f[1]), o.spread.end = Double(f[2]);
        Text(o.spread.fileName, f[3]);
    }
}

}  // namespace onlinebackup
