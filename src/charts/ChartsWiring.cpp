#include "charts/ChartsWiring.h"

#include "app/ShellHooks.h"
#include "charts/CIndexDBHandler.h"
#include "charts/CIndexGraph.h"
#include "charts/CIndexWindow.h"
#include "charts/CSecGraph.h"
#include "common/ColourRecords.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "runtime/ThreadObjectFactory.h"
#include "securities/StripGridView.h"

namespace charts {

void Install() {
    shell::SetViewClass(kKindIndexDBHandler, RUNTIME_CLASS(CIndexDBHandler));
    shell::SetIndexWindowViewClass(RUNTIME_CLASS(CIndexWindow));
    // Kind 6 holds asset and index windows, both coloured by one record.
    RegisterColourRecord({kKindAssetWindow, sizeof(COLOR_INDEX),
                          WindowColourRecord<CStripGridView, COLOR_INDEX, &CStripGridView::Colours>});
    RegisterColourRecord({kKindIndexGraph, sizeof(COLOR_INDEX_GRAPH),
                          WindowColourRecord<CIndexGraph, COLOR_INDEX_GRAPH, &CIndexGraph::Colours>});
    // The security chart dialog: made hidden on the chart thread, opened by
    // its menu command.
    ThreadObjectFactory::SetModelessCreator(kKindSecGraph, [](CWnd*) {
        CSecGraph* dialog = CSecGraph::CreateHidden();
        return MODELESS_OBJECT{dialog, dialog, nullptr};
    });
    shell::Hooks& hooks = shell::GetHooks();
    hooks.showToolWindow = [other = hooks.showToolWindow](CWnd* frame, unsigned command, int slot) {
        if (command == ID_GRAPHS_AND_CHARTING_TOOL) return CSecGraph::Open();
        if (other) other(frame, command, slot);
    };
}

}  // namespace charts
