/*
 * Keeps the price alerts in memory, moves them to and from a file of fixed-size records, and tests
 * them against the records of a 7208 broadcast. Load empties the set and remembers the path, and
 * Store later writes the whole set back to that path. Check walks the packet record by record,
 * compares each with the enabled alerts of the same contract, and hands a match to the raise
 * callback as an index and a finished text. Switching a fired alert off is left to that callback,
 * so the index must still be valid when it runs. The status and raise callbacks may be empty.
 */
#include "marketwatch/CAlertSet.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/BroadcastFields.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/WholeFile.h"
#include "runtime/CUtility.h"
#include "runtime/TextPrintf.h"

namespace {

using localdb::FieldText;

using runtime::Printf;

// A format assembled at run time (the price precision): printf checks do not apply.
std::string FormatRuntime(const std::string& format, double a, double b, double c) {
    // Text beyond 511 characters is cut by snprintf, which still ends the buffer with a zero.
    char buffer[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // All three numbers are passed whatever the format holds. printf ignores surplus arguments, so
    // a format with one or two conversions can share this helper.
    std::snprintf(buffer, sizeof buffer, format.c_str(), a, b, c);
#pragma GCC diagnostic pop
    return buffer;
}

// The words that name the contract: market type letter, instrument, symbol,
// then series, or expiry, strike and option type.
std::string ContractWords(const ALERT& a, const ldb_security_info& c, const CUtility* utility, const std::string& f) {
    std::string text = CUtility::GetBookTypeLetter(a.market_type) + " " + FieldText(c.instrument_name, sizeof c.instrument_name) +
                       " " + FieldText(c.symbol, sizeof c.symbol) + " ";
    if (!alerts::IsDerivative(a.token)) return text + FieldText(c.series, sizeof c.series);
    // Stays an empty text when there is no utility to convert the expiry, so the words are still
    // built, without a date.
    char date[16] = {};
    if (utility) utility->ExchTimeToDateText(c.expiry_date, date);
    text += date;
    // The strike is held in units of one ten-millionth: 825000000 / 1e7 gives 82.5, shown with the
    // decimals of the format f. A negative strike is left out.
    if (c.strike_price >= 0) text += " " + FormatRuntime(f, c.strike_price / 1e7, 0, 0) + " ";
    const std::string type = FieldText(c.option_type, sizeof c.option_type);
    // XX stands for a contract without an option type and is not worth showing.
    if (type != "XX") text += type;
    return text;
}

// Prices and price triggers are divided by the token's scale before printing. Quantities are
// printed as they are, because conditions 4 and 5 compare plain counts.
std::string Sentence(const ALERT& a, int32_t price, int32_t quantity, const std::string& f) {
    const bool derivative = alerts::IsDerivative(a.token);
    const double scale = alerts::PriceScale(a.token);
    const double p = price / scale, t = a.trigger_value / scale;
    switch (a.condition) {
    case 0: case 1: case 2: case 3: {
        // The pieces become part of a printf format, so a literal percent sign has to stay doubled
        // here. The index is the condition number.
        static const char* kMiddle[4] = {") exceeded Trigger Price (", ") exceeded %.2f%% of Trigger Price (",
                                         ") fell below Trigger Price (", ") fell below %.2f%% of Trigger Price ("};
        const std::string number = derivative ? f : "%.2f";
        const std::string format = "\n\nLTP (" + number + kMiddle[a.condition] + number + ")";
        // Odd conditions have three conversions (price, percentage, trigger) and even ones two.
        // The argument order must follow the order of the conversions in the assembled text.
        return a.condition % 2 ? FormatRuntime(format, p, a.percentage, t) : FormatRuntime(format, p, t, 0);
    }
    case 4:
        return Printf("\n\nTraded Quantity (%ld) exceeded Trigger Quantity (%ld)", static_cast<long>(quantity),
                      static_cast<long>(a.trigger_value));
    case 5:
        return Printf("\n\nTraded Quantity (%ld) exceeded %.2f%% of Trigger Quantity (%ld)", static_cast<long>(quantity),
                      a.percentage, static_cast<long>(a.trigger_value));
    default: return {};
    }
}

}  // namespace

int CAlertSet::Load(const std::string& path, const StatusFn& status, const std::function<void(int)>& added) {
    // The set is emptied and the path taken over before the file is looked for. A user without a
    // file therefore starts with an empty set, and a later Store creates the file in the right
    // place.
    m_Alerts.clear();
    m_Path = path;
    if (!platform::FileExists(path)) return 0;
    platform::CrtFilePtr file(platform::FOpen(path, "rb"));
    if (!file) {
        if (status) status("Error: Couldn't open file for reading!");
        return 0;
    }
    int enabled = 0;
    ALERT a{};
    // A trailing piece shorter than a record is not an alert.
    while (static_cast<int>(m_Alerts.size()) < alerts::kMaxAlerts &&
           platform::FRead(&a, sizeof a, 1, file.get()) == 1) {
        // The count is tested before this alert is added to it. With a limit of 10, the tenth
        // enabled alert stays on and the eleventh is loaded switched off, with one message for
        // each alert so changed.
        if (enabled >= alerts::kMaxEnabled && a.enabled) {
            a.enabled = 0;
            if (status) status("Maximum enabled alerts reached. Other alerts will load as disabled.");
        }
        m_Alerts.push_back(a);
        enabled += a.enabled != 0;
        // Called after the push, so the callback can already read the alert at this index.
        if (added) added(static_cast<int>(m_Alerts.size()) - 1);
    }
    return 1;
}

// The set replaces the file whole: a write cut short (a crash, a full disk)
// leaves the old file as it was.
int CAlertSet::Store(const StatusFn& status) const {
    // An empty set succeeds without a write call and leaves an empty file. Otherwise a short write
    // makes the lambda return false, which reports the store as failed.
    const bool stored = platform::ReplaceWholeFile(m_Path, [this](platform::CrtFile* file) {
        return m_Alerts.empty() ||
               platform::FWrite(m_Alerts.data(), sizeof(ALERT), m_Alerts.size(), file) == m_Alerts.size();
    });
    if (!stored && status) status("Error: Couldn't open file for writing!");
    return stored ? 1 : 0;
}

int CAlertSet::EnabledCount() const {
    int n = 0;
    for (const ALERT& a : m_Alerts) n += a.enabled != 0;
    return n;
}

// The bounds are inclusive, so a price equal to the trigger fires. The odd conditions and 5 use
// the share: 50 percent of a trigger of 8000 is 4000, and condition 1 holds from 4000 upwards.
bool CAlertSet::Holds(const ALERT& a, int32_t price, int32_t quantity) {
    const double share = a.percentage / 100.0 * a.trigger_value;
    switch (a.condition) {
    case 0: return price >= a.trigger_value;
    case 1: return price >= share;
    case 2: return price <= a.trigger_value;
    case 3: return price <= share;
    case 4: return quantity >= a.trigger_value;
    case 5: return quantity >= share;
    default: return false;
    }
}

int32_t CAlertSet::TriggerToHostUnits(double typed, int32_t token) {
    const double units = std::round(typed * alerts::PriceScale(token));
    // Written as a negated comparison so that a NaN ends here too. Converting a NaN or an
    // out-of-range double to int32_t is undefined, so both limits are tested before the cast.
    if (!(units >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (units > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(units);
}

void CAlertSet::Check(uint8_t* packet, size_t length, int segment, CKorvexDB* db, const CUtility* utility,
                      const StatusFn& status, const RaiseFn& raise) {
    using namespace mwbcast;
    if (segment != 0 && segment != 1) return;
    if (!packet || length < kRecordsOffset) return;
    const bool cm = segment == 0;
    const size_t size = cm ? k7208RecordCM : k7208RecordFO;
    // Conv16 turns the bytes round in the packet itself, so a packet may go through Check once. A
    // second pass would turn them back.
    const int count = WholeRecords(Conv16(packet + kCountOffset), length, kRecordsOffset, size);
    for (int r = 0; r < count; ++r) {
        uint8_t* rec = packet + kRecordsOffset + static_cast<size_t>(r) * size;
        // The securities token takes two bytes and the derivatives token four, which moves each
        // following field by two.
        const int32_t token = cm ? Conv16(rec) : Conv32(rec);
        const int16_t marketType = Conv16(rec + (cm ? 2 : 4));
        const int32_t quantity = Conv32(rec + (cm ? 6 : 8));
        const int32_t price = Conv32(rec + (cm ? 10 : 12));
        for (size_t i = 0; i < m_Alerts.size(); ++i) {
            const ALERT a = m_Alerts[i];  // re-read: a one-time alert fired by an earlier record is off
            if (!a.enabled || a.market_type != marketType || a.token != token) continue;
            ldb_security_info c{};
            // The contract is looked up before the condition is tested, so an unknown token with
            // an enabled alert is reported even when the price would not fire it.
            if (!db || db->GetSecurityInfoByToken(token, &c) != 0) {
                if (status) status("Error: Invalid Token found in packet!");
                continue;
            }
            if (!Holds(a, price, quantity)) continue;
            const int decimals = utility ? utility->GetPriceDecimalsByToken(token) : CUtility::kUnknownDecimals;
            const std::string f = BuildFloatFormat(-1, decimals, 1);
            if (raise) raise(static_cast<int>(i), ContractWords(a, c, utility, f) + Sentence(a, price, quantity, f));
        }
    }
}
