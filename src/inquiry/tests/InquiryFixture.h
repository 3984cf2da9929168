// The inquiry window's test bench: a temporary local database with equity,
// index, futures and option instruments and their contracts; the session
// object with both markets as the test sets them; a headless 1024 x 768
// screen with a main frame; a fake market watch and option chain selection;
// a fake inquiry task registered for the modes a test names; and one inquiry
// window made in its MDI frame as the window factory makes it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "common/CPrimaryInquiry.h"
#include "common/OtInitInfo.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WndCreateInfo.h"
#include "inquiry/CComInquiryWnd.h"
#include "inquiry/InquirySelection.h"
#include "localdb/tests/LdbTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/Mdi.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Images.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace inqtest {

using dbtest::Put;
using testsupport::PumpPending;
using testsupport::PumpUntil;
using W = CComInquiryWnd;

inline int32_t DayTime(const char* date) {
    int16_t parts[3] = {1980, 1, 1};
    return CUtility::DateTimeTextToExchTime(parts, date, nullptr, nullptr);
}
inline int32_t ExpiryTime(const char* date) { return CUtility::AddExpiryTimeOfDay(DayTime(date)); }

constexpr const char* kExpiry = "26DEC2026";
constexpr const char* kLaterExpiry = "27JAN2027";
constexpr int32_t kFutToken = 5001;       // FUTCUR USDINR 26DEC2026
constexpr int32_t kFutLaterToken = 5002;  // FUTCUR USDINR 27JAN2027
constexpr int32_t kOptToken = 5003;       // OPTCUR USDINR 74.5 CE
constexpr int32_t kIrtToken = 5004;       // FUTIRT NSE91
constexpr int32_t kIdxToken = 5005;       // FUIIDX NIFTY
constexpr int32_t kEquityToken = 500;     // UNDIRD INFY EQ
constexpr int32_t kIndexToken = 600;      // IDXEQ NIFTYX

// What the window reads of the shell: fonts and no symbol lists.
class Services : public ui::CUiServices {
public:
    Services() {
        small.CreatePointFont(80, "Tahoma");
        large.CreatePointFont(75, "Tahoma");
    }
    CFont* GetAppFont(int index) override { return index == 4 ? &large : &small; }
    CFont small, large;
};

// The selection the market watch and the option chain hand over.
class FakeSelection : public inquiry::CInquirySelection {
public:
    void GetMarketWatchSelection(CONTRACT_SELECTION& out, int32_t& leg1, int32_t& leg2) override {
        out = watch;
        leg1 = legs[0];
        leg2 = legs[1];
    }
    bool GetOptionChainSelection(CONTRACT_SELECTION& out) override {
        out = chain;
        return hasChain;
    }
    // A visible market watch fills the record with its row's symbol.
    bool FillOrderRecord(OT_INIT_INFO* info) override {
        if (!watchVisible) return false;
        Put(info->symbol, "USDINR");
        info->source = 7;
        return true;
    }

    static CONTRACT_SELECTION Contract(const char* letter, const char* instrument, const char* symbol,
                                       const char* expiry = "", const char* strike = "-1", const char* option = "",
                                       const char* series = "") {
        CONTRACT_SELECTION c{};
        Put(c.book_type, letter);
        Put(c.instrument_name, instrument);
        Put(c.symbol, symbol);
        std::strncpy(c.extra + 11, series, 2);
        Put(c.expiry_date, expiry);
        Put(c.strike_price, strike);
        Put(c.option_type, option);
        return c;
    }

    CONTRACT_SELECTION watch{};
    int32_t legs[2] = {0, 0};
    CONTRACT_SELECTION chain{};
    bool hasChain = false;
    bool watchVisible = false;
};

// An inquiry task that answers as the test says and records what it was given.
struct TaskLog {
    int created = 0;
    int destroyed = 0;
    int startResult = 1;
    int32_t done = 1;
    int openResult = 1;
    std::vector<INQ_CRITERIA_LEG> started;
    std::vector<int32_t> kinds;
    int spreadStarts = 0;
    int spreadLength = 0;
    std::vector<int16_t> replies;  // codes taken
};

