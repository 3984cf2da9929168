// Dialog 147: a pane's online filter as the user edits it (market, the
// category list with "ALL", Select All, Clear All, Apply, Save, Cancel).
#pragma once

#include <string>
#include <vector>

#include "platform/framework/CDialog.h"

class COnLineFilterDialog;

class COnLineFilterWnd : public CDialog {
public:
    static constexpr UINT IDD = 147;
    enum : UINT { kMarketCombo = 1036, kCategoryList = 1038, kSelectAll = 1040, kClearAll = 1041, kApply = 1034,
                  kSave = 1035, kMarketLabel = 1037, kStatus = 1039 };
    static void RegisterTemplate();

    COnLineFilterWnd(COnLineFilterDialog& filter, CWnd* parent);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnSelectAll();
    void OnClearAll();
    void OnApply();
    void OnSave();
    void OnMarketChange();
    void OnCategoryChange();

private:
    std::string MarketText() const;
    void FillList(const std::string& market);
    void SelectSys();
    std::vector<std::string> SelectedEntries() const;
    int FindEntry(const char* text) const;

    COnLineFilterDialog& m_Filter;
};
