// `emit 1201` and `emit 7326`: the main index values and the broadcast map,
// whose defaults are the host's own (the index walk, the master's maps),
// and their record-count faults.
#include "sim/ConfigText.h"
#include "sim/IndexMessages.h"
#include "sim/LdbUpdates.h"
#include "sim/Messages.h"
#include "sim/Server.h"

namespace hostsim {

namespace {

// The next count fault of `code`, once: its count names one entry more.
void ApplyIndexCountFault(std::set<uint16_t>& faults, Bytes& m) {
    // erase both tests for the fault and disarms it. A message with 3 entries then says 4, while
    // its length stays the same.
    if (faults.erase(MsgCode(m))) PutI16(m, 40, int16_t(GetI16(m, 40) + 1));
}

}  // namespace

// Checks all words first, then builds the messages, applies a pending count fault and delivers
// them, so a refused command sends nothing. text is null when the command has none.
std::string Server::IndexEmit(uint16_t code, const std::vector<std::string>& args, const std::string* text) {
    const std::string usage = code == kTcMainIndexValues
                                  ? "error usage: emit 1201 [values=TIME:VALUE,...] [error=E text=T] [market=0|1] "
                                    "[via=tcp|bcast]"
                                  : "error usage: emit 7326 [entries=NAME:SHORT:C:N,...]";
    std::string values, entries, why;
    long error = 0, market = 1;
    unsigned via = kViaInteractive;
    for (const std::string& w : args) {
        // A word without '=' is all name with an empty value. A bare "values" or "entries"
        // therefore passes and selects the defaults.
        const size_t eq = w.find('=');
        const std::string name = w.substr(0, eq), value = eq == std::string::npos ? "" : w.substr(eq + 1);
        bool ok = true;
        if (code == kTcIndexMapUpdate) {
            ok = name == "entries";
            entries = value;
        } else if (name == "values") {
            values = value;
        } else if (name == "error") {
            ok = ToLong(value, error) && error > 0 && error < 65536;
        } else if (name == "market") {
            ok = value == "0" || value == "1";
            market = value == "0" ? 0 : 1;
        } else if (name == "via") {
            ok = value == "tcp" || value == "bcast";
            via = value == "tcp" ? unsigned(kViaInteractive) : unsigned(kViaUdp);
        } else {
            ok = false;
        }
        if (!ok) return usage;
    }
    // A text goes with an error only, an error without values.
    if ((text && !error) || (error && !values.empty())) return usage;
    const uint32_t now = host_.Now();
    std::vector<Bytes> out;
    if (code == kTcIndexMapUpdate) {
        // A copy, so entries from the command shape this message and leave the master's maps
        // alone.
        std::vector<IndexMap> maps = host_.master.indexMaps;
        if (!entries.empty() && !ParseIndexMaps(entries, maps, why)) return "error emit: " + why;
        out = BuildIndexMapUpdates(maps, now);
    } else if (error) {
        out.push_back(BuildMainIndexError(uint16_t(error), text ? *text : "", int(market), now));
    } else {
        std::vector<IndexValue> v;
        if (!values.empty() && !ParseIndexValues(values, now, v, why)) return "error emit: " + why;
        if (values.empty()) v = WalkValues(host_.Index(), now);
        out.push_back(BuildMainIndexValues(v, now));
    }
    // The fault goes into the first message, even when the map takes several. It must come before
    // the loop below, which moves the messages away.
    ApplyIndexCountFault(indexCountFaults_, out.front());
    for (Bytes& m : out) DeliverToAll(std::move(m), 1, false, via);
    return "ok";
}

// Any verb other than index_inquiry is handled as index_inquiry_value, so the caller must pass
// just these two.
std::string Server::IndexSettingCommand(const std::string& verb, const std::vector<std::string>& a) {
    long v = 0;
    if (verb == "index_inquiry") {
        if (a.size() != 1 || (a[0] != "Y" && a[0] != "N")) return "error usage: index_inquiry Y|N";
        host_.config.indexInquiry = a[0][0];
    } else {
        // The range is checked on the long, before the cast: 40000 is refused here instead of
        // wrapping to a negative int16_t.
        if (a.size() != 1 || !ToLong(a[0], v) || v < -32768 || v > 32767)
            return "error usage: index_inquiry_value N (a 16-bit number)";
        host_.config.indexInquiryValue = int16_t(v);
    }
    return "ok";
}

}  // namespace hostsim
