// The table behind `emit`: every code with its layout. Families of codes that
// share a layout (the 316-byte order record, the 296-byte trade record, ...)
// share one field list. To add a code: add a row to Catalogue() below with its
// length, default delivery and fields (or add the code to its family's list).
#include <initializer_list>

#include "sim/Codes.h"
#include "sim/Emit.h"
#include "sim/LdbUpdates.h"
#include "sim/MarketFeed.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {

using Fields = std::vector<FieldSpec>;
using T = FieldType;

FieldSpec F(const char* name, size_t offset, FieldType type, const char* value, size_t width = 0) {
    FieldSpec f;
    f.name = name;
    f.offset = offset;
    f.type = type;
    f.value = value;
    f.width = width;
    return f;
}
FieldSpec Text(const char* name, size_t offset, size_t width, const char* value) {
    return F(name, offset, T::Text, value, width);
}
// A free text that ends the message, its 16-bit length at `lengthAt`.
FieldSpec VarText(size_t offset, size_t lengthAt, const char* value, size_t max = 239) {
    FieldSpec f = F("text", offset, T::VarText, value, max);
    f.lengthAt = lengthAt;
    return f;
}

Fields operator+(Fields a, const Fields& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Instrument 6, symbol 10, expiry, strike (-1 without), option type ("XX"
// without) and, where `ca`, the corporate-action level: the contract
// descriptor as the order, trade and give-up records carry it.
Fields ContractAt(size_t off, bool ca = true) {
    Fields f = {Text("instrument", off, 6, "$instrument"), Text("symbol", off + 6, 10, "$symbol"),
                F("expiry", off + 16, T::I32, "$expiry"), F("strike", off + 20, T::I32, "$strike"),
                Text("option", off + 24, 2, "$option")};
    if (ca) f.push_back(F("ca", off + 26, T::I16, "$ca"));
    return f;
}

// The 316-byte order record: the terminal's order request as the host
// confirms it.
Fields OrderFields() {
    return Fields{Text("initials", 8, 2, "$initials"),
                  F("modified_by", 46, T::Char, " "),
                  F("reason", 48, T::I16, "0"),
                  F("token", 54, T::I32, "$token")} +
           ContractAt(58) +
           Fields{Text("counterparty", 86, 5, ""),
                  F("price_kind", 96, T::I16, "0"),
                  F("order_number", 98, T::F64, "1200000000000001"),
                  Text("account", 106, 10, ""),
                  F("book_type", 116, T::I16, "1"),
                  F("side", 118, T::I16, "1"),
                  F("disclosed", 120, T::I32, "0"),
                  F("disclosed_left", 124, T::I32, "0"),
                  F("quantity_left", 128, T::I32, "1"),
                  F("quantity", 132, T::I32, "1"),
                  F("traded", 136, T::I32, "0"),
                  F("price", 140, T::I32, "$price"),
                  F("trigger", 144, T::I32, "0"),
                  F("good_till", 148, T::I32, "0"),
                  F("entry_time", 152, T::I32, "$now"),
                  F("min_fill", 156, T::I32, "0"),
                  F("modified_time", 160, T::I32, "$now"),
                  // The flags word travels least significant byte first.
                  F("flags", 164, T::I8, "8"),
                  F("flags_high", 165, T::I8, "0"),
                  F("branch", 166, T::I16, "1"),
                  F("user", 168, T::I32, "$user"),
                  Text("broker", 172, 5, "$member"),
                  Text("remarks", 177, 24, ""),
                  F("open_close", 201, T::Char, "O"),
                  Text("participant", 202, 12, ""),
                  F("pro_client", 214, T::I16, "2"),
                  F("settlement", 216, T::I16, "0"),
                  F("fixed_mark", 219, T::Char, "P"),
                  F("local_sequence", 220, T::I32, "1"),
                  F("activity", 256, T::I64, "0"),
                  Text("reserved", 264, 52, "")};
}

// The 480-byte spread, two-leg and three-leg record: the order record as
// the first leg, the price difference and the second and third legs.
Fields SpreadOrderFields() {
    Fields f = OrderFields();
    f.push_back(F("price_diff", 316, T::I32, "0"));
    const struct {
        const char* name;
        size_t at;
        const char* side;
    } legs[] = {{"leg2_", 324, "2"}, {"leg3_", 404, "1"}};
    for (const auto& leg : legs) {
        const std::string n = leg.name;
        const size_t at = leg.at;
        auto name = [&n](const char* field) { return n + field; };
        f = f + Fields{Text(name("instrument").c_str(), at, 6, "$instrument"),
                       Text(name("symbol").c_str(), at + 6, 10, "$symbol"),
                       F(name("expiry").c_str(), at + 16, T::I32, "$expiry"),
                       F(name("strike").c_str(), at + 20, T::I32, "$strike"),
                       Text(name("option").c_str(), at + 24, 2, "$option"),
                       F(name("side").c_str(), at + 36, T::I16, leg.side),
                       F(name("quantity").c_str(), at + 50, T::I32, "1"),
                       F(name("price").c_str(), at + 58, T::I32, "$price"),
                       F(name("flags").c_str(), at + 70, T::I8, "8"),
                       F(name("open_close").c_str(), at + 72, T::Char, "O")};
    }
    return f;
}

// The 296-byte trade record (trade confirmations, participant trades and,
// with the trigger fields, the stop-loss trigger 2212).
Fields TradeFields() {
    return Fields{F("order_number", 40, T::F64, "1200000000000001"),
                  Text("broker", 48, 5, "$member"),
                  F("exchange_mark", 53, T::Char, " "),
                  F("user", 54, T::I32, "$user"),
                  Text("account", 58, 10, ""),
                  F("side", 68, T::I16, "1"),
                  F("volume", 70, T::I32, "1"),
                  F("disclosed", 74, T::I32, "0"),
                  F("remaining", 78, T::I32, "0"),
                  F("disclosed_left", 82, T::I32, "0"),
                  F("order_price", 86, T::I32, "$price"),
                  F("terms", 90, T::I8, "0"),
                  F("fill_number", 96, T::I32, "1"),
                  F("fill_quantity", 100, T::I32, "1"),
                  F("fill_price", 104, T::I32, "$price"),
                  F("traded", 108, T::I32, "1"),
                  Text("activity", 112, 2, ""),
                  F("activity_time", 114, T::I32, "$now"),
                  F("token", 132, T::I32, "$token")} +
           ContractAt(136) +
           Fields{F("open_close", 164, T::Char, "O"),
                  F("open_close_before", 165, T::Char, "O"),
                  F("book_type", 166, T::Char, "1"),
                  F("new_quantity", 168, T::I32, "0"),
                  Text("account_before", 172, 10, ""),
                  Text("participant", 182, 12, ""),
                  Text("participant_before", 194, 12, ""),
                  Text("pan", 210, 10, ""),
                  Text("pan_before", 220, 10, "")};
}

// The stop-loss and MIT trigger: the trade record's contract, with the order
// number at 40, the price in the strike's place and the flags byte at 90. The
// text the host helper reads at 64 runs into the side at 68: it holds the
// symbol's first four characters.
Fields TriggerFields() {
    return Fields{F("order_number", 40, T::F64, "1200000000000001"),
                  Text("broker", 48, 5, "$member"),
                  Text("helper_symbol", 64, 4, "$symbol"),
                  F("side", 68, T::I16, "1"),
                  F("flags", 90, T::I8, "0"),
                  F("token", 132, T::I32, "$token"),
                  Text("instrument", 136, 6, "$instrument"),
                  Text("symbol", 142, 10, "$symbol"),
                  F("expiry", 152, T::I32, "$expiry"),
                  F("price", 156, T::I32, "$price"),
                  Text("option", 160, 2, "$option")};
}

// The 234-byte trade modification and cancellation record.
Fields TradeModFields() {
    return ContractAt(44, false) +
           Fields{F("trade_number", 72, T::I32, "1"),
                  F("quantity", 76, T::I32, "1"),
                  F("price", 80, T::I32, "$price"),
                  F("market_type", 84, T::Char, "1"),
                  F("open_close", 85, T::Char, "O"),
                  F("new_quantity", 86, T::I32, "0"),
                  Text("buy_broker", 90, 5, "$member"),
                  Text("sell_broker", 95, 5, "$member"),
                  F("user", 100, T::I32, "$user"),
                  F("requesting_side", 104, T::Char, "1"),
                  F("sell_open_close", 105, T::Char, "O"),
                  Text("buy_account", 106, 10, ""),
                  Text("sell_account", 116, 10, ""),
                  Text("buy_participant", 126, 12, ""),
                  Text("sell_participant", 138, 12, ""),
                  F("buy_cover", 150, T::Char, " "),
                  F("sell_cover", 151, T::Char, " "),
                  Text("buy_pan", 154, 10, ""),
                  Text("sell_pan", 164, 10, "")};
}

// The 122-byte give-up record (4502, 4505-4507; the requests 4501 and 4504
// read only its order number and symbol); `status` the give-up's status at
// 119: 'A' approved, 'R' rejected.
Fields GiveUpFields(const char* status) {
    return Fields{F("order_number", 42, T::F64, "1200000000000001"), F("trade_number", 50, T::I32, "1")} +
           ContractAt(54) +
           Fields{F("quantity", 82, T::I32, "1"),
                  F("price", 86, T::I32, "$price"),
                  Text("broker", 90, 5, "$member"),
                  F("side", 96, T::I16, "1"),
                  F("book_type", 98, T::I16, "1"),
                  F("activity_time", 100, T::I32, "$now"),
                  F("flag", 104, T::Char, "N"),
                  F("open_close", 105, T::Char, "O"),
                  F("cover", 106, T::Char, "V"),
                  Text("participant", 107, 12, "PART00000001"),
                  F("status", 119, T::Char, status),
                  F("record_flag", 120, T::Char, "N")};
}

// The 160-byte exercise and position-liquidation record; `party` who acted
// (1 exchange, 2 clearing member, other values the trader).
Fields ExPlFields() {
    return Fields{F("party", 40, T::I16, "0"), F("token", 42, T::I32, "$token")} + ContractAt(46, false) +
           Fields{F("kind", 74, T::I16, "1"),
                  F("request_number", 76, T::F64, "1"),
                  F("market_type", 84, T::I16, "1"),
                  Text("account", 86, 10, ""),
                  F("quantity", 96, T::I32, "1"),
                  F("pro_client", 100, T::I16, "2"),
                  F("exercise_kind", 102, T::I16, "1"),
                  F("time", 104, T::I32, "$now"),
                  F("branch", 108, T::I16, "1"),
                  F("user", 110, T::I16, "$trader"),
                  Text("member", 112, 5, "$member"),
                  Text("remarks", 117, 30, ""),
                  Text("participant", 147, 12, "")};
}

// Market status broadcasts: a whole market type unless a contract is named,
// so the contract fields are blank.
Fields MarketStatusFields(const char* text) {
    return Fields{Text("market", kHdrMark, 2, "  "),
                  F("token", 40, T::I32, "0"),
                  Text("instrument", 44, 6, ""),
                  Text("symbol", 50, 10, ""),
                  Text("series", 60, 2, ""),
                  F("expiry", 62, T::I32, "0"),
                  F("strike", 66, T::I32, "0"),
                  Text("option", 70, 2, ""),
                  F("market_type", 74, T::I16, "5"),
                  F("flags", 76, T::I8, "128"),
                  VarText(80, 78, text)};
}

Fields GeneralFields(const char* text) {
    return Fields{Text("ss", kHdrMark, 2, "  "),
                  F("trader", 40, T::I16, "0"),
                  Text("member", 42, 5, ""),
                  Text("category", 47, 3, "GEN"),
                  F("flags", 76, T::I8, "128"),
                  VarText(80, 78, text)};
}

Fields Statuses(size_t off, const char* prefix, bool stored) {
    static const char* names[3][4] = {{"status1", "status2", "status3", "status4"},
                                      {"ex1", "ex2", "ex3", "ex4"},
                                      {"pl1", "pl2", "pl3", "pl4"}};
    static const char* stores[4] = {"$status1", "$status2", "$status3", "$status4"};
    int row = prefix[0] == 's' ? 0 : prefix[0] == 'e' ? 1 : 2;
    Fields f;
    for (int i = 0; i < 4; ++i) f.push_back(F(names[row][i], off + 2 * i, T::I16, stored ? stores[i] : "0"));
    return f;
}

// Limits are doubles in host units (10^-7 rupee): 250 lakhs by default.
constexpr const char* kLimit = "250000000000000";

// BRANCH_LIMIT_RECORD (136 bytes): the member, the branch and its four
// futures and four options limits, each set then used.
Fields BranchLimitFields() {
    return {Text("member", 40, 5, "$member"), Text("name", 45, 25, ""), F("branch", 70, T::I16, "1"),
            F("fut_buy", 72, T::F64, kLimit), F("fut_sell", 80, T::F64, kLimit), F("fut_buy_used", 88, T::F64, "0"),
            F("fut_sell_used", 96, T::F64, "0"), F("opt_buy", 104, T::F64, kLimit), F("opt_sell", 112, T::F64, kLimit),
            F("opt_buy_used", 120, T::F64, "0"), F("opt_sell_used", 128, T::F64, "0")};
}

// USER_LIMIT_RECORD (208 bytes): the member, the user's branch, name and id,
// then for futures (80) and options (144) the branch's four limits and the
// user's four.
Fields UserLimitFields() {
    Fields f = {Text("member", 40, 5, "$member"), F("branch", 46, T::I16, "1"), Text("name", 48, 25, "$username"),
                F("user", 74, T::I32, "$user")};
    const size_t groups[] = {80, 112, 144, 176};
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const char* p : {"branch_fut_", "fut_", "branch_opt_", "opt_"})
            for (const char* k : {"buy", "sell", "buy_used", "sell_used"}) n.push_back(std::string(p) + k);
        return n;
    }();
    for (size_t g = 0; g < 4; ++g)
        for (size_t k = 0; k < 4; ++k)
            f.push_back(F(names[4 * g + k].c_str(), groups[g] + 8 * k, T::F64, k < 2 ? kLimit : "0"));
    return f;
}

