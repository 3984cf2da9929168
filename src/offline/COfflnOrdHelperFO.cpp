// The helper's lines: built from orders, turned back into orders, kept,
// replaced and deleted by position.
#include "offline/COfflnOrdHelperFO.h"

#include <cstdio>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/OrderKinds.h"
#include "offline/OfflineLines.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"

using localdb::FieldText;
using localdb::SetText;
using localdb::TrimmedField;
using offline::PutSlot;
using offline::SlotTextNoBlanks;
using orderentry::EqualsNoCase;
using orderentry::StringText;

namespace {
constexpr int kCd = 1;
// Stands in a line's price field for a market order. The order itself carries the wording of
// kTextMarket, so AddOrder and LineToOrderInfo translate between the two.
constexpr const char* kMarketCode = "MKT";
constexpr const char* kNewRecordTag = "1";

std::string Decimal(int64_t value) { return std::to_string(value); }

// The bounds test in front of indexing by position. A negative position fails before the cast to
// size_t could turn it into a large number, and in an empty list nothing passes.
template <class Line>
bool IsAt(const std::vector<Line>& lines, int position) {
    return position >= 0 && static_cast<size_t>(position) < lines.size();
}
}  // namespace

// The base is built first, so Link() already answers the chosen link when the check order object
// is made from it.
COfflnOrdHelperFO::COfflnOrdHelperFO(COrderEntryLink* link)
    : COfflnOrdHelper(link), m_pCheckOrder(std::make_unique<COrderFO>(Link())) {}

// Defaulted here, where COrderFO is a complete type: the header only forward-declares it, and the
// unique_ptr members need the full type to delete their objects.
COfflnOrdHelperFO::~COfflnOrdHelperFO() = default;

// Callers must have a link, as the pointer is followed directly; Db answers null without one.
CMarketSession& COfflnOrdHelperFO::Session() const { return Link()->Session(kCd); }

CKorvexDB* COfflnOrdHelperFO::Db() const { return Link() != nullptr ? Link()->Db() : nullptr; }

std::string COfflnOrdHelperFO::MemberId() const {
    // strnlen stops at the array's size, so a member id that fills its field without a terminator
    // is still read within bounds.
    return std::string(Session().m_MemberId, strnlen(Session().m_MemberId, sizeof Session().m_MemberId));
}

int COfflnOrdHelperFO::PriceDecimals(const char* symbol, size_t width) const {
    return Link()->PriceDecimals(TrimmedField(symbol, width < 10 ? width : 10));
}

// The pointer is tested on each call, so a writer set later serves from the next call on, and
// setting null returns to the default. The writer is not owned here and must outlive its use.
offline::COfflnFileWriter& COfflnOrdHelperFO::Writer() const {
    return m_pWriter != nullptr ? *m_pWriter : offline::DefaultFileWriter();
}

// ---- Normal lines ------------------------------------------------------------------

