// The order log (window kind 65): every order of the day of the logged-on
// user, normal and spread, in one owner-data list under a filter bar. Loaded
// from the local database once the logon's message download is done, kept
// current by the host's order confirmations; rows of orders that left the
// book are hidden. From a row it opens order windows, exports the rows, and
// feeds an open order window the selected order number.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "orderbook/OrderLogModel.h"
#include "ordertrade/OrderWindowNotices.h"
#include "platform/framework/CWnd.h"
#include "ui/CVListWnd.h"
#include "ui/RowOrder.h"
#include "ui/ViewCtrlText.h"

class CListCtrl;
class CGButton;
class CUtility;
struct OT_INIT_INFO;

class COutstandingVListWnd : public CVListWnd, public IOutstandingVListWnd {
    DECLARE_DYNCREATE(COutstandingVListWnd)
public:
    // Filter bar controls.
    enum : int { kInstrument = 0, kSymbol, kExpiry, kStrike, kOptionType, kProCli, kAccount, kBuySell, kControls };
    enum : int { kLabelTitle = 0, kLabelProCli, kLabels };
    enum : UINT { kFilterButtonId = 1000, kListId = 5001 };
    // Popup-menu commands.
    enum : UINT { kCmdCancel = 2000, kCmdModify = 2001, kCmdStatus = 2002, kCmdExport = 2003 };
    static constexpr int kColumns = 12;

    COutstandingVListWnd();
    ~COutstandingVListWnd() override;

    // ---- Hooks of the view ---------------------------------------------------------
    void InitFrameDefaults() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- What the order protocol reads (on its own thread) ---------------------------
    bool IsLoaded() const override { return s_Loaded.load() != 0; }

    // ---- Actions (also reached through the messages and notifications) -----------------
    void LoadOrderLog();
    void OnFilter();
    void ApplyFilter();
    bool MatchesFilter(const OUT_ORD_LIST_INFO& row) const;
    void SortByColumn(int column);
    void OnOrderCommand(UINT id);
    // The popup's entries (0: a separator).
    struct MenuEntry {
        UINT command;
        std::string text;
    };
    static std::vector<MenuEntry> OrderMenu();
    // Writes the shown rows as comma-separated lines; 1 when written, 0 when
    // the file could not be made, -1 when there is no row.
    int ExportToFile(const std::string& path);
    void RestoreCueText(int control);
    // "N", "S", or "E" when the model has no row of the order number.
    std::string GetRowType(double orderNumber) const;
    // Takes out the removed rows at index i; true when any went.
    bool DropRemovedRows(int i);

    // Row builders from the host's confirmations (offsets count from the start
    // of the message, header included; multi-byte fields big-endian). False,
    // and nothing built, for an auction order or a message too short.
    static bool BuildRowFromOrder(const uint8_t* data, size_t length, const CUtility& utility,
                                  OUT_ORD_LIST_INFO& row);
    static bool BuildRowFromSpreadOrder(const uint8_t* data, size_t length, const CUtility& utility,
                                        OUT_ORD_LIST_INFO& row);
    // One confirmation (the message as the receiver tables route it).
    void TakeHostData(const uint8_t* data, size_t length);

    // ---- State (for the tests) ----------------------------------------------------------
    CListCtrl* List() const { return m_pList.get(); }
    const CFOOutOrdList* Model() const { return m_pModel.get(); }
    // The visible rows after any re-filter still owed.
    const ui::CRowOrder<OUT_ORD_LIST_INFO>& VisibleRows();
    // A visible row's cell as the list shows it (empty past the end).
    std::string CellText(int row, int column);
    std::string GetCtrlText(int n) const { return ui::CtrlText(*this, n); }
    void SetCtrlText(int n, const std::string& text) { ui::SetCtrlText(*this, n, text); }
    bool RefilterPending() const { return m_bRefilterPending; }
    static int DirectionFlag(int column);
    static void ResetDirectionFlags();
    // Texts of the three message boxes.
    static const char* const kTextLoadError;
    static const char* const kTextNoData;
    static const char* const kTextFileBusy;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDownloadComplete(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogOpenOTWindow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOrderChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClientSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefilter(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CreateFilterBar();
    void CreateList();
    void FillInstruments();
    // List notifications.
    void OnGetDispInfo(void* info);
    void OnListRClick(void* info);
    void OnListKeyDown(void* info);
    void OnColumnClick(void* info);
    void OnItemChanged(void* info);
    void ShowOrderMenu();
    void OnExport();
    // Filter-bar notifications; true when handled here alone.
    bool OnFilterBarNotify(int id, UINT code);
    // The selected row (row 0 selected first when none is); -1 when empty.
    int SelectedRow(bool selectFirst);
    double RowOrderNumber(int row) const;
    void NotifyOrderWindow(WPARAM key, const double* orderNumber);
    void OpenOrderWindow(int16_t requestKind, double orderNumber, int16_t source);
    void SetItemCount();
    void Repaint();
    void SortByEntryTime();
    void InsertOnTop(OUT_ORD_LIST_INFO* row);
    void MarkRemoved(double orderNumber);
    void SetRowPrice(double orderNumber, int32_t price, const std::string& symbol);
    // A run of re-filters owed by 2074/2136 goes in one pass, before the list
    // paints again or a command reads its rows.
    void OweRefilter();
    void PayRefilter();
    // The rows and order ApplyFilter gives, reached by moving only the rows
    // that changed since the visible rows were last in that order.
    void Refilter();
    // Notes a row whose place may change at the next re-filter (with the
    // entry time it was placed by).
    void NoteChanged(OUT_ORD_LIST_INFO* row, int32_t placedTime);
    // Takes a row out of the place its entry time gave it / puts it in by its entry time now.
    void Unplace(OUT_ORD_LIST_INFO* row, int32_t placedTime);
    void Place(OUT_ORD_LIST_INFO* row);
    const CUtility& Utility() const;

    std::unique_ptr<CListCtrl> m_pList;
    std::unique_ptr<CGButton> m_pFilterButton;
    std::unique_ptr<CFOOutOrdList> m_pModel;
    ui::CRowOrder<OUT_ORD_LIST_INFO> m_Visible;
    // m_Visible holds the rows passing the filter newest first, and removed
    // rows not yet dropped in their places, as the last re-filter left them
    // and the rows changed since (m_Changed, with the entry time each was
    // placed by) need: a re-filter then moves those rows alone. A column
    // sort or a row put on top out of that order clears it.
    bool m_bTimeOrdered = false;
    std::unordered_map<OUT_ORD_LIST_INFO*, int32_t> m_Changed;
    struct FILTER_TEXTS {
        std::string instrument, symbol, expiry, strike, optionType, proCli, account, buySell;
    } m_FilterTexts;
    bool m_bRefilterPending = false;
    std::vector<OUT_ORD_LIST_INFO*> m_OnTopSinceOwed;
    bool m_bRefilterPosted = false;
    std::string m_CellBuffer;

    static std::atomic<int> s_Loaded;
    static int s_Direction[10];
};

