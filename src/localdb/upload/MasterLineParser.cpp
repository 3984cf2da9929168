#include "localdb/upload/MasterLineParser.h"

#include <cstring>

#include "localdb/records/MasterFileLines.h"

namespace masterline {

namespace {

constexpr SlotKind T = SlotKind::kText;
constexpr SlotKind C = SlotKind::kChar;
constexpr SlotKind R = SlotKind::kRaw;

const Slot kParticipantColumns[] = {{0, 13, T}, {13, 26, T}, {39, 1, C}, {40, 1, C}};

// Column 4 (the symbol) goes to the last slot; a trimmed copy of it is placed
// at 21 once column 7 is reached (see ParseLine).
const Slot kContractColumns[] = {
    {0, 7, T},    {7, 7, T},    {14, 7, T},   {503, 11, T}, {32, 3, T},   {35, 3, T},   {38, 11, T},
    {49, 11, T},  {60, 3, T},   {63, 1, C},   {64, 7, T},   {71, 2, T},   {73, 2, T},   {75, 5, T},
    {80, 2, T},   {82, 1, C},   {83, 1, C},   {84, 2, T},   {86, 1, C},   {87, 1, C},   {88, 2, T},
    {90, 1, C},   {91, 1, C},   {92, 2, T},   {94, 1, C},   {95, 1, C},   {96, 11, T},  {107, 11, T},
    {118, 11, T}, {129, 10, T}, {139, 10, T}, {149, 10, T}, {159, 10, T}, {169, 21, T}, {190, 21, T},
    {211, 21, T}, {232, 11, T}, {243, 11, T}, {254, 11, T}, {265, 11, T}, {276, 11, T}, {287, 11, T},
    {298, 11, T}, {309, 11, T}, {320, 11, T}, {331, 11, T}, {342, 11, T}, {353, 11, T}, {364, 11, T},
    {375, 11, T}, {386, 7, T},  {393, 7, T},  {400, 13, T}, {413, 26, T}, {439, 1, C},  {440, 1, C},
    {441, 1, C},  {442, 1, C},  {443, 25, T}, {468, 1, C},  {469, 1, C},  {470, 1, C},  {471, 1, C},
    {472, 1, C},  {473, 1, C},  {474, 10, T}, {484, 7, T},  {491, 11, T},
};
static_assert(sizeof(kContractColumns) / sizeof(Slot) == 68);

const Slot kSpdColumns[] = {
    {0, 7, T},    {7, 7, T},    {14, 7, T},   {21, 11, T},  {32, 3, T},   {35, 11, T},  {46, 11, T},
    {57, 3, T},   {60, 8, T},   {68, 7, T},   {75, 11, T},  {86, 3, T},   {89, 11, T},  {100, 11, T},
    {111, 3, T},  {114, 7, T},  {121, 11, T}, {132, 12, T}, {144, 11, T}, {155, 12, T}, {167, 11, T},
    {178, 10, T}, {188, 10, T}, {198, 10, T}, {208, 10, T}, {218, 10, T}, {228, 10, T}, {238, 1, C},
};
static_assert(sizeof(kSpdColumns) / sizeof(Slot) == 28);

const Slot kCrossColumns[] = {
    {0, 7, T},   {7, 7, T},   {14, 7, T}, {21, 11, T}, {32, 11, T}, {43, 11, T},
    {54, 3, T},  {57, 7, T},  {64, 11, T}, {75, 11, T}, {86, 11, T}, {97, 3, T},
};
static_assert(sizeof(kCrossColumns) / sizeof(Slot) == 12);

const LineLayout kParticipant{kParticipantColumns, 4, {41, 10, R}, sizeof(PARTICIPANT_FILE_LINE)};
const LineLayout kContract{kContractColumns, 68, {502, 1, C}, sizeof(CONTRACT_FILE_LINE)};
const LineLayout kSpd{kSpdColumns, 28, {239, 1, C}, sizeof(SPDCONTRACT_FILE_LINE)};
const LineLayout kCross{kCrossColumns, 12, {100, 11, R}, sizeof(CROSSCURR_FILE_LINE)};

// A column longer than its slot is cut to the slot.
void Fill(const Slot& s, const char* text, size_t len, char* out) {
    char* dest = out + s.offset;
    switch (s.kind) {
    case SlotKind::kText: {
        size_t n = len < size_t(s.width - 1) ? len : size_t(s.width - 1);
        memcpy(dest, text, n);
        dest[n] = '\0';
        break;
    }
    case SlotKind::kChar:
        dest[0] = len ? text[0] : '\0';
        break;
    case SlotKind::kRaw: {
        size_t n = len < size_t(s.width) ? len : size_t(s.width);
        memcpy(dest, text, n);
        break;
    }
    }
}

// The same for one '|'-ended column, copied while its end is looked for:
// one pass over the bytes, without a search and a copy call per column.
// Returns where the column ends (its separator, or the end of the line).
const char* FillColumn(const Slot& s, const char* p, const char* end, char* out) {
    char* dest = out + s.offset;
    const size_t keep = s.kind == SlotKind::kText ? size_t(s.width - 1)
                        : s.kind == SlotKind::kChar ? 1
                                                    : size_t(s.width);
    size_t n = 0;
    for (; p < end && *p != '|'; ++p)
        if (n < keep) dest[n++] = *p;
    if (s.kind == SlotKind::kText || (s.kind == SlotKind::kChar && n == 0)) dest[n] = '\0';
    return p;
}

}  // namespace

const LineLayout& ParticipantLayout() { return kParticipant; }
const LineLayout& ContractLayout() { return kContract; }
const LineLayout& SpdContractLayout() { return kSpd; }
const LineLayout& CrossCurrLayout() { return kCross; }

int ParseLine(const LineLayout& layout, std::string_view line, char* out) {
    memset(out, ' ', layout.lineSize);
    if (line.find('|') == std::string_view::npos) return 0;
    const char* p = line.data();
    const char* const end = p + line.size();
    int reached = 0;
    bool ended = true;  // every column so far ended by a separator
    for (int col = 0; col < layout.columnCount; ++col) {
        if (p == end) {  // no column left: the slot stays blank
            ended = false;
            break;
        }
        const char* bar = FillColumn(layout.columns[col], p, end, out);
        reached = col + 1;
        if (bar == end) {  // the unterminated rest of a short line was this column
            ended = false;
            break;
        }
        p = bar + 1;
    }
    if (ended) {
        // Every column was ended by a separator: the rest is the tail, even
        // when empty (an empty delete flag is then a zero, which is refused).
        Fill(layout.tail, p, size_t(end - p), out);
        reached = layout.columnCount + 1;
    }
    if (&layout == &kContract) {
        if (reached >= 7) {
            CopyTextTrimmed(out + 21, 11, out, 503, 11);
        }
        out[472] = '\0';  // column 64 is never carried
    }
    return reached;
}

}  // namespace masterline
