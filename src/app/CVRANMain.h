// The terminal's main window: the MDI frame that starts the UI threads and
// the connection windows, keeps itself on the full screen, paints its
// caption, enforces the idle lock and ends the run in order.
#pragma once

#include <memory>
#include <string>

#include "app/MainThreadTask.h"
#include "app/OnlineBackupOptions.h"
#include "platform/controls/BarDefs.h"
#include "platform/framework/Mdi.h"
#include "platform/gfx/GdiObjects.h"

class CMenu;
class CToolBar;
class CSignOff;

class CVRANMain : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CVRANMain)
public:
    CVRANMain();
    ~CVRANMain() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The frame's two colour values; a colour scheme reads and writes the first.
    COLORREF& FrameColour() { return m_FrameColours[0]; }
    // The command states (menu, keys and toolbar) before the usual routing.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    // A printable key typed into an edit is text, not a shortcut; keys with
    // Ctrl or Alt, function keys and the keypad still run their commands.
    BOOL PreTranslateMessage(MSG* msg) override;
    static bool IsTypingIntoEdit(const MSG& msg);
    void RecalcLayout(BOOL notify = TRUE) override;
    virtual void CloseApplication();
    int StartUIThreads();
    void StopUIThreads();
    void CheckIdleLock(const MSG* msg);
    // The caption: the program name, the user or version part, the host clock.
    // The user part starts with " " in the first variant (the frame paints
    // the caption itself) and with " - " in the second (the window text).
    struct CaptionParts {
        std::string userPart;  // empty while no market is logged on
        std::string versionPart;
        std::string clock;
    };
    static CaptionParts GetCaptionParts(bool secondVariant);
    static std::string GetCaptionText();
    // The caption name of a user type ("DEALER", "CORP MGR" ...); types
    // above `highest` are "DEALER".
    static const char* UserTypeCaptionName(int userType, int highest = 6);
    // The sign-off window, shown modally; with lock it opens at the password.
    // Does nothing while it is already open.
    void ShowSignOff(int lock);
    // Ends the sign-off window with OK when it is open.
    void EndSignOff();
    CSignOff& GetSignOff();

    // Logon road.
    int CreateStandardWindows();
    void CreateBuyBackDialog();
    int ReadDefaultFromMW(int market);
    void LoadMPPFile();
    void CopyPriceDiffFile();
    // The user's saved online backup options, read back at every logon.
    void ResetOnlineBackupOptions() { onlinebackup::ResetOptions(m_OnlineBackupOptions); }
    void LoadOnlineBackupOptions();
    ONLINE_BACKUP_OPTIONS& GetOnlineBackupOptions() { return m_OnlineBackupOptions; }
    // The one online backup dialog while its window lives (command 7017 makes it).
    CWnd* GetOnlineBackUp() const { return m_pOnlineBackUp; }
    void SetOnlineBackUp(CWnd* dialog) { m_pOnlineBackUp = dialog; }
    void DestroyObjectTable();
    void CloseAllWindows();
    // Toolbar 128 as the frame's docked bar (0xE800); 1, or -1 on failure.
    int CreateToolBar();
    // The buttons' data words: customisable (bit 30) and the alternate command.
    void SetToolbarButtonData();
    // Hides every button that is not customisable (the first logon).
    void HideFixedToolbarButtons();
    // The frame's toolbar while its window lives, else null.
    CToolBar* GetToolBar() const;
    // The Ctrl+right-click menu: "Customize..." and the other look.
    void BuildToolbarMenu(CMenu& menu) const;
    static constexpr DWORD_PTR kToolCustomisable = DWORD_PTR{1} << 30;
    void ShowMenuBar(bool show);
    bool IsToolBarShown() const;
    afx_msg LRESULT OnBroadcastStarted(WPARAM n, LPARAM);
    afx_msg LRESULT OnLogonComplete(WPARAM market, LPARAM);
    afx_msg LRESULT OnLogonDone(WPARAM w, LPARAM);
    afx_msg LRESULT OnLogonProgressDone(WPARAM, LPARAM);
    afx_msg LRESULT OnConnectionClosed(WPARAM market, LPARAM);
    afx_msg LRESULT OnHostNotAvailable(WPARAM, LPARAM);
    afx_msg LRESULT OnCloseThreadDB(WPARAM market, LPARAM);
    afx_msg LRESULT OnMainThreadTask(WPARAM, LPARAM task) { return mainthread::Run(task); }
    // The exchange-defined portfolios (1776, the only host data routed to the
    // frame): handed to the open security list page, else kept at the session
    // for the page to take when it opens.
    afx_msg LRESULT OnExchangePortfolios(WPARAM wParam, LPARAM node);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    // The frame deletes itself: the session and the application forget it first.
    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnMoving(UINT side, LPRECT rect);
    afx_msg LRESULT OnDisplayChange(WPARAM, LPARAM);
    afx_msg void OnNcPaint();
    afx_msg void OnClose();
    afx_msg void OnLogout();
    afx_msg void OnOtherMarketLogon();
    afx_msg void OnColourConfiguration();
    afx_msg void OnPrint();
    afx_msg void OnIgnore() {}
    afx_msg void OnReportReprint();
    afx_msg void OnAbout();
    afx_msg void OnToolbarLook();
    afx_msg void OnCustomizeToolbar();
    afx_msg void OnToolbarRightClick(NMHDR* hdr, LRESULT* result);
    afx_msg void OnToolbarRightDoubleClick(NMHDR* hdr, LRESULT* result);
    afx_msg void OnToolbarQueryDelete(NMHDR* hdr, LRESULT* result);
    afx_msg void OnToolbarQueryInsert(NMHDR* hdr, LRESULT* result);
    afx_msg void OnToolbarChange(NMHDR* hdr, LRESULT* result);

private:
    void PaintCaption();
    void PaintOwnCaption(const CaptionParts& parts);
    CFont m_CaptionFontA;
    CFont m_CaptionFontB;
    CFont m_CaptionFontC;
    HGDIOBJ m_hPreviousFont = nullptr;
    void ReadTradingDefaults(int market);
    // The toolbar's dock bar and the first message window with its frame and
    // tab strip, repainted at once.
    void RepaintAfterLogon();
    // The drag guard: the button last dragged off the bar, and whether it goes back.
    int m_DragCopyIndex = 0;
    TBBUTTON m_DragCopy{};
    bool m_bReinsert = false;
    std::unique_ptr<CSignOff> m_pSignOff;
    ULONGLONG m_LockDeadline = 0;
    bool m_LockStarted = false;
    ONLINE_BACKUP_OPTIONS m_OnlineBackupOptions{};
    CWnd* m_pOnlineBackUp = nullptr;
    COLORREF m_FrameColours[2] = {0, 0};
};
