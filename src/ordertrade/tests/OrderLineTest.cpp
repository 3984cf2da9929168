// The message-area lines of the echoes of the user's own order requests:
// the filter fields and the order description, golden lines per case.

#include <gtest/gtest.h>

#include <vector>

#include "HostBytes.h"
#include "ordertrade/OrderWindowNotices.h"
#include "runtime/CUtility.h"

using namespace ottest;

namespace {

// Passes built host messages through the helper's formatters and compares the resulting
// message-area record with golden lines. Confirmation supplies a complete default order, a day
// order to buy 100 USDINR futures at 72.5 for user 1234 of DEM01, so a case changes only the bytes
// it is about. Run gives the formatter a zeroed record whose first line already holds a prefix;
// the text is appended to it, and the further lines, the count and the filter fields come back in
// the returned record. Tests that need other arguments or another starting count prepare the
// record themselves.
class OrderLineTest : public ::testing::Test {
protected:
    void SetUp() override { helper.SetLink(&link); }
    // Runs an operation on a fresh record whose first line holds "P ".
    template <typename Op>
    MSG_AREA_RECORD Run(Confirmation& c, Op op) {
        MSG_AREA_RECORD r{};
        // The order echoes are tested from a count of two, and a third line brings it to 3. The
        // quick-cancel, freeze and negotiated formatters are tested from 0 and must arrive at 2 by
        // themselves.
        r.line_count = 2;
        std::strcpy(r.lines[0], "P ");
        (helper.*op)(c.Message(), &r, r.lines[0]);
        return r;
    }
    DecimalsLink link;
    COTHostHelperFOImpl helper;
};

TEST_F(OrderLineTest, EntryEchoAndFilterFields) {
    Confirmation c(2001);
    const MSG_AREA_RECORD r = Run(c, &COTHostHelperFOImpl::OnOrderEntryConfirm);
    EXPECT_STREQ(r.lines[0], "P ORDER 1100000000000777   O U  BUY  100  FUTCUR USDINR     27DEC2026  N   ");
    EXPECT_STREQ(r.lines[1], "\t\tat 72.5000 DAY For 1234   DEM01 REQUESTED\t");
    EXPECT_EQ(r.message_time, 1234567);
    EXPECT_STREQ(r.category, "ORD");
    EXPECT_STREQ(r.symbol, "USDINR");
    EXPECT_STREQ(r.instrument_name, "FUTCUR");
    EXPECT_STREQ(r.option_type, "XX");
    EXPECT_STREQ(r.member_id, "DEM01");
    EXPECT_EQ(r.expiry_date, 1482883200);
    EXPECT_EQ(r.price, -1);
    EXPECT_EQ(r.line_count, 2);
}

TEST_F(OrderLineTest, OrderNumberZeroShowsOnlyTheTail) {
    Confirmation c(2001);
    // Offset 98 holds the order number as a double. At 0 the whole description is left out, so the
    // tail follows the prefix directly and the second line stays empty.
    c.BeDouble(98, 0.0);
    const MSG_AREA_RECORD r = Run(c, &COTHostHelperFOImpl::OnOrderEntryConfirm);
    EXPECT_STREQ(r.lines[0], "P REQUESTED\t");
    EXPECT_STREQ(r.lines[1], "");
}

// Second lines (and the first where the case changes it) of the echoes.
TEST_F(OrderLineTest, DescriptionPieces) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, which is what lets them convert to this plain
        // function pointer.
        void (*setup)(Confirmation&);
        const char* first;   // null: the standard first line
        const char* second;
    } cases[] = {
        {"stop loss",
         [](Confirmation& c) {
             // Book 3 covers two kinds of order, and the flag tells them apart: stop loss prints
             // SL, market if touched prints MT in the next case.
             c.Be16(116, 3);
             // The day flag is repeated because Flags sets the whole word; the good-till cases
             // pass 0 to get rid of DAY.
             c.Flags(kOrderFlagDay | kOrderFlagStopLoss);
             // The trigger price is scaled like the other prices: 724000000 prints as TP 72.4000.
             c.Be32(144, 724000000);
         },
         "P ORDER 1100000000000777   O U  SL BUY  100  FUTCUR USDINR     27DEC2026  N   ",
         "\t\tat 72.5000 DAY For 1234   DEM01 TP 72.4000 REQUESTED\t"},
        {"market if touched, sell",
         [](Confirmation& c) {
             c.Be16(116, 3);
             c.Be16(118, 2);
             c.Flags(kOrderFlagDay | kOrderFlagMarketIfTouched);
             c.Be32(144, 724000000);
         },
         "P ORDER 1100000000000777   O U  MT SELL  100  FUTCUR USDINR     27DEC2026  N   ",
         "\t\tat 72.5000 DAY For 1234   DEM01 TP 72.4000 REQUESTED\t"},
        {"negotiated",
         [](Confirmation& c) {
             c.Be16(116, 4);
             c.Text(86, "CP777");
         },
         "P ORDER 1100000000000777   O U  NT BUY  100  FUTCUR USDINR     27DEC2026  N   ",
         "\t\tat 72.5000 DAY For 1234   DEM01 CP CP777 REQUESTED\t"},
        {"good till 5 days", [](Confirmation& c) { c.Flags(0); c.Be32(148, 5); }, nullptr,
         "\t\tat 72.5000 GTD  5 DAYS For 1234   DEM01 REQUESTED\t"},
        {"good till 1 day", [](Confirmation& c) { c.Flags(0); c.Be32(148, 1); }, nullptr,
         "\t\tat 72.5000 GTD  1 DAY For 1234   DEM01 REQUESTED\t"},
        {"good till a date", [](Confirmation& c) { c.Flags(0); c.Be32(148, 1482883200); }, nullptr,
         "\t\tat 72.5000 GTD 27DEC2026 For 1234   DEM01 REQUESTED\t"},
        {"market, AON, MF, DQ, BOC-COL",
         [](Confirmation& c) {
             // No market flag is set in this case; a price of 0 is enough for the line to say
             // Market instead of "at" and a price.
             c.Be32(140, 0);
             c.Flags(kOrderFlagGtc | kOrderFlagAllOrNone | kOrderFlagMinimumFill);
             // The minimum fill quantity is at offset 156 and the disclosed quantity at 120, so 30
             // and 20 come out as "MF  30" and "DQ  20".
             c.Be32(156, 30);
             c.Be32(120, 20);
             c.bytes[218] = kAddFlagBoc | kAddFlagCol;
         },
         nullptr, "\t\tMarket GTC BOC-COL For 1234   DEM01 AON MF  30 DQ  20 REQUESTED\t"},
        {"client with account, PAN and participant",
         [](Confirmation& c) {
             // Value 1 marks a client order, which brings the account into the line. The padding
             // of the account and the participant is trimmed here, while the quick-cancel echo
             // below prints the account with its spaces.
             c.Be16(214, 1);
             c.Text(106, "ACC9      ");
             c.Text(240, "ABCDE1234F");
             c.Text(202, "PART7       ");
         },
         nullptr, "\t\tat 72.5000 DAY For 1234   DEM01 For CLI ACC9 PAN ABCDE1234F PC PART7 REQUESTED\t"},
        {"strike and option",
         [](Confirmation& c) {
             c.Text(58, "OPTCUR");
             // 730000000 prints as 73.0000. Strike and option type go in between the expiry and
             // the N, which a future's line has right after the date.
             c.Be32(78, 730000000);
             c.Text(82, "CE");
         },
         "P ORDER 1100000000000777   O U  BUY  100  OPTCUR USDINR     27DEC2026  73.0000 CE N   ", nullptr},
    };
    for (const Case& k : cases) {
        Confirmation c(2001);
        k.setup(c);
        const MSG_AREA_RECORD r = Run(c, &COTHostHelperFOImpl::OnOrderEntryConfirm);
        // A null text is not compared, so such a case checks only the line it gives.
        if (k.first != nullptr) {
            EXPECT_STREQ(r.lines[0], k.first) << k.name;
        }
        if (k.second != nullptr) {
            EXPECT_STREQ(r.lines[1], k.second) << k.name;
        }
    }
}