OFFLN_DISPLAY COfflnOrdHelperFO::AddOrder(ORDER_INFO o, int position) {
    // Position -1 appends and an existing position replaces; any other leaves the list untouched
    // and answers the unfilled row. The new line is built in a local first, so the list changes
    // only once the line is complete.
    OFFLN_DISPLAY row{};
    if (position != -1 && !IsAt(m_Orders, position)) return row;
    OFF_LINE_ORDER_FO line;
    offline::BlankLine(line);
    // A replaced line hands on its record tag and nothing else: the old order number and result
    // text are not copied to the new line.
    if (position == -1)
        PutSlot(line.RecordTag, kNewRecordTag);
    else
        std::memcpy(line.RecordTag, m_Orders[position].RecordTag, sizeof line.RecordTag);
    line.OpenClose[0] = o.open_close;
    line.CoverUncover[0] = o.order_letter;
    const int16_t book = o.book_type;
    // Book type 10 has no number of its own in the line: it is written as 3 with the MIT flag '1',
    // while a plain 3 gets the flag '0'. LineToOrderInfo needs both fields to tell them apart.
    if (book == 1 || book == 2 || book == 3 || book == 10) PutSlot(line.BookType, Decimal(book == 10 ? 3 : book));
    line.MitFlag[0] = book == 10 ? '1' : '0';
    if (o.side == 1 || o.side == 2) PutSlot(line.BuySell, Decimal(o.side));
    PutSlot(line.InstrumentName, FieldText(o.instrument_name));
    PutSlot(line.Symbol, FieldText(o.symbol));
    PutSlot(line.ExpiryDate, FieldText(o.expiry_date));
    PutSlot(line.StrikePrice, FieldText(o.strike_price));
    PutSlot(line.OptionType, FieldText(o.option_type));
    // The order's term (1 DAY, 2 IOC, 3 GTC, 4 GTD, 5 GTDAYS) as the line's instruction.
    static constexpr int kInstructionOfTerm[] = {0, 1, 5, 2, 4, 3};
    // The range test guards the table index; a term outside it writes no instruction. Term 2 (IOC)
    // is written as 5, for example, and the table in LineToOrderInfo turns 5 back into 2.
    if (o.validity >= validity::kDay && o.validity <= validity::kGoodTillDays)
        PutSlot(line.Instruction, Decimal(kInstructionOfTerm[o.validity]));
    // One field serves two terms, a date for GTD and a number of days for GTDAYS, so a reader must
    // look at the instruction first.
    if (o.validity == validity::kGoodTillDate) PutSlot(line.GoodTill, FieldText(o.good_till_date));
    if (o.validity == validity::kGoodTillDays) PutSlot(line.GoodTill, FieldText(o.good_till_days));
    // The numbers are crossed between order and line: condition 1 is written as 2 and condition 2
    // as 1. LineToOrderInfo crosses them back, so both places must change together.
    if (o.fill_condition == 1) PutSlot(line.Terms, "2");
    if (o.fill_condition == 2) PutSlot(line.Terms, "1");
    PutSlot(line.MinFillQty, FieldText(o.min_fill_quantity));
    const std::string price = FieldText(o.price);
    const bool market = EqualsNoCase(price, StringText(kTextMarket));
    PutSlot(line.Price, market ? kMarketCode : price);
    PutSlot(line.TriggerPrice, FieldText(o.trigger_price));
    PutSlot(line.Quantity, FieldText(o.quantity));
    const std::string disclosed = FieldText(o.disclosed_quantity);
    // The placeholder wording is not a quantity and stays out of the line; LineToOrderInfo puts it
    // back when it finds the field blank.
    if (!EqualsNoCase(disclosed, StringText(kTextDisclosed))) PutSlot(line.DisclosedQty, disclosed);
    PutSlot(line.Participant, FieldText(o.participant));
    if (o.pro_client == 1 || o.pro_client == 2) PutSlot(line.ProCli, Decimal(o.pro_client));
    PutSlot(line.AccountNo, FieldText(o.account));
    PutSlot(line.Remark, FieldText(o.remarks));
    PutSlot(line.ColFlag, Decimal(o.collateral_kind));

    // After an append, position is moved to the new line's index, because the row reports it below
    // and GetOrder and DeleteOrder take that same number.
    if (position == -1) {
        m_Orders.push_back(line);
        position = static_cast<int>(m_Orders.size()) - 1;
    } else {
        m_Orders[position] = line;
    }
    SetText(row.instrument_name, FieldText(o.instrument_name));
    SetText(row.symbol, FieldText(o.symbol));
    SetText(row.expiry_date, FieldText(o.expiry_date));
    SetText(row.strike_price, FieldText(o.strike_price));
    SetText(row.option_type, FieldText(o.option_type));
    SetText(row.price, market ? kMarketCode : price);
    SetText(row.quantity, FieldText(o.quantity));
    SetText(row.remark, FieldText(o.remarks));
    row.buy_sell = o.side == 1 || o.side == 2 ? o.side : 0;
    row.Index = position;
    // Only the displayed row leaves the account out for pro_client 1; the stored line has it.
    if (o.pro_client != 1) SetText(row.account, FieldText(o.account));
    return row;
}

int COfflnOrdHelperFO::GetOrder(int position, ORDER_INFO& out) {
    // Cleared before the position is tested, so a caller that gets 0 is not left with the values
    // of an earlier order.
    out = ORDER_INFO{};
    if (!IsAt(m_Orders, position)) return 0;
    LineToOrderInfo(m_Orders[position], out);
    return 1;
}

int COfflnOrdHelperFO::DeleteOrder(int position) {
    if (!IsAt(m_Orders, position)) return -1;
    // The lines behind the erased one move up a place: after position 1 of four is deleted, the
    // old positions 2 and 3 are 1 and 2. Row indices handed out earlier must be renewed.
    m_Orders.erase(m_Orders.begin() + position);
    return 0;
}

