// The security descriptor band (window kind 18) that the market watch lays
// under the selected row: four one-row grids with the contract's reference
// data, or a spread's two legs with their combined lot, tick and price range.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "marketwatch/CMarketWatch.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChildView.h"

struct ldb_security_info;
struct ldb_spdcontract_info;

class CSecurityDescriptorWnd : public CMDIChildView, public CMwDescriptorWindow {
public:
    static constexpr UINT kGridId = 1;
    static constexpr UINT kPaneId = 0xE900;
    static constexpr int kBandHeight = 65;
    static constexpr int kLayoutContract = 1, kLayoutSpread = 5;

    CSecurityDescriptorWnd();
    ~CSecurityDescriptorWnd() override;

    // ---- The market watch's descriptor -------------------------------------------
    // A child of the market watch over the band, moved onto its grid; the
    // market is 1 for a derivatives contract and the layout 5 for a spread.
    BOOL Create(CWnd* parent, CGridCtrl* grid, const RECT& rect, int derivatives, int spread) override;
    // A spread's legs, or with no second token the contract alone.
    void FillDescriptor(int32_t token, int32_t secondToken) override;
    CWnd* GetWindow() override { return this; }

    void FillContract(int32_t token);
    void FillSpread(int32_t token1, int32_t token2);

    void OnEscape() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    int m_nMarket = 0;
    int m_nLayoutKind = kLayoutContract;
    CWnd* m_pMwFrame = nullptr;  // the market watch's frame
    CGridCtrl* GetBand(int i) const { return m_Grids[static_cast<size_t>(i)].get(); }
    std::string Text(int grid, int col) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyLayout();
    void Put(int grid, int col, const std::string& text);
    void PutDate(int grid, int col, int32_t time);
    void FillCapitalMarket(const ldb_security_info& c);
    void FillDerivatives(const ldb_security_info& c);

    std::array<std::unique_ptr<CGridCtrl>, 4> m_Grids;
    CMarketWatch* m_pOwner = nullptr;
};
