// The option settings' test bench: a temporary local database with the
// assets and settings rows the logon's download writes (USDINR with its own
// row, EURINR without one, the domestic-rate asset), futures, options and
// cash instruments, the session on it, and a stand-in for the market watch
// decoder that counts its reloads.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/VolIntRates.h"
#include "localdb/tests/LdbTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/window/MessageBox.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace optionstest {

using testsupport::PumpPending;
using testsupport::WindowText;

constexpr int32_t kUsd = 11;  // with its own row
constexpr int32_t kEur = 12;  // without one
constexpr int32_t kGbp = 13;

// Counts the reloads of the decoder's copy of the settings.
class FakeDecoder : public CWnd {
public:
    FakeDecoder() { CreateEx(0, AfxRegisterWndClass(0), "decoder", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~FakeDecoder() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    int reloads = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MW_RELOAD_RATES) {
            ++reloads;
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class OptionsTest : public ldbtest::LdbTest {
public:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
        OpenUser(1);
        platform::MessageBoxService::Instance().Clear();
        session.m_pDatabase = &db_;
        session.g_WindowList.Register(kKindMktWatchThrdHndlr, &decoder, ::GetCurrentThreadId());
        Asset(kUsd, "USDINR", 125000, 400);
        Asset(kEur, "EURINR", 98000, 50);
        Asset(kGbp, "GBPINR", 110000, 375);
        Asset(localdb::kDomesticRateAsset, "", 0, 0, 700);
        if (settingRows) {
            Row(kVolRowModel, kModelBlackScholes);
            Row(kVolRowVolatility, kChoiceExchange);
            Row(kVolRowForeignRate, kChoiceExchange);
            Row(kVolRowDomesticRate, kChoiceExchange, 0, 0, 0, 650);
        }
        Row(kVolRowAsset, kChoiceBlank, kUsd, 130000, 425);
        Row(kVolRowAsset, kChoiceBlank, kGbp, 110000, 375);
        Instrument("CASH", 100);
        Instrument("FUTCUR", 250);
        Instrument("FUTIRD", 260);
        Instrument("OPTCUR", 1050);
    }
    void TearDown() override {
        PumpPending();
        session.g_WindowList.Unregister(kKindMktWatchThrdHndlr, &decoder);
        session.m_pDatabase = nullptr;
        platform::MessageBoxService::Instance().Clear();
        LdbTest::TearDown();
    }

    // An asset as the logon stores it: its foreign rate at offset 60, the
    // domestic rate at offset 64 of token -1.
    void Asset(int32_t token, const char* name, int32_t volatility, int32_t foreign, int32_t domestic = 0) {
        ldb_asset_info a{};
        a.asset_token = token;
        a.volatility = volatility;
        a.domestic_interest_rate = foreign;
        a.foreign_interest_rate = domestic;
        dbtest::Put(a.asset_name, name);
        ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
    }
    void Row(char kind, char choice, int32_t token = 0, int32_t volatility = 0, int32_t foreign = 0,
             int32_t domestic = 0) {
        ldb_assetvolforintrate_info r{};
        r.kind = kind;
        r.choice = choice;
        r.asset_token = token;
        r.custom_volatility = volatility;
        r.custom_foreign_rate = foreign;
        r.custom_domestic_rate = domestic;
        ASSERT_EQ(Add(1, REC_USR_ASSETVOLFORINTRATE, r), 0);
    }
    ldb_assetvolforintrate_info Stored(char kind, int32_t token = 0) {
        return localdb::ReadVolIntRateRow(db_, kind, token);
    }
    void Instrument(const char* name, int16_t code) {
        ldb_instrument_info r{};
        dbtest::Put(r.instrument_name, name);
        r.instrument_id = code;
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
    }
    static std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }
    static std::string LastBox() {
        const std::vector<std::string> all = Boxes();
        return all.empty() ? "" : all.back();
    }
    // Keys as the dealer presses them, into the focused control.
    static void Keys(const std::string& text) {
        for (char c : text) {
            UINT vk = static_cast<UINT>(c);
            if (c == '.') vk = VK_OEM_PERIOD;
            platform::display::InjectKeyPress(vk);
        }
        PumpPending();
    }
    static void Key(UINT vk) {
        platform::display::InjectKeyPress(vk);
        PumpPending();
    }
    static std::string Text(HWND dialog, UINT id) { return WindowText(::GetDlgItem(dialog, static_cast<int>(id))); }
    static bool SavePicture(HWND window, const std::string& name) {
        PumpPending();
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        return platform::display::SaveWindowPng(window, testsupport::OutputPath(name));
    }

    CAppSession session;
    FakeDecoder decoder;
    // The four setting rows the logon makes with its asset download.
    bool settingRows = true;
};

}  // namespace optionstest
