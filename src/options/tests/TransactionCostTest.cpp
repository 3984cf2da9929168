// The transaction cost dialog: the boxes it loads, the row totals on leaving
// a box and on Set, the records Set writes for every instrument of the type
// (all or none, even when the writer is killed), the option-premium note and
// the clipboard kept out of the boxes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "options/CTransactionCost.h"
#include "options/tests/OptionsFixture.h"
#include "platform/controls/Services.h"
#include "platform/dbengine/EngineSettings.h"
#include "platform/display/Clipboard.h"

namespace optionstest {
namespace {

using T = CTransactionCost;

// Runs the real dialog in its modal loop while a script acts as the dealer. Run feeds the steps to
// the dialog one after another, the helpers fill and read its boxes by row and column, and the
// record helpers seed the database before a dialog opens and read it after the dialog has closed.
class TransactionCostTest : public OptionsTest {
protected:
    // A step of the dealer's: what he does once the dialog shows what the
    // step waits for.
    struct Step {
        // Templated and not explicit so that a bare lambda in Run's list becomes a Step. With a
        // std::function parameter that would take two user-defined conversions in a row, which the
        // language does not allow.
        template <class F>
        Step(F f) : act(std::move(f)) {}
        template <class F, class R>
        Step(F f, R r) : act(std::move(f)), ready(std::move(r)) {}
        std::function<void(HWND)> act;
        // Empty for a step that needs nothing more than a visible dialog; Run tests for that
        // before calling it.
        std::function<bool(HWND)> ready;
    };
    // Runs the dialog modally; each step is given its window. A step that
    // pumps is not run again from inside itself. Keys injected by a step are
    // left to the dialog's own loop, which moves the focus on Tab.
    void Run(const std::vector<Step>& steps) {
        T dialog(nullptr);
        testsupport::ModalScript script;
        bool running = false;
        for (const auto& step : steps)
            script.Add([&dialog, &running, step] {
                // Returning false leaves the step waiting for a later try. The dialog has no
                // window until DoModal creates it, and a step that pumps can bring the script back
                // in here while running is still set.
                if (running || !dialog.GetSafeHwnd() || !dialog.IsWindowVisible()) return false;
                if (step.ready && !step.ready(dialog.GetSafeHwnd())) return false;
                running = true;
                // A fatal assertion inside a step returns only from the step's own lambda, so
                // running is still cleared below and the closing step can follow.
                step.act(dialog.GetSafeHwnd());
                running = false;
                return true;
            });
        // The last step closes the dialog; without it DoModal would not return. It too waits while
        // another step is in progress.
        script.Add([&dialog, &running] {
            if (running) return false;
            dialog.SendMessage(WM_COMMAND, T::kExit, 0);
            return true;
        });
        script.Start();
        dialog.DoModal();
        testsupport::PumpUntil([&] { return script.Done(); });
        // Without this check, a step whose condition was not met could drop out with its
        // expectations untested and the test would still pass.
        EXPECT_EQ(script.Abandoned(), 0);
    }
    // Writes the text straight into the box, past the keyboard and the focus, so no row is left
    // and no total is computed by that route.
    static void Set(HWND w, int row, int column, const char* text) {
        ::SetWindowText(::GetDlgItem(w, static_cast<int>(T::kBoxes[row][column])), text);
    }
    // Leaves the total box alone, so a test can tell a computed total from the one that stood
    // there before.
    static void SetRow(HWND w, int row, const char* stt, const char* stamp, const char* charges) {
        Set(w, row, kCostStt, stt);
        Set(w, row, kCostStampDuty, stamp);
        Set(w, row, kCostCharges, charges);
    }
    // Keys for the dialog's loop to deliver ('\t' is Tab).
    static void Inject(const std::string& keys) {
        // A digit's key code equals its character code; the point and Tab do not, hence the
        // mapping. Only digits, points and tabs are meant to go through here.
        for (char c : keys)
            platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : c == '\t' ? VK_TAB : static_cast<UINT>(c));
    }
    static std::function<bool(HWND)> HasFocus(int row, int column) {
        // Row and column are captured by value because the predicate runs long after this function
        // has returned.
        return [row, column](HWND w) { return ::GetFocus() == ::GetDlgItem(w, static_cast<int>(T::kBoxes[row][column])); };
    }
    static std::string Box(HWND w, int row, int column) { return Text(w, T::kBoxes[row][column]); }
    static void Focus(HWND w, UINT id) {
        ::SetFocus(::GetDlgItem(w, static_cast<int>(id)));
        PumpPending();
    }
    // CB_SETCURSEL sends no notification to the parent, so the CBN_SELCHANGE a dealer's choice
    // would cause is sent by hand.
    static void ChooseType(HWND w, int type) {
        HWND combo = ::GetDlgItem(w, T::kInstrumentType);
        ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
        ::SendMessage(w, WM_COMMAND, MAKEWPARAM(T::kInstrumentType, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        PumpPending();
    }
    // Gives each box its own value, first + row + column / 10, the total included. A stored total
    // is therefore not the sum of its row, which shows whether a box was loaded or recomputed.
    void AddCost(const char* instrument, double first) {
        ldb_transaction_cost_inst r{};
        dbtest::Put(r.instrument_name, instrument);
        for (int row = 0; row < kCostRows; ++row)
            for (int c = 0; c < kCostColumns; ++c) r.rates[row][c] = first + row + c / 10.0;
        ASSERT_EQ(Add(1, REC_USR_TRANSACTION_COST, r), 0);
    }
    std::vector<ldb_transaction_cost_inst> Costs() {
        return All<ldb_transaction_cost_inst>(1, REC_USR_TRANSACTION_COST);
    }
    static std::vector<std::string> Names(const std::vector<ldb_transaction_cost_inst>& records) {
        std::vector<std::string> names;
        for (const auto& r : records) names.push_back(r.instrument_name);
        return names;
    }
};

TEST_F(TransactionCostTest, ATypeWithoutARecordShowsZerosAndTheFirstRecordOfATypeLoads) {
    const auto allZero = [](HWND w) {
        for (int r = 0; r < kCostRows; ++r)
            for (int c = 0; c < kCostColumns; ++c) EXPECT_EQ(Box(w, r, c), "0.0000") << r << " " << c;
    };
    Run({[&](HWND w) {
        EXPECT_EQ(WindowText(w), "Set Transaction Cost");
        EXPECT_EQ(Text(w, T::kInstrumentType), "Futures");
        allZero(w);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(w, T::kBoxes[kCostProSell][kCostTotal])));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(w, T::kBoxes[kCostProSell][kCostCharges])));
    }});
    // Each Run builds a new dialog, so these records are first seen by the next one. The order of
    // adding matters: FUTIRD goes in before FUTCUR and is the one the futures type must load.
    AddCost("OPTCUR", 1);
    AddCost("FUTIRD", 2);
    AddCost("FUTCUR", 3);  // not the first futures record
    Run({[&](HWND w) {
        EXPECT_EQ(Box(w, kCostProBuy, kCostStt), "2.0000");
        // FUTIRD's 2 + row 3 + 0.3. The sum of that row's three rates would be 15.3, so this total
        // was read, not computed.
        EXPECT_EQ(Box(w, kCostCliSell, kCostTotal), "5.3000");
        EXPECT_EQ(Text(w, T::kNote), "");
        ChooseType(w, T::kOptions);
        EXPECT_EQ(Text(w, T::kNote), "Transaction charges shall be computed on option premium.");
        EXPECT_EQ(Box(w, kCostProSell, kCostStampDuty), "2.1000");
        // Going back must reload the futures rates and clear the note left by the options.
        ChooseType(w, T::kFutures);
        EXPECT_EQ(Text(w, T::kNote), "");
        EXPECT_EQ(Box(w, kCostProBuy, kCostStt), "2.0000");
    }});
}

