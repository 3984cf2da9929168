// Puts this folder's windows into the shell: the volatility and interest-rate
// settings and the advanced option calculator behind their commands, the yield curve dialog's maker and colours.
// The program's wiring also hands the transaction cost dialog (CTransactionCost::Run) to the portfolio monitor.
#pragma once

namespace options {

void Install();

}  // namespace options
