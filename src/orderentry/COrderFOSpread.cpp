// Multi-leg and spread orders: the leg checks as the legs are entered, the
// trader's price-difference limits and the hand-over of the order object's
// spread block to the host helper.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "platform/sys/File.h"
#include "runtime/HostUnits.h"

using namespace orderentry;

namespace {
// Collects a spread or multi-leg order in m_Spread, checks it leg by leg and sends that block.
// ValidateSpreadEntry clears and fills the block, and ValidateSpreadLegs and ValidateThirdLeg
// build on what it left, so they have to run in that order. In each step the contract look-up
// comes first, because the tick, lot and freeze checks read figures that TakeLegContract copied
// into the leg. Kinds 0 and 1 carry one price difference and one quantity on leg 0; kinds 2 and 3
// carry a price and a quantity per leg. SendSpreadOrder adds the account fields but doesn't repeat
// the leg checks.
constexpr int kCd = 1;
// The largest signed 32-bit value, 2147483647, divided by the 10,000,000 units that make up a
// price of 1. A higher price wouldn't fit the int32_t price_units of a leg.
constexpr double kMaxPrice = 214.7483647;

using localdb::FieldText;

// The leg's own price text is "MARKET" (ignoring case) or reads as non-zero.
bool HasLegPrice(const SPREAD_LEG& leg) {
    const std::string price = FieldText(leg.price);
    return IsCaption(price, kTextMarket) || DecimalValue(price) != 0;
}

// A raw byte copy, so the first 64 bytes of SPREAD_LEG must match SPREAD_ENTRY_LEG field for
// field. The assertion pins just the size of the entry leg; fields swapped in one struct alone
// would still compile.
void CopyEntryLeg(const SPREAD_ENTRY_LEG& from, SPREAD_LEG& to) {
    static_assert(sizeof(SPREAD_ENTRY_LEG) == 64);
    std::memcpy(&to, &from, sizeof from);
}
}  // namespace

// Copies legs first to last, counted from 0 and both included, and leaves the others in m_Spread
// as they are. A last above 2 is cut off at the third leg.
int32_t COrderFO::ReadLegs(const SPREAD_ENTRY* entry, int first, int last) {
    for (int n = first; n <= last && n < 3; ++n) CopyEntryLeg(entry->legs[n], m_Spread.legs[n]);
    return 0;
}

// The contract of leg n, by token once it is known; `acceptSuspended` takes
// a suspended contract.
static int LookUpLeg(CKorvexDB* db, SPREAD_LEG& leg, ldb_security_info& contract) {
    if (db == nullptr) return -1;
    // TakeLegContract stores the token after a successful look-up, so a leg that keeps it is found
    // directly from then on instead of by its description.
    if (leg.token != 0) return db->GetSecurityInfoByToken(leg.token, &contract);
    CONTRACT_DESC key{};
    // The key starts zeroed and each text copy stops one byte short of its field, which keeps the
    // text terminated however full the leg's field is.
    std::memcpy(key.instrument_name, leg.instrument_name, sizeof key.instrument_name - 1);
    std::memcpy(key.symbol, leg.symbol, sizeof key.symbol - 1);
    std::memcpy(key.series, "XX", 2);
    key.expiry_date = leg.expiry;
    key.strike_price = leg.strike;
    std::memcpy(key.option_type, leg.option_type, sizeof key.option_type - 1);
    key.ca_level = -1;
    return db->LDBReadContract(key, &contract);
}

// Keeps on the leg the contract figures that CheckLegTick, CheckLegQuantity and CheckLegAon read
// later; those checks don't go back to the database. The result is a constant 0, so callers can
// return it as their own success.
static int TakeLegContract(SPREAD_LEG& leg, const ldb_security_info& c) {
    leg.token = c.token;
    leg.ca_level = c.ca_level;
    leg.tick_size = c.price_param_3;
    leg.regular_lot = c.price_param_2;
    leg.minimum_lot = c.price_param_1;
    leg.confirmation_quantity = c.master_long_35;
    leg.freeze_quantity = c.master_long_34;
    leg.band_low = c.master_long_36_43[6];
    leg.band_high = c.master_long_36_43[7];
    leg.aon_permission = c.ca_flags[3];
    return 0;
}

