// The broadcast store under a burst: 20,000 market pictures posted from this
// thread to the store's window on a thread of its own, as the feed posts
// them to thread 4. The injector posts a marker after every 1,000 pictures
// and goes on only once the marker before it has been handled, so the store's
// queue never holds more than 2,000 pictures; the queue limit is set just
// above that, so a post the bound did not keep back is refused and counted.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "localdb/records/CommonRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CInqDBHandler.h"
#include "marketwatch/tests/MwTestSupport.h"
#include "platform/window/Window.h"
#include "test-support/Pump.h"

namespace mwtest {
namespace {

constexpr int kContracts = 100;
constexpr int kPerPicture = 2;
constexpr int kPictures = 20000;
constexpr int kMarkerEvery = 1000;
constexpr int kAhead = 2;  // markers the injector may run ahead of the store
constexpr UINT kMarker = WM_APP + 44;

int32_t TokenOf(int picture, int record) { return 2001 + (picture * kPerPicture + record) % kContracts; }
int32_t PriceOf(int picture) { return 800000 + picture; }

// Notes the number of each marker it handles; it lives on the store's thread,
// so a marker is handled once everything posted to that thread before it.
class MarkerWnd : public CWnd {
public:
    explicit MarkerWnd(std::atomic<int>& handled) : handled_(handled) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kMarker) {
            handled_.store(static_cast<int>(wParam));
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::atomic<int>& handled_;
};

// The store's window and the marker window on a thread with its own database
// context and message loop, as thread 4 runs the store.
class StoreThread {
public:
    // Waits pumping: creating the thread's windows may send to this thread
    // (the display's), which a blocked wait would never answer.
    explicit StoreThread(CRDMDB& db) : thread_([this, &db] { Run(db); }) {
        testsupport::PumpUntil(
            [this] {
                std::lock_guard<std::mutex> lock(m_);
                return ready_;
            },
            60000);
    }
    ~StoreThread() {
        // A full queue drains as the store works through it.
        while (!::PostThreadMessage(threadId_, WM_QUIT, 0, 0)) std::this_thread::yield();
        // Destroying its windows may send to this thread too.
        testsupport::PumpUntil([this] { return done_.load(); }, 60000);
        thread_.join();
    }
    HWND Store() const { return store_; }
    HWND Markers() const { return markers_; }
    int Handled() const { return handled_.load(); }
    bool Opened() const { return opened_; }

private:
    void Run(CRDMDB& db) {
        opened_ = db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) == 0;
        CInqDBHandler store;
        store.SetDatabase(&db);
        MarkerWnd markers(handled_);
        const bool made = store.CreateEx(0, AfxRegisterWndClass(0), "store", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr) &&
                          markers.CreateEx(0, AfxRegisterWndClass(0), "markers", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        {
            std::lock_guard<std::mutex> lock(m_);
            threadId_ = ::GetCurrentThreadId();
            store_ = made ? store.GetSafeHwnd() : nullptr;
            markers_ = made ? markers.GetSafeHwnd() : nullptr;
            ready_ = true;
        }
        MSG msg{};
        while (::GetMessage(&msg, nullptr, 0, 0) > 0) ::DispatchMessage(&msg);
        if (markers.GetSafeHwnd()) markers.DestroyWindow();
        if (store.GetSafeHwnd()) store.DestroyWindow();
        if (opened_) db.CloseDatabase(-1, nullptr);
        done_.store(true);
    }

    std::mutex m_;
    bool ready_ = false;
    std::atomic<bool> opened_{false}, done_{false};
    DWORD threadId_ = 0;
    HWND store_ = nullptr, markers_ = nullptr;
    std::atomic<int> handled_{0};
    std::thread thread_;  // last: it starts once the members it uses exist
};

class BcastStoreBurstTest : public familytest::FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        for (int i = 0; i < kContracts; ++i) {
            ldb_security_info c{};
            c.token = 2001 + i;
            dbtest::Put(c.symbol, "USDINR");
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
        }
        limit_ = platform::GetPostQueueLimit();
    }
    void TearDown() override {
        platform::SetPostQueueLimit(limit_);
        FamilyTest::TearDown();
    }
    size_t limit_ = 0;
    CAppSession session;
};

TEST_F(BcastStoreBurstTest, TwentyThousandPicturesKeepEveryContractsLastPicture) {
    std::vector<Packet> pictures;
    pictures.reserve(kPictures);
    for (int p = 0; p < kPictures; ++p) {
        std::vector<Mbp> records;
        for (int r = 0; r < kPerPicture; ++r)
            records.push_back({TokenOf(p, r), 1, 10 * p + r, PriceOf(p), 5, PriceOf(p) - 1, 6, PriceOf(p) + 1});
        pictures.push_back(Make7208FO(records));
    }
    StoreThread thread(db_);
    ASSERT_TRUE(thread.Opened());
    ASSERT_NE(thread.Store(), nullptr);
    // The store's queue holds at most kAhead markers' worth of pictures and
    // those markers: one post more is refused.
    platform::SetPostQueueLimit(size_t(kAhead) * kMarkerEvery + kAhead);

    int refused = 0, marker = 0;
    bool kept = true;
    for (int p = 0; p < kPictures && kept; ++p) {
        if (!session.GetUtility().PostPooledMessage(thread.Store(), WM_HOST_DATA, 1, pictures[size_t(p)].bytes.data(),
                                                    pictures[size_t(p)].bytes.size()))
            ++refused;
        if ((p + 1) % kMarkerEvery != 0) continue;
        ASSERT_TRUE(::PostMessage(thread.Markers(), kMarker, static_cast<WPARAM>(++marker), 0));
        const int waitFor = marker - kAhead + 1;
        kept = testsupport::PumpUntil([&] { return thread.Handled() >= waitFor; }, 60000);
    }
    ASSERT_TRUE(kept) << "the store handled " << thread.Handled() << " of " << marker << " markers";
    EXPECT_TRUE(testsupport::PumpUntil([&] { return thread.Handled() == marker; }, 60000));
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(marker, kPictures / kMarkerEvery);

    // Each contract's record holds the newest picture that named it.
    for (int r = 0; r < kPerPicture; ++r)
        for (int p = kPictures - kContracts / kPerPicture; p < kPictures; ++p) {
            const int32_t token = TokenOf(p, r);
            ldb_market_info m{};
            ASSERT_EQ(db_.GetMarketInfoByToken(token, 1, &m), 0) << token;
            EXPECT_EQ(m.last_traded_price, PriceOf(p)) << token;
            EXPECT_EQ(m.volume_traded, 10 * p + r) << token;
        }
}

}  // namespace
}  // namespace mwtest