TEST_F(OrderLineTest, RemarksPast85CharactersGoToAThirdLine) {
    Confirmation c(2041);
    c.Be16(214, 1);
    c.Text(106, "ACCOUNT123");
    c.Text(240, "ABCDE1234F");
    c.Text(202, "PARTICIPANT1");
    // The remark has 25 characters and the expected line shows 24 of them, ending in "bil".
    c.Text(177, "hedge for the import bill");
    c.Flags(kOrderFlagGtc | kOrderFlagAllOrNone | kOrderFlagMinimumFill);
    c.Be32(156, 30);
    c.Be32(120, 20);
    c.bytes[218] = kAddFlagBoc | kAddFlagCol;
    const MSG_AREA_RECORD r = Run(c, &COTHostHelperFOImpl::OnOrderModConfirm);
    // The account, PAN, participant, fill conditions and quantities set above are there to push
    // the second line over this length. The remark then opens a third line, and the request tail
    // moves there with it.
    EXPECT_GT(std::strlen(r.lines[1]), 85u);
    EXPECT_STREQ(r.lines[2], "\t\tRe:hedge for the import bil CFO REQUESTED\t");
    EXPECT_EQ(r.line_count, 3);
}

TEST_F(OrderLineTest, CancelEchoShowsTheRemainingAndTheSystemNote) {
    Confirmation c(2071);
    c.Flags(kOrderFlagIoc);
    // The cancel echo takes its quantity from offset 128, what remains of the order, so the first
    // line says 40 and not 100. With the IOC flag the same number also gives the note on the
    // second line.
    c.Be32(128, 40);
    const MSG_AREA_RECORD r = Run(c, &COTHostHelperFOImpl::OnOrderCxlConfirm);
    EXPECT_STREQ(r.lines[0], "P ORDER 1100000000000777   O U  BUY  40  FUTCUR USDINR     27DEC2026  N   ");
    EXPECT_STREQ(r.lines[1],
                 "\t\tat 72.5000 IOC For 1234   DEM01 Remaining Quantity 40 Cancelled by System.\tCAN REQUESTED\t");
}