// Finds the contract of leg n and takes over its figures. The field number is a base plus the leg
// index: a contract missing for the second leg (n = 1) is reported on field 31, a suspended one on
// 34, an invalid one on 37.
int COrderFO::CheckSpreadLeg(int n) {
    SPREAD_LEG& leg = m_Spread.legs[n];
    ldb_security_info c{};
    if (LookUpLeg(Db(), leg, c) != 0) return FailField(kTextDataNotAvailable, 30 + n);
    if (c.market_state[0].status == marketstatus::kSuspended && m_Spread.operation != 1)
        return FailField(kTextSuspendedInNormalMarket, 33 + n);
    if (c.token < 1001) return FailField(kTextNotAValidContract, 36 + n);
    return TakeLegContract(leg, c);
}

// The counterpart of CheckSpreadLeg for LoadSpreadLegs, with the same look-up, token limit and
// field numbers.
int COrderFO::LoadSpreadLeg(int n) {
    SPREAD_LEG& leg = m_Spread.legs[n];
    ldb_security_info c{};
    if (LookUpLeg(Db(), leg, c) != 0) return FailField(kTextDataNotAvailable, 30 + n);
    if (c.market_state[0].status == marketstatus::kSuspended && m_Spread.kind != 1)
        return FailField(kTextSuspendedInNormalMarket, 33 + n);
    if (c.token < 1001) return FailField(kTextNotAValidContract, 36 + n);
    return TakeLegContract(leg, c);
}

int COrderFO::ParseLegPrice(int n) {
    SPREAD_LEG& leg = m_Spread.legs[n];
    const std::string price = FieldText(leg.price);
    // An empty field and the two texts compared here count as no price entered, so they are
    // refused before any conversion.
    if (price.empty() || price == "000" || price == "PRICE DIFF") return FailField(kTextPriceMustBeEntered, 42 + n);
    // The cast narrows to 32 bits. For leg 0 ValidateSpreadEntry has refused anything above
    // kMaxPrice before it gets here, so the upper end fits.
    leg.price_units = static_cast<int32_t>(runtime::HostUnits(price));
    return 0;
}

int COrderFO::CheckLegTick(int n) {
    // Kinds 0 and 1 have their single price on leg 0, so there is nothing to test on the later
    // legs.
    if (n > 0 && (m_Spread.kind == 0 || m_Spread.kind == 1)) return 0;
    SPREAD_LEG& leg = m_Spread.legs[n];
    // Reset first, so that a refused price doesn't leave the units of an earlier entry behind.
    leg.price_units = 0;
    if (const int r = ParseLegPrice(n)) return r;
    // A tick of 0 refuses rather than divides by zero.
    if (leg.tick_size <= 0 || leg.price_units % leg.tick_size != 0) return FailField(kTextPriceNotTickMultiple, 45 + n);
    return 0;
}

// Applies to kinds 2 and 3, where each leg has its own price; the difference of kinds 0 and 1 is
// held against the trader's limits in CheckSpreadPriceDiff. A market leg has no figure to compare
// and passes.
int COrderFO::CheckLegTraderLimit(int n) {
    if (m_Spread.kind != 2 && m_Spread.kind != 3) return 0;
    const SPREAD_LEG& leg = m_Spread.legs[n];
    if (FieldText(leg.price) == "MARKET") return 0;
    ORD_ENT_LIM_KEY key{};
    std::memcpy(key.instrument_name, leg.instrument_name, sizeof key.instrument_name - 1);
    std::memcpy(key.symbol, leg.symbol, sizeof key.symbol - 1);
    key.expiry_date = leg.expiry;
    key.strike_price = leg.strike;
    std::memcpy(key.option_type, leg.option_type, sizeof key.option_type - 1);
    if (!CheckTraderLimit(key, leg.side, runtime::HostUnits(FieldText(leg.price)), 48 + n)) return 48 + n;
    return 0;
}

