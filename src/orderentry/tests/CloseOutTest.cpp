// PAN look-ups in the client master, close-out orders, the auction-number
// inquiry and host replies handed on to the host helper.
#include "OrderEntryFixture.h"

using namespace oetest;

// Each row runs on a fresh order object whose error is first set to 65328 on field 25. A look-up
// that finds a PAN returns 0 and leaves that pair alone, while a missing one returns 1 and
// replaces it with 65422 on field 12. An unknown account and a known one without a PAN give the
// same result.
TEST_F(OrderEntryTest, AccountPanLookups) {
    const struct {
        const char* account;
        int missing;
        const char* pan;
    } cases[] = {
        {"ACC1", 0, "ABCDE1234F"},
        {"ACC1  ", 0, "ABCDE1234F"},  // trailing blanks are cut
        {"acc1", 1, ""},              // the account is compared exactly
        {"ACC2", 1, ""},              // a record without PAN
        {"NOSUCH", 1, ""},
    };
    for (const auto& c : cases) {
        auto order = NewOrder();
        order->CheckAuctionNumber("0");  // an earlier error that a PAN found leaves in place
        EXPECT_EQ(order->CheckAccountPan(c.account), c.missing) << c.account;
        EXPECT_EQ(order->ErrorMessage(), c.missing ? 65422 : 65328) << c.account;
        EXPECT_EQ(order->ErrorField(), c.missing ? 12 : 25) << c.account;
        EXPECT_EQ(order->GetAccountPan(c.account), c.pan) << c.account;
    }
    auto order = NewOrder();
    ORDER_INFO o = Order();
    Put(o.account, "ACC2");
    EXPECT_EQ(order->CheckOrderAccountPan(o), 1);
    Put(o.account, "ACC1");
    // The planted value shows that the fill overwrites a PAN already in the record instead of
    // filling only an empty one.
    Put(o.pan, "STALE");
    order->FillPanFromAccount(o);
    EXPECT_EQ(localdb::FieldText(order->Order().pan), "ABCDE1234F");
    EXPECT_EQ(localdb::FieldText(order->Order().account), "ACC1");
}

TEST_F(OrderEntryTest, CloseOutOrders) {
    ORDER_INFO o = Order();
    o.validity = 2;
    o.open_close = 'O';
    auto order = NewOrder();
    ASSERT_EQ(order->ValidateCloseOut(o), 1) << order->ErrorMessage();
    order->FillPanFromAccount(o);
    EXPECT_EQ(order->SendCloseOutOrder("TM001"), 1);
    // One validation pays for one send: the repeat returns 0, and the request count below stays at
    // one.
    EXPECT_EQ(order->SendCloseOutOrder("TM001"), 0);
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Code(requests[0]), 2000);
    EXPECT_EQ(Field(requests[0], 172, 5), "TM001");
    EXPECT_EQ(Field(requests[0], 240, 10), "ABCDE1234F");

    // Each row spoils one thing in an order that would otherwise pass. ACCOUNT is the caption of
    // the empty field, so it counts as no account, and 80.5010 fails where 80.5000 is accepted.
    const struct {
        const char* name;
        int16_t book;
        const char* account;
        const char* price;
        int message;
        int field;
    } refused[] = {
        {"stop loss", 3, "ACC1", "80.5000", 10070, 1},
        {"no account", 1, "ACCOUNT", "80.5000", 10045, 12},
        {"no price", 1, "ACC1", "0", 10020, 10},
        {"off the tick", 1, "ACC1", "80.5010", 10016, 10},
    };
    for (const auto& c : refused) {
        ORDER_INFO r = Order();
        r.book_type = c.book;
        Put(r.account, c.account);
        Put(r.price, c.price);
        auto closeOut = NewOrder();
        EXPECT_EQ(closeOut->ValidateCloseOut(r), 0) << c.name;
        EXPECT_EQ(closeOut->ErrorMessage(), c.message) << c.name;
        EXPECT_EQ(closeOut->ErrorField(), c.field) << c.name;
        EXPECT_EQ(closeOut->SendCloseOutOrder("TM001"), 0) << c.name;
    }
    // The one request is the accepted order's from the start of the test; the four refused ones
    // added nothing.
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(OrderEntryTest, AuctionNumberInquiry) {
    EXPECT_EQ(NewOrder()->SendRequest1740("AUCINR", 12, 1), 1);
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Code(requests[0]), 1740);
    EXPECT_EQ(requests[0].size(), 44u);
}

TEST_F(OrderEntryTest, OnlyAnAcceptedInquiryReplyReplacesTheOriginal) {
    // The host's 1721 carries the order in the request's layout.
    auto sender = NewOrder();
    ORDER_INFO o = Order();
    Put(o.quantity, "25");
    ASSERT_EQ(sender->Validate(o), 1);
    ASSERT_EQ(sender->SendOrder(), 1);
    std::vector<uint8_t> reply = Requests().back();
    const int16_t code = 1721;
    // The message code sits at byte 10 and the error code at byte 12, so patching two bytes turns
    // the sent order into the host's reply.
    std::memcpy(&reply[10], &code, 2);

    std::vector<uint8_t> refused = reply;
    const int16_t error = 16273;
    std::memcpy(&refused[12], &error, 2);
    auto order = NewOrder();
    ORDER_INFO q{};
    q.operation = 4;
    int32_t replyCode = 0;
    std::string text;
    // A refusal returns 0 but still reports the reply code, so a caller must go by the return
    // value and not by the code.
    EXPECT_EQ(order->OnHostReply(HostMessage{refused.data(), refused.size()}, &q, &replyCode, text), 0);
    EXPECT_EQ(replyCode, 1721);
    EXPECT_EQ(order->Original().order_number, 0.0);
    EXPECT_EQ(localdb::FieldText(order->Original().quantity), "");

    ORDER_INFO accepted{};
    accepted.operation = 4;
    EXPECT_EQ(order->OnHostReply(HostMessage{reply.data(), reply.size()}, &accepted, &replyCode, text), 1);
    EXPECT_EQ(localdb::FieldText(order->Original().quantity), "25");
    EXPECT_EQ(order->Original().token, kUsdInr);
    // The caller's record and the kept original must match byte for byte, since later changes are
    // judged against the original.
    EXPECT_EQ(std::memcmp(&order->Original(), &accepted, sizeof accepted), 0);
}
