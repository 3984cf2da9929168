#pragma once
// One display row of the net position list: a contract's bought, sold and net
// figures in rupees and contracts, as the sheet, its report and its file show them.

namespace positions {

struct DSPLYDATA {
  char Symbol[11];
  char Instrument[7];
  char ExpiryText[13];
  char StrikeText[12];
  char OptionType[5];
  double BuyValue;
  double BuyAvgPrice;
  double SellValue;
  double SellAvgPrice;
  double NetValue;
  double BuyQty;
  double SellQty;
  double NetQty;
};

}  // namespace positions