void COfflnOrdHelperFO::RemoveAllOrders() { m_Orders.clear(); }

bool COfflnOrdHelperFO::IsPlaced(int position) const {
    // The bounds test has to stand first, since it keeps the indexing from running; a position
    // outside the list counts as not placed.
    return IsAt(m_Orders, position) &&
           offline::HoldsPlacedResult(m_Orders[position].OrderNumber, m_Orders[position].ResultText);
}

const OFF_LINE_ORDER_FO* COfflnOrdHelperFO::Line(int position) const {
    // Points into the vector, so adding, deleting or clearing lines can leave the pointer
    // dangling. Use it before the list changes.
    return IsAt(m_Orders, position) ? &m_Orders[position] : nullptr;
}

void COfflnOrdHelperFO::LineToOrderInfo(const OFF_LINE_ORDER_FO& line, ORDER_INFO& o) {
    // The way back from the layout AddOrder writes. Nothing is refused here: a numeric field that
    // does not parse counts as 0 and takes the default of its mapping.
    o = ORDER_INFO{};
    o.operation = 5;
    SetText(o.instrument_name, TrimmedField(line.InstrumentName));
    SetText(o.symbol, TrimmedField(line.Symbol));
    SetText(o.expiry_date, TrimmedField(line.ExpiryDate));
    SetText(o.series, "XX");
    const std::string strike = TrimmedField(line.StrikePrice);
    // A blank strike becomes "-1" and, below, a blank option type "XX", the same values
    // SpdLineToSpdOrder gives its legs.
    SetText(o.strike_price, strike.empty() ? "-1" : strike);
    const std::string optionType = TrimmedField(line.OptionType);
    SetText(o.option_type, optionType.empty() ? "XX" : optionType);
    SetText(o.quantity, TrimmedField(line.Quantity));
    const std::string price = TrimmedField(line.Price);
    SetText(o.price, EqualsNoCase(price, kMarketCode) ? std::string(StringText(kTextMarket)) : price);
    SetText(o.trigger_price, TrimmedField(line.TriggerPrice));
    SetText(o.min_fill_quantity, TrimmedField(line.MinFillQty));
    SetText(o.account, SlotTextNoBlanks(line.AccountNo, sizeof line.AccountNo));
    const std::string disclosed = TrimmedField(line.DisclosedQty);
    SetText(o.disclosed_quantity, disclosed.empty() ? std::string(StringText(kTextDisclosed)) : disclosed);
    const int64_t instruction = ParseNumericField(line.Instruction);
    // The instruction decides how GoodTill is read: 3 takes its first two characters as the days,
    // 4 the whole field as the date. With any other instruction both members stay empty.
    if (instruction == 3) SetText(o.good_till_days, TrimmedField(line.GoodTill, 2));
    if (instruction == 4) SetText(o.good_till_date, TrimmedField(line.GoodTill));
    const std::string participant = TrimmedField(line.Participant);
    // A blank participant means the session's own member.
    SetText(o.participant, participant.empty() ? MemberId() : participant);
    SetText(o.remarks, TrimmedField(line.Remark));
    o.open_close = line.OpenClose[0];
    o.order_letter = line.CoverUncover[0];
    o.side = ParseNumericField(line.BuySell) == 1 ? 1 : 2;
    const int64_t book = ParseNumericField(line.BookType);
    const bool mit = line.MitFlag[0] == '1';
    // Book 3 with the flag '1' gives 10, and with any other flag 3. The flag is ignored for books
    // 1 and 2, and an unknown book gives 0.
    o.book_type = book == 1 ? 1 : book == 2 ? 2 : book == 3 ? (mit ? 10 : 3) : 0;
    // The local variable book does not hide the namespace here, because name lookup in front of ::
    // ignores variables. The kind follows from the book type just set, so this line must stay
    // below it.
    o.trigger_kind = o.book_type == book::kMarketIfTouched ? 3 : o.book_type == book::kStopLoss ? 4 : -1;
    const int64_t terms = ParseNumericField(line.Terms);
    o.fill_condition = terms == 1 ? 2 : terms == 2 ? 1 : 0;
    const int64_t proCli = ParseNumericField(line.ProCli);
    o.pro_client = proCli == 1 || proCli == 2 ? static_cast<int16_t>(proCli) : 0;
    // The line's instruction (1 DAY, 2 GTC, 3 GTDAYS, 4 GTD, 5 IOC) as the order's term.
    static constexpr int16_t kTermOfInstruction[] = {0, 1, 3, 5, 4, 2};
    // The range test keeps the index inside the six entries. Instruction 3 gives term 5 (GTDAYS),
    // for example, while a blank or a 6 gives 0.
    o.validity = instruction >= 1 && instruction <= 5 ? kTermOfInstruction[instruction] : 0;
    o.collateral_kind = static_cast<int16_t>(ParseNumericField(line.ColFlag));
}

