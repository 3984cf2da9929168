// The fixed-width offline lines as text: their slots in order, a blank line,
// a line read from a file into its slots, texts into and out of a slot, and
// the result marks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/FieldText.h"
#include "offline/CloseoutRecords.h"
#include "offline/OfflineRecords.h"

namespace offline {

// The mark of an order handed to the host whose outcome has not come yet.
inline constexpr const char* kSentMark = "SENT";
inline constexpr const char* kErrorMark = "ERR #";

// One field of a line: its position, its width, and whether it is a single
// character (read as the character after the comma, the next one being taken
// as the separator whatever it is).
struct LineSlot {
    uint16_t at;
    uint8_t width;
    bool single;
};

// A blank line of the kind: every field blank, the commas and the CR LF set.
void BlankLine(OFF_LINE_ORDER_FO& line);
void BlankLine(SPD_OFF_LINE_ORDER& line);
void BlankLine(CLOSEOUT_OFF_LINE_ORDER_FO& line);

// A line read from a file (its line end cut) into a blank line: the fields in
// order between commas, each cut at its slot's width; fields past the end of
// the text stay blank. The record tag's blank first character becomes '1'.
void ParseLine(const std::string& text, OFF_LINE_ORDER_FO& line);
void ParseLine(const std::string& text, SPD_OFF_LINE_ORDER& line);
void ParseLine(const std::string& text, CLOSEOUT_OFF_LINE_ORDER_FO& line);

// A text into a slot, left-aligned, blank-filled and cut at its width.
void PutSlot(char* slot, size_t width, const std::string& text);
template <size_t N>
void PutSlot(char (&slot)[N], const std::string& text) {
    PutSlot(slot, N, text);
}
// The slot's text with every blank removed.
std::string SlotTextNoBlanks(const char* slot, size_t width);

// "ERR #" and the code into a result slot.
void PutErrorMark(char (&resultText)[12], int32_t code);
// Whether a line's results say that its order was handed over: an order
// number, or the mark of an order in flight.
bool HoldsPlacedResult(const char (&orderNumber)[16], const char (&resultText)[12]);

// A decimal text in a slot, trailing blanks cut: 1 to 12 characters of
// digits with at most one point that is not the last (after a leading minus
// when sign is set). Decimals beyond `decimals` are cut from the slot (blanks
// in their place), and the text still passes.
bool CheckDecimalSlot(char* slot, size_t width, bool sign, int decimals);
// Every byte of the line is printable ASCII (0x20 to 0x7E), but those of the
// skipped field.
bool HasOnlyPrintableText(const char* line, size_t size, size_t skipAt, size_t skipWidth);

}  // namespace offline
