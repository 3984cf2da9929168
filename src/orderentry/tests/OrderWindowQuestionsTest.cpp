// The order window's questions in the message box window: each box, drawn
// while it is open, is saved, then answered by a key, and the window goes on
// by the answer.
#include "OrderWindowFixture.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/IClientMasterUpdt.h"
#include "orderentry/TextIds.h"
#include "platform/framework/MessageBoxWindow.h"
#include "test-support/ModalScript.h"

namespace {

using namespace owtest;
using orderentry::StringText;

class QuestionsTest : public OrderWindowTest {
public:
    int AddClient(const ldb_client_info& c) { return Add(-1, REC_COM_CLIENT, c); }

protected:
    void SetUp() override {
        OrderWindowTest::SetUp();
        platform::fw::InstallMessageBoxWindow(true);
        platform::MessageBoxService::Instance().SetDefaultCaption("VRANCD");  // the terminal's name
    }
    void TearDown() override {
        platform::fw::InstallMessageBoxWindow(false);
        platform::MessageBoxService::Instance().SetDefaultCaption("");
        OrderWindowTest::TearDown();
    }
    // Keypad Enter on the row; the box it opens is saved as `png` and
    // answered by the keys given. Returns the box's text.
    std::string EnterAndAnswer(const std::string& png, std::vector<UINT> keys) {
        std::string text;
        testsupport::ModalScript script;
        script.Add([&] {
            HWND box = platform::fw::ActiveMessageBox();
            if (!box) return false;
            text = TextOf(::GetDlgItem(box, 0xFFFE));
            statusAtBox = window->LabelText(0);
            ::RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            auto picture = platform::display::Compose(box);
            EXPECT_TRUE(picture && picture->SavePng(testsupport::OutputPath(png))) << png;
            for (UINT key : keys) platform::display::InjectKeyPress(key);
            return true;
        });
        script.Start();
        KeypadEnter();
        EXPECT_TRUE(script.Done()) << png << ": no box";
        EXPECT_EQ(platform::fw::ActiveMessageBox(), nullptr);
        PumpPending();
        return text;
    }
    // The status line while the last box was open: a box lets the screen
    // paint, so the line must already be that of the build in hand.
    std::string statusAtBox;
    static std::string TextOf(HWND w) {
        char text[512] = {};
        if (w) ::GetWindowText(w, text, sizeof text);
        return text;
    }
    // Every question's default is No: Tab moves to Yes, Enter presses it.
    const std::vector<UINT> kYes = {VK_TAB, VK_RETURN};
    void TypeOrder(const char* quantity, const char* rupees, const char* paise) {
        Type(FLD_QUANTITY, quantity);
        Type(FLD_PRICE_INT, rupees);
        Type(FLD_PRICE_DEC, paise);
    }
};

// A price far from the reference price: the question's default is No, which
// Enter takes; the rupee digits are to be corrected and nothing goes.
TEST_F(QuestionsTest, ReferencePrice) {
    OpenOn(Request(1));
    TypeOrder("10", "80", "8000");
    const std::string text = EnterAndAnswer("question_reference_price.png", {VK_RETURN});
    EXPECT_EQ(text, " Order price is significantly away from reference price 80.0000 . Please exercise caution. "
                    "Do you still want to continue with the older price?");
    EXPECT_EQ(statusAtBox, StringText(kTextValidating));
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kErrorShown);
    EXPECT_EQ(window->LabelText(2), StringText(513));
    EXPECT_EQ(FocusedField(), FLD_PRICE_INT);
    EXPECT_TRUE(Requests().empty());
}

// Above the freeze with slicing on: Yes (Tab from the default No, then
// Enter) slices the order.
TEST_F(QuestionsTest, FreezeSlicing) {
    g_ClientDetail[1].slicing = 1;
    OpenOn(Request(1));
    TypeOrder("2500", "80", "5000");
    const std::string text = EnterAndAnswer("question_freeze_slicing.png", kYes);
    EXPECT_EQ(text, "Order qty 2500 is greater than Freeze Qty 1000. Do you want to slice the order in Multiple of "
                    "Freeze Qty?");
    EXPECT_EQ(statusAtBox, StringText(kTextValidating));
    EXPECT_TRUE(PumpUntil([&] { return Requests().size() == 3; }));
}

// The client master's own dialog, which adds the account it is given.
class AddTheClient : public IClientMasterUpdt {
public:
    explicit AddTheClient(QuestionsTest* test) : m_Test(test) {}
    void SetClientInfo(int, const std::string& account) override { m_Account = account; }
    INT_PTR DoModal() override;

private:
    QuestionsTest* m_Test;
    std::string m_Account;
};

// A client account the client master does not know, with the warning on:
// Yes runs the client master's dialog, which adds it, and the order goes.
TEST_F(QuestionsTest, ClientMaster) {
    g_ClientAcWarning[1] = 1;
    ClientMasterMaker() = [this]() -> std::unique_ptr<IClientMasterUpdt> { return std::make_unique<AddTheClient>(this); };
    OT_INIT_INFO r = Request(1);
    r.proClient = 2;
    Put(r.account, "NEWACC");
    OpenOn(r);
    TypeOrder("10", "80", "5000");
    const std::string text = EnterAndAnswer("question_client_master.png", kYes);
    ClientMasterMaker() = nullptr;
    EXPECT_EQ(text, StringText(65189));
    EXPECT_EQ(statusAtBox, StringText(kTextValidating));
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kComplete) << window->LabelText(2);
    EXPECT_EQ(Requests().size(), 1u);
}

INT_PTR AddTheClient::DoModal() {
    ldb_client_info c{};
    Put(c.account_number, m_Account.c_str());
    Put(c.broker_id, "DEM01");
    Put(c.pan, "ABCDE1234H");
    Put(c.participant_id, "PART01");
    c.user_id = 1;
    return m_Test->AddClient(c) == 0 ? IDOK : IDCANCEL;
}

// Every instrument's buy orders: Yes sends the mass cancellation.
TEST_F(QuestionsTest, QuickCancel) {
    OT_INIT_INFO r{};
    r.requestKind = 6;
    r.source = 8;
    r.market = 1;
    Put(r.instrument, "INSTR");
    Put(r.symbol, "SYMBOL");
    Put(r.expiry, "DDMMMYYYY");
    r.proClient = 1;
    OpenOn(r);
    window->GetCtrl(FLD_BUY_SELL)->SetFocus();
    Key(VK_DOWN);  // ALL, then BUY
    ASSERT_EQ(window->FieldText(FLD_BUY_SELL), "BUY");
    const std::string text = EnterAndAnswer("question_quick_cancel.png", kYes);
    EXPECT_EQ(text, StringText(61719));
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Code(sent[0]), 2060);
}

}  // namespace
