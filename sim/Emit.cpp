/*
 * Builds any message of the catalogue from its specification, default values and the values a
 * command gives. DefaultEmitContext picks the contract and user that the defaults describe, and
 * BuildEmitted starts from a base message and passes each field's text through Resolve, if it is a
 * $name, and then Write. Text is converted and checked only in Write, which explains a refusal in
 * `reason`. The message length is settled last, because a closing text can change it.
 */
#include "sim/Emit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sim/Codes.h"
#include "sim/Messages.h"

namespace hostsim {

// An unknown word leaves `via` as it was.
bool ParseVia(const std::string& text, unsigned& via) {
    if (text == "tcp") via = kViaTcp;
    else if (text == "x25") via = kViaX25;
    else if (text == "udp") via = kViaUdp;
    else if (text == "interactive") via = kViaInteractive;
    else if (text == "all") via = kViaAll;
    else return false;
    return true;
}

// The pointer stays valid for the whole run, since the catalogue is one static table that is never
// changed.
const MessageSpec* FindSpec(uint16_t code) {
    for (const MessageSpec& s : Catalogue())
        if (s.code == code) return &s;
    return nullptr;
}

// The context holds pointers into `master` and `config`, so both must outlive it. The first live
// contract with an expiry and option type "XX" is preferred, and failing that the first of the
// list. The user is the one with the assumed id or, when that is 0, the first of type 0; again the
// first entry is the fallback.
EmitContext DefaultEmitContext(const MasterData& master, const HostConfig& config, uint32_t now, int32_t assumedUser) {
    EmitContext c;
    c.master = &master;
    c.config = &config;
    c.now = now;
    for (const Contract& k : master.contracts)
        if (!k.deleted && k.expiry && k.optionType == "XX") {
            c.contract = &k;
            break;
        }
    if (!c.contract && !master.contracts.empty()) c.contract = &master.contracts.front();
    for (const UserEntry& u : config.users)
        if (assumedUser ? u.id == assumedUser : u.type == 0) {
            c.user = &u;
            break;
        }
    if (!c.user && !config.users.empty()) c.user = &config.users.front();
    return c;
}

namespace {

// The value of a `$name` default; false when the name is unknown.
bool Resolve(const std::string& name, const EmitContext& c, std::string& out) {
    // Blank records take the place of a missing contract or user, so the names below resolve
    // without null checks.
    static const Contract kNone{};
    static const UserEntry kNobody{};
    const Contract& k = c.contract ? *c.contract : kNone;
    const UserEntry& u = c.user ? *c.user : kNobody;
    char five[16];
    // The last five digits, padded with zeros: 1234567 gives 34567 and 42 gives 00042.
    std::snprintf(five, sizeof five, "%05d", int(u.id % 100000));
    if (name == "token") out = std::to_string(k.token);
    else if (name == "asset") out = std::to_string(k.assetToken);
    else if (name == "instrument") out = k.instrument;
    else if (name == "symbol") out = k.symbol;
    else if (name == "series") out = k.series;
    else if (name == "initials") out = (k.symbol + "  ").substr(0, 2);
    else if (name == "expiry") out = std::to_string(k.expiry);
    else if (name == "strike") out = std::to_string(k.optionType == "XX" || k.optionType.empty() ? -1 : k.strike);
    else if (name == "option") out = k.optionType.empty() ? "XX" : k.optionType;
    else if (name == "ca") out = std::to_string(k.caLevel);
    else if (name == "price") out = std::to_string(k.basePrice);
    else if (name == "user") out = std::to_string(u.id);
    else if (name == "user5") out = five;
    else if (name == "username") out = u.name;
    else if (name == "member") out = u.member;
    else if (name == "trader") out = std::to_string(u.id % 10000);
    else if (name == "now") out = std::to_string(c.now);
    else if (name == "membername") out = c.config ? c.config->memberName : "";
    else if (name == "timeout") out = std::to_string(c.config ? c.config->timeoutPeriod : 0);
    else if (name.size() == 7 && name.compare(0, 6, "status") == 0 && name[6] >= '1' && name[6] <= '4')
        out = std::to_string(c.config ? c.config->marketStatus[name[6] - '1'] : 2);
    else return false;
    return true;
}

// Base 0 lets strtoll read prefixes, so "0x1F" is 31 and "010" is 8. Anything left after the
// digits makes the text invalid.
bool ToNumber(const std::string& s, long long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 0);
    return *end == 0;
}

bool Write(Bytes& m, const FieldSpec& f, const std::string& value, bool given, std::string& reason) {
    long long n = 0;
    auto number = [&](long long lo, long long hi) {
        if (!ToNumber(value, n) || n < lo || n > hi) {
            reason = "field " + f.name + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                     ", not '" + value + "'";
            return false;
        }
        return true;
    };
    switch (f.type) {
        case FieldType::I8:
            // The ranges of the integer types join signed and unsigned values, so 200 and -56 are
            // both accepted and store the same byte.
            if (!number(-128, 255)) return false;
            if (f.offset < m.size()) m[f.offset] = uint8_t(n);
            return true;
        case FieldType::I16:
            if (!number(-32768, 65535)) return false;
            PutU16(m, f.offset, uint16_t(n));
            return true;
        case FieldType::I32:
            if (!number(INT32_MIN, UINT32_MAX)) return false;
            PutU32(m, f.offset, uint32_t(n));
            return true;
        case FieldType::I64:
            // The parse has already failed here, so this call to number returns false and serves
            // to fill in the reason.
            if (!ToNumber(value, n)) return number(INT64_MIN, INT64_MAX);
            PutU64(m, f.offset, uint64_t(n));
            return true;
        case FieldType::F64: {
            char* end = nullptr;
            double d = std::strtod(value.c_str(), &end);
            // strtod stops at the terminator of an empty text just as it does after a full number,
            // hence the separate test for empty.
            if (value.empty() || *end) {
                reason = "field " + f.name + " takes a number, not '" + value + "'";
                return false;
            }
            PutF64(m, f.offset, d);
            return true;
        }
        case FieldType::Fixed4: {
            char* end = nullptr;
            const double d = std::strtod(value.c_str(), &end);
            const double scaled = std::round(d * 10000.0);
            // The range test is written as a negation so that NaN, which fails every comparison,
            // is refused too. A valid "7.5" is stored as 75000.
            if (value.empty() || *end || !(scaled >= INT32_MIN && scaled <= INT32_MAX)) {
                reason = "field " + f.name + " takes a decimal number, not '" + value + "'";
                return false;
            }
            PutU32(m, f.offset, uint32_t(int32_t(scaled)));
            return true;
        }
        case FieldType::Char:
            if (value.size() > 1) {
                reason = "field " + f.name + " takes one character";
                return false;
            }
            if (f.offset < m.size()) m[f.offset] = value.empty() ? ' ' : uint8_t(value[0]);
            return true;
        case FieldType::Text:
            // A default from the master data is cut to the field; a given value must fit.
            if (given && value.size() > f.width) {
                reason = "field " + f.name + " takes at most " + std::to_string(f.width) + " characters";
                return false;
            }
            PutText(m, f.offset, f.width, value);
            return true;
        case FieldType::VarText: {
            std::string t = value.substr(0, f.width);
            // The message is resized to end with the text: 19 characters at offset 80 make it 99
            // bytes long, with 19 stored at `lengthAt`. Unlike a Text field, a given text that is
            // too long is cut, not refused.
            m.resize(f.offset + t.size(), 0);
            PutU16(m, f.lengthAt, uint16_t(t.size()));
            PutText(m, f.offset, t.size(), t);
            return true;
        }
    }
    return false;
}

}  // namespace

