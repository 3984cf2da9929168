// The "Options Calculator" sheet: one modeless window, kept by the sheet
// itself, in which the options page prices contracts. Each opening fills the
// page from the contract last selected in the option chain or the market
// watch. A second calculator page can be given to the sheet (SetSecondPage):
// the commands and the view request then reach it while it is active.
#pragma once

#include <memory>

#include "common/ContractSelection.h"
#include "options/COptionsCalc.h"
#include "platform/framework/PropertySheet.h"

// What the sheet asks of a calculator page besides the options page.
class CCalcSheetPage {
public:
    virtual ~CCalcSheetPage() = default;
    virtual CPropertyPage& Page() = 0;
    virtual void Calculate() = 0;
    virtual void SaveAs() = 0;
    virtual int PrefillFromContract(const CONTRACT_SELECTION& selection) = 0;
    virtual int ResetInputs() = 0;
};

class CFAOCalc : public CPropertySheet {
public:
    enum : UINT { kCalculate = IDOK, kExit = IDCANCEL, kSaveAs = ID_APPLY_NOW };

    // Builds the options page, adds it and creates the hidden modeless window.
    CFAOCalc(LPCSTR caption, CWnd* parent, UINT selectPage);
    ~CFAOCalc() override;

    // Builds the sheet when there is none, then posts it a view request:
    // 1 when posted, 0 when the sheet has no window.
    static int ShowOptionsCalculator();
    static CFAOCalc* GetOpen();

    // A second calculator page, owned by the sheet; whether it is added as a
    // tab is its own choice (add it before the window exists).
    void SetSecondPage(std::unique_ptr<CCalcSheetPage> page, bool addAsTab);

    COptionsCalc& OptionsPage() { return m_OptionsPage; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    void OnCalculate();
    void OnSaveAs();
    void OnExit();
    void PostNcDestroy() override;

private:
    bool SecondPageActive() const;
    bool SecondPageHasWindow() const;

    COptionsCalc m_OptionsPage;
    std::unique_ptr<CCalcSheetPage> m_pSecondPage;
};