TEST_F(OrderLineTest, ConfirmationTails) {
    Confirmation confirmed(2073);
    MSG_AREA_RECORD r = Run(confirmed, &COTHostHelperFOImpl::OnOrderMsg2073);
    EXPECT_STREQ(r.lines[1], "\t\tat 72.5000 DAY For 1234   DEM01 CONFIRMED\t");
    for (char by : {'C', 'T'}) {
        Confirmation modified(2074);
        // Byte 46 tells who acted: C gives "by Exchange" and T gives "by Trader".
        modified.bytes[46] = uint8_t(by);
        r = Run(modified, &COTHostHelperFOImpl::OnOrderMsg2074);
        EXPECT_STREQ(r.lines[1], by == 'C' ? "\t\tat 72.5000 DAY For 1234   DEM01 Order Modified by Exchange.\t"
                                           : "\t\tat 72.5000 DAY For 1234   DEM01 Order Modified by Trader.\t");
    }
    // The second argument is the error code, and 16796 selects the OI wording. In the auction test
    // below the same code gives only "Order Cancelled By System."
    Confirmation cancelled(9002, 16796);
    cancelled.Be32(128, 60);
    r = Run(cancelled, &COTHostHelperFOImpl::OnOrderMsg9002);
    EXPECT_STREQ(r.lines[0], "P ORDER 1100000000000777   O U  BUY  60  FUTCUR USDINR     27DEC2026  N   ");
    EXPECT_STREQ(r.lines[1], "\t\tat 72.5000 DAY For 1234   DEM01 Order Cancelled due to OI violation.\t");
    EXPECT_EQ(r.line_count, 2);
}

TEST_F(OrderLineTest, QuickCancelEcho) {
    {
        HostBytes all(2061, 0, 316);
        // The blank symbol, book 8, pro/client 0, side 3 and the zeros left in branch and user
        // each come out as an ALL in the text.
        all.Text(64, "          ");
        all.Text(172, "DEM01");
        all.Be16(116, 8);
        all.Be16(214, 0);
        all.Be16(118, 3);
        MSG_AREA_RECORD r{};
        std::strcpy(r.lines[0], "P ");
        helper.OnMassCancelReply(all.Message(), &r, r.lines[0]);
        EXPECT_STREQ(r.lines[0], "P Quick Order Cancel for ALL Branches ALL Users ALL Books  ALL Securities ALL Pro/Cli ");
        EXPECT_STREQ(r.lines[1], "\t\tALL Buy/Sell Orders Requested.\t");
        EXPECT_EQ(r.line_count, 2);
        EXPECT_STREQ(r.category, "ORD");
        EXPECT_STREQ(r.member_id, "DEM01");
        EXPECT_STREQ(r.symbol, "");
    }
    {
        Confirmation one(2061);
        // With every filter narrowed, several pieces follow each other without a space, as in
        // "Branch 3User 1234MTFUTCUR"; the golden line holds that exact spacing.
        one.Be16(166, 3);
        one.Be32(168, 1234);
        one.Be16(116, 3);
        one.Flags(kOrderFlagMarketIfTouched);
        one.Be16(214, 1);
        one.Text(106, "ACC9      ");
        one.Be16(118, 2);
        MSG_AREA_RECORD r{};
        std::strcpy(r.lines[0], "P ");
        helper.OnMassCancelReply(one.Message(), &r, r.lines[0]);
        EXPECT_STREQ(r.lines[0],
                     "P Quick Order Cancel for Branch 3User 1234MTFUTCUR USDINR    27DEC2026  CLI ACC9      ");
        EXPECT_STREQ(r.lines[1], "\t\tSELL Orders Requested.\t");
        EXPECT_STREQ(r.symbol, "USDINR");
    }
    EXPECT_STREQ(COTHostHelperFOImpl::GetSystemCancelText(16795), "Order Cancelled due to Voluntary Closeout.");
    EXPECT_STREQ(COTHostHelperFOImpl::GetSystemCancelText(16794), "Order entered has invalid data");
    // A code without a text of its own falls back to this general sentence.
    EXPECT_STREQ(COTHostHelperFOImpl::GetSystemCancelText(1), "Order Cancelled By System.");
}

