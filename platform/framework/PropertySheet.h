// Property sheets: a dialog holding pages (child dialogs made from their own
// templates when first shown) with OK, Cancel and Apply, or Back, Next,
// Finish and Cancel in wizard mode. Pages keep a modified state that enables
// Apply; OK and Apply apply every page that was shown.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/CDialog.h"

constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;
constexpr UINT ID_APPLY_NOW = 0x3021;
constexpr UINT ID_WIZBACK = 0x3023;
constexpr UINT ID_WIZNEXT = 0x3024;
constexpr UINT ID_WIZFINISH = 0x3025;

// Sent to each created page by CPropertySheet::QuerySiblings.
constexpr UINT PSM_QUERYSIBLINGS = WM_USER + 108;

constexpr DWORD PSH_WIZARD = 0x00000020;
constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
constexpr DWORD PSH_HASHELP = 0x00000200;
constexpr DWORD PSH_MODELESS = 0x00000400;

constexpr DWORD PSWIZB_BACK = 0x00000001;
constexpr DWORD PSWIZB_NEXT = 0x00000002;
constexpr DWORD PSWIZB_FINISH = 0x00000004;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x00000008;

constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    // captionId: the tab's text from the string table; 0 = the template's caption.
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    virtual BOOL OnSetActive();
    // Leaving the page: saves and validates its data; FALSE keeps it active.
    virtual BOOL OnKillActive();
    // OK or Apply: by default OnOK, then the page is no longer modified.
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    // 0: the previous/next page; -1: stay; else the template id of the page to go to.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();
    // The page's OK and Cancel do not end anything: the sheet calls them.
    void OnOK() override;
    void OnCancel() override;

    void SetModified(BOOL changed = TRUE);
    BOOL IsModified() const { return m_bModified; }
    void CancelToClose();
    CPropertySheet* GetSheet() const { return m_pSheet; }
    const std::string& Title() const { return m_strCaption; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    std::string m_strCaption;

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bModified = FALSE;
    bool m_shown = false;
};

struct AfxPropSheetHeader {
    DWORD dwFlags = 0;
    UINT nStartPage = 0;
};

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    void SetTitle(LPCSTR title, UINT style = 0);

    void SetWizardMode();
    bool IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD flags);
    void SetFinishText(LPCSTR text);
    void PressButton(int button);

    INT_PTR DoModal() override;
    // Modeless; WS_VISIBLE in style shows it at once.
    BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enables Apply when any page is modified.
    void UpdateApplyButton();
    // Sends PSM_QUERYSIBLINGS to each created page but the asking one, in
    // order, until one answers non-zero; that answer, or 0.
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam, const CPropertyPage* asking = nullptr);

    AfxPropSheetHeader m_psh;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    // The tab of each page above the page area (empty in wizard mode), client coordinates.
    std::vector<RECT> TabRects() const;

protected:
    // Ends a modal sheet, or destroys a modeless one.
    void Finish(int result);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);

private:
    void BuildTemplate(bool modeless, DWORD style);
    bool ShowPage(int index);
    bool ApplyAll();
    RECT m_pageRect{};  // pixels, in the sheet's client area
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    bool m_modeless = false;
    std::string m_caption;
    platform::fw::DialogTemplate m_sheetTemplate;
};