// COLL_LIMIT_MSG (116 bytes): member, code, set and used limits (lakhs
// times 10^7), name, the user and the code's type.
Fields CollateralLimitFields() {
    return {Text("member", 40, 5, "$member"), Text("code", 45, 12, "$member"), F("limit", 58, T::F64, "100000000"),
            F("used", 66, T::F64, "0"), Text("name", 74, 25, "$membername"), F("user", 110, T::I32, "$user"),
            F("type", 114, T::Char, "T")};
}

// USER_DETAILS_REPLY (321 bytes): the user, his primary and 14 secondary
// addresses, the echo value and the lock flag.
Fields UserDetailsFields() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= 14; ++i) n.push_back("secondary" + std::to_string(i));
        return n;
    }();
    Fields f = {F("user", 40, T::I32, "$user"), Text("primary", 46, 18, "10.0.0.5")};
    for (size_t i = 0; i < names.size(); ++i) f.push_back(Text(names[i].c_str(), 64 + 18 * i, 18, ""));
    f.push_back(F("echo", 316, T::I32, "1"));
    f.push_back(F("lock", 320, T::Char, "Y"));
    return f;
}

MessageSpec Spec(uint16_t code, size_t length, unsigned via, Fields fields) {
    MessageSpec s;
    s.code = code;
    s.length = length;
    s.via = via;
    s.fields = std::move(fields);
    return s;
}

