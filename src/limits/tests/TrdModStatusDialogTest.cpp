// "Trade Mod/COL/Trade Cxl Status" run modally against a fake link: the
// user list sorted as text, the facility a reply's marker names, the change
// that asks for the opposite status with the reference the last check gave
// (sent again unchanged by a second change), the COL buttons after every COL
// answer, and the error table.
#include "UserAdminFixture.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "limits/CTrdModStatus.h"

namespace {

using namespace useradmintest;
using D = CTrdModStatus;

// Lays out a 50-byte status reply: user at 40, status character at 44, a zero at 45 and the
// reference at 46, both numbers big-endian. The marker goes into header bytes 8 and 9, where "TX"
// stands for trade cancellation and blanks for trade modification; COL replies have codes of their
// own.
Bytes StatusReply(int16_t code, int32_t user, char status, uint32_t reference, const char* marker = "  ",
                  int16_t error = 0) {
    Bytes m = Reply(code, 50, error, marker);
    wire::PutBe32(m.data() + 40, static_cast<uint32_t>(user));
    m[44] = static_cast<uint8_t>(status);
    wire::PutBe32(m.data() + 46, reference);
    return m;
}

class TrdModStatusDialog : public UserAdminTest {};

// One user is checked once and changed twice. The second change is the point: it must flip the
// status the first change's reply reported, yet carry the reference of the only check.
TEST_F(TrdModStatusDialog, TheMarkerNamesTheGroupAndAChangeAsksForTheOppositeWithItsReference) {
    D dialog(nullptr, Sink());
    Run(dialog, {
        [&] {
            EXPECT_EQ(session.GetRegisteredWindow(kKindTrdModStatus, 0), &dialog);
            EXPECT_EQ(TextOf(D::kStatusLine), "Sending Message To Host - Please wait.");
            for (UINT id : {D::kCheckTradeMod, D::kCheckCol, D::kCheckTradeCxl, D::kChangeTradeMod, D::kChangeCol,
                            D::kChangeTradeCxl})
                EXPECT_FALSE(Enabled(id)) << id;
            // Called directly because the button is disabled and a click would not reach the
            // handler. With no user listed it must send nothing, so the list request stays the
            // only one.
            dialog.OnCheckTradeModStatus();  // nothing listed yet
            EXPECT_EQ(sent.size(), 1u);
            // Compared as text, "1000" and "1234" come before "999". The own id 1234 stays in this
            // list, unlike in the reset dialog's.
            Deliver(UserList(TC_USER_LIST_REPLY, {999, 1000, kOwnCd}));
        },
        [&] {
            EXPECT_EQ(Entries(D::kUser), (std::vector<std::string>{"1000", "1234", "999"}));
            EXPECT_EQ(TextOf(D::kUser), "1000");
            for (UINT id : {D::kCheckTradeMod, D::kCheckCol, D::kCheckTradeCxl}) EXPECT_TRUE(Enabled(id)) << id;
            Choose(D::kUser, "999");
            // Until the answer arrives the pressed button and the user combo are off, so the user
            // cannot be switched under a pending check.
            Press(D::kCheckTradeCxl);
            EXPECT_FALSE(Enabled(D::kCheckTradeCxl));
            EXPECT_FALSE(Enabled(D::kUser));
            // The reference has its top bit set and four bytes that are not all alike, so a lost
            // sign bit or a wrong byte order would show both in ReferenceOf and in the requests.
            Deliver(StatusReply(TC_TRD_STATUS_REPLY, 999, 'N', 0x80FF0001u, "TX"));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kTradeCxlUser), "999");
            EXPECT_EQ(TextOf(D::kTradeCxlStatus), "Disable");
            // Trade modification shares the reply code with trade cancellation, so its fields
            // staying empty proves that the marker was used.
            EXPECT_EQ(TextOf(D::kTradeModUser), "");
            EXPECT_EQ(TextOf(D::kTradeModStatus), "");
            EXPECT_TRUE(Enabled(D::kChangeTradeCxl));
            EXPECT_TRUE(Focused(D::kChangeTradeCxl));
            EXPECT_EQ(dialog.StateOf(D::kTradeCancellation), D::kDisabled);
            Press(D::kChangeTradeCxl);
            // The reply to a change carries reference 0. It updates the status only: had the 0
            // been stored, the second change would go out without the reference the check gave.
            Deliver(StatusReply(TC_TRD_STATUS_SET_REPLY, 999, 'Y', 0, "TX"));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kTradeCxlStatus), "Enable");
            EXPECT_EQ(TextOf(D::kStatusLine), "Modify Successful");
            EXPECT_EQ(dialog.ReferenceOf(D::kTradeCancellation), static_cast<int32_t>(0x80FF0001u));
            Press(D::kChangeTradeCxl);  // without a fresh check
            // A check reply with a blank marker, arriving while the cancellation change is still
            // unanswered. It fills the trade modification fields and leaves cancellation at
            // "Enable", since asking for 'N' does not alter what is shown.
            Deliver(StatusReply(TC_TRD_STATUS_REPLY, 999, 'Y', 5));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kTradeModStatus), "Enable");
            EXPECT_EQ(TextOf(D::kTradeCxlStatus), "Enable");
            Save("trade_mod_status_dialog.png");
            // Another user empties the shown fields and turns the change buttons off, so a change
            // needs a new check first. The stored state itself is not reset.
            Choose(D::kUser, "1000");
            for (UINT id : {D::kTradeModUser, D::kTradeModStatus, D::kTradeCxlUser, D::kTradeCxlStatus})
                EXPECT_EQ(TextOf(id), "") << id;
            for (UINT id : {D::kChangeTradeMod, D::kChangeCol, D::kChangeTradeCxl}) EXPECT_FALSE(Enabled(id)) << id;
            EXPECT_EQ(dialog.StateOf(D::kTradeModification), D::kEnabled);  // kept
        },
    });
    const std::vector<Sent> checks = Codes(TC_TRD_STATUS_REQ);
    ASSERT_EQ(checks.size(), 1u);
    const Bytes& q = checks[0].bytes;
    ASSERT_EQ(q.size(), 44u);
    EXPECT_EQ(Text(q, 8, 2), "TX");
    EXPECT_EQ(Native16(q, 38), 44);
    EXPECT_EQ(wire::GetBe32(q.data() + 40), 999u);
    const std::vector<Sent> changes = Codes(TC_TRD_STATUS_SET);
    ASSERT_EQ(changes.size(), 2u);
    // 'N' was reported, so the first change asks for 'Y'; the reply 'Y' then makes the second ask
    // for 'N'.
    const char wanted[] = {'Y', 'N'};
    for (size_t i = 0; i < 2; ++i) {
        const Bytes& c = changes[i].bytes;
        ASSERT_EQ(c.size(), 52u);
        EXPECT_EQ(Native16(c, 38), 52);
        EXPECT_EQ(Text(c, 8, 2), "TX");
        EXPECT_EQ(wire::GetBe32(c.data() + 40), 999u);
        EXPECT_EQ(c[44], wanted[i]) << i;
        EXPECT_EQ(c[45], 0);
        // The same reference in both requests, big-endian at 46 as in the reply it came from.
        EXPECT_EQ(wire::GetBe32(c.data() + 46), 0x80FF0001u) << i;
        EXPECT_EQ(c[50], 'M');
        EXPECT_EQ(c[51], 0);
    }
}

