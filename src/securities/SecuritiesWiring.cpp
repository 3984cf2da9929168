#include "securities/SecuritiesWiring.h"

#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "securities/CAssetWindow.h"

namespace securities {

void Install() { shell::SetViewClass(kKindAssetWindow, RUNTIME_CLASS(CAssetWindow)); }

}  // namespace securities
