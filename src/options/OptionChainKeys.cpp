/*
 * Turns a key pressed in a header control into an action and a target and touches no window, so
 * carrying the action out is left to the caller. Tab order is the numeric order of the control
 * ids, so renumbering them reorders the focus.
 */
#include "options/OptionChainKeys.h"

#include "options/COptionChain.h"
#include "options/OptionChainRows.h"
#include "platform/display/Keys.h"

namespace optionchain {

KEY_OUTCOME HeaderKeyOutcome(int control, UINT key, bool shift, bool gridActive) {
    if (control < COptionChain::kInstrument || control > COptionChain::kBlack76) return {};
    if (key == VK_RETURN) return {KeyAction::kBuild, -1};
    if (key == VK_ESCAPE) return {KeyAction::kEscape, -1};
    if (key != VK_TAB) return {};
    if (shift) {
        if (control == COptionChain::kInstrument)
            return gridActive ? KEY_OUTCOME{KeyAction::kFocusGrid, ocgrid::kPutSide}
                              : KEY_OUTCOME{KeyAction::kFocus, COptionChain::kExpiry};
        // The first control returned above, so control - 1 stays in range.
        return {KeyAction::kFocus, control - 1};
    }
    if (control == COptionChain::kBlack76)
        return gridActive ? KEY_OUTCOME{KeyAction::kFocusGrid, ocgrid::kCallSide}
                          : KEY_OUTCOME{KeyAction::kFocus, COptionChain::kInstrument};
    return {KeyAction::kFocus, control + 1};
}

}  // namespace optionchain
