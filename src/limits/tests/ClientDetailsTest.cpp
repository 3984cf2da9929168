// The client pick list: what it lists for a market, and what it posts to the
// window of the notify kind on OK and on Cancel.
#include "ClientFixture.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "limits/CClientDetails.h"
#include "platform/framework/CWnd.h"
#include "platform/gfx/Images.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

using namespace limitstest;

// A window that keeps every WM_CLIENT_PICKED with its block.
class Receiver : public CWnd {
public:
    // One received message: its wParam, whether a data handle came with it, and a copy of the
    // data, which stays zeroed when none could be locked.
    struct Picked {
        WPARAM wParam;
        bool withData;
        ldb_client_info block;
    };
    std::vector<Picked> picked;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_CLIENT_PICKED) return CWnd::WindowProc(message, wParam, lParam);
        Picked p{wParam, lParam != 0, {}};
        void* data = nullptr;
        // The block is copied while the handle is locked, since FreeMessage releases it right
        // after; the tests read the copy long after the message is gone.
        if (lParam != 0 && CUtility::LockMessage(lParam, &data, 1) && data) std::memcpy(&p.block, data, sizeof p.block);
        if (lParam != 0) CUtility::FreeMessage(lParam, 1);
        picked.push_back(p);
        return 0;
    }
};

class ClientPickList : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // Added out of account order, so that a sorted list shows the sorting is the list's own
        // work.
        AddClient("B2", "SECOND", "PART01", "ABCDE1234F");
        AddClient("A1", "FIRST");
        AddClient("C3", "THIRD", "PART02", "ABCDE1234G");
        // X9 belongs to another member and N0 to none; the two tell the member filter apart from
        // the filter for records without a member id.
        AddClient("X9", "OTHERS", "", "PAN_EXEMPT", "ELSE1");
        AddClient("N0", "NOMEMBER", "", "PAN_EXEMPT", "");
        receiver.CreateEx(0, AfxRegisterWndClass(0), "Order", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr);
        // The list finds its receiver through this registration by kind, which therefore has to
        // stand before a test presses OK or Cancel.
        session.g_WindowList.Register(kKindOrderWindow, &receiver, ::GetCurrentThreadId());
    }
    void TearDown() override {
        // The list goes first, then the registration, then the receiver, so the window list does
        // not keep a pointer to a destroyed window. The pump drains what is still queued before
        // the base class takes the database down.
        if (list.GetSafeHwnd()) list.DestroyWindow();
        session.g_WindowList.Unregister(kKindOrderWindow, &receiver);
        receiver.DestroyWindow();
        testsupport::PumpPending();
        ClientTest::TearDown();
    }
    void Open(int market) {
        // Filter and notify kind are set before Create because the tests read the rows straight
        // after it, without another call to fill the list.
        list.SetFilter(market);
        list.SetNotifyKind(kKindOrderWindow);
        ASSERT_TRUE(list.Create(CClientDetails::IDD, nullptr));
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int r = 0; r < list.List().GetItemCount(); ++r) out.push_back(list.List().GetItemText(r, 0));
        return out;
    }
    void Press(UINT id) {
        ::SendMessage(::GetDlgItem(list.GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
        // BM_CLICK is handled inside SendMessage, but the pick is posted; it reaches the receiver
        // once the queue is pumped.
        testsupport::PumpPending();
    }

    Receiver receiver;
    CClientDetails list;
};

TEST_F(ClientPickList, ListsTheMarketMembersClientsByAccount) {
    Open(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A1", "B2", "C3", "N0"}));  // not the other member's X9
    EXPECT_EQ(list.List().GetItemText(1, 1), "SECOND");
    EXPECT_EQ(list.List().GetItemText(1, 2), "PART01");
    EXPECT_EQ(list.List().GetItemText(1, 3), "ABCDE1234F");
    list.UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(list.GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("client_details.png")));
}

TEST_F(ClientPickList, MarketMinusOneListsOnlyRecordsWithoutMemberId) {
    // Of the five clients N0 alone was stored with an empty member id.
    Open(-1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"N0"}));
}