class FakeTask : public CPrimaryInquiry {
public:
    explicit FakeTask(TaskLog& log) : m_Log(log) { ++m_Log.created; }
    ~FakeTask() override { ++m_Log.destroyed; }
    int ShowReply(const uint8_t*, size_t, int) override { return 1; }
    int StartSecondary(INQ_SECONDARY_RECORD) override { return 1; }
    int StartFromSpread(const INQ_CRITERIA_LEG* legs, int length, int16_t* result) override {
        ++m_Log.spreadStarts;
        m_Log.spreadLength = length;
        m_Log.started.push_back(legs[0]);
        m_Log.started.push_back(legs[1]);
        if (result) *result = 1;
        return 1;
    }
    int StartFromContract(INQ_CRITERIA_LEG contract, int32_t* fromLocal) override {
        m_Log.started.push_back(contract);
        m_Log.kinds.push_back(m_InquiryKind);
        *fromLocal = m_Log.done;
        return m_Log.startResult;
    }
    void TakeReply(const uint8_t* reply, size_t length) override {
        int16_t code = 0;
        if (length >= 12) std::memcpy(&code, reply + 10, 2);
        m_Log.replies.push_back(code);
    }
    int OpenResultWindow() override { return m_Log.openResult; }

private:
    TaskLog& m_Log;
};

// The pooled blocks in use, over every pool.
inline int PooledBlocksInUse() {
    CKXMemoryMgr* mm = GetMemoryManager();
    int n = 0;
    for (int32_t id : {mm->GetSmallPoolId(), mm->GetMediumPoolId(), mm->GetLargePoolId()})
        if (CMsgPoolMgr* pool = mm->FindPool(id)) n += pool->GetAllocatedCount() - pool->GetFreeCount();
    return n;
}

