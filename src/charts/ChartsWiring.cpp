#include "charts/ChartsWiring.h"

#include "app/ShellHooks.h"
#include "charts/CIndexDBHandler.h"
#include "common/WindowKinds.h"

namespace charts {

void Install() { shell::SetViewClass(kKindIndexDBHandler, RUNTIME_CLASS(CIndexDBHandler)); }

}  // namespace charts