// ---- Spread lines ------------------------------------------------------------------

SPD_OFFLN_DISPLAY COfflnOrdHelperFO::AddSpdOrder(SPREAD_ENTRY e, int position) {
    SPD_OFFLN_DISPLAY row{};
    // The same position rule as in AddOrder, applied to the separate spread list: position 0 here
    // and position 0 there are unrelated lines.
    if (position != -1 && !IsAt(m_SpdOrders, position)) return row;
    SPD_OFF_LINE_ORDER line;
    offline::BlankLine(line);
    if (position == -1)
        PutSlot(line.RecordTag, kNewRecordTag);
    else
        std::memcpy(line.RecordTag, m_SpdOrders[position].RecordTag, sizeof line.RecordTag);
    // A spread knows just two instructions, 5 for IOC and 1 otherwise, and SpdLineToSpdOrder tests
    // for the 5 alone.
    PutSlot(line.Instruction, e.ioc == 1 ? "5" : "1");
    PutSlot(line.Terms, "1");
    const SPREAD_ENTRY_LEG& l1 = e.legs[0];
    const SPREAD_ENTRY_LEG& l2 = e.legs[1];
    line.OpenClose1[0] = l1.flag_letter_1;
    line.CoverUncover1[0] = l1.flag_letter_2;
    line.OpenClose2[0] = l2.flag_letter_1;
    line.CoverUncover2[0] = l2.flag_letter_2;
    const bool leg1Buys = e.kind != 0;  // kind 1 ("SSP"): leg 1 buys
    // The legs are written with opposite sides from the one kind: kind 0 gives 2 and 1, any other
    // kind 1 and 2.
    PutSlot(line.BuySell1, leg1Buys ? "1" : "2");
    PutSlot(line.BuySell2, leg1Buys ? "2" : "1");
    char expiry1[16] = {};
    char expiry2[16] = {};
    // Each expiry is converted once, and the same text goes into the line and the displayed row,
    // so the two agree.
    CUtility::ExchTimeToDateTimeText(l1.expiry, expiry1, nullptr);
    CUtility::ExchTimeToDateTimeText(l2.expiry, expiry2, nullptr);
    PutSlot(line.InstrumentName1, FieldText(l1.instrument_name));
    PutSlot(line.Symbol1, FieldText(l1.symbol));
    PutSlot(line.ExpiryDate1, expiry1);
    PutSlot(line.Quantity1, Decimal(l1.quantity));
    PutSlot(line.InstrumentName2, FieldText(l2.instrument_name));
    PutSlot(line.Symbol2, FieldText(l2.symbol));
    PutSlot(line.ExpiryDate2, expiry2);
    // The price of leg 1 holds the price difference of the whole spread; the line has a single
    // field for it.
    PutSlot(line.PriceDiff, FieldText(l1.price));
    PutSlot(line.ProCli, e.client != 0 ? "2" : "1");
    PutSlot(line.AccountNo, FieldText(e.account));
    PutSlot(line.Participant, FieldText(e.participant));
    // Only the lowest bit is stored: a flag byte of 3 is written as "1" and one of 2 as "0". Other
    // bits do not come back on reading.
    PutSlot(line.ColFlag, (e.flag_byte & 1) != 0 ? "1" : "0");

    if (position == -1) {
        m_SpdOrders.push_back(line);
        position = static_cast<int>(m_SpdOrders.size()) - 1;
    } else {
        m_SpdOrders[position] = line;
    }
    SetText(row.instrument_name, FieldText(l1.instrument_name));
    SetText(row.symbol1, FieldText(l1.symbol));
    SetText(row.symbol2, FieldText(l2.symbol));
    SetText(row.expiry_date1, expiry1);
    SetText(row.expiry_date2, expiry2);
    row.Leg1Buys = leg1Buys ? 1 : 0;
    SetText(row.quantity, Decimal(l1.quantity));
    SetText(row.price_diff, FieldText(l1.price));
    SetText(row.account, FieldText(e.account));
    SetText(row.note, FieldText(e.remarks));
    // The index of the appended or replaced line, valid until an earlier spread line is deleted.
    row.Index = position;
    return row;
}

