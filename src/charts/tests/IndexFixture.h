// What the index window tests set up: the headless display and its controls,
// a registry folder of their own, a session on the test databases with a
// main frame, index records in the store, and index broadcasts as the host
// sends them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WndCreateInfo.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/Mdi.h"
#include "platform/registry/Registry.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

namespace indextest {

// Builds index broadcasts as raw bytes and hands them to a window in a pooled node, on a fixture
// that swaps in a registry folder, a database link and a main frame for the length of one test.
// IndexRecord rows go into Broadcast, which lays them out as 72-byte records behind a 42-byte
// head, and SendTo delivers such bytes synchronously. StoreIndex and StoredNames bypass messages
// and work on the index table directly. SetUp links the database and the frame into the session,
// and TearDown has to unlink them before the base class closes down.
struct IndexRecord {
    const char* name;
    int32_t value, high, low, open, close, percent, year_high, year_low, rises, falls;
    double market_cap;
    char indicator;
};

// An index broadcast: header in the machine's order (code, error, length,
// time), count and records big-endian.
class Broadcast {
public:
    // A count of -1 writes the real number of records; zero or more is written as given, so a test
    // can announce more or fewer than it sends. Only bytes 40 and 41 follow the count: two records
    // make 42 + 144 = 186 bytes whatever it says.
    explicit Broadcast(const std::vector<IndexRecord>& records, int16_t count = -1, int32_t time = 0)
        : bytes(42 + 72 * records.size(), 0) {
        const int16_t code = TC_BCAST_INDEX;
        std::memcpy(bytes.data() + 10, &code, 2);
        const auto length = static_cast<int16_t>(bytes.size());
        std::memcpy(bytes.data() + 38, &length, 2);
        std::memcpy(bytes.data() + 4, &time, 4);
        const int16_t n = count >= 0 ? count : static_cast<int16_t>(records.size());
        bytes[40] = static_cast<uint8_t>(n >> 8);
        bytes[41] = static_cast<uint8_t>(n);
        for (size_t i = 0; i < records.size(); ++i) {
            uint8_t* r = bytes.data() + 42 + 72 * i;
            const IndexRecord& x = records[i];
            // The name field is padded with blanks, not zeros, and the byte after it stays zero. A
            // name may have at most 21 characters, because the copy takes its whole length.
            std::memset(r, ' ', 21);
            std::memcpy(r, x.name, std::strlen(x.name));
            const int32_t values[] = {x.value, x.high,      x.low,      x.open,  x.close,
                                      x.percent, x.year_high, x.year_low, x.rises, x.falls};
            // Ten numbers of four bytes run from offset 22 to 61, so the market value starts at
            // 62. The order of the array is the order in the message.
            for (size_t f = 0; f < 10; ++f) Be32(r + 22 + 4 * f, values[f]);
            uint64_t bits;
            std::memcpy(&bits, &x.market_cap, 8);
            // Shifting the bit pattern puts the highest byte first on any machine: b = 0 takes
            // bits 56 to 63.
            for (int b = 0; b < 8; ++b) r[62 + b] = static_cast<uint8_t>(bits >> (56 - 8 * b));
            r[70] = static_cast<uint8_t>(x.indicator);
        }
    }
    // The cast to unsigned keeps the shifts well defined for negative values. 100000 is 0x000186A0
    // and is written as 00 01 86 A0.
    static void Be32(uint8_t* at, int32_t v) {
        for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(uint32_t(v) >> (24 - 8 * i));
    }
    std::vector<uint8_t> bytes;
};

class IndexTest : public familytest::FamilyTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 1024);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        FamilyTest::SetUp();
        // Read before the folder is switched, as TearDown needs the old value to put it back.
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registry.path);
        platform::MessageBoxService::Instance().Clear();
        platform::fw::CommonDialogService::Instance().Clear();
        session.m_pDatabase = &db_;
        session.SetCurrentMarket(1);
        session.GetMarketSession(1).m_UserId = 1234;
        main = new CMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 760)));
        session.SetMainFrame(main);
        CAppRegistry().SetUserValue("MarketWatchPriceFont", "1");  // the user's settings key exists
    }
    void TearDown() override {
        testsupport::PumpPending();
        if (::IsWindow(main->GetSafeHwnd())) main->DestroyWindow();
        testsupport::PumpPending();
        session.SetMainFrame(nullptr);
        session.m_pDatabase = nullptr;
        platform::SetRegistryFolder(savedRegistry);
        FamilyTest::TearDown();
    }
    // The record starts zeroed and the copy leaves out the last byte, so even a name that is too
    // long stays terminated.
    void StoreIndex(const char* name, int32_t token = -1, int32_t close = 100000) {
        ldb_index_info r{};
        r.index_token = token;
        r.close = close;
        std::strncpy(r.index_name, name, sizeof r.index_name - 1);
        ASSERT_EQ(Add(-1, REC_COM_INDEX, r), 0);
    }
    std::vector<std::string> StoredNames() {
        std::vector<std::string> out;
        for (const ldb_index_info& r : All<ldb_index_info>(-1, REC_COM_INDEX)) out.emplace_back(r.index_name);
        return out;
    }
    // The low word of the first parameter is 1 and the high word the byte count, so a message must
    // stay below 65536 bytes. SendMessage returns after the window has handled it, and no pumping
    // is needed for the message itself.
    void SendTo(CWnd& w, const std::vector<uint8_t>& bytes, UINT message = WM_HOST_DATA) {
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(bytes.data(), bytes.size());
        ASSERT_NE(node, nullptr);
        w.SendMessage(message, MAKEWPARAM(1, bytes.size()), reinterpret_cast<LPARAM>(node));
    }
    std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }
    static std::shared_ptr<platform::gfx::MemorySurface> Save(HWND w, const std::string& name) {
        ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testsupport::PumpPending();
        auto picture = platform::display::Compose(w);
        if (picture) {
            EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
        }
        return picture;
    }

    testsupport::TempFolder registry{"index_window_settings"};
    std::string savedRegistry;
    CAppSession session;
    CMDIFrameWnd* main = nullptr;
};

}  // namespace indextest