// A COL answer turns the user combo and both COL buttons on again whether or not it carries an
// error, which the three answers here show in turn.
TEST_F(TrdModStatusDialog, ColAnswersGiveTheColButtonsBackEvenWhenRefused) {
    D dialog(nullptr, Sink());
    Run(dialog, {
        [&] { Deliver(UserList(TC_USER_LIST_REPLY, {501})); },
        [&] {
            Press(D::kCheckCol);
            EXPECT_FALSE(Enabled(D::kCheckCol));
            // The status '1' is filled in beside the error on purpose: a refused reply must not
            // write it into the status field.
            Deliver(StatusReply(TC_COL_STATUS_REPLY, 501, '1', 9, "  ", ERR_FUNCTION_NOT_AVAILABLE));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "Function not available");
            EXPECT_EQ(TextOf(D::kColStatus), "");
            for (UINT id : {D::kUser, D::kCheckCol, D::kChangeCol}) EXPECT_TRUE(Enabled(id)) << id;
            EXPECT_TRUE(Focused(D::kChangeCol));
            Press(D::kCheckCol);
            // COL uses '1' and '0' where the trade facilities use 'Y' and 'N'; '1' is shown as
            // "Enable".
            Deliver(StatusReply(TC_COL_STATUS_REPLY, 501, '1', 9));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kColStatus), "Enable");
            Press(D::kChangeCol);
            Deliver(StatusReply(TC_COL_STATUS_SET_REPLY, 501, '0', 0, "  ", 16999));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "Sending Message To Host - Please wait.");  // an unknown code keeps it
            EXPECT_TRUE(Enabled(D::kChangeCol));
            Press(D::kCheckTradeMod);
            // A refused trade check moves the focus to the exit button, whereas the refused COL
            // check above moved it to the COL change button.
            Deliver(StatusReply(TC_TRD_STATUS_REPLY, 501, 'Y', 1, "  ", ERR_STATUS_UNCHANGED));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "Status unchanged");
            EXPECT_TRUE(Focused(D::kExit));
        },
    });
    const std::vector<Sent> sets = Codes(TC_COL_STATUS_SET);
    ASSERT_EQ(sets.size(), 1u);
    // The opposite of the '1' last reported, sent with that reply's reference 9.
    EXPECT_EQ(sets[0].bytes[44], '0');
    EXPECT_EQ(wire::GetBe32(sets[0].bytes.data() + 46), 9u);
    ASSERT_EQ(Codes(TC_COL_STATUS_REQ).size(), 2u);
    EXPECT_EQ(Text(Codes(TC_COL_STATUS_REQ)[0].bytes, 8, 2), "  ");
}

