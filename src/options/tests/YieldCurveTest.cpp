// The yield curve: the parameters the host sends stored in theta.dat and
// read back into the curve, the key filter of the years box, and the graph
// dialog drawing, calculating and answering the mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "app/CConfig.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "options/CZCYC.h"
#include "options/CZCYCGraphDlg.h"
#include "options/OptionsWiring.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Menu.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/sys/Paths.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "test-support/WindowText.h"

namespace {

using testsupport::PumpPending;

// 2026-03-02 10:15:30 UTC, far from midnight in any zone the tests run in.
constexpr int64_t kNowMs = 1772446530000;

// Builds a host message whose four parameters are whole numbers at ten thousand times their value
// and in big-endian order, so 75000 stands for 7.5. The log time, code and error are copied in the
// machine's own byte order instead.
std::vector<uint8_t> Parameters(int32_t b0, int32_t b1, int32_t b2, int32_t tau, int16_t error = 0,
                                size_t length = zcyc::kMessageLength) {
    std::vector<uint8_t> m(length, 0);
    const int16_t code = TC_ZCYC_PARAMETERS;
    const int32_t logTime = 1456000000;  // an exchange time: seconds since 1980
    // The last header field ends at byte 14, so a shorter message keeps zeros there. The loop
    // below tests each parameter the same way, which lets a test ask for a cut message without
    // writing past the vector.
    if (length >= 14) {
        std::memcpy(m.data() + 4, &logTime, 4);
        std::memcpy(m.data() + 10, &code, 2);
        std::memcpy(m.data() + 12, &error, 2);
    }
    const int32_t values[4] = {b0, b1, b2, tau};
    for (size_t i = 0; i < 4; ++i)
        if (zcyc::kParametersAt + 4 * i + 4 <= length) wire::PutBe32(m.data() + zcyc::kParametersAt + 4 * i, uint32_t(values[i]));
    return m;
}

// The curve worked out in double precision, apart from the code under test.
double NelsonSiegel(double m, double b0, double b1, double b2, double tau) {
    // At zero maturity x would be 0 and the quotient 0/0. Its limit is 1 while e is 1, so b2
    // cancels out: 7.5 - 1 = 6.5.
    if (m == 0) return b0 + b1;
    // For 5 years and tau 1.5, x is 3.3333 and e is 0.03567. With b1 + b2 = 1 the rate is 7.5 +
    // 0.28930 - 0.07135 = 7.71795, the 7.7179 the tests expect.
    const double x = m / tau, e = std::exp(-x);
    return b0 + (b1 + b2) * (1 - e) / x - b2 * e;
}

class YieldCurveTest : public ::testing::Test {
protected:
    // The display, its size and the control classes are set up once for the suite. The 1024 by 768
    // screen has room for the dialog rectangle the tests expect, which reaches 800 by 600.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        // The process-wide clock now points at a member of this fixture, so TearDown has to take
        // it back before the fixture dies.
        platform::SetClock(&clock);
        clock.SetWallTimeMs(kNowMs);
        platform::SetDriveMap({{'L', drive.path}});
        std::filesystem::create_directories(drive.path + "/VRANCDDATA-QWX");
        // Both market configurations get drive L, which the drive map sends to the temporary
        // folder. That is what makes the curve's file land at ThetaPath.
        for (int m : {0, 1}) CConfig::SetField(session.GetConfig(m).m_Current.LogDrive, "L");
        session.SetCurrentMarket(1);
        platform::MessageBoxService::Instance().Clear();
    }
    // The dialog goes first and the queue is pumped after it, so that messages left by its
    // destruction are handled while the drive map and the test clock still stand.
    void TearDown() override {
        zcyc::DestroyGraphDialog();
        PumpPending();
        platform::MessageBoxService::Instance().Clear();
        platform::ResetDriveMap();
        platform::SetClock(nullptr);
    }
    std::string ThetaPath() const { return drive.path + "/VRANCDDATA-QWX/theta.dat"; }
    // A file that does not exist also reads as an empty vector, so an empty result covers both no
    // file and an empty one.
    std::vector<uint8_t> ThetaBytes() const {
        std::ifstream in(ThetaPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Opening the stream this way truncates the file, so every write replaces the former content
    // instead of adding a record.
    void WriteTheta(const std::vector<uint8_t>& bytes) const {
        std::ofstream(ThetaPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
    }
    // The record is zeroed first, which leaves its time and date texts empty. Only the four
    // parameters matter to the tests that read it back.
    static std::vector<uint8_t> Record(float b0, float b1, float b2, float tau) {
        ZCYC_THETA_RECORD r{};
        r.beta0 = b0, r.beta1 = b1, r.beta2 = b2, r.tau = tau;
        const auto* p = reinterpret_cast<const uint8_t*>(&r);
        return {p, p + sizeof r};
    }
    static std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }
    // The message goes through the session's pool and is handled during the pump, so its effects
    // are there on return. A failed assertion leaves only this helper, not the calling test.
    void Send(CWnd& window, const std::vector<uint8_t>& m) {
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(window.GetSafeHwnd(), WM_HOST_DATA, 1, m.data(), m.size()));
        PumpPending();
    }

    // Members are destroyed in reverse order: the session goes first, while the folder and the
    // clock it may use still exist.
    platform::TestClock clock;
    testsupport::TempFolder drive{"zcyc"};
    CAppSession session;
};

// Rates are compared as text with four decimals, which hides float noise below that.
std::string Four(float v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", v);
    return t;
}

TEST_F(YieldCurveTest, HostParametersGiveTheCurveAndItsFile) {
    CZCYC curve;
    const std::vector<uint8_t> m = Parameters(75000, -10000, 20000, 15000);
    ASSERT_EQ(curve.SaveParameters(m.data(), m.size()), 1);
    const std::vector<uint8_t> bytes = ThetaBytes();
    ASSERT_EQ(bytes.size(), sizeof(ZCYC_THETA_RECORD));
    ZCYC_THETA_RECORD stored{};
    std::memcpy(&stored, bytes.data(), sizeof stored);
    EXPECT_EQ(stored.beta0, 7.5f);
    EXPECT_EQ(stored.beta1, -1.0f);
    EXPECT_EQ(stored.beta2, 2.0f);
    EXPECT_EQ(stored.tau, 1.5f);
    // The expected time text comes from the message's log time, but the expected date text comes
    // from converting 0, so the date is not taken from the log time in the message.
    char time[16] = {}, date[16] = {};
    CUtility::ExchTimeToTimeText(1456000000, time);
    session.GetUtility().ExchTimeToDateText(0, date);
    EXPECT_EQ(std::string(stored.time, strnlen(stored.time, 10)), time);
    EXPECT_EQ(std::string(stored.date, strnlen(stored.date, 10)), date);
    EXPECT_EQ(stored.time[9], 0);

    // The curve has 1044 points, indexes 0 to 1043, and the last lies at 7301 days, 7301 / 365 =
    // 20.0027 years.
    ASSERT_EQ(curve.LoadCurve(), 1044);
    EXPECT_FLOAT_EQ(curve.Maturity(1043), 7301.0f / 365.0f);
    const struct {
        float years;
        const char* shown;
    } cases[] = {{0, "6.5000"}, {1, "7.2030"}, {5, "7.7179"}, {7301.0f / 365.0f, "7.5750"}};
    for (const auto& c : cases) {
        // Each rate is checked twice, against fixed text and against the separate double-precision
        // formula, so a mistake in one expectation does not pass unseen.
        const float rate = curve.RateAt(c.years);
        EXPECT_EQ(Four(rate), c.shown) << c.years;
        EXPECT_NEAR(rate, NelsonSiegel(c.years, 7.5, -1, 2, 1.5), 1e-4) << c.years;
    }
    EXPECT_EQ(Four(curve.Rate(1043)), "7.5750");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(YieldCurveTest, RefusedParametersKeepTheOldFile) {
    CZCYC curve;
    const std::vector<uint8_t> good = Parameters(75000, -10000, 20000, 15000);
    ASSERT_EQ(curve.SaveParameters(good.data(), good.size()), 1);
    const std::vector<uint8_t> before = ThetaBytes();
    // Values out of range are refused with a message box, while a message one byte short is
    // refused silently. The box flag keeps the two kinds of refusal apart.
    const struct {
        const char* what;
        std::vector<uint8_t> message;
        bool box;
    } cases[] = {
        {"negative level", Parameters(-10000, 0, 0, 15000), true},
        {"zero decay", Parameters(75000, -10000, 20000, 0), true},
        {"negative decay", Parameters(75000, -10000, 20000, -5), true},
        {"short message", Parameters(75000, -10000, 20000, 15000, 0, zcyc::kMessageLength - 1), false},
    };
    for (const auto& c : cases) {
        // Boxes pile up in the shared service, so without this clearing a silent case would still
        // see the box of the case before it.
        platform::MessageBoxService::Instance().Clear();
        EXPECT_EQ(curve.SaveParameters(c.message.data(), c.message.size()), 0) << c.what;
        EXPECT_EQ(ThetaBytes(), before) << c.what;
        EXPECT_EQ(Boxes(), c.box ? std::vector<std::string>{"Error Writing File"} : std::vector<std::string>{}) << c.what;
    }
}

TEST_F(YieldCurveTest, TheFileIsReadAsWholeRecordsTheLastCounting) {
    // The first record holds a flat curve at 1, so reading it instead of the second could not give
    // 7.7179 at 5 years.
    std::vector<uint8_t> two = Record(1, 0, 0, 1);
    const std::vector<uint8_t> second = Record(7.5f, -1, 2, 1.5f);
    two.insert(two.end(), second.begin(), second.end());
    CZCYC curve;  // deletes an earlier run's file, so the files are written after it
    EXPECT_EQ(curve.LoadCurve(), 0);
    EXPECT_FALSE(curve.HasCurve());

    WriteTheta(two);
    ASSERT_EQ(curve.LoadCurve(), 1044);
    EXPECT_EQ(Four(curve.RateAt(5)), "7.7179");

    std::vector<uint8_t> tail = second;
    // Twenty stray bytes make 56 in all: one whole 36-byte record and a part of another, which
    // must not disturb the values of the whole one.
    tail.insert(tail.end(), 20, 0x7F);
    WriteTheta(tail);
    ASSERT_EQ(curve.LoadCurve(), 1044);
    EXPECT_EQ(curve.Beta0(), 7.5f);
    EXPECT_EQ(curve.Tau(), 1.5f);

    // Twenty bytes hold no whole record. The load then gives 0 points and also drops the curve
    // loaded before it.
    WriteTheta(std::vector<uint8_t>(20, 1));
    EXPECT_EQ(curve.LoadCurve(), 0);
    EXPECT_FALSE(curve.HasCurve());

    // Constructing a second curve object removes the file on disk, so two objects cannot share one
    // file across a construction.
    CZCYC next;
    EXPECT_FALSE(std::filesystem::exists(ThetaPath()));
}

TEST(YieldCurveKeys, YearsBoxFilter) {
    // The text already contains the key being judged. The whole part may have two digits, so "12"
    // passes and "123" does not; a second point fails, and Backspace and Enter pass whatever the
    // box holds.
    const struct {
        char key;
        const char* text;  // the box with the key in it
        int accepted;
    } cases[] = {
        {'1', "1", 1},    {'2', "12", 1},      {'3', "123", 0},     {'.', "12.", 1},     {'3', "12.3456", 1},
        {'.', "1.2.", 0}, {'a', "1a", 0},      {'-', "-", 0},       {'\b', "12", 1},     {'\r', "123", 1},
        {'5', "1.5", 1},  {'9', "999.1", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CZCYC::IsValidYearsKey(c.key, c.text), c.accepted) << c.key << " " << c.text;
}

class YieldCurveDialogTest : public YieldCurveTest {
protected:
    // Opens the dialog through the factory and checks that the factory, the graph dialog accessor
    // and the window list all name the same object before a test uses it.
    CZCYCGraphDlg& Open() {
        CWnd* made = CAppFactory().CreateZCYCGraphDlg(true);
        EXPECT_NE(made, nullptr);
        auto* dialog = zcyc::GraphDialog();
        EXPECT_EQ(made, dialog);
        EXPECT_EQ(session.g_WindowList.GetWindow(kKindZCYCGraphDlg, 0), dialog);
        dialog->ShowWindow(SW_SHOW);
        PumpPending();
        return *dialog;
    }
    static void Keys(const std::string& text) {
        // Digits have virtual-key codes equal to their characters, but the character code of a
        // point is that of the Delete key, so it needs its own mapping.
        for (char c : text) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
        PumpPending();
    }
    // Enter as the program's message loop offers it: through the dialog's key handling.
    static void Enter() {
        MSG msg{};
        msg.hwnd = ::GetFocus();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_RETURN;
        // The key is dispatched only when no window took it on the way, so Enter is not handled
        // twice.
        if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) ::DispatchMessage(&msg);
        PumpPending();
    }
    static bool SavePicture(CWnd& w, const char* name) {
        ::RedrawWindow(w.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        return platform::display::SaveWindowPng(w.GetSafeHwnd(), testsupport::OutputPath(name));
    }
    void Calculate(CZCYCGraphDlg& d, const std::string& years) {
        // Keys go to the focused control, so the years box takes the focus before it is cleared
        // and typed into. An empty text just presses Enter on an empty box.
        d.GetDlgItem(CZCYCGraphDlg::kYears)->SetFocus();
        d.OnClear();
        Keys(years);
        Enter();
    }
    void SetUp() override {
        YieldCurveTest::SetUp();
        options::Install();
    }
};

TEST_F(YieldCurveDialogTest, WithoutParametersTheAxesStandAtZero) {
    CZCYCGraphDlg& d = Open();
    CRect r;
    d.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(100, 100, 800, 600));
    EXPECT_TRUE(SavePicture(d, "zcyc_no_data.png"));
    EXPECT_EQ(d.Text(CZCYCGraphDlg::kStatus), "Data Not Available");
    EXPECT_GT(d.MaturityAxis().Length(), 0);
    EXPECT_GT(d.RateAxis().Length(), 0);
    // Without a curve both scales run from 0 to 0 although the axes have a length, so drawing has
    // to cope with a zero range.
    for (const CZCYCAxis* axis : {&d.MaturityAxis(), &d.RateAxis()}) {
        EXPECT_EQ(Four(axis->Minimum()), "0.0000");
        EXPECT_EQ(Four(axis->Maximum()), "0.0000");
    }
    EXPECT_EQ(d.DrawnPoints(), 0);
    Calculate(d, "5");
    EXPECT_EQ(d.Text(CZCYCGraphDlg::kStatus), "Data Not Available");
    EXPECT_EQ(d.Text(CZCYCGraphDlg::kRate), "");
}

TEST_F(YieldCurveDialogTest, ParametersFromTheHostAreDrawnAndCalculated) {
    CZCYCGraphDlg& d = Open();
    Send(d, Parameters(75000, -10000, 20000, 15000));
    ASSERT_EQ(ThetaBytes().size(), 36u);
    EXPECT_TRUE(SavePicture(d, "zcyc_graph.png"));
    EXPECT_EQ(d.DrawnPoints(), 1044);
    EXPECT_EQ(d.Text(CZCYCGraphDlg::kStatus), "");

    // The limit is the last point, 7301 / 365 = 20.00274 years: 20.0027 lies just inside and
    // 20.0028 just outside, though the status text speaks of 20.
    const struct {
        const char* typed;
        const char* rate;
        const char* status;
    } cases[] = {
        {"5", "7.7179", ""},
        {"20.0027", "7.5750", ""},
        {"20.0028", "", "Rate not available for years more than 20"},
        {"", "", "Enter valid number of years"},
        {"123", "7.6243", ""},  // the third digit is refused: 12 years
    };
    for (const auto& c : cases) {
        Calculate(d, c.typed);
        EXPECT_EQ(d.Text(CZCYCGraphDlg::kRate), c.rate) << c.typed;
        EXPECT_EQ(d.Text(CZCYCGraphDlg::kStatus), c.status) << c.typed;
    }
    d.OnClear();
    // The second point is refused as it is typed and the 5 after it is still taken, which leaves
    // 1.25.
    Keys("1.2.5");
    EXPECT_EQ(d.Text(CZCYCGraphDlg::kYears), "1.25");
}

TEST_F(YieldCurveDialogTest, AFlatCurveIsDrawnLevelOnAWidenedScale) {
    CZCYCGraphDlg& d = Open();
    Send(d, Parameters(75000, 0, 0, 10000));
    d.RedrawWindow();
    PumpPending();
    ASSERT_EQ(d.DrawnPoints(), 1044);
    // A flat curve has equal lowest and highest rates, a range of zero. The scale is widened by
    // 0.0001 each way, from 7.4999 to 7.5001, so that a rate can be turned into a height.
    EXPECT_EQ(Four(d.RateAxis().Minimum()), "7.4999");
    EXPECT_EQ(Four(d.RateAxis().Maximum()), "7.5001");
    // Screen y grows downwards and the rate axis starts at its upper end, so a level line must lie
    // strictly between the two ends.
    const LONG level = d.DrawnPoint(0).y;
    EXPECT_GT(level, d.RateAxis().Start().y);
    EXPECT_LT(level, d.RateAxis().End().y);
    for (int i = 0; i < d.DrawnPoints(); ++i) ASSERT_EQ(d.DrawnPoint(i).y, level) << i;
}

TEST_F(YieldCurveDialogTest, TheMouseOverTheCurveShowsItsPoint) {
    CZCYCGraphDlg& d = Open();
    Send(d, Parameters(75000, -10000, 20000, 15000));
    d.RedrawWindow();
    PumpPending();
    ASSERT_EQ(d.DrawnPoints(), 1044);
    const POINT p = d.DrawnPoint(500);
    auto moveTo = [&](int x, int y) {
        POINT s{x, y};
        d.ClientToScreen(&s);
        platform::display::InjectMouseMove(s.x, s.y);
        PumpPending();
    };
    moveTo(p.x + 4, p.y + 4);
    ASSERT_TRUE(d.TipActive());
    const std::string tip = d.TipText();
    const size_t comma = tip.find(", ");
    ASSERT_NE(comma, std::string::npos) << tip;
    const float years = std::stof(tip.substr(0, comma)), rate = std::stof(tip.substr(comma + 2));
    // The values under the cursor, a few pixels off the point.
    const CZCYCAxis &mx = d.MaturityAxis(), &ry = d.RateAxis();
    // One pixel covers this much of the scale. The tip shows the value under the cursor and not
    // the point's own, so the checks allow one pixel of rounding.
    const float perPixelX = (mx.Maximum() - mx.Minimum()) / static_cast<float>(mx.Length());
    const float perPixelY = (ry.Maximum() - ry.Minimum()) / static_cast<float>(ry.Length());
    EXPECT_NEAR(years, d.Curve().Maturity(500) + 4 * perPixelX, perPixelX + 1e-4) << tip;
    // Four pixels further down is a lower rate, hence the minus here where the maturity check
    // adds.
    EXPECT_NEAR(rate, d.Curve().Rate(500) - 4 * perPixelY, perPixelY + 1e-4) << tip;
    EXPECT_EQ(tip.size() - comma - 2, Four(rate).size());
    moveTo(p.x, p.y + 60);
    EXPECT_FALSE(d.TipActive());
}

TEST_F(YieldCurveDialogTest, CaptionColoursAndHostErrors) {
    CZCYCGraphDlg& d = Open();
    CRect first;
    d.GetWindowRect(&first);
    auto captionText = [&] {
        char text[64] = {};
        ::GetMenuString(d.PopupMenu().GetSafeHmenu(), CZCYCGraphDlg::kCmdCaption, text, sizeof text, MF_BYCOMMAND);
        return std::string(text);
    };
    EXPECT_EQ(captionText(), "Hide &Caption");
    d.OnMenuCommand(CZCYCGraphDlg::kCmdCaption);
    EXPECT_EQ(captionText(), "Show &Caption");
    // WS_CAPTION is made of two style bits, one of which a plain border also sets, so the masked
    // value is compared with the whole constant and not with zero.
    EXPECT_NE(d.GetStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    d.OnMenuCommand(CZCYCGraphDlg::kCmdCaption);
    EXPECT_EQ(captionText(), "Hide &Caption");
    CRect again;
    d.GetWindowRect(&again);
    EXPECT_EQ(again, first);

    d.Colours().axis = RGB(255, 0, 0);
    d.Colours().label = RGB(0, 128, 0);
    // Changing the colours alone does not reach the axes in this test; the message is what makes
    // the dialog pass them on.
    d.SendMessage(WM_COLOURS_CHANGED);
    EXPECT_EQ(d.MaturityAxis().LineColour(), RGB(255, 0, 0));
    EXPECT_EQ(d.RateAxis().LineColour(), RGB(255, 0, 0));

    // An error code other than 0 makes this a refusal with its text at byte 54. The text with its
    // terminator takes 46 bytes and ends at byte 100, well inside the 200. The box shows it up to
    // the first full stop, and no file is written.
    std::vector<uint8_t> refused = Parameters(75000, -10000, 20000, 15000, 16001, 200);
    const char text[] = "Curve parameters are not available. Try later";
    std::memcpy(refused.data() + 54, text, sizeof text);
    Send(d, refused);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Curve parameters are not available."});
    EXPECT_TRUE(ThetaBytes().empty());

    // Exit hides the window and keeps the object, so the accessor still returns the same dialog.
    d.SendMessage(WM_COMMAND, CZCYCGraphDlg::kExit);
    EXPECT_FALSE(d.IsWindowVisible());
    EXPECT_EQ(zcyc::GraphDialog(), &d);
}

}  // namespace
