// The fixed code tables shared by windows, slips, reports and the host
// message formatter: book types, market types and status letters, the
// three-letter codes, collateral and upload texts, price-scale groups.
#include <cstring>

#include "common/OrderKinds.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeTexts.h"
#include "runtime/TextIds.h"

namespace {

// Book type texts: names 61537-61541 and letters 61542-61546 stand for
// all, normal, odd lot, retail debt and auction.
constexpr UINT kBookNameIds[] = {kTextBookTypeAll, kTextBookTypeNormal, kTextBookTypeOddLot, kTextBookTypeRetailDebt,
                                 kTextBookTypeAuction};
// These letters, the names above and the codes below are matched by index, so an entry added to
// one array needs its partner at the same place in the others.
constexpr UINT kBookLetterIds[] = {kTextBookLetterL, kTextBookLetterN, kTextBookLetterO, kTextBookLetterD,
                                   kTextBookLetterA};
// Apart from 9 for all, these are book type numbers as GetBookTypeAbbrev uses them: 1 regular lot,
// 5 odd lot, 6 retail debt, 7 auction.
constexpr int kBookTextCodes[] = {9, 1, 5, 6, 7};

// The one-letter texts of book types 1 to 7.
const char* BookLetter(int bookType) {
    // This numbering differs from BookTypeTextToCode: the letter O belongs to type 2 here but
    // gives code 5 there, so the two look-ups can't stand in for each other.
    switch (bookType) {
        case 1: return runtime::Text(kTextBookLetterN);
        case 2: return runtime::Text(kTextBookLetterO);
        case 3: return runtime::Text(kTextBookLetterD);
        case 4: return runtime::Text(kTextBookLetterA);
        case 5: return "S";
        case 6: return "T";
        case 7: return "C";
        default: return "";
    }
}

// strncpy leaves a text that is too long without a NUL, hence the last line. It also fills a short
// one with zeros, so the buffer must really have the full size.
void CopyText(char* buffer, const char* text, size_t size) {
    std::strncpy(buffer, text, size - 1);
    buffer[size - 1] = '\0';
}

}  // namespace

// Takes either the full name or the letter, compared exactly, and gives -1 when neither is in the
// tables.
int CUtility::BookTypeTextToCode(const std::string& text) {
    for (size_t i = 0; i < std::size(kBookNameIds); ++i)
        if (text == runtime::Text(kBookNameIds[i]) || text == runtime::Text(kBookLetterIds[i]))
            return kBookTextCodes[i];
    return -1;
}

// The variant matters for type 3 alone, where 1 selects the market-if-touched text over stop loss.
void CUtility::GetBookTypeAbbrev(int bookType, int stopLossVariant, char* buffer) {
    UINT id = 0;
    switch (bookType) {
        case 1: id = kTextRegularLotAbbr; break;
        case 2: id = kTextSpecialTermsAbbr; break;
        case 3: id = stopLossVariant == 1 ? kTextMarketIfTouchedAbbr : kTextStopLossAbbr; break;
        case 4: id = kTextNegotiatedAbbr; break;
        case 5: id = kTextOddLotAbbr; break;
        case 6: id = kTextRetailDebtAbbr; break;
        case 7: id = kTextAuctionAbbr; break;
        default: return;  // the buffer stays as it was
    }
    // Three characters and the NUL are the most that fit the four bytes the caller must provide.
    CopyText(buffer, runtime::Text(id), 4);
}

void CUtility::GetBookTypeShortName(int bookType, char* buffer) {
    switch (bookType) {
        // These types ignore the variant, so 0 is as good as any. Types 3 and 4 go to the default
        // branch, which keeps the caller's text; the buffer must therefore hold readable text on
        // entry.
        case 1: case 2: case 5: case 6: case 7: GetBookTypeAbbrev(bookType, 0, buffer); return;
        default:
            // At most four characters stay; a longer text holds a fifth byte.
            if (strnlen(buffer, 4) == 4) buffer[4] = '\0';
    }
}

std::string CUtility::GetBookTypeLetter(int bookType) { return BookLetter(bookType); }

// Searches through BookLetter itself, so it stays the inverse of GetBookTypeLetter when a letter
// changes; if two types shared a letter, the lower would win.
int CUtility::BookTypeLetterToCode(const std::string& letter) {
    for (int type = 1; type <= 7; ++type)
        if (letter == BookLetter(type)) return type;
    return -1;
}

// The assignment replaces the whole map, so a second call does no harm. "Stop Loss" and "SL/MIT"
// share code 3, which means a code can't be turned back into one name.
void CUtility::FillBookTypeNames() {
    BookTypeNames = {{"ALL", 0},        {"Regular Lot", 1}, {"Special Terms", 2}, {"Stop Loss", 3}, {"SL/MIT", 3},
                     {"Negotiated", 4}, {"Odd Lot", 5},     {"Retail Debt", 6},   {"Auction", 7}};
}

// Zero answers both "ALL" and a name that isn't in the map, and so also any name looked up before
// the map is filled.
int CUtility::BookTypeNameToCode(const std::string& name) const {
    const auto it = BookTypeNames.find(name);
    return it == BookTypeNames.end() ? 0 : it->second;
}

