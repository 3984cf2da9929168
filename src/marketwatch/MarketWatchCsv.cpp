// The market watch's comma-separated files: fields, lines, the import file's
// titles and records, record fields by title and the error log's entries.
#include "marketwatch/MarketWatchCsv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/CUtility.h"
#include "runtime/DateText.h"

namespace mwcsv {

const char* const kImportErrorText = "\nSecurity does not exist.(Check if insufficient data to Import )\n";

// The "'" goes in before the quoting test, so it ends up inside the quotes: =A,B is written as
// "'=A,B", and a"b as "a""b". Unprefixed takes the mark off again on import.
std::string WriteField(const std::string& text) {
    std::string v = text;
    if (!v.empty() && (v[0] == '=' || v[0] == '+' || v[0] == '@')) v.insert(v.begin(), '\'');
    if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
    std::string q = "\"";
    for (char c : v) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

// An empty last field still leaves its comma: "a" and "" give "a,", which SplitLine reads back as
// one field and one comma.
std::string WriteLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += ',';
        line += WriteField(fields[i]);
    }
    return line + "\n";
}

// Follows the quotes byte by byte, so a line feed inside a quoted field stays in the line. The
// line comes back with its quotes but without its final feed. kEnd means that no byte was left; an
// empty line is kLine with empty text.
LineReader::Result LineReader::Next(std::string& line, bool& endedByFeed) {
    line.clear();
    endedByFeed = false;
    bool inQuotes = false, fieldStart = true, closing = false, tooLong = false, any = false;
    for (int c = m_Next(); c >= 0; c = m_Next()) {
        any = true;
        const char ch = static_cast<char>(c);
        // A quote inside quotes either ends the field or is half of a doubled one, and only the
        // next byte tells. A second quote keeps inQuotes set; another byte clears it first, so a
        // comma or line feed right after the closing quote separates again.
        if (closing) {  // the character after a quote inside quotes
            closing = false;
            if (ch != '"') inQuotes = false;
        } else if (inQuotes && ch == '"') {
            closing = true;
        } else if (!inQuotes && ch == '"' && fieldStart) {
            inQuotes = true;
        }
        // A too long line is cut at its next line feed, quoted or not.
        if (ch == '\n' && (!inQuotes || tooLong)) {
            endedByFeed = true;
            return tooLong ? kTooLong : kLine;
        }
        // A quote opens a field only at the start of the line or straight after a comma outside
        // quotes; in ab"c it is plain text.
        fieldStart = !inQuotes && ch == ',';
        if (tooLong) continue;
        // Exactly 4096 bytes still fit. Past that the text is dropped but reading goes on, so the
        // next call starts on a new line and not in the middle of this one.
        if (line.size() >= kMaxLineBytes) {
            tooLong = true;
            line.clear();
            continue;
        }
        line += ch;
    }
    if (!any) return kEnd;
    return tooLong ? kTooLong : kLine;
}

// Compare the widths of lines by commas, not by the size of the result: "a,b," and "a,b,c" both
// have two commas but give two and three fields.
std::vector<std::string> SplitLine(std::string_view line, int* commas) {
    std::vector<std::string> fields;
    std::string field;
    bool inQuotes = false, quoted = false;
    int count = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (inQuotes) {
            if (ch == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else if (!(ch == '\r' && i + 1 < line.size() && line[i + 1] == '\n')) {
                field += ch;  // a text-mode file's CR LF is the line break that was written
            }
        } else if (ch == ',') {
            fields.push_back(std::move(field));
            field.clear();
            quoted = false;
            ++count;
        } else if (ch == '"' && field.empty() && !quoted) {
            // quoted lasts until the next comma. After an empty "" the field is still empty, and
            // without the flag a further quote would open it again.
            inQuotes = quoted = true;
        } else if (ch != '\r' && ch != '\n') {
            field += ch;
        }
    }
    if (!field.empty()) fields.push_back(std::move(field));
    if (commas) *commas = count;
    return fields;
}

