#include "securities/SecuritiesWiring.h"

#include <memory>

#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "securities/CAssetWindow.h"
#include "securities/CSecurityDescriptorWnd.h"

namespace securities {

void Install() {
    shell::SetViewClass(kKindAssetWindow, RUNTIME_CLASS(CAssetWindow));
    CMarketWatch::SetDescriptorMaker([] { return std::make_unique<CSecurityDescriptorWnd>(); });
}

}  // namespace securities