int COfflnOrdHelperFO::GetSpdOrder(int position, SPREAD_ENTRY& out) {
    out = SPREAD_ENTRY{};
    if (!IsAt(m_SpdOrders, position)) return 0;
    SpdLineToSpdOrder(m_SpdOrders[position], out);
    return 1;
}

int COfflnOrdHelperFO::DeleteSpdOrder(int position) {
    if (!IsAt(m_SpdOrders, position)) return -1;
    // Later spread lines move up one place, as in DeleteOrder, and pointers from SpdLine no longer
    // hold.
    m_SpdOrders.erase(m_SpdOrders.begin() + position);
    return 0;
}

void COfflnOrdHelperFO::RemoveAllSpdOrders() { m_SpdOrders.clear(); }

bool COfflnOrdHelperFO::IsSpdPlaced(int position) const {
    return IsAt(m_SpdOrders, position) &&
           offline::HoldsPlacedResult(m_SpdOrders[position].OrderNumber, m_SpdOrders[position].ResultText);
}

const SPD_OFF_LINE_ORDER* COfflnOrdHelperFO::SpdLine(int position) const {
    return IsAt(m_SpdOrders, position) ? &m_SpdOrders[position] : nullptr;
}

void COfflnOrdHelperFO::SpdLineToSpdOrder(const SPD_OFF_LINE_ORDER& line, SPREAD_ENTRY& e) {
    e = SPREAD_ENTRY{};
    const int64_t side1 = ParseNumericField(line.BuySell1);
    const int64_t side2 = ParseNumericField(line.BuySell2);
    e.legs[0].side = static_cast<int32_t>(side1);
    e.legs[1].side = static_cast<int32_t>(side2);
    // Only the pair 2 and 1 gives kind 0. Any other pair, two blank fields included, gives kind 1,
    // while the legs keep the sides as parsed.
    e.kind = side1 == 2 && side2 == 1 ? 0 : 1;  // 1 ("SSP"): leg 1 buys
    // The whole checked price difference (at most 12 characters) prices both legs.
    const std::string difference = TrimmedField(line.PriceDiff);
    // References to arrays keep each field's width in its type, which a plain pointer would lose.
    // They point into line, so the table must not outlive it.
    struct LegFields {
        const char (&instrument)[6];
        const char (&symbol)[10];
        const char (&expiry)[10];
        int64_t quantity;
    };
    const LegFields legs[2] = {{line.InstrumentName1, line.Symbol1, line.ExpiryDate1, ParseNumericField(line.Quantity1)},
                               {line.InstrumentName2, line.Symbol2, line.ExpiryDate2, ParseNumericField(line.Quantity2)}};
    for (int n = 0; n < 2; ++n) {
        SPREAD_ENTRY_LEG& leg = e.legs[n];
        leg.flag_letter_1 = 'O';  // both legs open and uncovered, whatever the line says
        leg.flag_letter_2 = 'U';
        SetText(leg.instrument_name, TrimmedField(legs[n].instrument));
        SetText(leg.symbol, TrimmedField(legs[n].symbol));
        // The temporary string lives until the end of the full expression, so its c_str() stays
        // valid throughout the call.
        leg.expiry = CUtility::ExpiryTextToExchTime(TrimmedField(legs[n].expiry).c_str());
        leg.strike = -1;
        SetText(leg.option_type, "XX");
        leg.quantity = static_cast<int32_t>(legs[n].quantity);
        SetText(leg.price, difference);
    }
    SetText(e.account, SlotTextNoBlanks(line.AccountNo, sizeof line.AccountNo));
    e.ioc = ParseNumericField(line.Instruction) == 5 ? 1 : 0;
    e.client = ParseNumericField(line.ProCli) == 2 ? 1 : 0;
    const std::string participant = TrimmedField(line.Participant);
    SetText(e.participant, participant.empty() ? MemberId() : participant);
    SetText(e.remarks, TrimmedField(line.Remark));
    // Gives back the 0 or 1 that AddSpdOrder stored; a field that is not numeric gives 0.
    e.flag_byte = static_cast<int16_t>(ParseNumericField(line.ColFlag));
}
