#include "printing/SlipDraw.h"

#include "platform/sys/StringTable.h"

namespace slipdraw {

void Label(COTPrintHelper& h, int column, int line, UINT id, CFont& font) {
    h.TextOutWithFont(column * h.charWidth, line * h.lineHeight, platform::StringText(id), &font);
}

void Text(COTPrintHelper& h, int column, int line, const std::string& text, CFont& font) {
    h.TextOutWithFont(column * h.charWidth, line * h.lineHeight, text, &font);
}

void Title(COTPrintHelper& h, int line, const std::string& title, CFont& bold) {
    h.TextOutWithFont(kTitleX, line * h.lineHeight, title, &bold);
    LOGFONT lf{};
    lf.lfHeight = 2;
    lf.lfWidth = h.charWidth * 9 / 10;
    lf.lfWeight = 700;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = 0x51;
    CFont rule;
    rule.CreateFontIndirect(&lf);
    h.TextOutWithFont(kTitleX, (line + 1) * h.lineHeight, std::string(title.size(), '_'), &rule);
    rule.DeleteObject();
}

}  // namespace slipdraw
