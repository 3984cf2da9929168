// The shell hooks that open the inquiry dialogs (liquidity schedule, market
// movement, buy-back trades, active securities); the wiring module calls it.
#pragma once

void InstallInquiryDialogs();
