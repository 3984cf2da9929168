// The market watch's comma-separated files without a window: the fields and
// lines that an export writes, the reading of an import file into titles and
// records, the record's fields by title, and the text of an import error
// log entry. The view's export, import and their tests and fuzzing use these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "marketwatch/CMarketWatch.h"

namespace mwcsv {

constexpr size_t kMaxLineBytes = 4096;  // a longer line is skipped
constexpr int kMaxRecords = 500;

// A field as written: quoted when it holds a comma, a quote or a line break;
// a text starting with "=", "+" or "@" gets a leading "'" so that a
// spreadsheet shows it instead of running it.
std::string WriteField(const std::string& text);
// The fields joined by commas, with the line feed.
std::string WriteLine(const std::vector<std::string>& fields);

// Reads lines from a byte source (next() gives a byte or -1 at the end). A
// line ends at a line feed outside quotes; one longer than kMaxLineBytes is
// read to its end and reported as too long.
class LineReader {
public:
    enum Result { kLine, kTooLong, kEnd };
    explicit LineReader(std::function<int()> next) : m_Next(std::move(next)) {}
    // endedByFeed tells a last line without a line feed apart.
    Result Next(std::string& line, bool& endedByFeed);

private:
    std::function<int()> m_Next;
};

// The fields of a line split at the commas outside quotes; quotes are
// removed ("" inside a quoted field is one quote), carriage returns and line
// feeds outside quotes dropped, and a CR LF inside quotes read as LF. Empty
// fields are kept; a last field after the final comma only when it is not
// empty. commas gets the separators.
std::vector<std::string> SplitLine(std::string_view line, int* commas = nullptr);

// What an import file holds.
struct ImportFile {
    enum Status { kOk, kInsufficientTitles, kNoRecords };
    Status status = kOk;
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> records;
    std::vector<int> blanks;  // record numbers of blank records, ascending
    int skipped = 0;          // lines with another count of commas, or too long
};
// The titles among "Mkt", "Instrument", "Symbol" and "Expiry".
int CountImportTitles(const std::vector<std::string>& titles);
// Reads the title line and up to kMaxRecords records.
ImportFile ReadImportFile(LineReader& reader);
ImportFile ReadImportText(std::string_view text);

// One record's fields read by their titles (each cut to its key's width).
struct ImportRecord {
    int type = -1;          // the book letter's row type, -1 unknown
    CONTRACT_KEY key{};     // series empty; expiry -1 and strike 0 when none
    std::string instrument; // spread and cross-currency lookups
    std::string symbol;
    std::string expiryText; // up to 16 characters
    std::string assetName;  // up to 22 characters
    int match = 0;          // "NOR" 1, "DIR" 2, "PVR" 3, else 0
};
// "N", "O", "D", "A" give 1-4, "S" 5, "T" 6, "C" 7; anything else -1.
int BookLetterToType(const std::string& letter);
// Reads the fields in title order; an empty "Mkt", "Instrument" or "Symbol"
// ends the reading, so the fields after it stay empty.
ImportRecord ReadRecord(const std::vector<std::string>& titles, const std::vector<std::string>& fields);

// The error log's entry of a key: the trimmed key fields, the expiry as
// "DDMMMYYYY" or "NULL", the strike as a price (empty when none), each with a
// comma after it, then the message when result is -1.
std::string ImportErrorEntry(int result, const CONTRACT_KEY& key);
extern const char* const kImportErrorText;

}  // namespace mwcsv