// A repeated title counts once and the match is exact, so 4 means that all four are present.
int CountImportTitles(const std::vector<std::string>& titles) {
    int n = 0;
    for (const char* key : {"Mkt", "Instrument", "Symbol", "Expiry"})
        n += std::find(titles.begin(), titles.end(), key) != titles.end();
    return n;
}

// The first line that is not too long is taken as the title line, and its commas set the width
// that records must have. Too long lines before it are not counted in skipped. An empty source
// leaves no titles and so ends as kInsufficientTitles.
ImportFile ReadImportFile(LineReader& reader) {
    ImportFile file;
    std::string line;
    bool fed = false;
    LineReader::Result r = reader.Next(line, fed);
    while (r == LineReader::kTooLong) r = reader.Next(line, fed);
    int titleCommas = 0;
    if (r == LineReader::kLine) file.titles = SplitLine(line, &titleCommas);
    if (CountImportTitles(file.titles) < 4) {
        file.status = ImportFile::kInsufficientTitles;
        return file;
    }
    while (static_cast<int>(file.records.size()) < kMaxRecords) {
        r = reader.Next(line, fed);
        if (r == LineReader::kEnd) break;
        if (r == LineReader::kTooLong) {
            ++file.skipped;
            continue;
        }
        int commas = 0;
        std::vector<std::string> fields = SplitLine(line, &commas);
        // An empty line has no commas but is exempt from the width check: it is kept as a record,
        // so later records keep their numbers.
        const bool emptyLine = line.find_first_not_of("\r\n") == std::string::npos;
        if (!emptyLine && commas != titleCommas) {
            ++file.skipped;
            continue;
        }
        const auto filled = std::count_if(fields.begin(), fields.end(), [](const std::string& f) { return !f.empty(); });
        // One filled field is not enough for a record: under three titles' commas "N,," is blank
        // too. The index is taken before the push, so it is the record's own.
        if (emptyLine || filled <= 1) file.blanks.push_back(static_cast<int>(file.records.size()));
        file.records.push_back(std::move(fields));
    }
    // Blank records count here, so titles followed by empty lines alone still give kOk.
    if (file.records.empty()) file.status = ImportFile::kNoRecords;
    return file;
}

ImportFile ReadImportText(std::string_view text) {
    size_t at = 0;
    // Without the cast a byte of 0xFF could turn into -1 where char is signed and end the reading
    // early.
    LineReader reader([&]() { return at < text.size() ? static_cast<unsigned char>(text[at++]) : -1; });
    return ReadImportFile(reader);
}

int BookLetterToType(const std::string& letter) { return CUtility::BookTypeLetterToCode(letter); }

namespace {

// Clears the whole field first, then copies at most width bytes and never into the last one, so
// the field is zero padded and terminated.
void PutCut(char* out, size_t size, size_t width, const std::string& text) {
    std::memset(out, 0, size);
    std::memcpy(out, text.data(), std::min({text.size(), width, size - 1}));
}

std::string Cut(const std::string& text, size_t width) { return text.substr(0, width); }

// Our own export puts "'" before a text that a spreadsheet would run.
std::string Unprefixed(const std::string& text) {
    if (text.size() >= 2 && text[0] == '\'' && (text[1] == '=' || text[1] == '+' || text[1] == '@'))
        return text.substr(1);
    return text;
}

// Returns 0, which stands for no strike, for empty, negative or non-numeric text and for values
// above INT32_MAX.
int32_t ReadStrike(const std::string& text) {
    std::string t = text.substr(0, 16);
    if (t.empty()) return 0;
    CUtility::ToImpliedDecimalText(t);
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good strike.
    errno = 0;
    const long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno || v < 0 || v > INT32_MAX) return 0;
    return static_cast<int32_t>(v);
}