// Asks the trader to confirm a leg price far from the reference price; a yes lets the leg through,
// a no refuses it on field 42 + n. It applies to operation 0 with kind 2 or 3, and to instruments
// whose name starts with FUT or OPTCUR.
int COrderFO::CheckLegReferencePrice(int n) {
    if (m_Spread.operation != 0 || (m_Spread.kind != 2 && m_Spread.kind != 3)) return 0;
    const SPREAD_LEG& leg = m_Spread.legs[n];
    const std::string price = FieldText(leg.price);
    if (IsCaption(price, kTextMarket)) return 0;
    const std::string instrument = FieldText(leg.instrument_name);
    if (!StartsWithNoCase(instrument, "FUT") && !StartsWithNoCase(instrument, "OPTCUR")) return 0;
    // Stored prices count ten-millionths: 834500000 becomes 83.45 and is shown as 83.4500. A
    // reference of 0 means there is nothing to compare with, so the leg passes.
    const double r = GetReferencePrice(leg.token) / 10000000.0;
    if (r == 0) return 0;
    if (!IsAwayFromReference(instrument, FieldText(leg.symbol), leg.side, runtime::HostUnits(price), r)) return 0;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.4f", r);
    char question[512];
    // The stored text serves as the format string, so it must hold exactly one string placeholder
    // for the reference price.
    std::snprintf(question, sizeof question, StringText(kTextFarFromReferenceQuestion), shown);
    if (AskYesNo(question)) return 0;
    return FailField(kTextAwayFromReference, 42 + n);
}

int COrderFO::CheckLegQuantity(int n) {
    // One quantity on leg 0 stands for the whole order in kinds 0 and 1. Switching n also moves
    // the reported field to that of leg 0.
    if (n > 0 && (m_Spread.kind == 0 || m_Spread.kind == 1)) n = 0;
    const SPREAD_LEG& leg = m_Spread.legs[n];
    const int64_t q = leg.quantity;
    if (q < leg.minimum_lot) return FailField(kTextQuantityBelowMinimumLot, 52 + n);
    // The first minimum_lot units are free of the multiple rule. With a minimum of 100 and a
    // regular lot of 50, 150 passes, but 175 leaves 75, which is no multiple of 50. A lot of 0
    // refuses before the modulo could divide by it.
    if (leg.regular_lot <= 0 || (q - leg.minimum_lot) % leg.regular_lot != 0)
        return FailField(kTextQuantityNotRegularLotMultiple, 55 + n);
    // A freeze value of 0 means none, as for single orders.
    if (leg.freeze_quantity != 0 && q >= leg.freeze_quantity) return FailField(kTextAboveFreezeQuantity, 58 + n);
    return 0;
}

// Returns the field number without recording a message; SendSpreadOrder does that.
int COrderFO::CheckLegAon(int n) {
    const char p = m_Spread.legs[n].aon_permission;
    return p == '2' || p == '3' ? 0 : 65 + n;
}

// Needs the tokens and expiries that the leg look-ups leave behind. In kinds 0 and 1 the second
// leg may expire with the first but not before it. Kinds 2 and 3 must not name a contract twice,
// and the field tells which pair clashed: 39 for legs 1 and 2, 41 for 1 and 3, 40 for 2 and 3.
int COrderFO::CheckLegContracts() {
    const SPREAD_LEG* legs = m_Spread.legs;
    if (m_Spread.kind == 0 || m_Spread.kind == 1) {
        if (legs[1].expiry < legs[0].expiry) return FailField(kTextSecondLegExpiry, 29);
    } else if (m_Spread.kind == 2 || m_Spread.kind == 3) {
        if (legs[0].token == legs[1].token) return FailField(kTextContractsSame, 39);
        if (m_Spread.kind == 3 && legs[0].token == legs[2].token) return FailField(kTextContractsSame, 41);
        if (m_Spread.kind == 3 && legs[1].token == legs[2].token) return FailField(kTextContractsSame, 40);
    }
    return 0;
}

