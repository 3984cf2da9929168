// "Reset User Id" run modally against a fake link: the market it chooses,
// the typed id cut to its leading digits, the ids each market refuses in the
// dialog (the capital market's beyond 16 bits too), the two reset requests
// byte for byte, the success text and the error table by market.
#include "UserAdminFixture.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "limits/CResetUserDlg.h"

namespace {

using namespace useradmintest;
using D = CResetUserDlg;

class ResetUserDialog : public UserAdminTest {
protected:
    // Sets the combo's text and then sends the edit-change notification by hand, so the dialog
    // runs the handler it would run for a keystroke. Both calls are synchronous, so a text the
    // dialog cuts back can be read on the next line.
    void Type(const std::string& text) {
        ::SetWindowText(Item(D::kUser), text.c_str());
        ::SendMessage(current->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(D::kUser, CBN_EDITCHANGE),
                      reinterpret_cast<LPARAM>(Item(D::kUser)));
    }
};

// Each step ends by delivering a reply and the next one checks what the dialog made of it. The
// vectors of requests are checked after the modal loop has ended.
TEST_F(ResetUserDialog, ADerivativesBranchManagerWorksOnTheDerivativesMarketWithHisBranch) {
    CMarketSession& cd = session.GetMarketSession(1);
    // Set before the dialog runs, because its first request already depends on them: type 5 puts
    // the number 7 into the branch field, where the fixture's type 4 would leave zeros.
    cd.m_UserType = 5;
    cd.m_UserTraderNumber = 7;
    D dialog(nullptr, Sink());
    Run(dialog, {
        [&] {
            EXPECT_EQ(dialog.Market(), 1);
            EXPECT_EQ(session.GetRegisteredWindow(kKindResetUserDlg, 0), &dialog);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].market, 1);
            EXPECT_EQ(Code(sent[0].bytes), TC_USER_LIST_REQ);
            EXPECT_EQ(wire::GetBe16(sent[0].bytes.data() + 46), 7u);
            // Both own ids, 1234 of derivatives and 77 of the capital market, are in the reply and
            // must both be missing from the combo in the next step.
            Deliver(UserList(TC_USER_LIST_REPLY, {501, kOwnCd, 502, kOwnCm}));
        },
        [&] {
            EXPECT_EQ(Entries(D::kUser), (std::vector<std::string>{"501", "502"}));
            EXPECT_EQ(TextOf(D::kUser), "501");
            // The cut is at the first character that is no digit: "12a4" becomes 12, not 124.
            Type("12a4");
            EXPECT_EQ(TextOf(D::kUser), "12");
            // One id below and one above what is accepted; 99999, the neighbour of 100000, goes
            // out further down.
            for (const char* refused : {"0", "100000"}) {
                Type(refused);
                Press(D::kReset);
                EXPECT_EQ(TextOf(D::kStatusLine), "Invalid Dealer Id entered") << refused;
                EXPECT_TRUE(Focused(D::kExit));
            }
            Type(std::to_string(kOwnCd));
            Press(D::kReset);
            EXPECT_EQ(TextOf(D::kStatusLine), "User can not log off self");
            // Still only the list request: neither the two refused ids nor the own id reached the
            // link.
            EXPECT_EQ(sent.size(), 1u);
            Type("99999");
            Press(D::kReset);
            EXPECT_FALSE(Enabled(D::kUser));
            EXPECT_FALSE(Enabled(D::kReset));
            // The derivatives reply is 44 bytes, the 40-byte header and a four-byte id. An error
            // in it must give the combo and the button back, or no second try would be possible.
            Deliver(Reply(TC_RESET_USER_CD_REPLY, 44, ERR_NOT_AUTHORISED_CD));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "Not authorised to reset the user");
            EXPECT_TRUE(Enabled(D::kUser));
            EXPECT_TRUE(Enabled(D::kReset));
            Bytes done = Reply(TC_RESET_USER_CD_REPLY, 44);
            wire::PutBe32(done.data() + 40, 99999);
            Deliver(done);
        },
        [&] { EXPECT_EQ(TextOf(D::kStatusLine), "User ID: 99999  reset successfully."); },
    });
    const std::vector<Sent> resets = Codes(TC_RESET_USER_CD);
    ASSERT_EQ(resets.size(), 1u);
    const Bytes& r = resets[0].bytes;
    EXPECT_EQ(resets[0].market, 1);
    ASSERT_EQ(r.size(), 278u);
    // The length at 38 is in native byte order, while the id right after it at 40 is big-endian.
    EXPECT_EQ(Native16(r, 38), 278);
    EXPECT_EQ(Text(r, 8, 2), "  ");
    EXPECT_EQ(wire::GetBe32(r.data() + 40), 99999u);
    EXPECT_TRUE(AllZero(r, 44, 278));
}

