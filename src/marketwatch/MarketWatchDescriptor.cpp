// The security descriptor window under (or above) a market watch row, and the
// stand-in shown until src/securities installs its window: a framed strip that
// names the contract of the row.
#include <algorithm>
#include <string>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "common/FieldText.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/SysColors.h"
#include "runtime/CUtility.h"

namespace {

// The placement in ShowSecurityDescriptor and the row count in IsUnderDescriptor both depend on
// this height, so a window that takes another height would make the covered rows come out wrong.
constexpr int kDescriptorHeight = 65;

// The static lives inside the function so that it is built on first use, and SetDescriptorMaker
// may be called before this file's own statics exist. It stays empty until then, so callers test
// it before the call.
CMarketWatch::DescriptorMaker& Maker() {
    static CMarketWatch::DescriptorMaker maker;
    return maker;
}

// Names the contract (or the spread's two legs) from the common database.
class CDescriptorStandIn : public CWnd, public CMwDescriptorWindow {
public:
    // The spread flag is kept because FillDescriptor reads it, so Create has to come first.
    BOOL Create(CWnd* parent, CGridCtrl*, const RECT& rect, int, int spread) override {
        m_bSpread = spread != 0;
        return CreateEx(0, nullptr, "Security Descriptor", WS_CHILD | WS_BORDER, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, parent ? parent->GetSafeHwnd() : nullptr,
                        nullptr);
    }
    void FillDescriptor(int32_t token, int32_t second) override {
        m_Lines.clear();
        CAppSession* s = GetAppSession();
        CKorvexDB* db = s ? s->m_pDatabase : nullptr;
        for (int32_t t : {token, second}) {
            // A single contract takes only the first token, a spread both, and a zero token gives
            // no line. Outside a spread, token 1234 with second 0 yields one line.
            if (t == 0 || (!m_bSpread && t != token)) continue;
            ldb_security_info c{};
            std::string line;
            // Zero means found. Without a database or a match the name stays empty and the line
            // reads just "  Token 1234".
            if (db && db->GetSecurityInfoByToken(t, &c) == 0) {
                char expiry[16] = {};
                if (c.expiry_date > 0) CUtility::ExchTimeToDateTimeText(c.expiry_date, expiry, nullptr);
                line = localdb::FieldText(c.instrument_name, sizeof c.instrument_name) + " " +
                       localdb::FieldText(c.symbol, sizeof c.symbol) + " " + expiry;
            }
            m_Lines.push_back(line + "  Token " + std::to_string(t));
        }
        if (GetSafeHwnd()) Invalidate();
    }
    CWnd* GetWindow() override { return this; }
    const std::vector<std::string>& Lines() const { return m_Lines; }

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, GetSysColor(COLOR_INFOBK));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
        // Lines start at 4 and step by 18, so the two legs of a spread are drawn at 4 and 22,
        // inside the strip.
        int y = 4;
        for (const auto& line : m_Lines) {
            dc.TextOut(6, y, line.c_str(), static_cast<int>(line.size()));
            y += 18;
        }
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_bSpread = false;
    std::vector<std::string> m_Lines;
};

BEGIN_MESSAGE_MAP(CDescriptorStandIn, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

void CMarketWatch::SetDescriptorMaker(DescriptorMaker maker) { Maker() = std::move(maker); }

void CMarketWatch::ShowSecurityDescriptor(int row) {
    CloseSecurityDescriptor();
    if (!m_pGrid || !m_pGrid->IsValidRow(row)) return;
    const int type = GetRowType(row);
    if (type == kMwAsset || type == kMwCross) return;
    const int32_t token = GetRowData(row, 0);
    const int32_t second = GetRowData(row, 2);
    // A spread is described only when both legs have a token; other rows need just the first.
    if (type == kMwSpread ? (token <= 0 || second <= 0) : token <= 0) return;
    if (m_pGrid->GetSelectedRow() != row) m_pGrid->SelectRow(row);  // first: selecting may scroll
    CRect client;
    m_pGrid->GetClientRect(&client);
    const CRect rowRect = m_pGrid->GetRowRect(row);
    CRect at(client.left, rowRect.bottom, client.right, rowRect.bottom + kDescriptorHeight);
    m_nDescriptorAbove = 0;
    // The strip goes above the row when it would cross the lower edge. With a row bottom of 300
    // and a client bottom of 340, 365 is too low, so its bottom edge becomes the top of the row.
    if (at.bottom > client.bottom) {
        at = CRect(client.left, rowRect.top - kDescriptorHeight, client.right, rowRect.top);
        m_nDescriptorAbove = 1;
    }
    if (m_pGrid->GetBarsShown() & 1) at.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    std::unique_ptr<CMwDescriptorWindow> w = Maker() ? Maker()() : nullptr;
    if (!w) w = std::make_unique<CDescriptorStandIn>();
    // On failure the local pointer frees the object and m_pDescriptor stays null, as the close
    // above left it.
    if (!w->Create(this, m_pGrid.get(), at, token > 1000 ? 1 : 0, type == kMwSpread ? 1 : 0)) return;
    w->FillDescriptor(token, type == kMwSpread ? second : 0);
    m_nContextRow = row;
    m_pDescriptor = std::move(w);
    CWnd* wnd = m_pDescriptor->GetWindow();
    wnd->ShowWindow(SW_SHOW);
    wnd->BringWindowToTop();
    wnd->SetFocus();
}

void CMarketWatch::HideSecurityDescriptor() {
    // Showing or hiding a window sends messages at once, and the flag turns a nested call from one
    // of them into a no-op.
    if (m_bHidingDescriptor || !m_pDescriptor) return;
    m_bHidingDescriptor = true;
    if (CWnd* w = m_pDescriptor->GetWindow(); w && w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
    m_bHidingDescriptor = false;
}

void CMarketWatch::CloseSecurityDescriptor() {
    if (!m_pDescriptor) return;
    // The member is emptied before the window is destroyed, so a nested close during destruction
    // finds nothing to do.
    std::unique_ptr<CMwDescriptorWindow> w = std::move(m_pDescriptor);
    if (CWnd* wnd = w->GetWindow(); wnd && wnd->GetSafeHwnd()) wnd->DestroyWindow();
}

int CMarketWatch::IsUnderDescriptor(int position) const {
    if (!m_pDescriptor || !m_pGrid) return 0;
    CWnd* w = m_pDescriptor->GetWindow();
    if (!w || !w->GetSafeHwnd() || !w->IsWindowVisible()) return 0;
    const int height = std::max(1, m_pGrid->GetRowHeight(m_nContextRow));
    // Rounds to the rows the strip can touch, the context row included. With height 20 this gives
    // 85 / 20 = 4, so for context position 10 the result is true for 10 to 13 below, or 7 to 10
    // above.
    const int n = (kDescriptorHeight + height) / height;
    const int context = m_pGrid->GetRowPosition(m_nContextRow);
    if (m_nDescriptorAbove) return context - n < position && position <= context;
    return context <= position && position < context + n;
}