// The context is taken by value, so choosing another contract or user below does not reach the
// caller. When the result is false, `out` may hold a half-written message and must not be used.
bool BuildEmitted(const MessageSpec& spec, const FieldValues& values, EmitContext ctx, uint16_t error, Bytes& out,
                  std::string& reason) {
    // Every given name must be a field of the code.
    for (const auto& [name, value] : values) {
        bool known = false;
        for (const FieldSpec& f : spec.fields) known = known || f.name == name;
        if (!known) {
            std::string names;
            for (const FieldSpec& f : spec.fields) names += (names.empty() ? "" : " ") + f.name;
            reason = "code " + std::to_string(spec.code) + " has no field " + name + " (fields: " + names + ")";
            return false;
        }
    }
    // A named contract or user gives the defaults of the other fields.
    for (const auto& [name, value] : values) {
        long long n = 0;
        // This runs before the fields are written so that token= also moves $symbol, $expiry and
        // the like to that contract. A token the master data does not have keeps the earlier
        // contract for those defaults, while the token field still gets the given number.
        if (name == "token" && ctx.master && ToNumber(value, n))
            if (const Contract* k = ctx.master->FindContract(int32_t(n))) ctx.contract = k;
        if (name == "user" && ctx.config && ToNumber(value, n))
            for (const UserEntry& u : ctx.config->users)
                if (u.id == n) ctx.user = &u;
    }
    out = spec.base ? spec.base(ctx) : NewMessage(spec.code, spec.length, ctx.now);
    // A base message may come out shorter than the layout; it is extended with zeros and never
    // cut.
    if (out.size() < spec.length) out.resize(spec.length, 0);
    PutU16(out, kHdrCode, spec.code);
    PutU32(out, kHdrTime, ctx.now);
    // 7130 carries its record count where other messages carry the error.
    if (error || spec.code != 7130) PutU16(out, kHdrError, error);
    // Fields come after the header values, so a field lying inside the header, such as one at
    // offset 14, overwrites what is there.
    for (const FieldSpec& f : spec.fields) {
        std::string value = f.value;
        bool given = false;
        // If a name is given twice, the last value wins.
        for (const auto& [name, v] : values)
            if (name == f.name) value = v, given = true;
        // Only defaults are resolved; a given value starting with $ is taken literally. Resolve
        // leaves `value` alone when it fails, so the reason can still show the default's name.
        if (!given && value.size() > 1 && value[0] == '$' && !Resolve(value.substr(1), ctx, value)) {
            reason = "internal: unknown default " + value;
            return false;
        }
        if (!Write(out, f, value, given, reason)) return false;
    }
    // Written after all fields, since a VarText field has changed the size by then.
    PutU16(out, kHdrLength, uint16_t(out.size()));
    return true;
}

}  // namespace hostsim