// Types 0 to 4 share group 1, and 5, 6 and 7 become 2, 3 and 4. Zero means no group.
int CUtility::GetTypeGroup(int bookType) {
    if (bookType >= 0 && bookType <= 4) return 1;
    if (bookType >= 5 && bookType <= 7) return bookType - 3;
    return 0;
}

// Same mapping as GetTypeGroup except at the edges: type 0 has no market here, and -1 marks what
// can't be mapped.
int CUtility::GetMarketType(int16_t bookType) {
    if (bookType >= 1 && bookType <= 4) return 1;
    if (bookType >= 5 && bookType <= 7) return bookType - 3;
    return -1;
}

void CUtility::GetMarketStatusLetter(int status, int selector, char* buffer) {
    UINT id = 0;
    if (selector == 1) {
        constexpr UINT ids[] = {kTextMarketStatusP, kTextMarketStatusO, kTextMarketStatusS, kTextMarketStatusX};
        // Statuses index the table from 1, so the four entries must keep the order of the status
        // constants.
        if (status >= marketstatus::kPreOpen && status <= marketstatus::kPostClose) id = ids[status - 1];
    } else if (selector == 0) {
        // The zero entry leaves the second status without a letter, and the buffer then gets an
        // empty text.
        constexpr UINT ids[] = {kTextAuctionStatusP, 0, kTextAuctionStatusS, kTextAuctionStatusP};
        if (status >= marketstatus::kPreOpen && status <= marketstatus::kPostClose) id = ids[status - 1];
    }
    // Any other selector or status also ends here with an empty text, so old content never
    // survives. All 14 bytes are written.
    CopyText(buffer, id != 0 ? runtime::Text(id) : "", 14);
}

// Codes 1 and 2 both give P, so the letter alone doesn't lead back to the code.
char CUtility::TypeCodeToLetter(int code) {
    switch (code) {
        case 1: case 2: return 'P';
        case 3: return 'C';
        case 4: return 'S';
        case 5: return 'M';
        case 6: return 'F';
        case 7: return 'X';
        default: return ' ';
    }
}

// The match is exact, capitals included. Zero stands for no match, and CodeToNorDirPvr turns it
// back into an empty text.
int CUtility::NorDirPvrToCode(const std::string& text) {
    if (text == "NOR") return 1;
    if (text == "DIR") return 2;
    if (text == "PVR") return 3;
    return 0;
}

std::string CUtility::CodeToNorDirPvr(int code) {
    switch (code) {
        case 1: return "NOR";
        case 2: return "DIR";
        case 3: return "PVR";
        default: return "";
    }
}

// The wording for type 0 is left to the caller; an unknown type gives an empty text instead.
std::string CUtility::GetCollateralTypeText(int type, const std::string& textForZero) {
    switch (type) {
        case 0: return textForZero;
        case 1: return "COL";
        case 2: return "BOC";
        case 3: return "BOC-COL";
        default: return "";
    }
}

std::string CUtility::GetUploadStatusText(int code) {
    static const char* const kTexts[] = {
        "",
        "Failed to load file.",
        "Failed to write to file.",
        "Failed to set timer.",
        "Upload process finished. See file for details.",
        "Upload process stopped. See file for details.",
        "Request sent to host.",
        "Waiting for response.",
        "lines processed.",
        "Loading file.",
        "Writing file.",
        "Please wait.",
        "Feature not available for this market.",
        "Upload process finished. Failed to write to file.",
        "Bulk uploading not allowed.",
        "Filename not specified.",
        "Only .txt or .csv are allowed to upload.",
        "Only .txt or .doc are allowed to upload.",
        "Only .txt are allowed to upload.",
        "Only .csv are allowed to upload.",
    };
    // The code is the position in the list, so code 4 is "Upload process finished. See file for
    // details." New texts belong at the end, since an insertion would shift the meaning of later
    // codes.
    if (code < 0 || code >= static_cast<int>(std::size(kTexts))) return "";
    return kTexts[code];
}

void CUtility::GetPriceMultiplier(const std::string& instrumentName, double& factor) {
    static const char* const kGroups[] = {"INSTRA", "INSTRB", "INSTRC", "INSTRD", "INSTRE", "INSTRF"};
    factor = 10000000.0;  // "INSTRG" and every other name
    // The factor grows tenfold with each place in the list: INSTRA gets 10, INSTRC 1000 and INSTRF
    // 1000000. The order of the names therefore sets their scale.
    double f = 10.0;
    for (const char* group : kGroups) {
        if (instrumentName == group) {
            factor = f;
            return;
        }
        f *= 10.0;
    }
}

// INSTRG answers 0 here although GetPriceMultiplier gives it the same factor as unlisted names, so
// this test is about being listed, not about the factor.
int CUtility::HasDefaultPriceScale(const std::string& instrumentName) {
    static const char* const kGroups[] = {"INSTRA", "INSTRB", "INSTRC", "INSTRD", "INSTRE", "INSTRF", "INSTRG"};
    for (const char* group : kGroups)
        if (instrumentName == group) return 0;
    return 1;
}

// Any code but 7 leaves the value alone, so callers can pass every field through without testing
// first.
void CUtility::ClearForDefaultType(int32_t& value, int code) {
    if (code == 7) value = 0;
}

void CUtility::BlankForDefaultType(std::string& text, int code) {
    // Ten blanks, not an empty text, so the field keeps its width.
    if (code == 7) text = "          ";
}