// The request has only two bytes for the id here, so the upper limit is lower than in derivatives,
// and the own id is left to the host to refuse.
TEST_F(ResetUserDialog, TheCapitalMarketSendsSixteenBitsAndRefusesWhatWouldNotFit) {
    session.GetMarketSession(1).m_UserType = 0;  // a dealer in derivatives
    CMarketSession& cm = session.GetMarketSession(0);
    // The fixture logs on derivatives only, so the capital market has to be logged on here to
    // qualify.
    cm.m_LoggedOn.store(1);
    cm.m_UserType = 4;
    D dialog(nullptr, Sink());
    Run(dialog, {
        [&] {
            EXPECT_EQ(dialog.Market(), 0);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].market, 0);
            EXPECT_EQ(Text(sent[0].bytes, 40, 5), "CMM01");
            Deliver(UserList(TC_USER_LIST_REPLY, {123}));
        },
        [&] {
            // 32768 is one more than a signed 16-bit number holds (32767), although derivatives
            // would take it as a five-digit id.
            Type("32768");
            Press(D::kReset);
            EXPECT_EQ(TextOf(D::kStatusLine), "Invalid Dealer Id entered");
            Type(std::to_string(kOwnCm));  // the host answers for the own id
            Press(D::kReset);
            Deliver(Reply(TC_RESET_USER_CM_REPLY, 42, ERR_LOG_OFF_SELF));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "User can not log off self");
            Type("123");
            Press(D::kReset);
            // Two bytes shorter than the derivatives reply: the id at 40 is written with PutBe16
            // and ends the message at 42.
            Bytes done = Reply(TC_RESET_USER_CM_REPLY, 42);
            wire::PutBe16(done.data() + 40, 123);
            Deliver(done);
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "User ID: 123  reset successfully.");
            Save("reset_user_dialog.png");
        },
    });
    const std::vector<Sent> resets = Codes(TC_RESET_USER_CM);
    // The own id 77 and then 123, in the order pressed; 32768 was stopped in the dialog and left
    // no request.
    ASSERT_EQ(resets.size(), 2u);
    const Bytes& r = resets[1].bytes;
    EXPECT_EQ(resets[1].market, 0);
    ASSERT_EQ(r.size(), 210u);
    EXPECT_EQ(Native16(r, 38), 210);
    EXPECT_EQ(wire::GetBe16(r.data() + 40), 123u);
    EXPECT_TRUE(AllZero(r, 42, 210));
    EXPECT_EQ(wire::GetBe16(resets[0].bytes.data() + 40), static_cast<uint16_t>(kOwnCm));
}

// Derivatives qualifies through the fixture (logged on, type 4) and the capital market through the
// lines below, so only the current market decides between them.
TEST_F(ResetUserDialog, BothMarketsQualifyingTheCurrentOneIsUsed) {
    CMarketSession& cm = session.GetMarketSession(0);
    cm.m_LoggedOn.store(1);
    cm.m_UserType = 5;
    session.SetCurrentMarket(0);
    D dialog(nullptr, Sink());
    Run(dialog, {[&] { EXPECT_EQ(dialog.Market(), 0); }});
}

TEST_F(ResetUserDialog, ErrorTextsByMarket) {
    struct Case {
        int market;
        int16_t error;
        const char* text;
    };
    // Codes are looked up per market. A code that has no text in a market yields an empty string,
    // as the own-id error does in derivatives, where the dialog refuses that id before sending.
    // "User is already reset" has a separate code in each market.
    const Case cases[] = {
        {0, ERR_INVALID_DEALER, "Invalid Dealer Id entered"}, {1, ERR_INVALID_DEALER, "Invalid Dealer Id entered"},
        {0, ERR_LOG_OFF_SELF, "User can not log off self"},   {1, ERR_LOG_OFF_SELF, ""},
        {0, ERR_USER_ALREADY_RESET, "User is already reset"}, {1, ERR_USER_ALREADY_RESET_CD, "User is already reset"},
        {0, ERR_USER_DELETED, ""},                            {1, ERR_USER_DELETED, "The User has been Deleted"},
        {0, ERR_NOT_AUTHORISED_TO_RESET, "Not authorised to reset the user"},
        {1, ERR_CONTROL_USER_SIGNED_ON_CD, "Control user signed on"},
    };
    for (const Case& c : cases) EXPECT_EQ(D::ErrorText(c.market, c.error), c.text) << c.market << " " << c.error;
}

}  // namespace
