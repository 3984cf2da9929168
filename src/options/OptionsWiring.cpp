#include "options/OptionsWiring.h"

#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "options/CVolForIntRate.h"

namespace options {

void Install() {
    shell::Hooks& hooks = shell::GetHooks();
    hooks.showToolWindow = [other = hooks.showToolWindow](CWnd* frame, unsigned command, int slot) {
        if (command == ID_VOLATILITY_AND_INTEREST_RATES)
            CVolForIntRate::Open();
        else if (other)
            other(frame, command, slot);
    };
}

}  // namespace options
