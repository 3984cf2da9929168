// Drawing on a labelled slip page: texts at a column and line of the
// printer's character cell, the title with its rule.
#pragma once

#include <string>

#include "platform/gfx/GdiObjects.h"
#include "printing/COTPrintHelper.h"

namespace slipdraw {

// The fixed x of every slip title and its rule, in device units.
constexpr int kTitleX = 604;

// Forgets the texts of the page before.
void BeginPage();
void Label(COTPrintHelper& h, int column, int line, UINT id, CFont& font);
void Text(COTPrintHelper& h, int column, int line, const std::string& text, CFont& font);
// The title at line, the rule of "_" under it at line + 1 in a thin font of its own.
void Title(COTPrintHelper& h, int line, const std::string& title, CFont& bold);

// The head of an order slip: the title, the date, the order number and the
// order's time.
void OrderHead(COTPrintHelper& h, const std::string& title, double orderNumber, const std::string& time, CFont& light,
               CFont& bold);

// The texts of a derivatives contract as its slips print them.
struct Contract {
    std::string instrument, symbol, expiry;
    bool hasStrike = false;
    std::string strike, optionType;
};
// The instrument, symbol and expiry labels at line and their values below
// (the symbol at symbolColumn); the strike and option type after them when
// the contract has a strike.
void ContractRows(COTPrintHelper& h, int line, int symbolColumn, const Contract& c, CFont& light, CFont& bold);
// The open/close label and word at line, the cover/uncover ones at coverLine.
void OpenCloseCover(COTPrintHelper& h, int line, int coverLine, char openClose, char cover, CFont& light,
                    CFont& bold);

}  // namespace slipdraw