// The first call only tests that the text is a date, and its value is not used; the second makes
// the time that is stored. Results below 1 become -1, the mark for no expiry.
int32_t ReadExpiry(const std::string& text) {
    const std::string t = text.substr(0, 9);
    int32_t check = 0;
    if (!runtime::ExchTimeOfDateText(t.c_str(), check)) return -1;
    const int32_t when = CUtility::ExpiryTextToExchTime(t.c_str());
    return when < 1 ? -1 : when;
}

// strnlen keeps the read inside a field that is full and has no terminator. Only trailing spaces
// go; a field of spaces gives "".
std::string Trimmed(const char* field, size_t size) {
    std::string s(field, strnlen(field, size));
    const size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

}  // namespace

// Fields are matched to titles by position, and one that SplitLine dropped at the end reads as
// empty. As an empty key field stops the loop, titles to its left have been read and those to its
// right keep their defaults.
ImportRecord ReadRecord(const std::vector<std::string>& titles, const std::vector<std::string>& fields) {
    ImportRecord rec;
    rec.key.expiry = -1;
    for (size_t i = 0; i < titles.size(); ++i) {
        const std::string& title = titles[i];
        const std::string value = i < fields.size() ? Unprefixed(fields[i]) : std::string();
        if (title == "Mkt") {
            if (value.empty()) break;
            rec.type = BookLetterToType(value);
        } else if (title == "Instrument") {
            if (value.empty()) break;
            rec.instrument = Cut(value, 6);
            PutCut(rec.key.instrument, sizeof rec.key.instrument, 6, value);
        } else if (title == "Symbol") {
            if (value.empty()) break;
            // The same text is kept at two widths: 10 characters for the symbol and the key, 22
            // for the asset name.
            rec.symbol = Cut(value, 10);
            rec.assetName = Cut(value, 22);
            PutCut(rec.key.symbol, sizeof rec.key.symbol, 10, value);
        } else if (title == "Expiry") {
            rec.expiryText = Cut(value, 16);
            rec.key.expiry = value.empty() ? -1 : ReadExpiry(value);
        } else if (title == "Strike") {
            rec.key.strike = ReadStrike(value);
        } else if (title == "Option Type") {
            PutCut(rec.key.option_type, sizeof rec.key.option_type, 2, value);
        } else if (title == "CA") {
            // Levels 1 to 99 are kept and the rest become 0: "12" gives 12, while "12345" is cut
            // to "1234" and gives 0.
            const long level = std::strtol(value.substr(0, 4).c_str(), nullptr, 10);
            rec.key.ca_level = static_cast<int16_t>(level > 0 && level < 100 ? level : 0);
        } else if (title == "Match Type") {
            rec.match = CUtility::NorDirPvrToCode(value);
        }
    }
    return rec;
}

// Absent fields keep their commas, so columns stay in place: instrument FUTIRC and symbol ABC
// alone give "FUTIRC,ABC,,NULL,,,".
std::string ImportErrorEntry(int result, const CONTRACT_KEY& key) {
    std::string entry;
    auto add = [&](const std::string& field) { entry += field + ","; };
    add(Trimmed(key.instrument, sizeof key.instrument));
    add(Trimmed(key.symbol, sizeof key.symbol));
    add(Trimmed(key.series, sizeof key.series));
    if (key.expiry > 0) {
        char date[12] = {};
        CUtility::ExchTimeToDateTimeText(key.expiry, date, nullptr);
        add(Trimmed(date, sizeof date));
    } else {
        add("NULL");
    }
    add(Trimmed(key.option_type, sizeof key.option_type));
    if (key.strike > 0) {
        char price[24];
        std::snprintf(price, sizeof price, "%.4f", key.strike / CUtility::kCdPriceScale);
        add(price);
    } else {
        add("");
    }
    // The message brings its own line feeds; for other results the entry ends at its last comma.
    if (result == -1) entry += kImportErrorText;
    return entry;
}

}  // namespace mwcsv