void Family(std::vector<MessageSpec>& out, std::initializer_list<uint16_t> codes, size_t length, const Fields& f,
            unsigned via = kViaInteractive) {
    for (uint16_t c : codes) out.push_back(Spec(c, length, via, f));
}

std::vector<MessageSpec> Build() {
    std::vector<MessageSpec> v;
    const unsigned I = kViaInteractive, U = kViaUdp;

    // Logon phase.
    v.push_back(Spec(7206, 106, I,
                     Statuses(40, "s", true) + Statuses(48, "ex", false) + Statuses(56, "pl", false) +
                         Fields{F("timeout", 86, T::I16, "$timeout"), F("flags", 98, T::I8, "2"),
                                F("interest", 102, T::I32, "700")}));
    v.push_back(Spec(7203, 62, I,
                     {F("count", 40, T::I16, "1"), Text("text1", 42, 15, "PRICE BAND"),
                      F("value1", 58, T::I32, "500")}));
    // The stored statuses by default: the terminal then refuses the logon.
    v.push_back(Spec(7321, 64, I, Statuses(40, "s", true) + Statuses(48, "ex", false) + Statuses(56, "pl", false)));
    v.push_back(Spec(6503, 80, I, GeneralFields("Logon messages follow.")));
    MessageSpec c7340 = Spec(7340, 298, I, {F("token", 40, T::I32, "$token")});
    c7340.base = [](const EmitContext& c) {
        return c.contract ? BuildContractUpdate(*c.contract, c.now) : NewMessage(7340, 298, c.now);
    };
    v.push_back(c7340);
    MessageSpec c7341 = Spec(7341, 131, I, {F("token1", 40, T::I32, "0"), F("token2", 44, T::I32, "0")});
    c7341.base = [](const EmitContext& c) {
        if (!c.master || c.master->spreads.empty()) return NewMessage(7341, 131, c.now);
        return BuildSpreadUpdate(c.master->spreads.front(), *c.master, c.now);
    };
    // The spread's own tokens unless the command names others.
    c7341.fields = {};
    v.push_back(c7341);

    // Market and system.
    v.push_back(Spec(6511, 80, U, MarketStatusFields("Market is now open.")));
    v.push_back(Spec(6521, 80, U, MarketStatusFields("Market is now closed.")));
    v.push_back(Spec(6522, 80, U, MarketStatusFields("Market is now in post close.")));
    v.push_back(Spec(6531, 80, U, MarketStatusFields("Market is now in pre-open.")));
    v.push_back(Spec(6571, 80, U, MarketStatusFields("Market is closed for the day.")));
    v.push_back(Spec(6585, 80, U, MarketStatusFields("Post close session is over.")));
    v.push_back(Spec(6501, 80, I, GeneralFields("Message from the exchange.")));
    v.push_back(Spec(6502, 80, I, GeneralFields("Message to the trading member.")));
    v.push_back(Spec(6583, 80, I, GeneralFields("Message the formatter does not know.")));
    v.push_back(Spec(6581, 82, U,
                     {F("token", 40, T::I32, "$token"), Text("instrument", 44, 6, "$instrument"),
                      Text("symbol", 50, 10, "$symbol"), Text("series", 60, 2, "$series"),
                      F("expiry", 62, T::I32, "$expiry"), F("strike", 66, T::I32, "$strike"),
                      Text("option", 70, 2, "$option"), F("field72", 72, T::I16, "0"),
                      // Byte 74 is the high byte of the 16-bit field at 74-75,
                      // whose low byte is the category's first character.
                      F("field74", 74, T::Char, "P"), Text("category", 75, 3, "AUC"), F("flags", 78, T::I8, "128"),
                      VarText(82, 80, "Contract text from the exchange.")}));
    // The second auction broadcast: the auction inquiry only notes it.
    v.push_back(Spec(6582, 82, U,
                     {F("token", 40, T::I32, "$token"), Text("instrument", 44, 6, "$instrument"),
                      Text("symbol", 50, 10, "$symbol"), Text("series", 60, 2, "$series"),
                      F("expiry", 62, T::I32, "$expiry"), F("strike", 66, T::I32, "$strike"),
                      Text("option", 70, 2, "$option"), F("field72", 72, T::I16, "0"),
                      F("field74", 74, T::Char, "P"), Text("category", 75, 3, "AUC"), F("flags", 78, T::I8, "128"),
                      VarText(82, 80, "Auction message from the exchange.")}));
    Fields turnover = {F("machine", 21, T::I8, "1"), Text("user", 40, 5, "$user5"), F("state", 50, T::I16, "1"),
                       Text("symbol", 52, 10, "$symbol"), Text("series", 62, 2, "$series")};
    v.push_back(Spec(9010, 64, I, turnover));
    v.push_back(Spec(9011, 64, I, turnover));
    v.push_back(Spec(6013, 60, I, {F("token", 52, T::I32, "$token"), F("value", 56, T::I32, "1")}));
    v.push_back(Spec(7322, 54, I,
                     {F("count", 40, T::I16, "1"), F("token", 42, T::I32, "$token"), F("e1", 46, T::I16, "1"),
                      F("e2", 48, T::I16, "1"), F("e3", 50, T::I16, "1"), F("e4", 52, T::I16, "1")}));
    v.push_back(Spec(2321, 278, I,
                     {F("password_expiry", 14, T::I64, "0"), F("user", 40, T::I32, "$user"),
                      Text("name", 76, 26, "$username"), Text("member", 106, 5, "$member")}));
    // The yield curve's parameters, given as decimals.
    v.push_back(Spec(5297, 56, I,
                     {F("b0", 40, T::Fixed4, "7.5"), F("b1", 44, T::Fixed4, "-1"), F("b2", 48, T::Fixed4, "2"),
                      F("tau", 52, T::Fixed4, "1.5")}));
    v.push_back(Spec(5295, 50, I, {Text("category", 44, 3, "SYS"), VarText(50, 48, "Free text from the exchange.")}));
    Fields outage = {F("market", 40, T::I16, "1"), F("state", 42, T::I16, "1")};
    v.push_back(Spec(5294, 44, I, outage));
    v.push_back(Spec(29024, 44, I, outage));
    Family(v, {5428, 5483, 5484}, 44, {F("user", 40, T::I32, "$user")});

    // Limits (-1 = unlimited).
    Family(v, {5125, 5717}, 136, BranchLimitFields());
    Family(v, {5129, 5720, 5731}, 208, UserLimitFields());
    Fields dealer = {Text("member", 40, 5, "$member"), F("user", 46, T::I32, "$user"),
                     F("quantity_limit", 50, T::F64, "1000"), F("value_limit", 58, T::F64, kLimit)};
    Family(v, {5134, 5255, 5733, 5772}, 66, dealer);
    // The administration's lists: one entry each unless `count` names more,
    // which may reach past the message's end.
    v.push_back(Spec(5123, 50, I, {F("count", 40, T::I16, "1"), F("branch", 48, T::I16, "1")}));
    v.push_back(Spec(5127, 52, I, {F("count", 40, T::I16, "1"), F("user", 48, T::I32, "$user")}));
    v.push_back(Spec(5303, 61, I, {F("count", 42, T::I16, "1"), Text("code", 49, 12, "$member")}));
    Family(v, {5305}, 116, CollateralLimitFields());
    v.push_back(Spec(5319, 118, I,
                     {F("flag", 40, T::Char, "F"), F("count", 42, T::I16, "1"), F("limit", 44, T::F64, "100000000"),
                      Text("code", 73, 12, "$member"), Text("name", 85, 25, "$membername")}));
    v.push_back(Spec(5323, 58, I,
                     {F("user", 40, T::I32, "$user"), F("status", 44, T::Char, "D"), F("reference", 54, T::I32, "1")}));
    v.push_back(Spec(5119, 321, I, UserDetailsFields()));

    // Orders and trades.
    Family(v, {2001, 2003, 2005, 2007, 2008, 2009, 2011, 2012, 2021, 2023, 2025, 2027, 2029, 2031, 2033, 2035, 2041,
               2042, 2044, 2061, 2071, 2072, 2073, 2074, 2075, 2076, 2077, 2078, 2081, 2162, 2170, 2171, 2172, 2173,
               2231, 2292, 9002},
           316, OrderFields());
    Family(v, {2101, 2119, 2124, 2125, 2126, 2127, 2128, 2129, 2130, 2131, 2132, 2133, 2134, 2135, 2136, 2137, 2138,
               2154, 2155, 2156, 9004},
           480, SpreadOrderFields());
    Family(v, {2222, 2282, 2286, 2287, 2288}, 296, TradeFields());
    v.push_back(Spec(2212, 296, I, TriggerFields()));
    Family(v, {5441, 5442, 5446, 5447, 5561, 5566}, 234, TradeModFields());

    // Post-trade.
    Family(v, {4501, 4502, 4504, 4506}, 122, GiveUpFields("A"));
    Family(v, {4505, 4507}, 122, GiveUpFields("R"));
    Family(v, {4508, 4509, 4510}, 296, TradeFields() + Fields{F("giveup_status", 208, T::Char, "P")});
    // The give-up flag names its record by the order number at header offset
    // 30 and the trade number at header offset 14 (8-byte integers).
    Family(v, {4511, 4512}, 290, {F("trade_number", 14, T::I64, "1"), F("order_number", 30, T::I64, "1")});
    Family(v, {4001, 4002, 4006, 4007, 4009, 4010}, 160, ExPlFields());
    v.push_back(Spec(5719, 66, I, {Text("member", 45, 12, "$member"), F("limit", 58, T::F64, "100000000000000")}));
    // The market watch's broadcasts and the quote reply, from the feed's
    // current values (EmitContext's tokens, spread legs and asset).
    auto tokensOf = [](const EmitContext& c) {
        std::vector<int32_t> t = c.tokens;
        if (t.empty() && c.contract) t.push_back(c.contract->token);
        return t;
    };
    auto assetOf = [](const EmitContext& c) -> const Asset* {
        int32_t want = c.asset ? c.asset : c.contract ? c.contract->assetToken : 0;
        if (!c.master) return nullptr;
        for (const Asset& a : c.master->assets)
            if (a.token == want) return &a;
        return c.master->assets.empty() ? nullptr : &c.master->assets.front();
    };
    auto feedSpec = [&](uint16_t code, size_t length, unsigned via, std::function<Bytes(const EmitContext&)> build,
                        Fields fields = {}) {
        MessageSpec m = Spec(code, length, via, std::move(fields));
        m.base = [code, length, build](const EmitContext& c) {
            return c.feed ? build(c) : NewMessage(code, length, c.now);
        };
        v.push_back(m);
    };
    feedSpec(7208, 256, U, [=](const EmitContext& c) { return c.feed->BuildMarketPicture(tokensOf(c), c.now); });
    // 7200 of another book, such as an auction's (book 7 and its number at 74), names it.
    feedSpec(
        7200, 410, U, [=](const EmitContext& c) { return c.feed->BuildMarketByOrder(tokensOf(c).front(), c.now); },
        {F("book_type", 44, T::I16, "1"), F("auction", 74, T::I16, "0")});
    for (uint16_t code : {kTcStdCumQtyBroadcast, kTcStdCumValueBroadcast})
        feedSpec(code, 298, U, [=](const EmitContext& c) {
            return c.feed->BuildStandardAggregates(code, tokensOf(c).front(), c.now);
        });
    feedSpec(7201, 128, U, [=](const EmitContext& c) { return c.feed->BuildMultiQuote(tokensOf(c), c.now); });
    feedSpec(7202, 68, U, [=](const EmitContext& c) {
        std::vector<TickerFill> fills;
        for (int32_t t : tokensOf(c)) fills.push_back(TickerFill{t, c.fillPrice, c.fillVolume});
        return c.feed->BuildTicker(fills, c.now);
    });
    feedSpec(7130, 48, U, [=](const EmitContext& c) {
        const Asset* a = assetOf(c);
        return c.feed->BuildUnderlyingOpenInterest(a ? std::vector<int32_t>{a->token} : std::vector<int32_t>{}, c.now);
    });
    feedSpec(7211, 204, U, [](const EmitContext& c) {
        int32_t a = c.leg1, b = c.leg2;
        if (!a && c.master && !c.master->spreads.empty()) a = c.master->spreads.front().token1, b = c.master->spreads.front().token2;
        Bytes m = c.feed->BuildSpreadBook(a, b, c.now);
        if (c.reversed) {
            PutI32(m, 40, b);
            PutI32(m, 44, a);
        }
        return m;
    });
    feedSpec(7213, 76, U, [=](const EmitContext& c) {
        const Asset* a = assetOf(c);
        return a ? c.feed->BuildAssetPrice(*a, c.now) : NewMessage(7213, 76, c.now);
    });
    feedSpec(7214, 262, U, [=](const EmitContext& c) {
        const Asset* a = assetOf(c);
        return a ? c.feed->BuildOtcMarketByPrice(*a, c.now) : NewMessage(7214, 262, c.now);
    });
    // An unsolicited quote reply; `token=` names the contract.
    MessageSpec q = Spec(1131, 78, I, {F("token", 40, T::I32, "$token"), F("row_type", 44, T::I16, "1")});
    q.base = [](const EmitContext& c) {
        Bytes m = c.feed && c.contract ? c.feed->BuildQuoteReply(c.contract->token, 1, c.now) : Bytes{};
        return m.empty() ? NewMessage(1131, 78, c.now) : m;
    };
    v.push_back(q);
    return v;
}

}  // namespace

const std::vector<MessageSpec>& Catalogue() {
    static const std::vector<MessageSpec> table = Build();
    return table;
}

}  // namespace hostsim
