// The "Appearance Settings" page of System Configuration: the theme in force
// and the saving of the layout as a theme, the colour scheme chosen and copied,
// and the colours of the open windows set one by one on the page's own copy of
// the scheme until Apply writes the scheme file and recolours the windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/PropertySheet.h"

class CColorScheme;
class CSchemeSession;
class CThemeSession;

class CColorConfig : public CPropertyPage {
public:
    static constexpr UINT IDD = 143;
    enum Control : UINT {
        kSaveTheme = 1034,
        kWindowList = 1049,
        kItemList = 1047,
        kColourButton = 1050,
        kThemeList = 1053,
        kSchemeList = 1054,
        kSaveScheme = 1080,
    };
    static constexpr const char* kMyScheme = "My Color Scheme";
    static constexpr int kMaxSchemeFiles = 30;

    // `activePage` is the sheet's remembered page, which this page sets to 2.
    CColorConfig(CSchemeSession& schemes, CThemeSession& themes, int& activePage);
    ~CColorConfig() override;
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    void OnCancel() override;

    void ListWindows();
    void ListItems(int kind);
    void RefreshColour();
    void PickColour(uint8_t* field, COLORREF& out, int kind);
    void ListSchemeFiles();
    void SelectCurrentScheme();
    void FillThemeList();

    afx_msg void OnSelChangeWindow();
    afx_msg void OnSelChangeItem();
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void OnSelChangeScheme();
    afx_msg void OnChooseColour();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* window);
    afx_msg void SaveSchemeFile();
    afx_msg void SaveThemeFile();
    afx_msg LRESULT OnQuerySiblings(WPARAM wParam, LPARAM lParam);

    CColorScheme& Scheme() { return *m_pScheme; }

    // ---- Members, in this order -------------------------------------------------
    std::string m_strThemeShown;
    int16_t m_bSchemeChanged = 0;
    CColorScheme* m_pScheme = nullptr;  // owned
    int32_t m_bJustActivated = 0;
    int32_t m_bModifiedShown = 0;
    int32_t m_nKind = 0;
    int32_t m_nItem = 0;
    int32_t m_bApplied = 0;
    int32_t m_nInstance = 0;
    COLORREF m_clrCurrent = 0;
    int32_t m_bPick = 0;
    int32_t m_bRefreshOnly = 0;
    std::string m_strSchemeBefore;
    int32_t m_nSchemeIndex = -1;
    std::vector<std::string> m_arrThemeNames, m_arrThemePaths;
    std::vector<int32_t> m_arrThemeClasses;

    DECLARE_MESSAGE_MAP()

private:
    void EnableColourControls(BOOL enable);
    // The element handler of m_nKind: shows or picks field m_nItem of the
    // chosen instance's record.
    void HandleElement();
    bool IsListedWindow(int kind, int index) const;
    std::string ListText(UINT list, int index) const;
    std::string SchemeOfText(const std::string& text) const;
    std::string TextOfScheme(const std::string& name) const;
    int FindEntry(UINT list, const std::string& text, bool ignoreCase) const;
    std::string ColourFolder() const;

    CSchemeSession& m_Schemes;
    CThemeSession& m_Themes;
    int& m_ActivePage;
};