// The rejections and host cancellations: each case's tail, lines and count.
TEST_F(OrderLineTest, RejectionAndCancellationTails) {
    // Code 16307 has a text here only to show that the 2042 handler ignores it: "unused" must not
    // turn up in the quantity freeze lines. Likewise 2231 answers 16273 with its own sentence and
    // not with "Order not found."
    const CTextMap errors{{16387, "Market not open."}, {16307, "unused"}, {16273, "Order not found."},
                          {16000, "Order rejected."}};
    const CTextMap reasons{{12, "NORMAL"}, {16, "ORD_NUMBER"}};
    const std::string head = "P ORDER 1100000000000777   O U  BUY  100  FUTCUR USDINR     27DEC2026  N   ";
    const std::string second = "\t\tat 72.5000 DAY For 1234   DEM01 ";
    struct Case {
        const char* name;
        int16_t code, error, reason;
        bool numbered;
        // The order of the two looked-up texts depends on the error. For 2072 with reason 12, code
        // 16387 gives "Market not open. NORMAL Market", the error first, while 16000 gives "NORMAL
        // Order rejected.", the reason first.
        std::vector<std::string> lines;
        int count;
    } cases[] = {
        {"2042 quantity freeze", 2042, 16307, 0, true,
         {head, second + "CFO request rejected -",
          "\t\tQty Freeze Rejected . Original Order will be Cancelled By The System.\t"}, 3},
        {"2042 code without a cause", 2042, 1, 0, true, {head, second + "CFO request rejected\t"}, 2},
        {"2072 market closed", 2072, 16387, 12, true,
         {head, second + "request rejected - ", "\t\tMarket not open. NORMAL Market \t"}, 3},
        {"2072 reason and error", 2072, 16000, 12, true,
         {head, second + "request rejected - ", "\t\tNORMAL Order rejected. \t"}, 3},
        {"2231 system error, no order", 2231, 16675, 0, false,
         {"P Quick Cancellation request rejected",
          "\t\tSystem Error.Orders not completely cancelled by the system.Please request Quick CXL again \t"}, 2},
        {"2231 nothing to cancel", 2231, 16273, 16, false,
         {"P Quick Cancellation request rejected - ", "\t\tORD_NUMBER No Orders to cancel for this request. \t"},
         2},
        {"2231 system cancelled the rest", 2231, 16677, 0, true,
         {head, second + "CAN\trequest rejected", "\t\tOrder Quantity 100 cancelled by the system. \t"}, 3},
        {"2075 by exchange", 2075, 16000, 0, true, {head, second + "Order Cancelled by Exchange.\t"}, 2},
        {"2075 price range", 2075, 17070, 0, true,
         {head, second + "Order Cancelled by System - ", "\t\tThe Price is out of the current execution range\t"}, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Confirmation c(k.code, k.error);
        c.Be16(48, k.reason);
        // For 2075 this byte yields "by Exchange"; the inquiry test further down leaves it at its
        // default and gets "By Trader".
        c.bytes[46] = 'C';
        // Without an order number the description is dropped, so the 2231 cases start their text
        // right after the prefix and need one line fewer.
        if (!k.numbered) c.BeDouble(98, 0.0);
        MSG_AREA_RECORD r{};
        r.line_count = 2;
        std::strcpy(r.lines[0], "P ");
        HostMessage m = c.Message();
        switch (k.code) {
            case 2042: helper.OnOrderMsg2042(m, &r, errors, reasons, r.lines[0]); break;
            case 2072: helper.OnOrderMsg2072(m, &r, errors, reasons, r.lines[0]); break;
            case 2075: helper.OnOrderMsg2075(m, &r, errors, reasons, r.lines[0]); break;
            // This handler takes the line before the two maps, unlike the other three.
            default: helper.OnOrderMsg2231(m, &r, r.lines[0], errors, reasons); break;
        }
        for (size_t i = 0; i < k.lines.size(); ++i) EXPECT_EQ(r.lines[i], k.lines[i]) << i;
        // The line after the last expected one must be empty, which catches stray text. Three
        // expected lines make this index 3, so the record needs a fourth slot.
        EXPECT_STREQ(r.lines[k.lines.size()], "");
        EXPECT_EQ(r.line_count, k.count);
        if (k.error == 16307) {
            // The handler marks the order frozen in the message itself, and the bit shows in
            // c.bytes because the message refers to that buffer. Byte 165 is the high byte of the
            // flag word at 164, so this is bit 0x1000 of the word.
            EXPECT_EQ(c.bytes[165] & 0x10, 0x10);  // the frozen flag, least significant byte first
        }
    }
}

// 2075 for an immediate-or-cancel order cancelled for a self trade after 40 of
// 100 remained: the remaining-quantity note and no "by System" prefix.
TEST_F(OrderLineTest, SelfTradeCancellationOfAPartlyCancelledIoc) {
    Confirmation c(2075, 17071);
    c.Flags(kOrderFlagIoc);
    c.Be32(128, 40);
    MSG_AREA_RECORD r{};
    r.line_count = 2;
    std::strcpy(r.lines[0], "P ");
    // Both maps are empty, so the self-trade sentence has to come from the helper's own texts.
    helper.OnOrderMsg2075(c.Message(), &r, {}, {}, r.lines[0]);
    EXPECT_STREQ(r.lines[0], "P ORDER 1100000000000777   O U  BUY  40  FUTCUR USDINR     27DEC2026  N   ");
    EXPECT_STREQ(r.lines[1], "\t\tat 72.5000 IOC For 1234   DEM01 Remaining Quantity 40 Cancelled by System.\t");
    EXPECT_STREQ(r.lines[2], "\t\tThe Order could have resulted in self trade\t");
    EXPECT_EQ(r.line_count, 3);
}

// A system cancellation tells the first outstanding-orders inquiry when it
// shows results for the order's token or for every token.
TEST(OutstandingOrdersNoticeTest, PostedOnlyToAnInquiryShowingTheToken) {
    struct Inquiry : IOutstandingOrdersInq {
        int32_t token = 0;
        bool results = true;
        int32_t GetCriteriaToken() const override { return token; }
        bool IsShowingResults() const override { return results; }
    };
    struct InquiryLink : DecimalsLink {
        Inquiry inquiry;
        bool visible = true;
        std::vector<double> posts;
        COrderBookWindow* VisibleOrderBookWindow(int kind) override {
            // The helper has to ask for window kind 28; any other kind gets null, just like a
            // window that is not visible, and no post can follow.
            if (!visible || kind != 28) return nullptr;
            return &inquiry;
        }
        int PostOrderBookChanged(COrderBookWindow* to, uint16_t lowWord, const void* payload,
                                 size_t length) override {
            EXPECT_EQ(to, static_cast<COrderBookWindow*>(&inquiry));
            EXPECT_EQ(lowWord, 0);
            EXPECT_EQ(length, 8u);
            double number;
            // The payload is the order number as the eight raw bytes of a double in machine order,
            // so it is copied out and not converted.
            std::memcpy(&number, payload, 8);
            posts.push_back(number);
            return 1;
        }
    };
    struct Case {
        // The order's token is 4711. A criteria token of 0 means every token and matches it, 4711
        // matches it exactly, and 4712 does not. A match still posts nothing while the inquiry
        // shows no results or its window is hidden.
        int32_t criteriaToken;
        bool results, visible;
        bool posted;
    } cases[] = {
        {0, true, true, true}, {4711, true, true, true}, {4712, true, true, false},
        {0, false, true, false}, {0, true, false, false},
    };
    for (const Case& k : cases) {
        InquiryLink link;
        link.inquiry.token = k.criteriaToken;
        link.inquiry.results = k.results;
        link.visible = k.visible;
        // Declared after the link, so it is destroyed first and never holds a pointer to a dead
        // link.
        COTHostHelperFOImpl helper;
        helper.SetLink(&link);
        Confirmation c(2075, 16000);
        c.Be32(54, 4711);
        MSG_AREA_RECORD r{};
        helper.OnOrderMsg2075(c.Message(), &r, {}, {}, r.lines[0]);
        ASSERT_EQ(link.posts.size(), k.posted ? 1u : 0u) << k.criteriaToken;
        if (k.posted) {
            EXPECT_EQ(link.posts[0], 1100000000000777.0);
        }
        // The line is written in every case, whether or not an inquiry was told.
        EXPECT_NE(std::string(r.lines[1]).find("Order Cancelled By Trader."), std::string::npos);
    }
}

TEST_F(OrderLineTest, FreezeNotices) {
    // Reason 18 is missing on purpose from the map: its "Quantity Freeze " text comes from the
    // formatter, whereas the price freeze wording is looked up.
    const CTextMap reasons{{17, "PRICE_FREEZE"}};
    struct Case {
        const char* name;
        int16_t code, reason, book;
        uint16_t flags;
        const char* first;
        const char* second;
        const char* category;
    } cases[] = {
        {"price freeze awaited", 2170, 17, 1, kOrderFlagDay,
         "P ORDER 1100000000000777    BUY 100 FUTCUR USDINR 27DEC2026  N at 72.5000 \t",
         "\t\thas caused a PRICE_FREEZE awaiting Exchange action \t", "PFZ"},
        {"quantity freeze awaited", 2170, 18, 1, kOrderFlagDay, nullptr,
         "\t\thas caused a Quantity Freeze  awaiting Exchange action \t", "VFZ"},
        {"approved market order", 2171, 18, 1, kOrderFlagMarket,
         "P ORDER 1100000000000777    BUY 100 FUTCUR USDINR 27DEC2026  N Market \t",
         "\t\tQuantity Freeze  approved by Exchange \t", "VFZ"},
        {"rejected opening order", 2173, 17, 1, kOrderFlagAtOpening,
         "P ORDER 1100000000000777    BUY 100 FUTCUR USDINR 27DEC2026  N ATO \t",
         "\t\tPRICE_FREEZE rejected by Exchange \t", "PFZ"},
        {"auction book", 2170, 17, 7, 0, "P ORDER 1100000000000777    BUY 100 FUTCUR USDINR GS A at 72.5000 \t",
         nullptr, "PFZ"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Confirmation c(k.code);
        c.Be16(48, k.reason);
        c.Be16(116, k.book);
        // In these notices the flags choose the price text: the market case keeps the default
        // price of 72.5 and still prints Market, and the at-opening case prints ATO.
        c.Flags(k.flags);
        MSG_AREA_RECORD r{};
        std::strcpy(r.lines[0], "P ");
        HostMessage m = c.Message();
        // The three formatters differ in the outcome they report: awaiting the exchange for 2170,
        // approved for 2171 and rejected for 2173.
        if (k.code == 2170) helper.FormatRejectLine(m, reasons, &r, r.lines[0]);
        if (k.code == 2171) helper.FormatRejectLine2(m, reasons, &r, r.lines[0]);
        if (k.code == 2173) helper.FormatRejectLine3(m, reasons, &r, r.lines[0]);
        if (k.first) {
            EXPECT_STREQ(r.lines[0], k.first);
        }
        if (k.second) {
            EXPECT_STREQ(r.lines[1], k.second);
        }
        EXPECT_STREQ(r.category, k.category);
        EXPECT_EQ(r.line_count, 2);
        EXPECT_STREQ(r.symbol, "USDINR");
        // In the auction book the line shows GS in place of the date, and the filter's expiry is
        // 0. The auction order lines tested below set it to -1 instead.
        EXPECT_EQ(r.expiry_date, k.book == 7 ? 0 : 1482883200);
    }
}

TEST_F(OrderLineTest, NegotiatedOrderNotice) {
    for (char by : {'T', ' '}) {
        Confirmation c(2009);
        // For 2009 a T in this byte means that the counter party cancelled; the blank gives the
        // "entered by" wording.
        c.bytes[46] = static_cast<uint8_t>(by);
        c.Be32(128, 60);
        c.Be16(116, 4);
        MSG_AREA_RECORD r{};
        std::strcpy(r.lines[0], "P ");
        helper.OnOrderMsg2009(c.Message(), &r, r.lines[0]);
        EXPECT_STREQ(r.lines[0], "P ORDER 1100000000000777   in NT book for BUY 60  FUTCUR USDINR 27DEC2026  \t");
        EXPECT_EQ(std::string(r.lines[1]), by == 'T' ? "\t\tat 72.5000  DAY cancelled by Counter Party DEM01\t"
                                                     : "\t\tat 72.5000  DAY entered by Counter Party DEM01\t");
        EXPECT_EQ(r.line_count, 2);
        EXPECT_STREQ(r.category, "ORD");
    }
}

// The auction book: "GS" for the expiry, "ATA" without a price, the auction
// number, no PAN; the cancellation request without the open/close piece.
TEST_F(OrderLineTest, AuctionBookLines) {
    const std::string head = "P ORDER 1100000000000777   O U  BUY  100  FUTCUR USDINR     GS  A   ";
    // The two requests about cancelling, 2044 and 2077, leave out the "O U" piece, so their first
    // line differs only in that gap.
    const std::string cancelHead = "P ORDER 1100000000000777     BUY  100  FUTCUR USDINR     GS  A   ";
    struct Case {
        const char* name;
        int16_t code, error;
        int32_t price;
        std::string first, second;
        int count;
    } cases[] = {
        {"confirmed without price", 2073, 0, 0, head, "\t\tATA  DAY For 1234   DEM01 Auc No. 12 CONFIRMED\t", 2},
        {"entry echo", 2005, 0, 725000000, head, "\t\tat 72.5000 DAY For 1234   DEM01 Auc No. 12 REQUESTED\t", 2},
        {"system cancellation", 9002, 16796, 725000000, head,
         "\t\tat 72.5000 DAY For 1234   DEM01 Auc No. 12 Order Cancelled By System.\t", 2},
        {"price range: no cause line", 2075, 17070, 725000000, head,
         "\t\tat 72.5000 DAY For 1234   DEM01 Auc No. 12 \t", 2},
        {"cancelled by the exchange", 2075, 16000, 725000000, head,
         "\t\tat 72.5000 DAY For 1234   DEM01 Auc No. 12 Order Cancelled by Exchange.\t", 2},
        {"cancellation request", 2044, 0, 725000000, cancelHead,
         "\t\tat 72.5000 DAY For 1234   DEM01 Auc No. 12 Auction Cancel REQUESTED\t", 2},
        {"cancelled", 2077, 0, 725000000, cancelHead,
         "\t\tat 72.5000 DAY For 1234   DEM01 Auc No. 12 Auction Cancelled\t", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Confirmation c(k.code, k.error);
        c.Be16(116, 7);
        // In book 7 this offset carries the auction number, printed as "Auc No. 12"; in the other
        // books it is the good-till value.
        c.Be32(148, 12);
        c.Be32(140, k.price);
        // A PAN is filled in so that its absence from the expected lines means something.
        c.Text(240, "ABCDE1234F");
        c.bytes[46] = 'C';
        MSG_AREA_RECORD r{};
        r.line_count = 2;
        std::strcpy(r.lines[0], "P ");
        HostMessage m = c.Message();
        switch (k.code) {
            case 2073: helper.OnAuctionOrderMsg2073(m, &r, r.lines[0]); break;
            case 2005: helper.OnAuctionOrderMsg2005(m, &r, r.lines[0]); break;
            case 9002: helper.OnAuctionOrderMsg9002(m, &r, r.lines[0]); break;
            case 2075: helper.OnAuctionOrderMsg2075(m, &r, {}, {}, r.lines[0]); break;
            case 2044: helper.OnAuctionOrderMsg2044(m, &r, r.lines[0]); break;
            default: helper.OnAuctionOrderMsg2077(m, &r, r.lines[0]); break;
        }
        EXPECT_EQ(r.lines[0], k.first);
        EXPECT_EQ(r.lines[1], k.second);
        // The price range case stays at two lines with an empty tail, although the same error
        // 17070 adds a cause line to a regular order.
        EXPECT_EQ(r.line_count, k.count);
        EXPECT_STREQ(r.series, "GS");
        EXPECT_EQ(r.expiry_date, -1);
        EXPECT_STREQ(r.symbol, "USDINR");
    }
    Confirmation pending(2078, 16373);
    pending.Be16(116, 7);
    pending.Be32(148, 12);
    MSG_AREA_RECORD r{};
    r.line_count = 2;
    std::strcpy(r.lines[0], "P ");
    helper.OnAuctionCancelRejectSpare(pending.Message(), &r, r.lines[0], {}, {});
    EXPECT_STREQ(r.lines[0], "P Cancellation request for auction  12   ,already pending\t");
    // The count goes down from the preset 2 to 1, since the pending notice needs no second line.
    EXPECT_EQ(r.line_count, 1);
}

// The give-up request and collateral lines write their own line head.
TEST_F(OrderLineTest, GiveUpRequestAndCollateralLines) {
    char time[16] = {};
    CUtility::ExchTimeToTimeText(1234567, time);
    const std::string head = std::string(time) + "  M/C :3  ";
    {
        HostBytes g(4504, 0, 50);
        // The header time is stored with its lowest byte first, unlike the big-endian fields of
        // the body.
        std::memcpy(&g.bytes[4], "\x87\xd6\x12\x00", 4);  // 1234567
        // 13 here and 3 in the collateral message below both print as "M/C :3".
        g.bytes[37] = 13;
        g.BeDouble(42, 1100000000000777.0);
        MSG_AREA_RECORD r{};
        // The stale symbol and the count of two must both be replaced: the handler has to empty
        // the filter field and set the count to 1.
        std::strcpy(r.symbol, "USDINR");
        r.line_count = 2;
        helper.OnMsg4501(g.Message(), &r, r.lines[0]);
        EXPECT_EQ(r.lines[0], head + "GIVEUP REJECT : Requested for  against Order 1100000000000777  \t");
        EXPECT_STREQ(r.category, "GRR");
        EXPECT_STREQ(r.symbol, "");
        EXPECT_EQ(r.line_count, 1);
    }
    struct Case {
        // A limit of -1 prints as Unlimited. Other limits are divided by 10,000,000, so 25000.0 *
        // 1e7 prints as 25000.00 lakhs.
        double limit;
        int16_t userType;
        const char* expected;
    } cases[] = {
        {-1.0, 1, "Today's Collateral Limit for Broker MEMBER000001 has been set to Unlimited.\t"},
        {25000.0 * 1e7, 3, "Today's Collateral Limit for Member MEMBER000001 has been set to Rs.    25000.00 lakhs.\t"},
    };
    for (const Case& k : cases) {
        // The word before the member's code follows the session's user type, 1 for Broker and 3
        // for Member. The helper reads the session through the link, so the change takes effect
        // without another SetLink.
        link.session.m_UserType = k.userType;
        HostBytes c(5719, 0, 66);
        std::memcpy(&c.bytes[4], "\x87\xd6\x12\x00", 4);
        c.bytes[37] = 3;
        c.Text(45, "MEMBER000001");
        c.BeDouble(58, k.limit);
        MSG_AREA_RECORD r{};
        helper.OnCollateralMsg(c.Message(), &r, r.lines[0]);
        EXPECT_EQ(r.lines[0], head + k.expected);
        EXPECT_STREQ(r.category, "SPD");
        EXPECT_EQ(r.line_count, 1);
    }
    // With a nonzero error code the handler writes nothing, so line and category stay empty.
    HostBytes refused(5719, 16000, 66);
    MSG_AREA_RECORD r{};
    helper.OnCollateralMsg(refused.Message(), &r, r.lines[0]);
    EXPECT_STREQ(r.lines[0], "");
    EXPECT_STREQ(r.category, "");
}

TEST_F(OrderLineTest, NoLinePassesItsSlot) {
    Confirmation c(2001);
    c.Be16(214, 1);
    c.Text(106, "ACCOUNT123");
    c.Text(240, "ABCDE1234F");
    c.Text(202, "PARTICIPANT1");
    c.Text(177, "xxxxxxxxxxxxxxxxxxxxxxxx");
    c.Flags(kOrderFlagAllOrNone | kOrderFlagMinimumFill);
    // Without a day, GTC or IOC flag this value is the good-till limit. A small number counts
    // days, as 5 gives "GTD  5 DAYS" above; this one prints as the date 27DEC2026.
    c.Be32(148, 1482883200);
    c.Be32(156, 999999999);
    c.Be32(120, 999999999);
    c.bytes[218] = kAddFlagBoc | kAddFlagCol;
    MSG_AREA_RECORD r{};
    r.line_count = 2;
    // 140 of the 150 characters are taken before the formatter starts, so the description cannot
    // fit in the first line. The record was zeroed, so the prefix is still terminated.
    std::memset(r.lines[0], 'p', 140);
    helper.OnOrderEntryConfirm(c.Message(), &r, r.lines[0]);
    // Where the first 151 bytes hold no terminating zero, strnlen answers 151 and the check fails,
    // so this tests the terminator as well as the length.
    for (const auto& line : r.lines) EXPECT_LE(strnlen(line, 151), 150u);
    EXPECT_LE(r.line_count, 4);
}

}  // namespace
