#include "securities/SecuritiesWiring.h"

#include <memory>

#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "securities/CAssetWindow.h"
#include "securities/CSecurityDescriptorWnd.h"
#include "securities/CShortDescriptor.h"

namespace securities {

void Install() {
    shell::SetViewClass(kKindAssetWindow, RUNTIME_CLASS(CAssetWindow));
    CMarketWatch::SetDescriptorMaker([] { return std::make_unique<CSecurityDescriptorWnd>(); });
    shell::Hooks& hooks = shell::GetHooks();
    hooks.showToolWindow = [other = hooks.showToolWindow](CWnd* frame, unsigned command, int slot) {
        if (command == ID_SHORT_DESCRIPTOR)
            CShortDescriptor::Open();
        else if (other)
            other(frame, command, slot);
    };
}

}  // namespace securities