// 101 ids are one more than a list may hold. The reply is refused as a whole, so not even its
// first hundred entries are listed and the check buttons stay off as they were.
TEST_F(TrdModStatusDialog, AListItCannotReadLeavesTheChecksOff) {
    D dialog(nullptr, Sink());
    Run(dialog, {
        [&] { Deliver(UserList(TC_USER_LIST_REPLY, std::vector<int32_t>(101, 5))); },
        [&] {
            EXPECT_TRUE(Entries(D::kUser).empty());
            EXPECT_FALSE(Enabled(D::kCheckTradeMod));
            EXPECT_EQ(TextOf(D::kStatusLine), "Error in response - Please Try Again ");
            EXPECT_TRUE(Focused(D::kExit));
        },
    });
}

// ErrorText is static and needs no window, so the table is tested without the fixture. A code that
// is not in it, such as 16500, gives an empty text.
TEST(TrdModStatusErrors, Table) {
    EXPECT_EQ(D::ErrorText(ERR_USER_DELETED_2), "The User has been Deleted");
    EXPECT_EQ(D::ErrorText(ERR_NOT_AUTHORISED_CD), "Not authorised to reset the user");
    EXPECT_EQ(D::ErrorText(ERR_TRADE_MODIFY_REJECTED), "Facility not allowed");
    EXPECT_EQ(D::ErrorText(ERR_TRADE_MODIFY_DISABLED), "Trade modification for this User is disabled by Exchange");
    EXPECT_EQ(D::ErrorText(16500), "");
}

}  // namespace
