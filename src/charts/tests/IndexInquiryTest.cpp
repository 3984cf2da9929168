// The index inquiry on the headless display: the request on a recording
// market-0 window, the reply's nine values, the net change prefix, host
// errors, the name label and the market-0 flag.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "charts/CIndexInquiry.h"
#include "common/SessionRecords.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace {

using testsupport::PumpPending;

// Records what goes to the host.
class RecordingLink : public CWnd {
public:
    // A zero-size popup is enough: the link needs a real window handle to receive messages, and
    // nothing is drawn on it. The display must already be running, because this window is created
    // as soon as the fixture is constructed.
    RecordingLink() { CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~RecordingLink() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    std::vector<std::vector<uint8_t>> sent;

protected:
    // lParam is a pooled message that the receiver must release. The bytes are copied while it is
    // locked, and it is freed even when the lock fails, so no pool entry is leaked. The high word
    // of wParam is the byte count. Other messages take the normal CWnd path.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SEND_TO_HOST) {
            uint8_t* data = nullptr;
            if (CUtility::LockMessage(lParam, reinterpret_cast<void**>(&data), 1) && data)
                sent.emplace_back(data, data + HIWORD(wParam));
            CUtility::FreeMessage(lParam, 1);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Writes v high byte first, so 512300 (0x0007D12C) becomes 00 07 D1 2C. The cast to unsigned keeps
// the shift well defined for negative values. There is no bounds check: the caller must leave four
// bytes at the given position.
void Be32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(uint32_t(v) >> (24 - 8 * i));
}

// A 1073: header in PC order, then the 16-bit field and the nine values,
// each the given base plus its place (in hundredths).
std::vector<uint8_t> Reply(int32_t base, char indicator, size_t length = 80) {
    std::vector<uint8_t> b(80, 0);
    const int16_t code = 1073;
    // The code is copied in the machine's own byte order, unlike the values below, which go in
    // high byte first.
    std::memcpy(b.data() + 10, &code, 2);
    // The places are not evenly spaced: the indicator at byte 70 sits between the seventh value
    // (66 to 69) and the eighth (72). The ninth fills 76 to 79, so a reply of 79 bytes cuts into
    // it.
    const size_t offsets[] = {42, 46, 50, 54, 58, 62, 66, 72, 76};
    for (int i = 0; i < 9; ++i) Be32(b, offsets[i], base + i);
    b[70] = static_cast<uint8_t>(indicator);
    b.resize(length);
    return b;
}

class IndexInquiryTest : public familytest::FamilyTest {
public:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }

protected:
    void SetUp() override {
        FamilyTest::SetUp();
        session.m_pDatabase = &db_;
        session.SetConnectionWindow(kConnInteractiveCM, &link, ::GetCurrentThreadId());
        // Market 0 must carry 'Y' for the inquiry to send its request; the last but one test sets
        // 'N' to see the refusal.
        session.GetMarketSession(0).m_ReplyByte199 = 'Y';
        // The message box service is shared by the whole process, so texts left by an earlier test
        // would otherwise show up in this one.
        platform::MessageBoxService::Instance().Clear();
    }
    // The dialog goes first, while the session still has its link and database. Both pointers are
    // then cleared before the base fixture is torn down, so the session keeps none to something
    // already gone.
    void TearDown() override {
        if (CIndexInquiry* d = CIndexInquiry::GetOpen()) d->DestroyWindow();
        PumpPending();
        session.SetConnectionWindow(kConnInteractiveCM, nullptr, 0);
        session.m_pDatabase = nullptr;
        FamilyTest::TearDown();
    }
    void StoreIndex(const char* name) {
        ldb_index_info r{};
        r.index_token = CIndexInquiry::kIndexToken;
        std::strcpy(r.index_name, name);
        ASSERT_EQ(Add(-1, REC_COM_INDEX, r), 0);
    }
    // May return null, since a failed EXPECT does not stop the test; callers check the pointer
    // before using it.
    CIndexInquiry* Open() {
        EXPECT_NE(OpenIndexInquiry(), 0);
        PumpPending();
        return CIndexInquiry::GetOpen();
    }
    // The reply is posted, not sent, so the pump must run before a test looks at the dialog's
    // texts.
    void Deliver(CIndexInquiry* d, const std::vector<uint8_t>& m, int market = 0) {
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(d->GetSafeHwnd(), WM_HOST_DATA, static_cast<WORD>(market),
                                                           m.data(), m.size()));
        PumpPending();
    }
    static std::string Text(CIndexInquiry* d, int id) { return testsupport::WindowText(::GetDlgItem(d->GetSafeHwnd(), id)); }

    CAppSession session;
    RecordingLink link;
};

