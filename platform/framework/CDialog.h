// Dialogs made from a dialog template by id: modal (a loop of its own that
// keeps dispatching everything posted to the thread, nestable, usable on any
// UI thread with its owner disabled meanwhile) or modeless, with data exchange.
#pragma once

#include <atomic>

#include "platform/framework/CWnd.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"

// Dialog styles of a template.
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;

// The window class of dialogs.
inline constexpr const char* kDialogClass = "#32770";

class CFont;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modeless: the window from the template; shown when the template says WS_VISIBLE.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const platform::fw::DialogTemplate& t, CWnd* parent = nullptr);
    // Runs the dialog until EndDialog; returns its result, or -1 when it could not be made.
    virtual INT_PTR DoModal();
    // Ends a modal dialog with `result` (from its own thread or any other);
    // hides a modeless one.
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSetFont(CFont* font);

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    // Dialog units of this dialog's font to pixels.
    void MapDialogRect(LPRECT rect) const;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    const platform::fw::DialogTemplate* m_lpDialogTemplate = nullptr;  // used instead of the id when set

    bool IsModal() const { return m_inModal; }
    const platform::fw::DialogTemplate& Template() const { return m_template; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    // Creates the window and its controls, runs OnInitDialog and shows it
    // when `show` or the template says so.
    BOOL CreateFromTemplate(const platform::fw::DialogTemplate& t, HWND parent, bool show = false);
    afx_msg void OnClose();

private:
    platform::fw::DialogTemplate m_template;
    HFONT m_font = nullptr;
    UINT m_defId = IDOK;
    bool m_inModal = false;
    std::atomic<bool> m_endRequested{false};
    std::atomic<int> m_result{IDCANCEL};
};
