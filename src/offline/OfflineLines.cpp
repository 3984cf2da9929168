/*
 * Turns comma-separated text into fixed-width offline order lines, and checks or changes single
 * fields in them. One slot table per line kind drives both the blanking and the parsing, and the
 * static asserts tie each table to its struct, so a field added to a struct but not to its table
 * stops the build. ParseLine blanks the record first and then lays the text's fields over it. The
 * other functions work on raw slots that have no ending zero byte, so a width goes with each slot.
 * No state is kept between calls.
 */
#include "offline/OfflineLines.h"

#include <cstdio>
#include <cstring>

namespace offline {

namespace {

using N = OFF_LINE_ORDER_FO;
// The row order is also the order in which Parse expects the fields in the text. The three single
// slots take one character at a fixed step instead of searching for a comma. LineEnd has no row,
// because Blank sets it and the text does not carry it.
constexpr LineSlot kNormalSlots[] = {
    {offsetof(N, RecordTag), sizeof N::RecordTag, false},
    {offsetof(N, OpenClose), sizeof N::OpenClose, true},
    {offsetof(N, CoverUncover), sizeof N::CoverUncover, true},
    {offsetof(N, BookType), sizeof N::BookType, false},
    {offsetof(N, MitFlag), sizeof N::MitFlag, true},
    {offsetof(N, BuySell), sizeof N::BuySell, false},
    {offsetof(N, InstrumentName), sizeof N::InstrumentName, false},
    {offsetof(N, Symbol), sizeof N::Symbol, false},
    {offsetof(N, ExpiryDate), sizeof N::ExpiryDate, false},
    {offsetof(N, StrikePrice), sizeof N::StrikePrice, false},
    {offsetof(N, OptionType), sizeof N::OptionType, false},
    {offsetof(N, Instruction), sizeof N::Instruction, false},
    {offsetof(N, GoodTill), sizeof N::GoodTill, false},
    {offsetof(N, Terms), sizeof N::Terms, false},
    {offsetof(N, MinFillQty), sizeof N::MinFillQty, false},
    {offsetof(N, Price), sizeof N::Price, false},
    {offsetof(N, TriggerPrice), sizeof N::TriggerPrice, false},
    {offsetof(N, Quantity), sizeof N::Quantity, false},
    {offsetof(N, DisclosedQty), sizeof N::DisclosedQty, false},
    {offsetof(N, Participant), sizeof N::Participant, false},
    {offsetof(N, ProCli), sizeof N::ProCli, false},
    {offsetof(N, AccountNo), sizeof N::AccountNo, false},
    {offsetof(N, Remark), sizeof N::Remark, false},
    {offsetof(N, ColFlag), sizeof N::ColFlag, false},
    {offsetof(N, OrderNumber), sizeof N::OrderNumber, false},
    {offsetof(N, ResultText), sizeof N::ResultText, false},
};

using S = SPD_OFF_LINE_ORDER;
// Instruction and Terms stand before the two legs here, the price difference, client and result
// fields after them. Each leg has its own pair of single slots.
constexpr LineSlot kSpreadSlots[] = {
    {offsetof(S, RecordTag), sizeof S::RecordTag, false},
    {offsetof(S, Instruction), sizeof S::Instruction, false},
    {offsetof(S, Terms), sizeof S::Terms, false},
    {offsetof(S, OpenClose1), sizeof S::OpenClose1, true},
    {offsetof(S, CoverUncover1), sizeof S::CoverUncover1, true},
    {offsetof(S, BuySell1), sizeof S::BuySell1, false},
    {offsetof(S, InstrumentName1), sizeof S::InstrumentName1, false},
    {offsetof(S, Symbol1), sizeof S::Symbol1, false},
    {offsetof(S, ExpiryDate1), sizeof S::ExpiryDate1, false},
    {offsetof(S, StrikePrice1), sizeof S::StrikePrice1, false},
    {offsetof(S, OptionType1), sizeof S::OptionType1, false},
    {offsetof(S, Price1), sizeof S::Price1, false},
    {offsetof(S, Quantity1), sizeof S::Quantity1, false},
    {offsetof(S, OpenClose2), sizeof S::OpenClose2, true},
    {offsetof(S, CoverUncover2), sizeof S::CoverUncover2, true},
    {offsetof(S, BuySell2), sizeof S::BuySell2, false},
    {offsetof(S, InstrumentName2), sizeof S::InstrumentName2, false},
    {offsetof(S, Symbol2), sizeof S::Symbol2, false},
    {offsetof(S, ExpiryDate2), sizeof S::ExpiryDate2, false},
    {offsetof(S, StrikePrice2), sizeof S::StrikePrice2, false},
    {offsetof(S, OptionType2), sizeof S::OptionType2, false},
    {offsetof(S, Price2), sizeof S::Price2, false},
    {offsetof(S, Quantity2), sizeof S::Quantity2, false},
    {offsetof(S, PriceDiff), sizeof S::PriceDiff, false},
    {offsetof(S, ProCli), sizeof S::ProCli, false},
    {offsetof(S, AccountNo), sizeof S::AccountNo, false},
    {offsetof(S, Participant), sizeof S::Participant, false},
    {offsetof(S, Remark), sizeof S::Remark, false},
    {offsetof(S, ColFlag), sizeof S::ColFlag, false},
    {offsetof(S, OrderNumber), sizeof S::OrderNumber, false},
    {offsetof(S, ResultText), sizeof S::ResultText, false},
};

using C = CLOSEOUT_OFF_LINE_ORDER_FO;
// No slot is single here, so each field is read up to its comma, and an empty field after the tag
// stays blank.
constexpr LineSlot kCloseoutSlots[] = {
    {offsetof(C, RecordTag), sizeof C::RecordTag, false},
    {offsetof(C, BookType), sizeof C::BookType, false},
    {offsetof(C, BrokerId), sizeof C::BrokerId, false},
    {offsetof(C, AccountNo), sizeof C::AccountNo, false},
    {offsetof(C, PanId), sizeof C::PanId, false},
    {offsetof(C, BuySell), sizeof C::BuySell, false},
    {offsetof(C, InstrumentName), sizeof C::InstrumentName, false},
    {offsetof(C, Symbol), sizeof C::Symbol, false},
    {offsetof(C, ExpiryDate), sizeof C::ExpiryDate, false},
    {offsetof(C, StrikePrice), sizeof C::StrikePrice, false},
    {offsetof(C, OptionType), sizeof C::OptionType, false},
    {offsetof(C, Quantity), sizeof C::Quantity, false},
    {offsetof(C, Price), sizeof C::Price, false},
    {offsetof(C, Instruction), sizeof C::Instruction, false},
    {offsetof(C, ProCli), sizeof C::ProCli, false},
    {offsetof(C, ColFlag), sizeof C::ColFlag, false},
    {offsetof(C, Remark), sizeof C::Remark, false},
    {offsetof(C, OrderNumber), sizeof C::OrderNumber, false},
    {offsetof(C, ResultText), sizeof C::ResultText, false},
};

// Each slot but the last is followed by its comma; the last by the line end.
template <size_t K>
constexpr bool SlotsTile(const LineSlot (&slots)[K], size_t lineSize) {
    // The extra 1 is the comma's byte: RecordTag at 0 with width 13 needs the next slot at 14. A
    // gap, an overlap or two swapped rows break the sum.
    for (size_t i = 0; i + 1 < K; ++i)
        if (slots[i].at + slots[i].width + 1u != slots[i + 1].at) return false;
    // The 2 stands for CR LF: in the normal line, ResultText gives 219 + 12 + 2 = 233, the
    // struct's size.
    return slots[K - 1].at + slots[K - 1].width + 2u == lineSize;
}
static_assert(SlotsTile(kNormalSlots, sizeof(OFF_LINE_ORDER_FO)));
static_assert(SlotsTile(kSpreadSlots, sizeof(SPD_OFF_LINE_ORDER)));
static_assert(SlotsTile(kCloseoutSlots, sizeof(CLOSEOUT_OFF_LINE_ORDER_FO)));

// Relies on the tiling checked above: the byte after each slot but the last is a separator, so no
// comma lands inside a field. No zero byte is added, so the result must be handled by its size,
// not as a C string.
template <size_t K>
void Blank(char* line, size_t size, const LineSlot (&slots)[K]) {
    std::memset(line, ' ', size);
    for (size_t i = 0; i + 1 < K; ++i) line[slots[i].at + slots[i].width] = ',';
    line[size - 2] = '\r';
    line[size - 1] = '\n';
}

// Writes only the characters the text holds and pads nothing, so the line must be blanked
// beforehand. Text after the last slot's field is dropped, and the commas and line end set by
// Blank are not touched.
template <size_t K>
void Parse(const std::string& text, char* line, const LineSlot (&slots)[K]) {
    size_t p = 0;
    for (const LineSlot& s : slots) {
        // p can stand at or past the text's end after a field, so this test must come before
        // text[p] and find.
        if (p >= text.size()) break;
        if (s.single) {
            line[s.at] = text[p];
            p += 2;  // the character and whatever follows it as its separator
            continue;
        }
        size_t end = text.find(',', p);
        if (end == std::string::npos) end = text.size();
        // A value longer than its slot is cut, yet p moves on from the real comma, so the fields
        // behind it do not shift.
        const size_t n = end - p < s.width ? end - p : s.width;
        std::memcpy(line + s.at, text.data() + p, n);
        p = end + 1;
    }
    if (line[0] == ' ') line[0] = '1';
}

}  // namespace

void BlankLine(OFF_LINE_ORDER_FO& line) { Blank(reinterpret_cast<char*>(&line), sizeof line, kNormalSlots); }
void BlankLine(SPD_OFF_LINE_ORDER& line) { Blank(reinterpret_cast<char*>(&line), sizeof line, kSpreadSlots); }

void BlankLine(CLOSEOUT_OFF_LINE_ORDER_FO& line) {
    Blank(reinterpret_cast<char*>(&line), sizeof line, kCloseoutSlots);
}

// Without the blanking first, the end of a longer earlier value would stay behind a shorter new
// one.
void ParseLine(const std::string& text, CLOSEOUT_OFF_LINE_ORDER_FO& line) {
    BlankLine(line);
    Parse(text, reinterpret_cast<char*>(&line), kCloseoutSlots);
}

// For "1,O,U,3,1,2" the tag takes '1', offsets 14 and 16 take 'O' and 'U', BookType at 18 becomes
// "3 ", MitFlag at 21 '1' and BuySell at 23 "2 "; the later fields stay blank.
void ParseLine(const std::string& text, OFF_LINE_ORDER_FO& line) {
    BlankLine(line);
    Parse(text, reinterpret_cast<char*>(&line), kNormalSlots);
}

void ParseLine(const std::string& text, SPD_OFF_LINE_ORDER& line) {
    BlankLine(line);
    Parse(text, reinterpret_cast<char*>(&line), kSpreadSlots);
}

void PutSlot(char* slot, size_t width, const std::string& text) {
    std::memset(slot, ' ', width);
    std::memcpy(slot, text.data(), text.size() < width ? text.size() : width);
}

// Blanks inside the value go too, so "1 000" becomes "1000"; an all-blank slot gives an empty
// string.
std::string SlotTextNoBlanks(const char* slot, size_t width) {
    std::string s;
    for (char c : localdb::TrimmedField(slot, width))
        if (c != ' ') s.push_back(c);
    return s;
}

// Code 16322 gives "ERR #16322", 10 of the 12 characters; a code of more than seven characters
// would lose its end in PutSlot.
void PutErrorMark(char (&resultText)[12], int32_t code) {
    char text[24];
    std::snprintf(text, sizeof text, "%s%d", kErrorMark, static_cast<int>(code));
    PutSlot(resultText, text);
}

bool CheckDecimalSlot(char* slot, size_t width, bool sign, int decimals) {
    size_t n = width;
    while (n > 0 && slot[n - 1] == ' ') --n;
    if (n < 1 || n > 12) return false;
    size_t i = sign && slot[0] == '-' ? 1 : 0;
    // point == n means that no point has been seen yet; a second point therefore falls through to
    // the refusal.
    size_t point = n;
    bool digits = false;
    for (; i < n; ++i) {
        if ((slot[i] >= '0' && slot[i] <= '9')) {
            digits = true;
        } else if (slot[i] == '.' && point == n) {
            point = i;
        } else {
            return false;
        }
    }
    // Refuses a lone "-" or "." and a text ending in its point, such as "12."; ".5" has a digit
    // and gets through.
    if (!digits || point == n - 1) return false;
    // With four decimals, "12.34567" has n = 8 and point = 2: five decimals are too many, so keep
    // = 7 leaves "12.3456", cut and not rounded.
    if (point < n && n - 1 - point > static_cast<size_t>(decimals)) {
        // The decimals beyond the contract's precision are cut, the point too when it allows none.
        const size_t keep = decimals > 0 ? point + 1 + static_cast<size_t>(decimals) : point;
        std::memset(slot + keep, ' ', width - keep);
    }
    return true;
}

bool HasOnlyPrintableText(const char* line, size_t size, size_t skipAt, size_t skipWidth) {
    for (size_t i = 0; i < size; ++i) {
        if (i >= skipAt && i < skipAt + skipWidth) continue;
        // The cast keeps bytes above 127 from turning negative where char is signed. CR and LF
        // fail the test, so size must stop before the line end unless the skipped field covers it.
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// The sent mark counts even without an order number. Otherwise the number must be all digits: a
// blank one, or one with a letter in it, means not placed.
bool HoldsPlacedResult(const char (&orderNumber)[16], const char (&resultText)[12]) {
    if (localdb::TrimmedField(resultText) == kSentMark) return true;
    const std::string number = localdb::TrimmedField(orderNumber);
    if (number.empty()) return false;
    for (char c : number)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace offline
