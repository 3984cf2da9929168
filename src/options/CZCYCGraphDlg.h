// "ZERO COUPON YIELD CURVE" (window kind 60): the modeless dialog that
// receives the host's curve parameters, draws the curve on its own axes,
// shows the point under the mouse and computes the rate at a typed maturity.
// One per process; Exit only hides it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "options/CZCYC.h"
#include "options/CZCYCAxis.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CommCtrls.h"

// The colours the scheme keeps for the dialog.
struct COLOR_ZCYC {
    COLORREF background;
    COLORREF curve;
    COLORREF axis;   // axis lines and the two captions
    COLORREF label;  // ticks and scale numbers
};
static_assert(sizeof(COLOR_ZCYC) == 16, "yield curve colours");

class CZCYCGraphDlg : public CDialog {
public:
    enum { IDD = 201 };
    enum : UINT {
        kYearsLabel = 1089, kYears = 1085, kRateLabel = 1090, kRate = 1086, kCalculate = IDOK, kClear = 1088,
        kExit = 1035, kGroup = 1083, kStatus = 1084
    };
    enum : UINT { kCmdSystemConfig = 26000, kCmdCaption = 26001 };
    static constexpr const char* kCaption = "ZERO COUPON YIELD CURVE";
    static constexpr int kShownX = 100, kShownY = 100, kShownWidth = 700, kShownHeight = 500;
    static constexpr int kHitPixels = 5;

    explicit CZCYCGraphDlg(CWnd* parent = nullptr);
    ~CZCYCGraphDlg() override;
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;

    void OnCalculate();
    void OnClear();
    // The tooltip's text at a client point: empty off the curve.
    std::string HitText(CPoint pt) const;
    void OnMenuCommand(UINT id);

    COLOR_ZCYC& Colours() { return m_Colours; }
    CZCYC& Curve() { return m_Curve; }
    const CZCYCAxis& MaturityAxis() const { return *m_pMaturityAxis; }
    const CZCYCAxis& RateAxis() const { return *m_pRateAxis; }
    int DrawnPoints() const { return m_nPoints; }
    POINT DrawnPoint(int i) const { return m_CurvePositions[i]; }
    std::string Text(UINT id) const;
    CMenu& PopupMenu() { return m_Menu; }
    bool TipActive() const { return m_bTipActive; }
    const std::string& TipText() const { return m_TipText; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnChangeYears();
    afx_msg void OnExit();
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void DrawGraph(CDC& dc, const CRect& r);
    void DrawCurve(CDC& dc);
    void LayoutControls();
    void SetStatus(const char* text);
    POINT Origin() const;

    COLOR_ZCYC m_Colours{RGB(200, 200, 200), RGB(0, 0, 255), 0, 0};
    int m_nChangeGuard = 0;
    std::string m_LastYears;  // the years box as last accepted
    std::unique_ptr<CZCYCAxis> m_pMaturityAxis;
    std::unique_ptr<CZCYCAxis> m_pRateAxis;
    CZCYC m_Curve;
    CToolTipCtrl m_Tip;
    std::string m_TipText;
    bool m_bTipActive = false;
    CMenu m_Menu;
    POINT m_CurvePositions[zcyc::kMaxPoints] = {};
    int m_nPoints = 0;
};

namespace zcyc {
// The one dialog of the process (null until made).
CZCYCGraphDlg* GraphDialog();
// Makes, keeps and registers the dialog as kind 60 when `flag` and there is
// none yet (hidden); the dialog either way.
CZCYCGraphDlg* CreateGraphDialog(bool flag);
// Destroys the dialog (the program's end and tests).
void DestroyGraphDialog();
// Enters the dialog's colours for the colour scheme.
void RegisterColours();
}  // namespace zcyc