TEST_F(IndexInquiryTest, OpeningSendsTheRequestAndAReplyFillsTheNineValues) {
    StoreIndex("Mirab & Partners");
    CIndexInquiry* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(session.g_WindowList.GetWindow(kKindIndexInquiry, 0), d);
    // The ampersand is doubled because a static control takes a single one as a shortcut mark and
    // would not draw it.
    EXPECT_EQ(Text(d, CIndexInquiry::kName), "Mirab && Partners at ");
    EXPECT_EQ(Text(d, CIndexInquiry::kStatus), "Sending Message to Host");
    ASSERT_EQ(link.sent.size(), 1u);
    // The request is a bare 40-byte header, and its last two bytes hold that full length,
    // themselves included.
    std::vector<uint8_t> want(40, 0);
    want[8] = 'A';
    want[9] = ' ';
    const int16_t code = 1072, length = 40;
    std::memcpy(want.data() + 10, &code, 2);
    std::memcpy(want.data() + 38, &length, 2);
    EXPECT_EQ(link.sent[0], want);

    // In hundredths, 512300 reads 5123.00, and each later value is one hundredth more, so two
    // swapped fields would show.
    Deliver(d, Reply(512300, '+'));
    EXPECT_EQ(Text(d, CIndexInquiry::kYearHigh), "5123.00");
    EXPECT_EQ(Text(d, CIndexInquiry::kYearLow), "5123.01");
    EXPECT_EQ(Text(d, CIndexInquiry::kClosing), "5123.02");
    EXPECT_EQ(Text(d, CIndexInquiry::kOpening), "5123.03");
    EXPECT_EQ(Text(d, CIndexInquiry::kHigh), "5123.04");
    EXPECT_EQ(Text(d, CIndexInquiry::kLow), "5123.05");
    EXPECT_EQ(Text(d, CIndexInquiry::kCurrent), "5123.06");
    EXPECT_EQ(Text(d, CIndexInquiry::kPercentChange), "5123.07");
    EXPECT_EQ(Text(d, CIndexInquiry::kNetChange), "+5123.08");
    EXPECT_EQ(Text(d, CIndexInquiry::kStatus), "");
    EXPECT_EQ(Text(d, CIndexInquiry::kTime).size(), 8u);
    ::RedrawWindow(d->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(d->GetSafeHwnd(), testsupport::OutputPath("index_inquiry.png")));
}

// Refresh with a request outstanding sends another; each reply overwrites
// every value; the prefix follows the indicator.
TEST_F(IndexInquiryTest, RefreshSendsAgainAndEachReplyOverwrites) {
    // No index record is stored here, so the name part of the label stays empty.
    CIndexInquiry* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, CIndexInquiry::kName), " at ");
    ::SendMessage(d->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CIndexInquiry::kRefresh, BN_CLICKED), 0);
    PumpPending();
    EXPECT_EQ(link.sent.size(), 2u);
    struct Case {
        char indicator;
        const char* net;
    };
    // With base 100 the ninth value is 108, shown as 1.08 padded to six characters. '+' and a
    // space go in front of that as a seventh; '-' adds nothing.
    const Case cases[] = {{'+', "+  1.08"}, {' ', "   1.08"}, {'-', "  1.08"}};
    for (const Case& c : cases) {
        Deliver(d, Reply(100, c.indicator));
        EXPECT_EQ(Text(d, CIndexInquiry::kNetChange), c.net) << c.indicator;
        EXPECT_EQ(Text(d, CIndexInquiry::kYearHigh), "  1.00");
    }
    Deliver(d, Reply(900000, '+', 79));  // short: nothing changes
    EXPECT_EQ(Text(d, CIndexInquiry::kYearHigh), "  1.00");
}

TEST_F(IndexInquiryTest, HostErrorGoesToTheStatusLineAnd7205IsKept) {
    CIndexInquiry* d = Open();
    ASSERT_NE(d, nullptr);
    Deliver(d, Reply(100, '+'));
    // An error is a 40-byte header, two more bytes and a 128-byte area. The nonzero number at byte
    // 12 sets it apart from a normal reply with the same code.
    std::vector<uint8_t> error(40 + 2 + 128, 0);
    const int16_t code = 1073, err = 16000;
    std::memcpy(error.data() + 10, &code, 2);
    std::memcpy(error.data() + 12, &err, 2);
    const char text[] = "Index not available. Retry";
    std::memcpy(error.data() + 52, text, sizeof text - 1);
    Deliver(d, error, 0);
    // The text is cut after its first full stop, so "Retry" is not shown, and the values from the
    // earlier reply stay.
    EXPECT_EQ(Text(d, CIndexInquiry::kStatus), "Index not available.");
    EXPECT_EQ(Text(d, CIndexInquiry::kYearHigh), "  1.00");

    std::vector<uint8_t> b(42, 0);
    const int16_t code7205 = 7205;
    std::memcpy(b.data() + 10, &code7205, 2);
    // The value is read high byte first: 01 02 gives 0x0102, or 258.
    b[40] = 0x01;
    b[41] = 0x02;
    Deliver(d, b);
    EXPECT_TRUE(d->Has7205());
    EXPECT_EQ(d->Value7205(), 0x0102);
}

TEST_F(IndexInquiryTest, WithoutTheMarketFlagTheFunctionIsNotAvailable) {
    // Set before opening, because the flag is checked as the dialog opens. The dialog still
    // appears, but no request goes out.
    session.GetMarketSession(0).m_ReplyByte199 = 'N';
    CIndexInquiry* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              (std::vector<std::string>{"Functionality is not available"}));
    EXPECT_TRUE(link.sent.empty());
    ::SendMessage(d->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CIndexInquiry::kExit, BN_CLICKED), 0);
    PumpPending();
    EXPECT_EQ(CIndexInquiry::GetOpen(), nullptr);
    EXPECT_EQ(session.g_WindowList.GetWindow(kKindIndexInquiry, 0), nullptr);
}

// The open inquiry counts as one window of its kind while it is open, and no
// more after it closes, however often it is opened again.
TEST_F(IndexInquiryTest, TheOpenDialogIsCountedOnceAndNotAfterItCloses) {
    StoreIndex("Main Index");
    // The second round catches a count left over from the first, which would make it 2 instead of
    // 1.
    for (int round = 0; round < 2; ++round) {
        CIndexInquiry* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_NE(OpenIndexInquiry(), 0);  // a second opening shows the same dialog
        EXPECT_EQ(session.g_WindowList.Count(kKindIndexInquiry), 1) << round;
        ::SendMessage(d->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CIndexInquiry::kExit, BN_CLICKED), 0);
        PumpPending();
        EXPECT_EQ(session.g_WindowList.Count(kKindIndexInquiry), 0) << round;
    }
}

}  // namespace
