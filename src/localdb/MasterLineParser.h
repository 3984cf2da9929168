#pragma once
// Splits one master-file line at its '|' separators into the fixed slots of a
// parsed line, and reads fields back out of such a buffer. Master files come
// from outside: every copy and every read is bounded by its slot.

#include <cstddef>
#include <cstdint>
#include <string>

namespace masterline {

enum class SlotKind : uint8_t {
    kText,  // keeps width - 1 characters and a terminating zero
    kChar,  // keeps the first character, no zero (an empty column gives 0)
    kRaw,   // keeps width characters, not zero-ended
};

struct Slot {
    int16_t offset;
    int16_t width;
    SlotKind kind;
};

struct LineLayout {
    const Slot* columns;   // one slot per '|'-ended column, in file order
    int columnCount;
    Slot tail;             // what follows the last separator
    size_t lineSize;
};

const LineLayout& ParticipantLayout();
const LineLayout& ContractLayout();
const LineLayout& SpdContractLayout();
const LineLayout& CrossCurrLayout();

// Fills `out` (layout.lineSize bytes) from `line`, which carries no line end.
// Returns the number of columns the line reached (the tail counts as one
// more); 0 when the line holds no '|' (then `out` is left blank-filled).
int ParseLine(const LineLayout& layout, const std::string& line, char* out);

// Bounded field reads of a parsed line: at most `width` bytes from `pos`,
// stopping at a zero.
std::string Text(const char* buf, int pos, int width);
std::string TextTrimmed(const char* buf, int pos, int width);
// The text with every blank removed.
std::string TextNoBlanks(const char* buf, int pos, int width);
int32_t Decimal(const char* buf, int pos, int width);
double Real(const char* buf, int pos, int width);

// Copies `text` into dest[size]: zero-filled, at most size - 1 characters
// (size characters when `allowFull`), so the field is always zero-ended
// unless the caller asks for the full width.
void CopyField(char* dest, size_t size, const std::string& text, bool allowFull = false);

}  // namespace masterline
