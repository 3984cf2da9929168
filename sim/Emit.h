// The catalogue of host messages that `emit` and `emit-all` send: for every
// transaction code its length, how it travels by default and its named
// fields with their offsets, types and default values. A default is a
// literal or a `$name` taken from the master data and the addressed user
// (EmitContext), so an emitted message describes a real contract and user
// unless the command overrides a field. Adding a code is adding one entry to
// the table in EmitCatalogue.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sim/HostConfig.h"
#include "sim/MasterData.h"
#include "sim/Wire.h"

namespace hostsim {

class MarketFeed;

// Where a message goes: the interactive links (TCP, X.25) and the broadcast
// feed (UDP multicast and X.25 broadcast calls).
enum Via : unsigned {
    kViaTcp = 1,
    kViaX25 = 2,
    kViaUdp = 4,
    kViaInteractive = kViaTcp | kViaX25,
    kViaAll = kViaTcp | kViaX25 | kViaUdp,
};
// "tcp", "x25", "udp", "all" or "interactive"; false for anything else.
bool ParseVia(const std::string& text, unsigned& via);

enum class FieldType {
    I8,       // one byte, a number
    I16,
    I32,
    I64,
    F64,      // IEEE double, big-endian
    Fixed4,   // a decimal number written times 10^4 as a big-endian int32
    Char,     // one character
    Text,     // blank-padded text of `width` bytes
    VarText,  // text of up to `width` bytes at `offset`, its 16-bit length at `lengthAt`;
              // the message ends after it
};

struct FieldSpec {
    std::string name;
    size_t offset = 0;
    FieldType type = FieldType::I32;
    size_t width = 0;
    std::string value;  // default: a literal or a $name of the context
    size_t lengthAt = 0;
};

// What `$name` defaults resolve against.
struct EmitContext {
    const MasterData* master = nullptr;
    const HostConfig* config = nullptr;
    const Contract* contract = nullptr;  // the first future unless `token=` names one
    const UserEntry* user = nullptr;     // the assumed or the first dealer unless `user=` names one
    uint32_t now = 0;                    // exchange time
    // The feed's codes and 1131 are built from its current values: the
    // contracts of `tokens` (empty: the contract above), the spread of
    // `leg1`/`leg2` (0: the first of the master data), the asset (0: the
    // contract's).
    const MarketFeed* feed = nullptr;
    std::vector<int32_t> tokens;
    int32_t leg1 = 0, leg2 = 0;
    int32_t asset = 0;
    // 7202: the fill every record carries (volume 0: none).
    int32_t fillVolume = 0, fillPrice = 0;
    // 7211: the pair's tokens written in the other order.
    bool reversed = false;
};

struct MessageSpec {
    uint16_t code = 0;
    size_t length = 0;  // whole message; with a VarText field, the length before the text
    unsigned via = kViaInteractive;
    std::vector<FieldSpec> fields;
    // Builds the message before the fields are written (messages that carry
    // records of the master data); empty: a zero-filled message of `length`.
    std::function<Bytes(const EmitContext&)> base;
};

// Every code `emit` knows, in the order `emit-all` sends them.
const std::vector<MessageSpec>& Catalogue();
const MessageSpec* FindSpec(uint16_t code);

using FieldValues = std::vector<std::pair<std::string, std::string>>;

// Builds one message of `spec`: header code, length and time, the error code,
// then every field from its default or from `values` (name=value). False with
// a reason for an unknown field name or a value that does not fit its type.
bool BuildEmitted(const MessageSpec& spec, const FieldValues& values, EmitContext ctx, uint16_t error, Bytes& out,
                  std::string& reason);

// The context's default contract and user for `master` and `config`.
EmitContext DefaultEmitContext(const MasterData& master, const HostConfig& config, uint32_t now, int32_t assumedUser);

}  // namespace hostsim
