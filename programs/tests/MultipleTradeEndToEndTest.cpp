// The multiple trade cancellation and modification dialog in the running
// terminal against the host simulator: the dealer's order filled twice, its
// contract selected in the market watch; Shift+F6 offers the order, Get
// Details lists both trades and the cancellation sends one request per fill.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "OrderLoopTerminal.h"
#include "PlacedOrders.h"
#include "PrintEndToEnd.h"
#include "platform/display/Keys.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "posttrade/CMultipleTradeCxl.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"

namespace {

using namespace logone2e;

// Fixture for both tests. A test fills orders through the host simulator, queues its dialog steps
// in a ModalScript, then opens the dialog with PressKey. The steps run while the dialog is up and
// copy what they see into locals, which the test checks once the script is done.
class MultipleTradeEndToEnd : public printe2e::PrintEndToEndBase {
protected:
    // A refused command is recorded as a failure but does not stop the test. Only the first two
    // characters are compared, so "ok 0" and "ok 3" both pass here; where the rest of the answer
    // matters, the tests compare the whole of it.
    std::string Sim(const std::string& command) {
        const std::string answer = sim.Command(command);
        EXPECT_EQ(answer.substr(0, 2), "ok") << command << ": " << answer;
        return answer;
    }
    // Keeps the lines that start with "request " and drops the rest of the answer, in the
    // simulator's order. The tests compare the list with exact lines, so order and count both
    // matter.
    std::vector<std::string> Requests(int code) {
        std::vector<std::string> out;
        for (const std::string& l : sim.CommandLines("requests " + std::to_string(code)))
            if (l.rfind("request ", 0) == 0) out.push_back(l);
        return out;
    }
    // Null while no such window is registered. The steps look the dialog up again instead of
    // sharing one pointer, because it does not exist before the key press and is gone after Exit.
    CMultipleTradeCxl* Dialog() {
        return dynamic_cast<CMultipleTradeCxl*>(t.Session().GetRegisteredWindow(kKindMultipleTradeCxl, 0));
    }
    // SendMessage returns only after the click has been handled, so a caller can read the status
    // text and list rows on the next line.
    static void Press(CMultipleTradeCxl* d, UINT id) {
        ::SendMessage(::GetDlgItem(d->GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
    }
    // The dealer answers No to leaving while requests wait, once; every other box takes its default.
    class NoToLeaving : public platform::MessageBoxPresenter {
    public:
        int Present(const platform::MessageBoxRequest& request) override {
            // The box is recognised by part of its text. Once pending is false, the same question
            // gets its default answer, so a later Exit is not refused again.
            if (pending && request.text.find("Do you still wish to abort") != std::string::npos) {
                pending = false;
                return IDNO;
            }
            return platform::MessageBoxService::DefaultAnswer(request.type);
        }
        bool pending = true;
    };
    // Places an order for 200 and fills it in lots of 100: two fills complete it, one leaves 100
    // open. Returns 0 with numbers untouched if the order was not placed. Fewer fills than asked
    // for are not reported here, so callers check the size of numbers.
    double FilledOrder(int fills, std::vector<int32_t>& numbers) {
        const double number = orderloop::PlaceAndWait(
            *t.Session().m_pDatabase, orderloop::Contract{token, "FUTCUR", "USDINR", expiry}, 1, "200", "82.5000");
        if (number == 0) return 0;
        for (int i = 0; i < fills; ++i) Sim("fill " + orderloop::NumberText(number) + " 100");
        numbers = orderloop::WaitForFills(*t.Session().m_pDatabase, number, static_cast<size_t>(fills));
        return number;
    }
    // A key as the dealer presses it with the modifiers held: through the
    // thread's key translation, the frame's accelerators first.
    void PressKey(UINT key, std::initializer_list<UINT> held = {}) {
        // The key message below is addressed to the focus window, so there has to be one.
        if (::GetFocus() == nullptr) ::SetFocus(t.Frame()->GetSafeHwnd());
        // No modifier left down by an earlier press counts with this one.
        for (UINT m : {VK_CONTROL, VK_SHIFT, VK_MENU}) {
            if (::GetKeyState(static_cast<int>(m)) >= 0) continue;
            platform::display::InjectKey(m, false, 0);
            // GetKeyState follows the input messages this thread has taken from its queue, so the
            // injected release shows only after pumping. The same holds for the presses below.
            PumpUntil([m] { return ::GetKeyState(static_cast<int>(m)) >= 0; }, 5000);
        }
        for (UINT h : held) {
            platform::display::InjectKey(h, true, 0);
            PumpUntil([h] { return ::GetKeyState(static_cast<int>(h)) < 0; }, 5000);
        }
        // The message is built by hand and never passes through the queue, so the translation a
        // message loop would do is done here. It is dispatched only if PreTranslateMessage did not
        // consume it, as it does for an accelerator.
        MSG m{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        // These releases are not waited for; the loop at the top of the next call deals with a
        // modifier that still reads as down.
        for (UINT h : held) platform::display::InjectKey(h, false, 0);
        testsupport::PumpPending();
    }
    static void Type(CMultipleTradeCxl* d, UINT id, const std::string& text) {
        ::SetWindowText(::GetDlgItem(d->GetSafeHwnd(), static_cast<int>(id)), text.c_str());
    }
    // Repaints the dialog and its children at once so that the picture shows the current contents.
    // A failed ASSERT_TRUE leaves only this function; the calling step carries on.
    static void Save(HWND dialog, const char* name) {
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(dialog);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
};

TEST_F(MultipleTradeEndToEnd, TradesOfAFilledOrderAreCancelled) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    CMarketWatch* watch = nullptr;
    int row = 0;
    ASSERT_TRUE(AddTheContractRow(watch, row)) << BoxTexts();
    const double buy = orderloop::PlaceAndWait(*t.Session().m_pDatabase,
                                               orderloop::Contract{token, "FUTCUR", "USDINR", expiry}, 1, "200",
                                               "82.5000");
    ASSERT_NE(buy, 0) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    for (int i = 0; i < 2; ++i) Sim("fill " + orderloop::NumberText(buy) + " 100");
    const std::vector<int32_t> fills = orderloop::WaitForFills(*t.Session().m_pDatabase, buy, 2);
    ASSERT_EQ(fills.size(), 2u);
    // Empties the simulator's request record, so the counts below start from what the dialog
    // sends.
    Sim("requests clear");
    watch->GetGrid()->SelectRow(row);

    std::string instrument, symbol, offered, modifyStatus, cancelStatus;
    // -1 tells a step that never ran from a list that came up empty.
    int modifyRows = -1, cancelRows = -1;
    testsupport::ModalScript script;
    // A step that returns false is tried again, so this one waits for the window. The null test
    // comes first because the dialog may not exist yet.
    script.Add([&] { return Dialog() != nullptr && ::IsWindowVisible(Dialog()->GetSafeHwnd()); });
    // The market watch's selected contract arrives as a view request.
    script.Add([&] { return !Dialog()->ItemText(CMultipleTradeCxl::kSymbol).empty(); });
    script.Add([&] {
        CMultipleTradeCxl* d = Dialog();
        instrument = d->ItemText(CMultipleTradeCxl::kInstrument);
        symbol = d->ItemText(CMultipleTradeCxl::kSymbol);
        offered = d->ItemText(CMultipleTradeCxl::kOrderNumber);
        Press(d, CMultipleTradeCxl::kGetDetails);
        modifyRows = d->List().GetItemCount();
        modifyStatus = d->GetStatusText();
        Save(d->GetSafeHwnd(), "multiple_trade_modify.png");
        // The order number is entered again after the switch, so the second Get Details does not
        // depend on what the mode change leaves in the field.
        Press(d, CMultipleTradeCxl::kCancellationRadio);
        ::SetWindowText(::GetDlgItem(d->GetSafeHwnd(), CMultipleTradeCxl::kOrderNumber), offered.c_str());
        Press(d, CMultipleTradeCxl::kGetDetails);
        cancelRows = d->List().GetItemCount();
        Save(d->GetSafeHwnd(), "multiple_trade_cancel.png");
        Press(d, CMultipleTradeCxl::kCancelTrades);  // the question's default answer: Yes
        cancelStatus = d->GetStatusText();
        return true;
    });
    // Exit waits until both requests have reached the host, since leaving with requests still
    // queued raises a question.
    script.Add([&] { return Requests(5440).size() >= 2; });
    script.Add([&] {
        Press(Dialog(), CMultipleTradeCxl::kExit);
        return true;
    });
    // Started before the key press, because the steps have to be finished by the time PressKey
    // returns.
    script.Start();
    // Shift+F6 on the market watch, whose row the dialog takes.
    ::SetFocus(watch->GetSafeHwnd());
    PressKey(VK_F6, {VK_SHIFT});
    ASSERT_TRUE(script.Done()) << "remaining " << script.Remaining() << " " << BoxTexts();
    EXPECT_EQ(script.Abandoned(), 0) << BoxTexts();
    EXPECT_EQ(instrument, "FUTCUR");
    EXPECT_EQ(symbol, "USDINR");
    EXPECT_EQ(offered, orderloop::NumberText(buy));
    EXPECT_EQ(modifyRows, 2);
    EXPECT_EQ(modifyStatus, "");
    EXPECT_EQ(cancelRows, 2);
    EXPECT_EQ(cancelStatus, "Trades successfully sent to host for cancellation");
    // The wait above accepts two or more requests; this comparison also catches an extra one, a
    // wrong fill number or a changed order.
    EXPECT_EQ(Requests(5440), (std::vector<std::string>{"request 5440 fill=" + std::to_string(fills[0]),
                                                         "request 5440 fill=" + std::to_string(fills[1])}));
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();
}

TEST_F(MultipleTradeEndToEnd, ModificationRefusalAndParkedCancellation) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    // The new client in the member's client master, with its PAN.
    ldb_client_info client{};
    std::snprintf(client.account_number, sizeof client.account_number, "CLI02");
    std::snprintf(client.participant_id, sizeof client.participant_id, "DEM01");
    std::snprintf(client.broker_id, sizeof client.broker_id, "DEM01");
    std::snprintf(client.pan, sizeof client.pan, "ABCDE1234F");
    // Has to be stored before the dialog opens: the test types only the account CLI02, yet expects
    // this record's participant and PAN in the request.
    ASSERT_EQ(t.Session().m_pDatabase->AddClient(client), 0);
    std::vector<int32_t> moved, partial, parked;
    const double modify = FilledOrder(2, moved);
    const double part = FilledOrder(1, partial);
    const double cancel = FilledOrder(2, parked);
    ASSERT_TRUE(modify != 0 && part != 0 && cancel != 0) << BoxTexts() << sim.Log();
    // 2 + 1 + 2 fills. A missing one stops the test here, before moved and parked are indexed
    // below.
    ASSERT_EQ(moved.size() + partial.size() + parked.size(), 5u);
    Sim("requests clear");

    NoToLeaving answers;
    platform::MessageBoxService::Instance().SetPresenter(&answers);
    std::string modifyStatus, lastModify, partialStatus, parkedStatus;
    int partialRows = -1, parkedBefore = -1, parkedAfterNo = -1;
    // Starts at a value other than the expected 0, so a step that never ran cannot pass.
    size_t cancelsWhileParked = 99;
    testsupport::ModalScript script;
    script.Add([&] { return Dialog() != nullptr && ::IsWindowVisible(Dialog()->GetSafeHwnd()); });
    script.Add([&] {
        CMultipleTradeCxl* d = Dialog();
        Type(d, CMultipleTradeCxl::kOrderNumber, orderloop::NumberText(modify));
        Press(d, CMultipleTradeCxl::kGetDetails);
        Type(d, CMultipleTradeCxl::kNewAccount, "CLI02");
        Press(d, CMultipleTradeCxl::kModifyTrades);  // the question's default answer: Yes
        modifyStatus = d->GetStatusText();
        return true;
    });
    script.Add([&] { return Requests(5445).size() >= 2; });
    script.Add([&] {
        // Read only after both modification requests have arrived, so it describes one of them in
        // full.
        lastModify = sim.Command("last-request 5445");
        CMultipleTradeCxl* d = Dialog();
        Type(d, CMultipleTradeCxl::kOrderNumber, orderloop::NumberText(part));
        Press(d, CMultipleTradeCxl::kGetDetails);
        partialStatus = d->GetStatusText();
        partialRows = d->List().GetItemCount();
        // No send allowance: the cancellation's requests wait in the dialog.
        Sim("invite 0");
        return true;
    });
    script.Add([&] {
        CMultipleTradeCxl* d = Dialog();
        Press(d, CMultipleTradeCxl::kCancellationRadio);
        Type(d, CMultipleTradeCxl::kOrderNumber, orderloop::NumberText(cancel));
        Press(d, CMultipleTradeCxl::kGetDetails);
        Press(d, CMultipleTradeCxl::kCancelTrades);
        // The status already reports success although nothing has left: two requests are in the
        // queue and the host has seen none.
        parkedStatus = d->GetStatusText();
        parkedBefore = d->PendingQueue().GetCount();
        cancelsWhileParked = Requests(5440).size();
        Press(d, CMultipleTradeCxl::kExit);  // answered No: the dialog stays with its requests
        // Exit may have closed the dialog, so it is looked up afresh; -1 then fails the check for
        // 2.
        parkedAfterNo = Dialog() != nullptr ? Dialog()->PendingQueue().GetCount() : -1;
        Sim("invite 5");
        return true;
    });
    script.Add([&] { return Requests(5440).size() >= 2; });
    script.Add([&] {
        Press(Dialog(), CMultipleTradeCxl::kExit);
        return true;
    });
    script.Start();
    // No market watch row is selected in this test, which is why the steps type each order number
    // themselves.
    PressKey(VK_F6, {VK_SHIFT});
    // The answers object is a local, so the fixture's presenter goes back before the first ASSERT
    // that could return from the test.
    platform::MessageBoxService::Instance().SetPresenter(&boxes);
    ASSERT_TRUE(script.Done()) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(script.Abandoned(), 0) << BoxTexts();
    EXPECT_EQ(modifyStatus, "Trades successfully sent to host for modification");
    EXPECT_EQ(Requests(5445), (std::vector<std::string>{"request 5445 fill=" + std::to_string(moved[0]),
                                                         "request 5445 fill=" + std::to_string(moved[1])}));
    for (const char* field : {"buy_account=CLI02", "buy_participant=DEM01", "buy_pan=ABCDE1234F",
                              "new_quantity=100"})
        EXPECT_NE(lastModify.find(field), std::string::npos) << field << " in " << lastModify;
    EXPECT_EQ(partialStatus, "Trades can not be cancelled/ modified as order is not fully traded");
    // The refused order still lists its single trade; the refusal shows in the status text, not in
    // an empty list.
    EXPECT_EQ(partialRows, 1);
    EXPECT_EQ(parkedStatus, "Trades successfully sent to host for cancellation");
    EXPECT_EQ(parkedBefore, 2);
    EXPECT_EQ(cancelsWhileParked, 0u);
    EXPECT_EQ(parkedAfterNo, 2);
    EXPECT_EQ(Requests(5440), (std::vector<std::string>{"request 5440 fill=" + std::to_string(parked[0]),
                                                         "request 5440 fill=" + std::to_string(parked[1])}));
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();
}

}  // namespace
