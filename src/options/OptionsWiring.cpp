/*
 * Connects this folder's windows to the shell by registering their colours and replacing two shell
 * hooks. Install does it all in one call; afterwards the shell reaches the windows through the
 * stored lambdas.
 */
#include "options/OptionsWiring.h"

#include "app/ShellHooks.h"
#include "common/ColourRecords.h"
#include "common/CommandIds.h"
#include "options/CAdvanceOptionCalc.h"
#include "options/CFAOCalc.h"
#include "options/COptionChain.h"
#include "options/CPriceYieldCalc.h"
#include "options/CVolForIntRate.h"
#include "options/CYieldCalculator.h"
#include "options/CZCYCGraphDlg.h"

namespace options {

void Install() {
    RegisterColourRecord({kKindOptionChain, sizeof(COLOR_OPTIONCHAIN),
                          WindowColourRecord<COptionChain, COLOR_OPTIONCHAIN, &COptionChain::Colours>});
    shell::Hooks& hooks = shell::GetHooks();
    hooks.createZCYCGraphDlg = [](bool flag) -> CWnd* { return zcyc::CreateGraphDialog(flag); };
    zcyc::RegisterColours();
    // The capture takes the present hook before the assignment replaces it, so a command not
    // matched below still reaches the earlier handler. Capturing it later would make the lambda
    // call itself.
    hooks.showToolWindow = [other = hooks.showToolWindow](CWnd* frame, unsigned command, int slot) {
        if (command == ID_VOLATILITY_AND_INTEREST_RATES)
            CVolForIntRate::Open();
        else if (command == ID_FUTURE_PRICE_YIELD_CALCULATOR)
            CPriceYieldCalc::Open();
        else if (command == ID_YIELD_CALCULATOR)
            CYieldCalculator::Open();
        else if (command == ID_ADVANCED_OPTION_CALCULATOR)
            CAdvanceOptionCalc::Open();
        else if (command == ID_OPTIONS_CALCULATOR)
            CFAOCalc::ShowOptionsCalculator();
        else if (other)
            other(frame, command, slot);
    };
}

}  // namespace options
