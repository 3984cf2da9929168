// The security list tests' fixture: the market watch view fixture's session,
// database and market watch, with the contracts, assets and portfolios the
// pages list, and the sheet opened as the frame's command opens it.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "marketwatch/tests/MwViewFixture.h"
#include "platform/controls/ListViewDefs.h"
#include "securities/CAssetList.h"
#include "securities/CSecListSheet.h"
#include "securities/CSecurityList.h"
#include "test-support/OutputPath.h"
#include "ui/UiServices.h"

namespace seclisttest {

// Adds named contracts to the base fixture's database and opens the security list sheet through
// the same command routine as the application. Its helpers then act as the user would, by sending
// control messages to the pages, and read results back as plain token lists. Most messages are
// sent and handled at once, but hand-overs to the market watch are posted, so tests pump before
// they look at the watch. The sheet must be closed before the services and the session that its
// pages use are taken away.
class SecListFixture : public mwviewtest::ViewFixture {
protected:
    // The instruments the shell would give the contract fields.
    struct Services : ui::CUiServices {
        // These names fill the instrument choices, so a test can pick just these or the ALL entry.
        std::vector<ui::InstrumentEntry> GetInstruments() override {
            return {{"EQUITY", 1}, {"FUTCUR", 201}, {"OPTCUR", 1002}};
        }
    };
    void SetUp() override {
        ViewFixture::SetUp();
        ui::SetUiServices(&services_);
        // Marked eligible like 1005, yet expected in no search result, which shows that its low
        // token alone keeps it out.
        AddNamed(5, "FUTCUR", "LOWTOK", "XX", -1, "LOW TOKEN", '1');
        AddNamed(1004, "FUTCUR", "GBPINR", "XX", -1, "POUND FUTURE", '0');
        // Strikes have seven implied decimals: 900000000 is 90 and the put's 850000000 is 85.
        AddNamed(1005, "OPTCUR", "EURINR", "CE", 900000000, "EURO CALL", '1');
        AddNamed(1006, "OPTCUR", "EURINR", "PE", 850000000, "EURO PUT", '0');
    }
    void TearDown() override {
        // A test may have closed the sheet already, so there may be none to destroy.
        if (CSecListSheet* sheet = CSecListSheet::GetOpen()) sheet->DestroyWindow();
        testsupport::PumpPending();
        ui::SetUiServices(nullptr);
        ViewFixture::TearDown();
    }
    void AddNamed(int32_t token, const char* instrument, const char* symbol, const char* option, int32_t strike,
                  const char* name, char eligible) {
        ldb_security_info c{};
        c.token = token;
        // The structure is zeroed, so names copied without a terminator still end, provided they
        // are shorter than the field.
        std::memcpy(c.instrument_name, instrument, std::strlen(instrument));
        std::memcpy(c.symbol, symbol, std::strlen(symbol));
        std::memcpy(c.series, "XX", 2);
        c.expiry_date = Expiry();
        c.strike_price = strike;
        std::memcpy(c.option_type, option, 2);
        std::memcpy(c.contract_name, name, std::strlen(name));
        // Each market's entry gets the same flag, so the result does not depend on which market a
        // search looks at.
        for (auto& m : c.market_state) m.eligibility = eligible;
        c.price_precision = 4;
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on with
        // the contract missing.
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    void AddAsset(int32_t token, const char* name, int16_t precision, int32_t multiplier) {
        ldb_asset_info a{};
        a.asset_token = token;
        std::memcpy(a.asset_name, name, std::strlen(name));
        a.price_precision = precision;
        a.price_multiplier = multiplier;
        ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
    }
    void StorePortfolio(const char* name, char kind, const std::vector<int32_t>& tokens) {
        // Each token becomes a record of its own under the shared portfolio name. An empty list
        // therefore stores nothing, and a failed add leaves out the tokens after it.
        for (int32_t t : tokens) {
            ldb_portf_info r{};
            std::memcpy(r.portfolio_name, name, std::strlen(name));
            r.kind = kind;
            r.token = t;
            r.market_type = 1;
            ASSERT_EQ(db_.AddPortfRecord(r, 1), 0);
        }
    }

    CSecListSheet& OpenSheet(unsigned command = ID_SECURITY_LIST) {
        CSecListSheet::RunCommand(&mainFrame, command);
        testsupport::PumpPending();
        // Dereferenced without a check, so the command must have opened a sheet.
        return *CSecListSheet::GetOpen();
    }
    CSecurityList& Page() {
        // A sheet that is already open is used as it stands, without switching its active page.
        CSecListSheet& sheet = CSecListSheet::GetOpen() ? *CSecListSheet::GetOpen() : OpenSheet();
        return *sheet.GetSecurityListPage();
    }
    HWND Ctl(CWnd& page, UINT id) { return ::GetDlgItem(page.GetSafeHwnd(), static_cast<int>(id)); }
    void Click(CWnd& page, UINT id) {
        // The page gets the click notification directly and the button is not involved, so a
        // handler runs even while its button is disabled.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Ctl(page, id)));
    }
    void SetText(CWnd& page, UINT id, const std::string& text) { ::SetWindowText(Ctl(page, id), text.c_str()); }
    void Pick(CWnd& page, UINT id, const std::string& text) {
        HWND combo = Ctl(page, id);
        ::SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
        // CB_SELECTSTRING does not raise a change notification, so it is sent by hand. The choice
        // matches by prefix: ELIGIBLE does not pick NOT ELIGIBLE.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    void Select(CWnd& page, UINT list, const std::vector<int>& rows) {
        HWND h = Ctl(page, list);
        const int n = static_cast<int>(::SendMessage(h, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            LVITEM item{};
            item.stateMask = LVIS_SELECTED;
            // Rows not named are deselected, so each call replaces the selection and an empty list
            // clears it. The mask leaves the focus and other states alone.
            item.state = std::find(rows.begin(), rows.end(), i) != rows.end() ? LVIS_SELECTED : 0;
            ::SendMessage(h, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
    }
    static std::vector<int32_t> Tokens(const std::vector<SecListRow>& rows) {
        std::vector<int32_t> out;
        for (const auto& r : rows) out.push_back(r.item.token);
        return out;
    }
    Services services_;
    // The tokens of the market watch's filled rows, in display order.
    std::vector<int32_t> WatchTokens() {
        std::vector<int32_t> out;
        // A token of zero marks an unfilled row, which is skipped.
        for (int r : Grid().GetRowOrder())
            if (View().GetRowToken(r) != 0) out.push_back(View().GetRowToken(r));
        return out;
    }
};

}  // namespace seclisttest
