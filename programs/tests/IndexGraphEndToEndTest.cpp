// The index graph of a running terminal: the demo dealer logs on against the
// host simulator, the host sends thirty values of the main index (1201), and
// the index graph, opened as the index window opens it, plots every one of
// them where the hit test finds it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CAppSession.h"
#include "charts/CIndexGraph.h"
#include "charts/IndexMessages.h"
#include "localdb/CKorvexDB.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"
#include "platform/display/Display.h"
#include "platform/framework/WindowDCs.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

using testsupport::PumpPending;
using testsupport::PumpUntil;

class IndexGraphEndToEnd : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(UploadMasterFilesAndLogOn());
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        if (CIndexGraph* d = CIndexGraph::GetOpen()) d->DestroyWindow();
        PumpPending();
        LogonEndToEnd::TearDown();
    }
    // The index record the series list is made from, as an index broadcast
    // leaves it in the common database: the host simulator sends the main
    // index's values (1201) but no index broadcast.
    void StoreMainIndexRecord() {
        std::vector<uint8_t> m(charts::kEntriesOffset + sizeof(charts::INDEX_BCAST_RECORD), 0);
        const int16_t count = 1;
        std::memcpy(m.data() + charts::kCountOffset, &count, 2);
        charts::INDEX_BCAST_RECORD r{};
        std::memcpy(r.index_name, charts::kMainIndexName, sizeof charts::kMainIndexName - 1);
        r.index_value = 510000;
        r.close = 510000;
        std::memcpy(m.data() + charts::kEntriesOffset, &r, sizeof r);
        ASSERT_EQ(t.Session().m_pDatabase->UpdtIndexOnBcast(m.data(), m.size()), 0);
    }
    size_t Stored() {
        std::vector<GRAPHPOINT> points;
        int32_t n = 0;
        t.Session().m_pDatabase->GetIndexGraphPoints(charts::kMainIndexName, points, &n);
        return points.size();
    }
};

TEST_F(IndexGraphEndToEnd, ThirtyValuesFromTheHostAreThirtyPointsOfTheGraph) {
    ASSERT_NO_FATAL_FAILURE(StoreMainIndexRecord());
    const size_t before = Stored();
    // Thirty values a minute apart from 10:00 of the host's day by the
    // terminal's clock, given to the host as exchange times.
    std::tm day{};
    ASSERT_TRUE(runtime::ExchangeLocalTime(GetSysTime().ComputeHostTime(), day));
    day.tm_hour = 10;
    day.tm_min = 0;
    day.tm_sec = 0;
    day.tm_isdst = -1;
    const int64_t ten = runtime::ExchangeMakeTime(day);
    std::string values;
    for (int i = 0; i < 30; ++i) {
        char v[64];
        std::snprintf(v, sizeof v, "%s%lld:%d.%02d", i ? "," : "",
                      static_cast<long long>(ten + i * 60 - CUtility::kExchEpochOffset), 5100 + (i * 7) % 23,
                      (i * 13) % 100);
        values += v;
    }
    ASSERT_EQ(sim.Command("emit 1201 values=" + values), "ok");
    ASSERT_TRUE(PumpUntil([&] { return Stored() == before + 30; }, 10000)) << sim.Log();

    // What the index window does when the dealer asks for the graph.
    CIndexGraph* graph = ShowIndexGraph(charts::kMainIndexName);
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return graph->Shown().count(charts::kMainIndexName) == 1; }, 10000));
    graph->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();

    const charts::CSeries* series = nullptr;
    for (int slot = 0; slot < charts::kGraphSlots && !series; ++slot) series = graph->Graph()->Series(slot);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->m_Filtered.size(), before + 30)
        << "window " << graph->From() << ".." << graph->To() << ", first value at " << series->m_Raw.front().time
        << ", host " << GetSysTime().GetHostTime();
    CClientDC dc(graph);
    int hits = 0;
    for (const GRAPHPOINT& p : series->m_Filtered) {
        const POINT at = series->PixelOf(p);
        char text[32] = {};
        hits += graph->Graph()->HitTest(dc, at.x, at.y, text) ? 1 : 0;
    }
    EXPECT_EQ(hits, static_cast<int>(before + 30));
    auto picture = platform::display::Compose(graph->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("index_graph_live.png")));
}

}  // namespace