class InquiryTest : public ldbtest::LdbTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        ldbtest::LdbTest::SetUp();
        OpenCommon();
        OpenUser(1);
        platform::MessageBoxService::Instance().Clear();
        SeedDatabase();
        session.m_pDatabase = &db_;
        session.ComputeScreenScale();
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_LoggedOn.store(1);
        cd.m_UserId = 1001;
        ui::SetUiServices(&services);
        inquiry::SetInquirySelection(&selection);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768)));
        session.SetMainFrame(main);
        frame = Open();
        ASSERT_NE(frame, nullptr);
        window = dynamic_cast<W*>(frame->GetView());
        ASSERT_NE(window, nullptr);
        window->InitFrameDefaults();
    }
    void TearDown() override {
        for (int mode = 0; mode < kInquiryModeCount; ++mode) RegisterInquiryTask(mode, nullptr);
        if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        PumpPending();
        inquiry::SetInquirySelection(nullptr);
        ui::SetUiServices(nullptr);
        session.m_pDatabase = nullptr;
        platform::MessageBoxService::Instance().Clear();
        ldbtest::LdbTest::TearDown();
    }

    void SeedDatabase() {
        struct Instrument {
            const char* name;
            int16_t code;
        };
        for (const Instrument& i : {Instrument{"UNDIRD", 50}, {"IDXEQ", 150}, {"FUTCUR", 250}, {"FUTIRT", 260},
                                    {"FUIIDX", 270}, {"OPTCUR", 1050}}) {
            ldb_instrument_info r{};
            Put(r.instrument_name, i.name);
            r.instrument_id = i.code;
            ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
            session.SetInstrumentNumber(i.name, i.code);
        }
        auto contract = [](int32_t token, const char* instrument, const char* symbol, const char* expiry) {
            ldb_security_info c{};
            c.token = token;
            Put(c.instrument_name, instrument);
            Put(c.symbol, symbol);
            Put(c.series, "XX");
            c.expiry_date = expiry ? ExpiryTime(expiry) : -1;
            c.strike_price = -1;
            Put(c.option_type, "XX");
            c.price_precision = 4;
            return c;
        };
        std::vector<ldb_security_info> all;
        ldb_security_info future = contract(kFutToken, "FUTCUR", "USDINR", kExpiry);
        future.value_date = ExpiryTime("28DEC2026");  // settles two days after its expiry
        all.push_back(future);
        all.push_back(contract(kFutLaterToken, "FUTCUR", "USDINR", kLaterExpiry));
        ldb_security_info option = contract(kOptToken, "OPTCUR", "USDINR", kExpiry);
        option.strike_price = 745000000;
        Put(option.option_type, "CE");
        all.push_back(option);
        all.push_back(contract(kIrtToken, "FUTIRT", "NSE91", kExpiry));
        all.push_back(contract(kIdxToken, "FUIIDX", "NIFTY", kExpiry));
        all.push_back(contract(0, "FUTCUR", "ZEROTK", kExpiry));  // a contract record without a token
        ldb_security_info equity = contract(kEquityToken, "UNDIRD", "INFY", nullptr);
        Put(equity.series, "EQ");
        all.push_back(equity);
        ldb_security_info index{};  // codes 101 to 200 key no series, expiry, strike or option type
        index.token = kIndexToken;
        Put(index.instrument_name, "IDXEQ");
        Put(index.symbol, "NIFTYX");
        all.push_back(index);
        for (const ldb_security_info& c : all) {
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
            session.GetUtility().AddContractToMaps(c);
        }
        ldb_spdcontract_info spread{};
        spread.leg1_token = kFutToken;
        spread.leg2_token = kFutLaterToken;
        Put(spread.leg1_instrument, "FUTCUR");
        Put(spread.leg1_symbol, "USDINR");
        Put(spread.leg1_series, "XX");
        spread.leg1_expiry = ExpiryTime(kExpiry);
        spread.leg1_strike = -1;
        Put(spread.leg1_option_type, "XX");
        Put(spread.leg2_instrument, "FUTCUR");
        Put(spread.leg2_symbol, "USDINR");
        Put(spread.leg2_series, "XX");
        spread.leg2_expiry = ExpiryTime(kLaterExpiry);
        spread.leg2_strike = -1;
        Put(spread.leg2_option_type, "XX");
        ASSERT_EQ(Add(-1, REC_COM_SPDCONTRACT, spread), 0);
    }

    CMDIChild* Open() {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 220, 1024, 372);  // room for the status line below a caption
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CComInquiryWnd);
        info->kind = kKindComInquiryWnd;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main)) return nullptr;
        return f;
    }

    // Registers the fake task for the modes.
    void RegisterTasks(std::initializer_list<int> modes) {
        for (int mode : modes) RegisterInquiryTask(mode, [this] { return std::make_unique<FakeTask>(tasks); });
    }
    int Show(int mode) {
        const int r = window->ShowView(mode, 0);
        PumpPending();
        return r;
    }
    std::string Text(int n) const { return window->GetCtrlText(n); }
    void Set(int n, const std::string& text) { window->SetCtrlText(n, text); }
    bool Shown(int n) const { return window->GetCtrl(n) && window->GetCtrl(n)->IsWindowVisible(); }
    bool Enabled(int n) const { return window->GetCtrl(n) && window->GetCtrl(n)->IsWindowEnabled(); }
    std::string Status() const { return window->GetStatusText(); }
    static std::string Str(unsigned id) { return platform::StringText(id); }
    int Focused() const {
        CWnd* f = CWnd::GetFocus();
        for (int n = 0; n < W::kCriteriaControls; ++n)
            if (f && window->GetCtrl(n) == f) return n;
        return -1;
    }
    std::vector<std::string> ListOf(int n) const {
        std::vector<std::string> out;
        if (auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(n)))
            for (const std::string& entry : e->GetListEntries()) out.push_back(entry.substr(0, entry.find('\n')));
        return out;
    }
    // A host reply as the connection window delivers it: header in PC order,
    // the token big-endian at 40, an error text at 54.
    static std::vector<uint8_t> Reply(int16_t code, int32_t token, int16_t error = 0, const char* text = "") {
        std::vector<uint8_t> r(200, 0);
        std::memcpy(r.data() + 10, &code, 2);
        std::memcpy(r.data() + 12, &error, 2);
        r[40] = uint8_t(token >> 24);
        r[41] = uint8_t(token >> 16);
        r[42] = uint8_t(token >> 8);
        r[43] = uint8_t(token);
        if (error) std::memcpy(r.data() + 54, text, std::strlen(text));
        return r;
    }
    bool Deliver(const std::vector<uint8_t>& r, int market = 1) {
        const bool ok = session.GetUtility().PostPooledMessage(window, WM_HOST_DATA, static_cast<WORD>(0x0100 | market),
                                                               r.data(), r.size()) == 1;
        PumpPending();
        return ok;
    }
    void Key(UINT vk) {
        platform::display::InjectKeyPress(vk);
        PumpPending();
    }
    void Save(const std::string& name) {
        frame->UpdateWindow();
        PumpPending();
        auto picture = platform::display::Compose(frame->GetSafeHwnd());
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    CAppSession session;
    Services services;
    FakeSelection selection;
    TaskLog tasks;
    CMDIFrameWnd* main = nullptr;
    CMDIChild* frame = nullptr;
    W* window = nullptr;
};

}  // namespace inqtest
