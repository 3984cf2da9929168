// The session's shared fonts, the expiry colours of contracts and the text
// tables of the combo boxes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "app/CAppSession.h"
#include "app/TextIds.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/sys/OleDate.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"

namespace {

struct FontRow {
    int slot;
    int height;
    int width;
    int weight;
    BYTE italic;
    BYTE pitchAndFamily;
    const char* face;  // null: the default face
};

constexpr FontRow kFontRows[] = {
    {0, 16, 0, 800, 0, FF_ROMAN, "Times New Roman"},
    {1, 14, 0, 700, 0, FF_SWISS, nullptr},
    {2, 12, 0, 500, 0, FF_DECORATIVE, "Verdana"},
    {3, 12, 0, 500, 0, FF_DECORATIVE, "Verdana"},
    {4, 9, 0, 200, 0, FF_ROMAN, "Times New Roman"},
    {5, 12, 0, 500, 0, FF_DECORATIVE, "Verdana"},
    {6, 13, 0, 400, 0, FF_SWISS, "MS Sans Serif"},
    {7, 36, 22, 500, 0, FF_MODERN | FIXED_PITCH, nullptr},
    {8, 1, 0, 400, 0, FF_MODERN | FIXED_PITCH, "MS Sans Serif"},
    {9, 18, 0, 500, 0, FF_DECORATIVE, "Verdana"},
    {10, 40, 0, 800, 0, FF_ROMAN, "Times New Roman"},
    {11, 20, 0, 800, 0, FF_ROMAN, "Times New Roman"},
    {12, 40, 0, 800, 1, FF_ROMAN, "Times New Roman"},
    {13, 12, 0, 400, 0, FF_MODERN | FIXED_PITCH, "Arial"},
    {14, 15, 7, 400, 0, FF_SWISS | FIXED_PITCH, nullptr},
    {16, 18, 6, 900, 0, FF_ROMAN, "MS Sans Serif"},
    {17, 16, 0, 700, 0, FF_MODERN | FIXED_PITCH, "MS Sans Serif"},
};

constexpr int kUserFontSlot = 15;
constexpr COLORREF kNeutral = 0xC3D9DD;

// "MS Sans Serif" is a face of fixed sizes whose smallest is 8 points (13
// pixels high): a smaller height asked of it gets that size, as the face
// gives it, not a font a pixel or two high that the scalable stand-in makes.
constexpr int kSmallestSansSerifHeight = 13;

BOOL MakeFont(CFont& font, int height, int width, int weight, BYTE italic, BYTE pitchAndFamily, const char* face) {
    if (face && std::strcmp(face, "MS Sans Serif") == 0 && height != 0 && std::abs(height) < kSmallestSansSerifHeight)
        height = height < 0 ? -kSmallestSansSerifHeight : kSmallestSansSerifHeight;
    return font.CreateFont(height, width, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitchAndFamily, face ? face : "");
}

}  // namespace

// ---- Fonts -----------------------------------------------------------------------

void CAppSession::CreateFonts() {
    for (CFont*& f : m_Fonts) f = new CFont;
    for (const FontRow& r : kFontRows)
        MakeFont(*m_Fonts[r.slot], r.height, r.width, r.weight, r.italic, r.pitchAndFamily, r.face);
}

void CAppSession::DeleteFonts() {
    for (CFont*& f : m_Fonts) {
        delete f;
        f = nullptr;
    }
}

void CAppSession::CreateUserFont() {
    // The old object goes: windows that still hold its handle keep drawing
    // with the font until they take the new one.
    auto* font = new CFont;
    MakeFont(*font, m_FontSize, 0, 500, 0, FF_DECORATIVE, m_FontName.c_str());
    delete m_Fonts[kUserFontSlot];
    m_Fonts[kUserFontSlot] = font;
}

CFont* CAppSession::GetFontObject(int slot) const {
    return slot >= 0 && slot < kFontSlots ? m_Fonts[slot] : nullptr;
}

HFONT CAppSession::GetFont(int entry) const {
    CFont* f = GetFontObject(entry);
    return f ? static_cast<HFONT>(f->GetSafeHandle()) : nullptr;
}