TEST_F(TransactionCostTest, TypedRatesGiveTheRowTotalOnLeavingAndSetStoresThemForTheType) {
    Run({[&](HWND w) {
             Focus(w, T::kBoxes[kCostProBuy][kCostStt]);
             Inject("0.0250\t");
         },
         // Each box's keys once the Tab before them has moved the focus there.
         {[&](HWND) { Inject("0.0020\t"); }, HasFocus(kCostProBuy, kCostStampDuty)},
         {[&](HWND) { Inject("0.0035\t"); }, HasFocus(kCostProBuy, kCostCharges)},
         {[&](HWND w) {
              // Tab to PRO SELL: the row's total.
              EXPECT_EQ(Box(w, kCostProBuy, kCostTotal), "0.0305");
              EXPECT_TRUE(SavePicture(w, "transaction_cost.png"));
              ::SendMessage(w, WM_COMMAND, T::kSet, 0);
              PumpPending();
              EXPECT_EQ(Text(w, T::kStatus), "Transaction cost set successfully.");
          },
          HasFocus(kCostProSell, kCostStt)}});
    const std::vector<ldb_transaction_cost_inst> stored = Costs();
    // Every futures instrument, none of the options or cash.
    ASSERT_EQ(Names(stored), (std::vector<std::string>{"FUTCUR", "FUTIRD"}));
    // The same rates go to both instruments. PRO SELL was left at its zeros and is stored with a
    // total of 0.
    for (const auto& r : stored) {
        EXPECT_DOUBLE_EQ(r.rates[kCostProBuy][kCostStt], 0.025);
        EXPECT_DOUBLE_EQ(r.rates[kCostProBuy][kCostStampDuty], 0.002);
        EXPECT_DOUBLE_EQ(r.rates[kCostProBuy][kCostCharges], 0.0035);
        EXPECT_DOUBLE_EQ(r.rates[kCostProBuy][kCostTotal], 0.025 + 0.002 + 0.0035);
        EXPECT_DOUBLE_EQ(r.rates[kCostProSell][kCostTotal], 0);
    }
}

