// The market by price window of 91-day treasury-bill futures (kind 74): the
// market by price window whose host prices are futures quotes, each level
// and the day's high, low and last price shown as value price, yield and
// quote; laid out with a market-data row and a three-row price grid.
#pragma once

#include <string>
#include <vector>

#include "depth/CMBP.h"

class C91TBillMBP : public CMBP {
    DECLARE_DYNCREATE(C91TBillMBP)
public:
    enum : UINT { kCmdTitleBars = 71 };

    C91TBillMBP();

    // A host quote's value price and yield, in host units (both 0 for a quote of 0).
    struct TBILL_FIGURES {
        int32_t value;
        int32_t yield;
    };
    static TBILL_FIGURES Derive(double quote, int decimals);
    // The same for a host price, read back from its quote text as the depth shows it.
    static TBILL_FIGURES DeriveFromText(int32_t price, int decimals);

    void SetContract(const INQ_CRITERIA_LEG& contract, int32_t byteOrderFlag) override;
    void ShowMarketData() override;
    void ShowDepthRow(int16_t level) override;
    void ShowPopupMenu() override;
    void OpenOrderEntry(int side, int mode) override;
    void ClearDepthRows(int buyRows, int sellRows) override;
    void OnMenuCommand(UINT id) override;

    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    void RestoreWindowState(const BYTE* blob, size_t length) override;

    std::vector<std::string> TBillCopyLines();
    std::vector<std::string> TBillPrintLines();
    std::vector<std::string> TBillExportLines(const std::string& path);
    static const depth::MENU_SPEC& TBillMenuSpec();
    depth::MENU_STATE TBillMenuState() const;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg LRESULT OnTBillAssetPrice(WPARAM wParam, LPARAM lParam);

private:
    void SetUpHeaders();
    // Grows the frame until the view's client area holds the grids' layout.
    void FitFrameToLayout();
    void PlaceForTitleBars(bool shown);
    // Colours a cell by the buy or the sell rule against the value its text shows.
    void RuleColour(Grid g, int row, int col, const std::string& text, bool buyRule);
    std::vector<std::string> Blocks(const std::string& sep, const std::string& depthPrefix,
                                    const std::string& depthJoin, int depthBlanks);
};
