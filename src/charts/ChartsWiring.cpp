#include "charts/ChartsWiring.h"

#include "app/ShellHooks.h"
#include "charts/CIndexDBHandler.h"
#include "charts/CIndexGraph.h"
#include "common/ColourRecords.h"
#include "common/WindowKinds.h"

namespace charts {

void Install() {
    shell::SetViewClass(kKindIndexDBHandler, RUNTIME_CLASS(CIndexDBHandler));
    RegisterColourRecord({kKindIndexGraph, sizeof(COLOR_INDEX_GRAPH),
                          WindowColourRecord<CIndexGraph, COLOR_INDEX_GRAPH, &CIndexGraph::Colours>});
}

}  // namespace charts
