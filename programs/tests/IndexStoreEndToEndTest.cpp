// The index data reach the store: the demo dealer uploads the host's master
// files and logs on against the host simulator; the host sends the main
// index's values (1201), a broadcast map (7326) and an index error, and the
// index store view the main frame made at logon writes them or warns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "test-support/Pump.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpUntil;

class IndexStoreEndToEnd : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(UploadMasterFilesAndLogOn());
        platform::MessageBoxService::Instance().Clear();
    }
    std::vector<GRAPHPOINT> MainIndex() {
        std::vector<GRAPHPOINT> points;
        int32_t n = 0;
        t.Session().m_pDatabase->GetIndexGraphPoints("Mirab Composite", points, &n);
        return points;
    }
};

TEST_F(IndexStoreEndToEnd, TheHostsIndexMessagesReachTheStore) {
    CAppSession& s = t.Session();
    ASSERT_NE(s.g_WindowList.GetWindow(kKindIndexDBHandler, 0), nullptr) << "the logon makes the index store";
    const size_t before = MainIndex().size();
    ASSERT_EQ(sim.Command("emit 1201 values=09:15:5123.45,09:16:5124.50"), "ok");
    ASSERT_TRUE(PumpUntil([&] { return MainIndex().size() == before + 2; }, 10000)) << sim.Log();
    bool first = false, second = false;
    for (const GRAPHPOINT& p : MainIndex()) {
        first = first || p.value == 5123.45f;
        second = second || p.value == 5124.50f;
    }
    EXPECT_TRUE(first && second);

    ASSERT_EQ(sim.Command("emit 7326 entries=CURFUTIDX:CURFUT:Y:42"), "ok");
    ldb_bcmp_info map{};
    ASSERT_TRUE(PumpUntil(
        [&] { return s.m_pDatabase->ReadBcastMapRecord("CURFUTIDX", &map) == 0; }, 10000))
        << sim.Log();
    EXPECT_STREQ(map.changed_name, "CURFUT");
    EXPECT_EQ(map.market_capitalisation, 42);

    ASSERT_EQ(sim.Command("emit 1201 error=16000 text=Index values not ready. Retry later"), "ok");
    ASSERT_TRUE(PumpUntil([&] { return platform::MessageBoxService::Instance().Count() > 0; }, 10000)) << sim.Log();
    EXPECT_EQ(BoxTexts(), "[Index values not ready.] ");
}

}  // namespace
