#include "printing/SlipDraw.h"

#include <map>

#include "platform/sys/StringTable.h"
#include "printing/SlipText.h"
#include "printing/TextIds.h"

namespace slipdraw {
namespace {

// The start and the right end of the last text drawn on each line of the
// page being drawn (the print thread draws one page at a time).
struct Drawn {
    int start, end;
};
thread_local std::map<int, Drawn> t_lineEnds;

// A text that would run into the one before it on its line (a long price in
// a narrow column) starts a blank after it instead, so both stay legible.
void Draw(COTPrintHelper& h, int x, int y, const std::string& text, CFont& font) {
    if (text.empty()) return;
    CDC* dc = h.GetPrinterDC();
    if (auto it = t_lineEnds.find(y); it != t_lineEnds.end()) {
        const Drawn before = it->second;
        if (x > before.start && x < before.end + h.charWidth / 2) x = before.end + h.charWidth;
    }
    int width = h.charWidth * static_cast<int>(text.size());
    if (dc != nullptr) {
        CFont* previous = dc->SelectObject(&font);
        width = dc->GetTextExtent(text).cx;
        if (previous) dc->SelectObject(previous);
    }
    h.TextOutWithFont(x, y, text, &font);
    t_lineEnds[y] = Drawn{x, x + width};
}

}  // namespace

void BeginPage() { t_lineEnds.clear(); }

void Label(COTPrintHelper& h, int column, int line, UINT id, CFont& font) {
    Draw(h, column * h.charWidth, line * h.lineHeight, platform::StringText(id), font);
}

void Text(COTPrintHelper& h, int column, int line, const std::string& text, CFont& font) {
    Draw(h, column * h.charWidth, line * h.lineHeight, text, font);
}

void Title(COTPrintHelper& h, int line, const std::string& title, CFont& bold) {
    h.TextOutWithFont(kTitleX, line * h.lineHeight, title, &bold);
    // A rule font two units high draws nothing at printer resolution; the
    // rule takes the line's height so its "_" row shows under the title.
    LOGFONT lf{};
    lf.lfHeight = h.lineHeight;
    lf.lfWidth = h.charWidth * 9 / 10;
    lf.lfWeight = 700;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = 0x51;
    CFont rule;
    rule.CreateFontIndirect(&lf);
    h.TextOutWithFont(kTitleX, (line + 1) * h.lineHeight, std::string(title.size(), '_'), &rule);
    rule.DeleteObject();
}

void OrderHead(COTPrintHelper& h, const std::string& title, double orderNumber, const std::string& time, CFont& light,
               CFont& bold) {
    using sliptext::Printf;
    Title(h, 2, title, bold);
    Label(h, 54, 4, kTextSlipDate, bold);
    Text(h, 59, 4, Printf(" : %-s", sliptext::DateText(0).c_str()), light);
    Label(h, 4, 5, kTextSlipOrderNo, bold);
    Text(h, 14, 5, Printf(" : %.0f", orderNumber), light);
    Label(h, 4, 6, kTextSlipOrderTime, bold);
    Text(h, 14, 6, " : " + time, light);
}

void ContractRows(COTPrintHelper& h, int line, int symbolColumn, const Contract& c, CFont& light, CFont& bold) {
    Label(h, 4, line, kTextSlipInstrumentName, bold);
    Label(h, symbolColumn, line, kTextSlipSymbol, bold);
    Label(h, 34, line, kTextSlipExpiryDate, bold);
    Text(h, 4, line + 1, c.instrument, light);
    Text(h, symbolColumn, line + 1, c.symbol, light);
    Text(h, 34, line + 1, c.expiry, light);
    if (c.hasStrike) {
        Label(h, 44, line, kTextSlipStrikePrice, bold);
        Label(h, 59, line, kTextSlipOptionType, bold);
        Text(h, 44, line + 1, c.strike, light);
        Text(h, 59, line + 1, c.optionType, light);
    }
}

void OpenCloseCover(COTPrintHelper& h, int line, int coverLine, char openClose, char cover, CFont& light,
                    CFont& bold) {
    Label(h, 4, line, kTextSlipOpenClose, bold);
    Text(h, 25, line, sliptext::OpenCloseWord(openClose), light);
    Label(h, 4, coverLine, kTextSlipCoverUncover, bold);
    Text(h, 32, coverLine, sliptext::CoverWord(cover), light);
}

}  // namespace slipdraw
