// The conversion of short comma-separated order lines (twelve fields) into
// normal order lines, each refused line marked with its first error.
#include <string>
#include <vector>

#include "common/CMarketSession.h"
#include "offline/COfflnOrdHelperFO.h"
#include "offline/OfflineCodes.h"
#include "offline/OfflineLines.h"
#include "offline/TextIds.h"
#include "orderentry/OrderEntryTexts.h"
#include "platform/sys/FileSystem.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

using namespace offline::codes;

namespace {

constexpr size_t kFields = 12;
// Twelve fields are separated by eleven commas; a line with fewer is reported as empty, one with
// more as having too many fields.
constexpr size_t kCommas = kFields - 1;
constexpr int kFirstOptionCode = 1001;

// This decides when an empty field is an error. The length limit applies whatever the value here.
enum Needed { kAlways, kForOptions, kForClients };

// The twelve input fields in order: the longest text each takes, when it
// must be there, and the errors of a text too long and of one missing.
struct InputField {
    size_t limit;
    Needed needed;
    int32_t tooLong;
    int32_t missing;
};
// The row order is the order of the input's fields. The index constants below and the f[0] to
// f[11] of BuildConvertedLine depend on it, so a row moved here must be moved there too.
constexpr InputField kInputFields[kFields] = {
    {1, kAlways, kConvBuySellTooLong, kConvBuySellMissing},
    {6, kAlways, kConvInstrumentTooLong, kConvInstrumentMissing},
    {10, kAlways, kConvSymbolTooLong, kConvSymbolMissing},
    {9, kAlways, kConvExpiryTooLong, kConvExpiryMissing},
    {11, kForOptions, kConvStrikeTooLong, kConvStrikeMissing},
    {2, kForOptions, kConvOptionTypeTooLong, kConvOptionTypeMissing},
    {12, kAlways, kConvPriceTooLong, kConvPriceMissing},
    {9, kAlways, kConvQuantityTooLong, kConvQuantityMissing},
    {1, kAlways, kConvProCliInvalid, kConvProCliMissing},
    {12, kForClients, kConvParticipantTooLong, kConvParticipantMissing},
    {10, kForClients, kConvAccountTooLong, kConvAccountMissing},
    {1, kAlways, kConvColFlagTooLong, kConvColFlagMissing},
};
// Zero-based rows of kInputFields that ConvertFields treats in a special way.
enum : size_t { kProCliField = 8, kParticipantField = 9, kAccountField = 10 };

// Strips blanks alone; a tab stays part of the text. The last search cannot fail, since a
// non-blank character has been found by then.
std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The input's name with "_conv" before its extension.
std::string ConvertedName(const std::string& path) {
    // The last dot counts: "a.b.txt" becomes "a.b_conv.txt".
    const size_t dot = path.rfind('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + "_conv.txt";
}

// One input line's fields as they go into the output, and its first error.
int32_t ConvertFields(const std::string& text, const std::string& member, std::vector<std::string>& out) {
    // Holds the first error found. Each later check tests for 0 before setting it, and the work
    // goes on after an error so that the output line still shows the fields that could be read.
    int32_t error = 0;
    size_t commas = 0;
    std::string content;
    // Commas are counted apart from the other text, so a line of eleven commas and blanks is also
    // reported as empty.
    for (char c : text) {
        if (c == ',') ++commas;
        else if (c != '\r' && c != '\n') content.push_back(c);
    }
    if (Trim(content).empty() || commas < kCommas) error = kConvEmptyLine;
    else if (commas > kCommas) error = kConvTooManyFields;

    std::vector<std::string> raw(kFields);
    size_t at = 0;
    // The bound is <= so that a field after a trailing comma is still read, as empty text. For
    // "1,A" the position goes 0, 2, 4 and the loop stops at 4; the remaining fields stay empty.
    for (size_t i = 0; i < kFields && at <= text.size(); ++i) {
        // The last field takes the rest of the line, further commas included.
        const size_t comma = i + 1 < kFields ? text.find(',', at) : std::string::npos;
        const size_t end = comma == std::string::npos ? text.size() : comma;
        raw[i] = Trim(text.substr(at, end - at));
        at = end + 1;
    }
    // The instrument's code decides whether the strike and the option type are required.
    const bool option = CUtility::LookupNameCode(raw[1]) >= kFirstOptionCode;
    const bool pro = raw[kProCliField] == "1";
    const bool client = raw[kProCliField] == "2";
    // Each field starts empty, so one skipped below with continue goes out empty.
    out.assign(kFields, std::string());
    for (size_t i = 0; i < kFields; ++i) {
        const InputField& f = kInputFields[i];
        if (pro && i == kParticipantField) {
            out[i] = member.substr(0, 5);  // whatever the field holds
            continue;
        }
        if (pro && i == kAccountField) {
            // ValidateOrderLine refuses an account on a line with flag 1, so the text is reported
            // and left out of the output.
            if (!raw[i].empty() && error == 0) error = kConvAccountForPro;
            continue;
        }
        // A text too long is dropped, not cut, so no shortened symbol or quantity reaches the
        // output.
        if (raw[i].size() > f.limit) {
            if (error == 0) error = f.tooLong;
            continue;
        }
        out[i] = raw[i];
        const bool needed = f.needed == kAlways || (f.needed == kForOptions && option) ||
                            (f.needed == kForClients && client);
        if (error == 0 && needed && raw[i].empty()) error = f.missing;
        // Reached with error 0 only for a filled field: "3" is invalid here, while an empty one
        // was reported as missing just above.
        if (error == 0 && i == kProCliField && !pro && !client) error = kConvProCliInvalid;
    }
    return error;
}

}  // namespace

// Expects the twelve fields in the order of kInputFields, as ConvertFields leaves them. The line
// is blanked first, so slots with no input field, such as the trigger price, keep what BlankLine
// gave them.
OFF_LINE_ORDER_FO COfflnOrdHelperFO::BuildConvertedLine(const std::vector<std::string>& f, const std::string& resultText) {
    OFF_LINE_ORDER_FO line;
    offline::BlankLine(line);
    offline::PutSlot(line.RecordTag, "1");
    // The values the short format does not carry. They are among those ValidateOrderLine accepts,
    // and instruction 1 goes with a blank good-till slot.
    line.OpenClose[0] = 'O';
    line.CoverUncover[0] = 'U';
    offline::PutSlot(line.BookType, "1");
    line.MitFlag[0] = '0';
    offline::PutSlot(line.Instruction, "1");
    offline::PutSlot(line.BuySell, f[0]);
    offline::PutSlot(line.InstrumentName, f[1]);
    offline::PutSlot(line.Symbol, f[2]);
    offline::PutSlot(line.ExpiryDate, f[3]);
    offline::PutSlot(line.StrikePrice, f[4]);
    offline::PutSlot(line.OptionType, f[5]);
    offline::PutSlot(line.Price, f[6]);
    offline::PutSlot(line.Quantity, f[7]);
    offline::PutSlot(line.ProCli, f[8]);
    offline::PutSlot(line.Participant, f[9]);
    offline::PutSlot(line.AccountNo, f[10]);
    offline::PutSlot(line.ColFlag, f[11]);
    offline::PutSlot(line.ResultText, resultText);
    return line;
}

// Reads the whole input before writing anything. A refused line does not stop the conversion: it
// goes out with its mark, and the result is still kOfflnOk. The count stays 0 unless both files
// were written.
int COfflnOrdHelperFO::ConvertOrderFile(const std::string& path, int& count) {
    count = 0;
    platform::CrtFilePtr input(platform::OpenFile(path, platform::kFileRead | platform::kFileText));
    if (!input) return kOfflnCannotOpen;
    if (!CUtility::HasFileExtension(path, {".txt"})) return kOfflnNotTextFile;
    const std::string member = MemberId();
    std::string output, kept, text;
    int lines = 0;
    bool anyError = false;
    while (offline::ReadFileLine(input.get(), text)) {
        std::vector<std::string> fields;
        const int32_t error = ConvertFields(text, member, fields);
        std::string mark;
        if (error != 0) {
            // After the loop this holds the error of the last refused line, while each line
            // carries its own in its mark.
            m_nErrorCode = error;
            anyError = true;
            char slot[12];
            offline::PutErrorMark(slot, error);
            mark = localdb::TrimmedField(slot);
        }
        const OFF_LINE_ORDER_FO line = BuildConvertedLine(fields, mark);
        output.append(reinterpret_cast<const char*>(&line), sizeof line);
        kept += text + "\n";
        ++lines;
    }
    // The input is closed before the same path is replaced below; Windows can refuse to replace a
    // file that is still open.
    input.reset();
    // The output is written whole (binary: one CR LF a line), then the input
    // takes back its lines; a failure of either leaves no converted file.
    const std::string converted = ConvertedName(path);
    // An input without lines produces no converted file.
    if (lines > 0 && !offline::ReplaceFileWhole(converted, output, false, Writer())) {
        platform::DeleteFile(converted);
        return kOfflnCannotOpen;
    }
    if (!offline::ReplaceFileWhole(path, kept, true, Writer())) {
        platform::DeleteFile(converted);
        return kOfflnCannotOpen;
    }
    count = lines;
    m_FileName = path;
    AfxMessageBox(orderentry::StringText(anyError ? kTextRecordFieldsError : kTextConversionComplete), MB_OK);
    return kOfflnOk;
}