TEST_F(TransactionCostTest, ARowOfOneHundredIsRefusedOnLeavingAndOnSet) {
    Run({[&](HWND w) {
        // Adds up to exactly 100, which is already refused: the limit itself is outside the
        // allowed range, and 99.9999 is the highest total at four decimals.
        SetRow(w, kCostCliBuy, "50", "49.9999", "0.0001");
        Focus(w, T::kBoxes[kCostCliBuy][kCostStt]);
        // Moving to a box of another row is what counts as leaving the row and sets off its total.
        Focus(w, T::kBoxes[kCostCliSell][kCostStt]);
        EXPECT_EQ(Text(w, T::kStatus), "Total Transaction Cost cannot be greater than 100%");
        // A refused row shows a blank total, so the previous figure cannot be read as belonging to
        // the new rates.
        EXPECT_EQ(Box(w, kCostCliBuy, kCostTotal), "");
        ::SendMessage(w, WM_COMMAND, T::kSet, 0);
        EXPECT_EQ(Text(w, T::kStatus), "Total Transaction Cost cannot be greater than 100% - Not Saved");
        // Just below is taken.
        Set(w, kCostCliBuy, kCostCharges, "0");
        ::SendMessage(w, WM_COMMAND, T::kSet, 0);
        EXPECT_EQ(Box(w, kCostCliBuy, kCostTotal), "99.9999");
        EXPECT_EQ(Text(w, T::kStatus), "Transaction cost set successfully.");
    }});
    // One record for each of FUTCUR and FUTIRD, both from the accepted Set.
    ASSERT_EQ(Costs().size(), 2u);
    EXPECT_DOUBLE_EQ(Costs()[0].rates[kCostCliBuy][kCostTotal], 99.9999);
}

TEST_F(TransactionCostTest, ARefusedProSellStopsSetBeforeAnythingIsWritten) {
    AddCost("FUTCUR", 9);
    Run({[&](HWND w) {
        SetRow(w, kCostProBuy, "0.0250", "0.0020", "0.0035");
        // 99 + 1 + 0 reaches the limit. The row before it is good and the row after it is good
        // too, which shows where Set stops.
        SetRow(w, kCostProSell, "99", "1", "0");
        SetRow(w, kCostCliBuy, "1", "1", "1");
        ::SendMessage(w, WM_COMMAND, T::kSet, 0);
        EXPECT_EQ(Box(w, kCostProBuy, kCostTotal), "0.0305");
        EXPECT_EQ(Box(w, kCostProSell, kCostTotal), "");
        // Still the loaded 9 + row 2 + 0.3; had Set gone on past PRO SELL, this would read 3.0000.
        EXPECT_EQ(Box(w, kCostCliBuy, kCostTotal), "11.3000");  // not computed
        EXPECT_EQ(Text(w, T::kStatus), "Total Transaction Cost cannot be greater than 100% - Not Saved");
    }});
    const std::vector<ldb_transaction_cost_inst> stored = Costs();
    ASSERT_EQ(Names(stored), (std::vector<std::string>{"FUTCUR"}));
    // PRO BUY passed its check and its total was shown, yet its new rate must not have reached the
    // database.
    EXPECT_DOUBLE_EQ(stored[0].rates[kCostProBuy][kCostStt], 9);
}

TEST_F(TransactionCostTest, AFailedWriteKeepsEveryOldRecordAndSaysSo) {
    AddCost("FUTCUR", 9);
    // Shortens the wait for a lock so that the write gives up after 50 ms instead of holding up
    // the test.
    platform::dbengine::SetLockWaitMs(50);
    Run({[&](HWND w) {
        SetRow(w, kCostProBuy, "1", "1", "1");
        // Taken inside the step, after the dialog has loaded its boxes, and held until the step
        // ends, so it is Set's write that runs into it.
        ldbtest::LockHolder lock(db_, REC_USR_TRANSACTION_COST);
        ::SendMessage(w, WM_COMMAND, T::kSet, 0);
        EXPECT_EQ(Text(w, T::kStatus), "Unable to set transaction cost.");
    }});
    platform::dbengine::SetLockWaitMs(10000);
    const std::vector<ldb_transaction_cost_inst> stored = Costs();
    ASSERT_EQ(Names(stored), (std::vector<std::string>{"FUTCUR"}));
    // The old rate of 9 shows that the failed Set neither removed nor changed the record already
    // there.
    EXPECT_DOUBLE_EQ(stored[0].rates[kCostProBuy][kCostStt], 9);
}