int COrderFO::CheckLegNormalMarket(CONTRACT_DESC key, int leg) {
    ldb_security_info c{};
    CKorvexDB* db = Db();
    // Without a database or a readable contract the leg passes; just a contract found with
    // eligibility '0' is refused. The result is then the message number, not the field number.
    if (db == nullptr || db->LDBReadContract(key, &c) != 0 || c.market_state[0].eligibility != '0') return 0;
    const int32_t message = leg == 1 ? kTextLeg1NotInNormalMarket : kTextLeg2NotInNormalMarket;
    Fail(message, leg == 1 ? 30 : 31);
    return message;
}

int COrderFO::CheckComboPriceRange(const std::vector<ldb_spdcontract_info>& contracts, double difference,
                                   int noCheck) {
    // An empty list passes, and of several records the first one counts. A non-zero noCheck turns
    // off both the eligibility test and the range test.
    if (contracts.empty()) return 0;
    const ldb_spdcontract_info& c = contracts.front();
    if (noCheck == 0 && c.leg1_eligible == '0') {
        Fail(kTextCombinationNotEligible, 2);
        return kTextCombinationNotEligible;
    }
    const double low = c.spread_pairs[0][1] / 10000000.0;   // the day's low difference (offset 92)
    const double high = c.spread_pairs[1][0] / 10000000.0;  // the day's high difference (offset 96)
    // Both ends of the range are allowed. With a stored low of -5000000 and a high of 5000000,
    // differences from -0.5 to 0.5 pass.
    if (noCheck == 0 && (difference > high || difference < low)) {
        Fail(kTextPriceDifferenceBeyondRange, 10);
        return kTextPriceDifferenceBeyondRange;
    }
    return 0;
}

// Compares the price difference with the limits kept in a file per user. It reads
// legs[0].price_units, so CheckLegTick(0) must have run before. No file means no limits.
int COrderFO::CheckSpreadPriceDiff() {
    const std::string path =
        m_Link->UserFolder(kCd) + "\\Pricediff" + std::to_string(Session(kCd).m_UserId) + ".dat";
    platform::CrtFile* file = platform::FOpen(path, "rb");
    if (file == nullptr) return 0;
    PRICE_DIFF_LIMITS limits{};
    // Only a whole record counts: a short file is an unreadable one.
    const bool whole = platform::FRead(&limits, sizeof limits, 1, file) == 1;
    platform::FClose(file);
    if (!whole) return 0;
    const int32_t price = m_Spread.legs[0].price_units;
    if (m_Spread.kind == 0 && limits.bsp_on == 1) {
        // The factor comes to 10,000,000, the scale of price_units: a limit of 0.25 becomes
        // 2500000. For kind 0 the limit is a ceiling and for kind 1 below it is a floor; a price
        // equal to the limit passes in both.
        const int64_t limit = static_cast<int64_t>(limits.bsp_limit * 100000000.0 / 10);
        if (price > limit) return FailField(kTextPriceDifferenceAboveLimit, 51);
    } else if (m_Spread.kind == 1 && limits.ssp_on == 1) {
        const int64_t limit = static_cast<int64_t>(limits.ssp_limit * 100000000.0 / 10);
        if (price < limit) return FailField(kTextPriceDifferenceAboveLimit, 51);
    }
    return 0;
}

int COrderFO::ValidateSpreadEntry(const SPREAD_ENTRY* entry) {
    if (Session(kCd).m_UserType == 3) return FailField(kTextNotForInquiryUser, 28);
    // Clears the tokens, figures and account fields of the previous order. The user type is tested
    // before this, so a refused inquiry user leaves the block untouched.
    std::memset(&m_Spread, 0, sizeof m_Spread);
    // Both values must be in place before the leg checks: CheckSpreadLeg reads the operation and
    // the later checks branch on the kind.
    m_Spread.kind = entry->kind;
    m_Spread.operation = entry->operation;
    ReadLegs(entry, 0, LegsInUse() - 1);
    for (int n = 0; n < LegsInUse(); ++n)
        if (const int r = CheckSpreadLeg(n)) return r;
    const bool legPrices = m_Spread.kind == 2 || m_Spread.kind == 3;
    if (legPrices && !HasLegPrice(m_Spread.legs[0])) {
        m_ErrorMessage = kTextPriceNotValid;  // the field stays as it was
        return 42;
    }
    if (const int r = CheckLegContracts()) return r;
    const std::string price = FieldText(m_Spread.legs[0].price);
    // Must come before CheckLegTick, which narrows the price to 32 bits.
    if (DecimalValue(price) > kMaxPrice) return FailField(kTextPriceAboveMaximum, 10);
    if (price == "." || price == "-" || price == "-.") return FailField(kTextPriceNotValid, 10);
    if (const int r = CheckLegTick(0)) return r;
    if (const int r = CheckLegTraderLimit(0)) return r;
    if (legPrices)
        if (const int r = CheckLegReferencePrice(0)) return r;
    return CheckLegQuantity(0);
}

