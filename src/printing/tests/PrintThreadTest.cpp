// The print thread window and the slip print handler: posts from any thread
// print one at a time on the print thread in posting order; the online switch
// holds at both ends; the offline records reach their builders as the slip
// families expect; and a printer failure is one box on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gfx/GdiObjects.h"
#include "printing/COTPrintHandler.h"
#include "printing/CPrintThrdHndlr.h"
#include "printing/PrintFailureBox.h"
#include "printing/PrintSwitches.h"
#include "printing/tests/PdfFolder.h"
#include "printing/tests/SlipRecorder.h"

namespace {

// The number goes in the first four bytes and 0xAB fills the rest, so a record that arrives cut
// short or shifted fails a whole-vector comparison. The size must be at least 4.
std::vector<uint8_t> Record(size_t size, int32_t number) {
    std::vector<uint8_t> r(size, 0xAB);
    std::memcpy(r.data(), &number, sizeof number);
    return r;
}

// Reads back what Record wrote. It copies the bytes instead of casting the pointer, because a byte
// buffer promises no alignment for an int32_t.
int32_t NumberOf(const std::vector<uint8_t>& r) {
    int32_t n;
    std::memcpy(&n, r.data(), sizeof n);
    return n;
}

TEST(PrintThread, OnlineSlipsPrintOnlyWhileOnlinePrintingIsOn) {
    printtest::SlipRecorder print;
    CPrintThrdHndlr* h = print.Handler();
    ASSERT_EQ(CPrintThrdHndlr::Window(), h->GetSafeHwnd());
    const auto order = Record(316, 1);
    g_OnlinePrintEnabled.store(0);
    EXPECT_EQ(h->QueueOnlineSlip2027(order.data(), 1), 0);
    // Slips() drains the print thread before it reads, so an empty list means nothing was printed,
    // not that the slip is still on its way.
    EXPECT_TRUE(print.Slips().empty());
    g_OnlinePrintEnabled.store(1);
    EXPECT_EQ(h->QueueOnlineSlip2027(order.data(), 1), 1);
    // The temporary record dies at the end of this statement, while the print thread may handle
    // the slip later. The record comparisons below therefore also check that the bytes outlive the
    // caller's buffer.
    EXPECT_EQ(h->QueueOnlineSlip2029(Record(296, 2).data(), 1), 1);
    EXPECT_EQ(h->QueueOnlineSlip2030(Record(480, 3).data(), 1), 1);
    EXPECT_EQ(h->QueueOnlineSlip2032(Record(122, 4).data(), 1), 1);
    EXPECT_EQ(h->QueueOnlineSlip2033(Record(160, 5).data(), 1), 1);
    // The size in each name comes from SlipRecordSize for the kind, not from the vector passed in.
    // The recorder copies that many bytes, so the sizes given to Record above must match the
    // table.
    EXPECT_EQ(print.Slips(), (std::vector<std::string>{"2027:316", "2029:296", "2030:480", "2032:122", "2033:160"}));
    const auto records = print.Records();
    EXPECT_EQ(records[0], order);
    EXPECT_EQ(records[4], Record(160, 5));
}

TEST(PrintThread, ASlipSwitchedOffWhileItWaitsIsDropped) {
    printtest::SlipRecorder print;
    std::atomic<bool> release{false};
    // Posted by address, so the function must stay alive until the print thread has run it. The
    // drain inside Slips() sees to that before the test returns.
    const std::function<void()> hold = [&] {
        while (!release.load()) std::this_thread::yield();
    };
    print.Thread().Post(&hold);  // the print thread is busy with an earlier slip
    // The answer is 1 because the switch is still on when the slip is posted. It says nothing
    // about the slip being printed.
    EXPECT_EQ(print.Handler()->QueueOnlineSlip2027(Record(316, 1).data(), 1), 1);
    // The switch must go off before the release. In the other order the print thread could reach
    // the slip while printing is still on, and the test would fail by chance.
    g_OnlinePrintEnabled.store(0);
    release.store(true);
    EXPECT_TRUE(print.Slips().empty());
}

TEST(PrintThread, PostsFromThreeThreadsPrintInPostingOrder) {
    printtest::SlipRecorder print;
    std::mutex posting;
    int32_t next = 0;
    auto poster = [&] {
        for (int i = 0; i < 40; ++i) {
            std::lock_guard lock(posting);  // the posting order is the numbering order
            // Taking the number and posting the slip happen under one lock. Without it a thread
            // could take 5, be overtaken by the thread that took 6, and the records would arrive
            // as 6, 5.
            print.Handler()->QueueOnlineSlip2029(Record(296, next++).data(), 1);
        }
    };
    std::thread a(poster), b(poster), c(poster);
    // The joins come before Records(), whose drain covers only what has been posted by then. After
    // them all 3 x 40 = 120 slips are in.
    a.join(), b.join(), c.join();
    const auto records = print.Records();
    ASSERT_EQ(records.size(), 120u);
    for (int32_t i = 0; i < 120; ++i) EXPECT_EQ(NumberOf(records[size_t(i)]), i);
}

TEST(PrintThread, OfflineRecordsReachTheirBuildersAsTheFamiliesExpect) {
    printtest::SlipRecorder print;
    std::vector<std::vector<uint8_t>> seen;
    std::vector<int> codes;
    // Only these three families get a builder. The spread order is left out on purpose, for the
    // post further down that must print nothing.
    for (int code : {kOfflineCdTrade, kOfflineGiveUp, kOfflineExercise})
        COTPrintHandler::SetOfflineBuilder(code, [&seen, &codes, code](COTPrintHandler&, const uint8_t* r) {
            // Runs on the print thread and fills codes and seen without a lock. The test may read
            // them only after the Slips() call below has drained that thread.
            codes.push_back(code);
            seen.emplace_back(r, r + OfflineSlipSize(code));
        });
    // A CD trade's remarks never print offline.
    std::vector<uint8_t> trade(312, 'R');
    print.Handler()->PostOfflineSlip(kOfflineCdTrade, trade.data());
    // An auction give-up (book type 7) has no expiry, in the caller's record too.
    auto giveUp = [](int16_t book) {
        // A give-up record as this test needs it: 88 bytes, the expiry in the four bytes at 32 and
        // the book type in the two bytes at 62. The expiry is not zero, so clearing it shows.
        std::vector<uint8_t> r(88, 0);
        const int32_t expiry = 1419868800;
        std::memcpy(&r[32], &expiry, 4);
        std::memcpy(&r[62], &book, 2);
        return r;
    };
    std::vector<uint8_t> auction = giveUp(7), normal = giveUp(1);
    print.Handler()->PostOfflineSlip(kOfflineGiveUp, auction.data());
    print.Handler()->PostOfflineSlip(kOfflineGiveUp, normal.data());
    // An unknown sub-code and a family without a builder print nothing (and leak nothing).
    std::vector<uint8_t> other(400, 1);
    print.Handler()->PostOfflineSlip(2, other.data());
    print.Handler()->PostOfflineSlip(kOfflineSpreadOrder, other.data());
    print.Handler()->PostOfflineSlip(kOfflineExercise, Record(112, 13).data());
    print.Slips();  // everything posted is handled

    // The two posts without a builder leave no entry, and the slips around them keep their posting
    // order.
    EXPECT_EQ(codes, (std::vector<int>{kOfflineCdTrade, kOfflineGiveUp, kOfflineGiveUp, kOfflineExercise}));
    ASSERT_EQ(seen.size(), 4u);
    // The remarks are the 26 bytes from 128 to 153. The checks of bytes 127 and 154 hold both
    // edges, so clearing one byte too many fails as well.
    EXPECT_EQ(std::vector<uint8_t>(seen[0].begin() + 128, seen[0].begin() + 154), std::vector<uint8_t>(26, 0));
    EXPECT_EQ(seen[0][127], 'R');
    EXPECT_EQ(seen[0][154], 'R');
    EXPECT_EQ(trade[128], 'R');  // the caller's record keeps its remarks
    int32_t expiry;
    std::memcpy(&expiry, &seen[1][32], 4);
    EXPECT_EQ(expiry, 0);
    // Unlike the trade's remarks, the expiry is cleared in the caller's own buffer, so a give-up
    // must be passed in memory that may be written to.
    std::memcpy(&expiry, &auction[32], 4);
    EXPECT_EQ(expiry, 0);
    // Book type 1 goes through the same path with its expiry untouched, which ties the clearing to
    // the book type and not to the family.
    std::memcpy(&expiry, &seen[2][32], 4);
    EXPECT_EQ(expiry, 1419868800);
    EXPECT_EQ(NumberOf(seen[3]), 13);
}

TEST(PrintThread, WithoutItsWindowNothingIsPosted) {
    // No SlipRecorder is used here, so the test turns the switch on and puts the old value back
    // itself.
    const int32_t saved = g_OnlinePrintEnabled.exchange(1);
    {
        CPrintThrdHndlr handler;  // not created yet: posts go nowhere and leave nothing behind
        EXPECT_EQ(CPrintThrdHndlr::Window(), nullptr);
        // Still 1 without a window: the result follows the online switch, not whether the slip
        // reached a print thread.
        EXPECT_EQ(CPrintThrdHndlr::QueueOnlineSlip2027(Record(316, 1).data(), 1), 1);
        std::vector<uint8_t> trade(312, 0);
        CPrintThrdHndlr::PostOfflineSlip(kOfflineCdTrade, trade.data());
    }
    EXPECT_EQ(CPrintThrdHndlr::Window(), nullptr);
    g_OnlinePrintEnabled.store(saved);
}

// Posters on three threads go on while the print thread ends its window: they
// hold only its handle, so none reads the freed handler, and the slips left
// queued or posted after are freed (the leak check sees none).
TEST(PrintThread, PostersGoOnWhileThePrintWindowEnds) {
    printtest::SlipRecorder print;
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    auto poster = [&] {
        const auto trade = Record(296, 7);
        while (!stop.load()) {
            CPrintThrdHndlr::QueueOnlineSlip2029(trade.data(), 1);
            std::vector<uint8_t> offline(312, 0);
            // The recorder installs online builders only, so these offline posts add nothing to
            // Slips(). They are here to keep both posting paths busy while the window ends.
            CPrintThrdHndlr::PostOfflineSlip(kOfflineCdTrade, offline.data());
            ++posted;
        }
    };
    std::thread a(poster), b(poster), c(poster);
    while (print.Slips().size() < 20) std::this_thread::yield();
    // Returns with the handler deleted on its own thread, while the posters are still running. The
    // recorder's message thread lives on, so Slips() can still drain it afterwards.
    print.EndWindow();
    EXPECT_EQ(CPrintThrdHndlr::Window(), nullptr);
    // Counted after the window has gone. Of the next 300 rounds at most three, one for each
    // poster, can have begun earlier, so nearly all of them post with no window.
    const int after = posted.load();
    while (posted.load() < after + 300) std::this_thread::yield();
    stop.store(true);
    a.join(), b.join(), c.join();
    const size_t printed = print.Slips().size();
    CPrintThrdHndlr::QueueOnlineSlip2029(Record(296, 8).data(), 1);
    EXPECT_EQ(print.Slips().size(), printed);  // nothing reaches a window that is gone
}

TEST(PrintHandler, AQueueWaitsForPrintNowAndAnUnknownKindIsDropped) {
    const int32_t saved = g_OnlinePrintEnabled.exchange(1);
    COTPrintHandler* h = COTPrintHandler::GetInstance();
    EXPECT_EQ(COTPrintHandler::GetInstance(), h);
    EXPECT_EQ(g_PrintHandler.load(), h);
    std::vector<int32_t> printed;
    COTPrintHandler::SetOnlineBuilder(kSlipOrder, [&](COTPrintHandler&, const uint8_t* r) {
        int32_t n;
        std::memcpy(&n, r, 4);
        printed.push_back(n);
    });
    h->PrintQueuedSlips();  // empty: nothing
    // With a last argument of 0 the slip is accepted and only queued. No print thread takes part
    // in this test; the handler is called directly.
    EXPECT_EQ(h->QueueOnlineSlip(kSlipOrder, Record(316, 1).data(), 0), 1);
    EXPECT_EQ(h->QueueOnlineSlip(kSlipOrder, Record(316, 2).data(), 0), 1);
    EXPECT_EQ(h->QueuedCount(), 2u);
    EXPECT_TRUE(printed.empty());
    // No builder is set for this kind. It is queued between slips 2 and 3 to show that dropping it
    // does not stop the slips behind it.
    OT_PRINT_INFO stray{};
    stray.kind = 5;
    h->QueueSlip(stray);
    // A last argument of 1 prints the whole queue, oldest first, and not just this slip: 1 and 2
    // come out, the stray is dropped, then 3 follows.
    EXPECT_EQ(h->QueueOnlineSlip(kSlipOrder, Record(316, 3).data(), 1), 1);
    EXPECT_EQ(printed, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(h->QueuedCount(), 0u);
    g_OnlinePrintEnabled.store(0);
    // With the switch off the slip is refused before it is queued, so it cannot turn up when
    // printing is switched on again.
    EXPECT_EQ(h->QueueOnlineSlip(kSlipOrder, Record(316, 4).data(), 1), 0);
    EXPECT_EQ(h->QueuedCount(), 0u);
    // The builder holds a reference to the local vector, so it must be gone before the test
    // returns.
    COTPrintHandler::ClearBuilders();
    COTPrintHandler::DeleteInstance();
    EXPECT_EQ(g_PrintHandler.load(), nullptr);
    g_OnlinePrintEnabled.store(saved);
}

// Slips printed for real on "PDF Files": a labelled-row order slip and a
// running-text trade slip, switched by the online format flag.
class SlipPrintingTest : public printtest::PdfFolderTest {
protected:
    void SetUp() override {
        PdfFolderTest::SetUp();
        // Keeps the failure boxes in a list instead of showing them, so a test can look at what is
        // waiting and choose when the main thread's turn comes. Returning true reports the task as
        // taken.
        printfailure::SetTaskPoster([this](std::function<void()> task) {
            tasks.push_back(std::move(task));
            return true;
        });
        savedTabular_ = g_OnlineSlipTabular.load();
        auto slip = [](COTPrintHandler& h, const uint8_t* r) {
            int32_t n;
            std::memcpy(&n, r, 4);
            const std::string title = "Slip " + std::to_string(n);
            // The flag is read when the slip is built, so the layout follows its value at printing
            // time.
            if (g_OnlineSlipTabular.load()) {
                h.PrintLabelledSlip(title, [&](COTPrintHelper& helper, CFont& normal, CFont& bold) {
                    helper.TextOutWithFont(0, 0, "Order No", &bold);
                    helper.TextOutWithFont(helper.charWidth * 12, 0, "ORDER " + std::to_string(n), &normal);
                });
            } else {
                h.PrintRunningTextSlip({title + "\r\n", "TRADE " + std::to_string(n) + "\r\n"});
            }
        };
        COTPrintHandler::SetOnlineBuilder(kSlipOrder, slip);
    }
    // The task poster captures this fixture and must be removed before the fixture goes. The
    // builders are not cleared here: a test does that itself or leaves it to its SlipRecorder.
    void TearDown() override {
        printfailure::SetTaskPoster(nullptr);
        g_OnlineSlipTabular.store(savedTabular_);
        PdfFolderTest::TearDown();
    }
    void RunTasks() {
        // The list is moved out before it is run, so a task that posts another one does not
        // disturb the loop. The new task waits for the next RunTasks().
        auto run = std::move(tasks);
        tasks.clear();
        for (auto& t : run) t();
    }
    std::vector<std::function<void()>> tasks;
    int32_t savedTabular_ = 0;
};

TEST_F(SlipPrintingTest, ThreeThreadsSlipsPrintAsDocumentsInPostingOrder) {
    printtest::SlipRecorder print;  // its order builder is replaced below
    COTPrintHandler::SetOnlineBuilder(kSlipOrder, [](COTPrintHandler& h, const uint8_t* r) {
        int32_t n;
        std::memcpy(&n, r, 4);
        h.PrintRunningTextSlip({"Slip " + std::to_string(n) + "\r\n", "ORDER " + std::to_string(n) + "\r\n"});
    });
    std::mutex posting;
    int32_t next = 1;
    auto poster = [&] {
        for (int i = 0; i < 3; ++i) {
            std::lock_guard lock(posting);
            print.Handler()->QueueOnlineSlip2027(Record(316, next++).data(), 1);
        }
    };
    std::thread a(poster), b(poster), c(poster);
    a.join(), b.join(), c.join();
    // Called only for its drain. The replaced builder records nothing, so the result is empty, but
    // all nine documents are finished before the folder is read.
    print.Slips();
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 9u);
    // Document i must hold number i + 1, since numbering starts at 1. Nine slips keep the numbers
    // to one digit; with ten, a search for "ORDER 1" would also match "ORDER 10".
    for (size_t i = 0; i < pdfs.size(); ++i)
        EXPECT_NE(Text(pdfs[i]).find("ORDER " + std::to_string(i + 1)), std::string::npos) << pdfs[i];
}

TEST_F(SlipPrintingTest, TheFormatFlagPicksTheLayoutOfTheNextSlip) {
    COTPrintHandler* h = COTPrintHandler::GetInstance();
    const int32_t saved = g_OnlinePrintEnabled.exchange(1);
    g_OnlineSlipTabular.store(0);
    // Prints before it returns, so changing the flag on the next line cannot affect this slip.
    h->QueueOnlineSlip(kSlipOrder, Record(316, 1).data(), 1);
    g_OnlineSlipTabular.store(1);
    h->QueueOnlineSlip(kSlipOrder, Record(316, 2).data(), 1);
    g_OnlinePrintEnabled.store(saved);
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 2u);
    EXPECT_NE(Text(pdfs[0]).find("TRADE 1"), std::string::npos);
    const std::string labelled = Text(pdfs[1]);
    EXPECT_NE(labelled.find("Order No"), std::string::npos) << labelled;
    EXPECT_NE(labelled.find("ORDER 2"), std::string::npos) << labelled;
    EXPECT_TRUE(tasks.empty());
    COTPrintHandler::ClearBuilders();
}

