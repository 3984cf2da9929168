#pragma once
// Splits one master-file line at its '|' separators into the fixed slots of a
// parsed line (MasterLineFields.h reads fields back out of such a buffer).
// Master files come from outside: every copy is bounded by its slot.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "localdb/MasterLineFields.h"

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
int ParseLine(const LineLayout& layout, std::string_view line, char* out);

}  // namespace masterline