TEST_F(TransactionCostTest, TheClipboardStaysOutOfTheBoxes) {
    // A valid rate on purpose: a filter that only refuses wrong characters would let it through,
    // so the paste itself has to be blocked.
    platform::display::SetClipboardText("12.5");
    Run({[&](HWND w) {
        HWND box = ::GetDlgItem(w, static_cast<int>(T::kBoxes[kCostProBuy][kCostStt]));
        Focus(w, T::kBoxes[kCostProBuy][kCostStt]);
        platform::display::InjectKey(VK_CONTROL, true);
        platform::display::InjectKeyPress('V');
        platform::display::InjectKey(VK_CONTROL, false);
        PumpPending();
        EXPECT_EQ(WindowText(box), "0.0000");
        platform::controls::MemoryServices menus;
        platform::controls::SetControlServices(&menus);
        ::SendMessage(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), MAKELPARAM(20, 20));
        EXPECT_TRUE(menus.LastMenu().empty());
        // Must come before the step ends, because menus is a local object and the controls would
        // be left with a pointer to it.
        platform::controls::SetControlServices(nullptr);
    }});
}

// Set of many instruments killed at any moment leaves all the old records
// or all the new ones: the writer, a child process, sets two value sets in
// turn until it is killed.
TEST_F(TransactionCostTest, ASetKilledAtAnyPointLeavesAllOldOrAllNewRecords) {
    // Adds FUT100 to FUT147 to the bench's two futures. With 50 records to write, a Set lasts
    // longer and a kill has more chance to land in the middle of one.
    for (int i = 0; i < 48; ++i) Instrument(("FUT" + std::to_string(100 + i)).c_str(), static_cast<int16_t>(300 + i));
    // A fixed seed draws the same delays in each run; where in the writing the kill lands still
    // depends on the machine.
    std::mt19937 rng(5511);
    int sawMixed = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Run({[&](HWND w) {
            // Puts every record at 1 first, so a round starts from one known set whatever the
            // round before left behind.
            SetRow(w, kCostProBuy, "1", "0", "0");
            ::SendMessage(w, WM_COMMAND, T::kSet, 0);
            ASSERT_EQ(Text(w, T::kStatus), "Transaction cost set successfully.");
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The child carries on with its own copy of the dialog. It must not return into
                // the test, so it loops until killed, or leaves by _exit, which skips the parent's
                // exit handlers and teardown.
                close(fds[0]);
                char go = 1;
                if (write(fds[1], &go, 1) != 1) _exit(4);
                for (int n = 0;; ++n) {
                    // Begins with 3 and alternates with 2, so each Set really changes the records
                    // and neither value equals the parent's 1.
                    SetRow(w, kCostProBuy, n % 2 ? "2" : "3", "0", "0");
                    ::SendMessage(w, WM_COMMAND, T::kSet, 0);
                }
            }
            // With the parent's writing end closed, the read below returns 0 if the child dies
            // before its byte, instead of waiting forever.
            close(fds[1]);
            char go = 0;
            ASSERT_EQ(read(fds[0], &go, 1), 1);
            close(fds[0]);
            // Between 1 and 60 ms after the child reported in, so the kill can fall before, during
            // or between its Sets.
            usleep(std::uniform_int_distribution<int>(1'000, 60'000)(rng));
            // SIGKILL cannot be caught, so the child gets no chance to finish or undo a Set on its
            // way out.
            kill(pid, SIGKILL);
            int status = 0;
            // Waits until the child is really gone, so nothing is still writing when the database
            // is opened again.
            waitpid(pid, &status, 0);
        }});
        // Closes and reopens the user database, so the records are read through a new opening
        // rather than the one in use at the fork.
        db_.CloseDatabase(1, nullptr);
        OpenUser(1);
        const std::vector<ldb_transaction_cost_inst> stored = Costs();
        // 48 added here plus FUTCUR and FUTIRD: a Set cut short may neither lose records nor leave
        // old and new ones side by side.
        ASSERT_EQ(stored.size(), 50u);
        // The first record stands for the whole set: 1 if the child completed no Set, otherwise
        // the 2 or 3 of one it did complete. A record that differs from it is counted as mixed.
        const double first = stored[0].rates[kCostProBuy][kCostStt];
        EXPECT_TRUE(first == 1 || first == 2 || first == 3) << first;
        for (const auto& r : stored)
            if (r.rates[kCostProBuy][kCostStt] != first) ++sawMixed;
    }
    EXPECT_EQ(sawMixed, 0);
}

}  // namespace
}  // namespace optionstest