TEST_F(SlipPrintingTest, APrinterFailureIsOneBoxAtATimeOnTheMainThread) {
    ::WriteProfileString("windows", "device", "Gone Printer,,");
    COTPrintHandler* h = COTPrintHandler::GetInstance();
    const int32_t saved = g_OnlinePrintEnabled.exchange(1);
    // The values 1, 0, 1 send both layouts to the missing printer, so labelled and running-text
    // slips must share the one waiting box.
    for (int tabular : {1, 0, 1}) {
        g_OnlineSlipTabular.store(tabular);
        h->QueueOnlineSlip(kSlipOrder, Record(316, 1).data(), 1);
    }
    // Three slips lost, one box waiting for the main thread; nothing is queued for later.
    EXPECT_EQ(tasks.size(), 1u);
    EXPECT_EQ(h->QueuedCount(), 0u);
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
    RunTasks();
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              (std::vector<std::string>{"Error - cannot start print job"}));
    EXPECT_EQ(platform::MessageBoxService::Instance().Log()[0].type, UINT(MB_OK | MB_ICONEXCLAMATION));
    // Once it is closed, the next failure shows again.
    h->QueueOnlineSlip(kSlipOrder, Record(316, 2).data(), 1);
    EXPECT_EQ(tasks.size(), 1u);
    RunTasks();
    // The service's count runs on from the first box, so 2 means exactly one new box for the
    // second failure.
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 2u);
    EXPECT_TRUE(Pdfs().empty());
    g_OnlinePrintEnabled.store(saved);
    COTPrintHandler::ClearBuilders();
}

}  // namespace