// Works on the block ValidateSpreadEntry left: kind, operation and leg 0 aren't read from the
// entry again. The contracts of the legs in use are looked up afresh, since copying replaces the
// first 64 bytes of legs 1 and 2.
int COrderFO::ValidateSpreadLegs(const SPREAD_ENTRY* entry) {
    ReadLegs(entry, 1, 2);
    for (int n = 0; n < LegsInUse(); ++n)
        if (const int r = CheckSpreadLeg(n)) return r;
    const bool legPrices = m_Spread.kind == 2 || m_Spread.kind == 3;
    if (legPrices && !HasLegPrice(m_Spread.legs[1])) {
        m_ErrorMessage = kTextPriceNotValid;
        return 43;
    }
    if (const int r = CheckLegContracts()) return r;
    if (legPrices)
        if (const int r = CheckLegTick(1)) return r;
    if (const int r = CheckLegTraderLimit(1)) return r;
    if (legPrices)
        if (const int r = CheckLegReferencePrice(1)) return r;
    return CheckLegQuantity(1);
}

// Takes leg 2 from the entry and relies on m_Spread for the rest. The tick check also runs for
// kind 2, so there an empty third price is refused.
int COrderFO::ValidateThirdLeg(const SPREAD_ENTRY* entry) {
    ReadLegs(entry, 2, 2);
    for (int n = 0; n < LegsInUse(); ++n)
        if (const int r = CheckSpreadLeg(n)) return r;
    if (m_Spread.kind == 3 && !HasLegPrice(m_Spread.legs[2])) {
        m_ErrorMessage = kTextPriceNotValid;
        return 44;
    }
    if (const int r = CheckLegContracts()) return r;
    if (const int r = CheckLegTick(2)) return r;
    if (const int r = CheckLegTraderLimit(2)) return r;
    if (m_Spread.kind == 2 || m_Spread.kind == 3)
        if (const int r = CheckLegReferencePrice(2)) return r;
    return CheckLegQuantity(2);
}

// Adds the account and order data around the checked legs; kind, operation and legs stay as
// validation left them.
void COrderFO::SetSpreadOrderFields(const SPREAD_ENTRY* e) {
    SPREAD_ORDER_BLOCK& b = m_Spread;
    std::memcpy(b.account, e->account, sizeof b.account);
    // The PAN goes out padded with blanks and without a terminator, so the field is filled first
    // and just the characters entered are laid over it.
    std::memset(b.pan, ' ', sizeof b.pan);
    std::memcpy(b.pan, e->pan, strnlen(e->pan, sizeof e->pan));
    std::memcpy(b.participant, e->participant, sizeof b.participant);
    b.client = static_cast<int8_t>(e->client & 0xFF);
    std::memcpy(b.remarks, e->remarks, sizeof b.remarks);
    b.all_or_none = e->all_or_none;
    b.ioc = e->ioc;
    b.algo_id = e->algo_id;
    b.algo_category = e->algo_category;
    b.order_number = e->order_number;
    b.entry_time = e->entry_time;
    b.last_modified_time = e->last_modified_time;
    b.quantity_traded = e->quantity_traded;
    b.carried_flag = e->carried_flag;
    b.flag_byte = e->flag_byte;
    std::memcpy(b.activity_ref, e->activity_ref, sizeof b.activity_ref);
    // An entry that carries a user keeps that user and branch. A user_id of 0 stands for none and
    // takes both from the session.
    if (e->user_id != 0) {
        b.user_id = e->user_id;
        b.branch_id = e->branch_id;
    } else {
        const CMarketSession& s = Session(kCd);
        b.user_id = s.m_UserId;
        b.branch_id = s.m_UserTraderNumber;
    }
}