TEST_F(ClientPickList, OkPostsTheFirstSelectedRowAndTheMemberIdForAMissingParticipant) {
    Open(1);
    // Rows 2 and 0 are selected in that order and row 1 is cleared, leaving a multiple selection.
    // The pick must be row 0, A1, the first by position and not the first selected.
    for (int r : {2, 0}) list.List().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    list.List().SetItemState(1, 0, LVIS_SELECTED);
    Press(IDOK);
    ASSERT_EQ(receiver.picked.size(), 1u);
    const Receiver::Picked& p = receiver.picked[0];
    EXPECT_EQ(LOWORD(p.wParam), 0u);
    EXPECT_EQ(localdb::FieldText(p.block.account_number), "A1");
    // A1 was added without a participant, so the member id DEM01 takes its place in the block.
    EXPECT_EQ(localdb::FieldText(p.block.participant_id), kMember);
    EXPECT_EQ(localdb::FieldText(p.block.pan), "PAN_EXEMPT");
    EXPECT_EQ(localdb::FieldText(p.block.client_name), "");  // only the three fields travel
    EXPECT_FALSE(::IsWindowVisible(list.GetSafeHwnd()));
}

TEST_F(ClientPickList, ADoubleClickPicksAndAClientWithParticipantKeepsIt) {
    Open(1);
    // Leaves row 2, C3, as the sole selection: the notification below carries no row, so the
    // selection decides which client is picked.
    for (int r = 0; r < 4; ++r) list.List().SetItemState(r, r == 2 ? LVIS_SELECTED : 0, LVIS_SELECTED);
    NMHDR hdr{list.List().GetSafeHwnd(), CClientDetails::kList, NM_DBLCLK};
    list.SendMessage(WM_NOTIFY, CClientDetails::kList, reinterpret_cast<LPARAM>(&hdr));
    testsupport::PumpPending();
    ASSERT_EQ(receiver.picked.size(), 1u);
    EXPECT_EQ(localdb::FieldText(receiver.picked[0].block.account_number), "C3");
    EXPECT_EQ(localdb::FieldText(receiver.picked[0].block.participant_id), "PART02");
}

TEST_F(ClientPickList, OkWithoutRowsPostsNothing) {
    // N0 was stored under an empty member id, so the record that deletes it is built with one too.
    // Left in place it could be listed beside a member's own clients, as it is for market 1.
    limits::ClientContext noMember = Context();
    noMember.memberId.clear();
    ASSERT_EQ(db_.DeleteClient(limits::MakeClientRecord("N0", "", "", "", noMember)), 0);
    AddClient("Z1", "OTHERMEMBER", "", "PAN_EXEMPT", "CMM01");
    session.GetMarketSession(0).m_LoggedOn.store(1);
    services_.brokerCM = "NONE1";
    // Six bytes take the five characters and the terminating zero. With the member renamed to
    // NONE1, Z1 of CMM01 no longer matches market 0.
    std::memcpy(session.GetMarketSession(0).m_MemberId, "NONE1", 6);
    Open(0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(list.GetStatusText(), "No records found.");
    Press(IDOK);
    EXPECT_TRUE(receiver.picked.empty());
}

TEST_F(ClientPickList, CancelTellsAVisibleWindowOnly) {
    Open(1);
    Press(IDCANCEL);
    ASSERT_EQ(receiver.picked.size(), 1u);
    // Cancel is told by a wParam of 1 and no data handle, where OK sends 0 in the low word and a
    // block.
    EXPECT_EQ(receiver.picked[0].wParam, 1u);
    EXPECT_FALSE(receiver.picked[0].withData);

    // Cancel leaves the list window in existence, so it is destroyed before Open creates it again.
    // With the receiver hidden, the second Cancel must leave the count at 1.
    list.DestroyWindow();
    receiver.ShowWindow(SW_HIDE);
    Open(1);
    Press(IDCANCEL);
    EXPECT_EQ(receiver.picked.size(), 1u);
}

}  // namespace
