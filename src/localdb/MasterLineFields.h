#pragma once
// Reads the fields of a parsed master-file line (the fixed slots the upload's
// parser fills) and copies texts into record fields; the database's writers
// and the upload both read lines through these. Every read is bounded by its
// field.

#include <cstddef>
#include <cstdint>
#include <string>

namespace masterline {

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
// CopyField(dest, size, Text(...)), CopyField(dest, size, TextTrimmed(...))
// and CopyField(dest, size, TextNoBlanks(...)) without the string between:
// a contract line has some twenty texts.
void CopyText(char* dest, size_t size, const char* buf, int pos, int width);
void CopyTextTrimmed(char* dest, size_t size, const char* buf, int pos, int width);
void CopyTextNoBlanks(char* dest, size_t size, const char* buf, int pos, int width);

}  // namespace masterline