// Sends m_Spread as the validation steps left it, so they must have passed first. The account and
// participant checks apply to client orders (client 1).
int COrderFO::SendSpreadOrder(const SPREAD_ENTRY* entry) {
    SetSpreadOrderFields(entry);
    const CMarketSession& s = Session(kCd);
    const std::string member = TrimRight(FieldText(s.m_MemberId));
    if (m_Spread.client == 1) {
        const std::string account = TrimRight(FieldText(m_Spread.account));
        if (account.empty() || account == "ACCOUNT") return FailField(kTextAccountNumberMustBeEntered, 61);
        if (account == member) return FailField(kTextAccountIsOwnMemberId, 62);
        const std::string participant = TrimRight(FieldText(m_Spread.participant));
        if (participant != member) {
            char key[13] = {};
            // At most 12 characters are copied into a zeroed array of 13, so the key stays
            // terminated. A missing database refuses the participant just as an unknown one does.
            std::memcpy(key, participant.data(), participant.size() < 12 ? participant.size() : 12);
            ldb_participant_info p{};
            CKorvexDB* db = Db();
            if (db == nullptr || db->GetParticpantInfo(kCd, key, &p) != 0)
                return FailField(kTextParticipantInvalid, 63);
            if (p.participant_status == 'S') return FailField(kTextParticipantInactive, 64);
        }
    }
    if (m_Spread.all_or_none != 0)
        for (int n = 0; n < LegsInUse(); ++n)
            if (CheckLegAon(n) != 0) return FailField(kTextAonNotAllowed, 65 + n);
    if (m_Spread.operation != 1 && (m_Spread.kind == 0 || m_Spread.kind == 1))
        if (const int r = CheckSpreadPriceDiff()) return r;
    // A request that never reached the connection is no order sent.
    COTHostHelperFOImpl* helper = m_Link->Helper();
    if (helper == nullptr || helper->SendOrderRequest480(&m_Spread) == 0) {
        Fail(kTextOrderNotSentToHost, 0);
        return kTextOrderNotSentToHost;
    }
    return 0;
}

// Returns 1 and records the message when the compared fields agree. On 0 the error state isn't
// touched.
int COrderFO::IsSpreadOrderUnchanged(SPREAD_ENTRY n, SPREAD_ENTRY o) {
    const bool clientsMatch = (n.client == 1 && o.client == 1) || (n.client == 2 && o.client == 0);
    bool same = n.ioc == o.ioc && n.all_or_none == o.all_or_none && n.flag_byte == o.flag_byte && clientsMatch;
    for (int leg = 0; leg < 2 && same; ++leg)
        same = n.legs[leg].flag_letter_1 == o.legs[leg].flag_letter_1 &&
               n.legs[leg].flag_letter_2 == o.legs[leg].flag_letter_2;
    same = same && FieldText(n.legs[0].price) == FieldText(o.legs[0].price) && n.legs[0].quantity == o.legs[0].quantity;
    if (same && n.client != 2 && o.client != 0)
        same = FieldText(n.account) == FieldText(o.account) && FieldText(n.participant) == FieldText(o.participant);
    same = same && FieldText(n.remarks) == FieldText(o.remarks);
    if (!same) return 0;
    Fail(kTextOrderInformationUnchanged, 72);
    return 1;
}

// Here lastLeg is an index, so 1 loads two legs. The contracts are compared only when there is
// more than one. Unlike ValidateSpreadEntry this doesn't clear m_Spread first, so the fields it
// doesn't set keep their earlier values.
int COrderFO::LoadSpreadLegs(const SPREAD_ENTRY* entry, int lastLeg) {
    m_Spread.kind = entry->kind;
    ReadLegs(entry, 0, lastLeg);
    for (int n = 0; n <= lastLeg && n < 3; ++n)
        if (const int r = LoadSpreadLeg(n)) return r;
    return lastLeg > 0 ? CheckLegContracts() : 0;
}
