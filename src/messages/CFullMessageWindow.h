// The full message window (kind 10): the stored host messages of one
// market's user database, one text line per grid row, a page at a time,
// narrowed by the offline filters; export, print and copy; the market tabs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "localdb/records/ClientTypes.h"
#include "messages/COffLineFilter.h"
#include "messages/MessageColours.h"
#include "platform/gfx/GdiObjects.h"
#include "ui/CGridCtrl.h"
#include "ui/CKXTabCtrl.h"
#include "ui/CMDIChildView.h"

class CKorvexDB;

class CFullMessageWindow : public CMDIChildView {
    DECLARE_DYNCREATE(CFullMessageWindow)
public:
    static constexpr int kGridId = 100;
    static constexpr int kTabStripId = 1001;
    static constexpr int kRowHeight = 17;  // pixels of one page row
    enum Command {
        kExportFull = 1, kExportSelection, kExportPage, kPrintFull, kPrintSelection, kPrintPage, kFilter,
        kSysConfig, kCopyFull = 10, kCopySelection, kCopyPage, kToggleGrid,
    };
    enum MenuKind { kMenuFull = 0, kMenuPrint, kMenuExport, kMenuCopy };

    CFullMessageWindow();
    ~CFullMessageWindow() override;

    COffLineFilter& GetOffLineFilter() { return m_OffLineFilter; }
    CGridCtrl* GetGrid() { return m_pGrid.get(); }
    CKXTabCtrl* GetTabStrip() { return m_pTabStrip.get(); }

    // Rows of a page: the session's layout value, else what the window's height holds.
    int PageRows();
    void LoadLastPage();
    void LoadFirstPage();
    void LoadNextPage();
    void LoadPreviousPage();
    // Writes whole messages into the rows, oldest at the top.
    void FillPage(const std::vector<MessageData>& messages, bool backward);
    void OnKey(UINT key);
    void OnMenuCommand(int command);
    // Opens the shell's System Configuration window, owned by the main frame.
    void OpenSystemConfiguration();
    // The modal filter dialog; IDOK reads the last page, anything else is Esc.
    void RunFilterDialog();
    void ToggleGridLines();
    void UpdateMarketTabs();
    void SwitchMarket();
    std::vector<std::string> GetSelectedLines() const;
    std::vector<std::string> GetPageLines() const;

    int GetMarket() const { return m_Market; }
    int GetPageFirstRow() const { return m_PageFirstRow; }
    int GetPageLastRow() const { return m_PageLastRow; }
    int GetNoMessagesFlag() const { return m_NoMessages; }
    int GetAtFirstPageFlag() const { return m_AtFirstPage; }
    int GetGridLinesFlag() const { return m_GridLines; }
    const MessageData& GetFirstMessage() const { return m_FirstMessage; }
    const MessageData& GetLastMessage() const { return m_LastMessage; }
    // The colour code's record, followed by WM_COLOURS_CHANGED.
    void SetColourRecord(const COLOR_FULLMSGDISPLAY& colours) { m_Colours = colours; }
    COLOR_FULLMSGDISPLAY& Colours() { return m_Colours; }
    COLOR_FULLMSGDISPLAY m_Colours{RGB(0, 0, 0), RGB(255, 255, 255), RGB(192, 192, 192)};

    int ShowView(int request, int extra) override;
    void InitFrameDefaults() override;
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    uint16_t SaveWindowState(BYTE** blob) override;
    int RestoreSettings() override;
    int StoreSettings(int instance) override;
    int GetWindowKind() override;
    void OnEscape() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int ReadPage(int mode, int32_t time, uint32_t low, uint32_t high, std::vector<MessageData>& out, int32_t* top);
    void TrimCutMessage(std::vector<MessageData>& messages);
    void ShowMenu(int kind);
    void ExportLines(const std::vector<std::string>& lines);
    void PrintLines(const std::vector<std::string>& lines);
    void CopyFull(const std::vector<std::string>& lines);
    std::vector<std::string> FullLines();
    std::vector<std::string> CommandLines(int command);
    void ApplyLineColour();
    int WindowIndex() const;
    CKorvexDB* Database() const;

    COffLineFilter m_OffLineFilter;
    int m_GridLines = 0;
    std::unique_ptr<CGridCtrl> m_pGrid;
    std::unique_ptr<CKXTabCtrl> m_pTabStrip;
    std::string m_CommandKeys[6] = {"F", "P", "E", "C", "G", "U"};
    MessageData m_FirstMessage;
    MessageData m_LastMessage;
    int m_AtFirstPage = 0;
    int m_NoMessages = 0;
    int m_PageFirstRow = 0;
    int m_PageLastRow = -1;
    int16_t m_Market = 1;
    int m_SavedGridLines = 0;
    std::string m_TitleText;
    int m_TabMarkets[2] = {-1, -1};  // the market each tab shows
    CFont m_OwnFont;
};