// ---- Expiry colours ----------------------------------------------------------------

void CAppSession::SetDefaultExpiryColours() {
    static constexpr COLORREF kFirst[3][3] = {
        {0x90C0FA, 0xDDCD93, 0xC7A2B3},
        {0xB5D5FC, 0xE8DEB7, 0xDAC1CC},
        {0xDAEAFD, 0xF4EEDB, 0xECE0E6},
    };
    for (int t = 0; t < kExpiryTriplets; ++t)
        for (int c = 0; c < 3; ++c) m_ExpiryColours[t][c] = t < 3 ? kFirst[t][c] : kNeutral;
}

void CAppSession::BuildExpiryColourMap(const std::vector<int32_t>& expiryDates) {
    for (int32_t d : expiryDates) m_ExpiryColourMap.emplace(d, 0);
    int n = 0;
    for (auto& [date, triplet] : m_ExpiryColourMap) {
        triplet = std::min(n, kExpiryTriplets - 1);
        ++n;
    }
}

COLORREF CAppSession::GetContractColour(int32_t expiryDate, const std::string& instrumentName,
                                        const std::string& optionType) const {
    const auto it = m_ExpiryColourMap.find(expiryDate);
    const COLORREF* triplet = GetExpiryTriplet(it == m_ExpiryColourMap.end() ? kExpiryTriplets - 1 : it->second);
    const COLORREF neutral = m_ExpiryColours[kExpiryTriplets - 1][0];
    const int token = m_Utility.GetInstrumentNumber(instrumentName.c_str());
    if (token >= 201 && token <= 1000) return triplet[0];
    if (token > 1000) {
        if (optionType == "CE") return triplet[1];
        if (optionType == "PE") return triplet[2];
    }
    return neutral;
}

void CAppSession::SetExpiryDates(const std::vector<int32_t>& sortedExpiries) {
    BuildExpiryColourMap(sortedExpiries);
    std::vector<double> dates;
    dates.reserve(sortedExpiries.size());
    for (int32_t t : sortedExpiries) {
        int16_t year = 0, date[3] = {}, time[4] = {};
        CUtility::SplitExchTime(static_cast<uint32_t>(t), year, date, time);
        double ole = 0;
        if (platform::OleDateFromParts(year, date[1], date[2], 0, 0, 0, ole)) dates.push_back(ole);
    }
    g_ExpiryDates = std::move(dates);
}

// ---- Text tables ---------------------------------------------------------------------

const std::vector<UINT>& CAppSession::GetTextTable(ShellTextTable table) {
    static const std::vector<UINT> kTables[] = {
        {kTextBookRegularLot, kTextBookSpecialTerms, kTextBookOddLot, kTextBookRetailDebt, kTextBookAuction,
         kTextBookNegotiated, kTextBookStopLoss},
        {kTextBookLetterN, kTextBookLetterO, kTextBookLetterD, kTextBookLetterA},
        {kTextOptionCa, kTextOptionPa, kTextOptionCe, kTextOptionPe, kTextOptionAll},
        {kTextOpenLetter, kTextCloseLetter, kTextOpenCloseA},
        {kTextCoverLetterU, kTextUncoverLetterV, kTextCoverLetterA},
        {kTextValidityDay, kTextValidityIoc, kTextValidityGtdt, kTextValidityGtd, kTextValidityGtc, kTextValidityBoc},
        {kTextMinFillAbbr, kTextAllOrNoneAbbr},
        {kTextProCliPro, kTextProCliCli, kTextProCliWhs, kTextProCliAll},
        {kTextSettlement1, kTextSettlement7},
        {kTextRegularLotAbbr, kTextSpecialTermsAbbr, kTextOddLotAbbr, kTextRetailDebtAbbr, kTextAuctionAbbr,
         kTextStopLossAbbr, kTextNegotiatedAbbr, kTextBookMt, kTextBookAll},
        {kTextSideBuy, kTextSideSell, kTextSideAll},
        {kTextYieldQp, kTextYieldYd},
    };
    return kTables[static_cast<int>(table)];
}
