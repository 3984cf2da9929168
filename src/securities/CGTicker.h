// The ticker strip: a one-line window under the main frame's bars through
// which the day's trades scroll. The base keeps the items, scrolling,
// painting, mouse, menu and settings; the two markets' tickers read their own
// broadcast entries and build their own texts.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "common/TickerColours.h"
#include "platform/gfx/CDC.h"
#include "securities/CTickerItems.h"
#include "ui/CMDIChildView.h"

class CKorvexDB;
struct ldb_security_info;

// What tells one market's ticker from the other's.
struct TickerMarket {
    int kind;
    int heldHeight;
    size_t entrySize;    // the entry size of the market's broadcast
    UINT toggleCommand;  // the main frame's command that shows and hides the ticker
    // The market ticker's ItemOf: an entry's item text, when it is kept.
    bool (*itemOf)(uint8_t* entry, CKorvexDB* db, std::string& text);
};

class CGTicker : public CMDIChildView {
    DECLARE_DYNAMIC(CGTicker)
public:
    static constexpr UINT_PTR kTimerId = 100;
    static constexpr UINT kTimerMs = 10;
    static constexpr int kFrameHeight = 23;
    enum Command { kManual = 1, kAutomatic, kSysConfig, kLeft, kRight, kHide, kPause };

    explicit CGTicker(const TickerMarket& market);
    ~CGTicker() override;

    // One trade entry in wire order (reversed in place as it is read):
    // queued as an item when the contract is selected for its market type.
    void OnTickerBcast(uint8_t* entry);
    size_t EntrySize() const { return m_Market.entrySize; }

    // The local database the contract look-ups go to (the session's unless set).
    void SetDatabase(CKorvexDB* db) { m_pDb = db; }
    CKorvexDB* Database() const;
    // Whether the first window of the kind is shown (a hidden ticker queues nothing).
    virtual bool IsFeedShown() const;
    // The handle of the first window of the kind when it is shown, else null
    // (any thread: the feed asks it for every broadcast).
    static HWND ShownWindowOfKind(int kind);

    CTickerItems& Items() { return m_Items; }
    const CTickerItems& Items() const { return m_Items; }
    COLOR_TICKER& Colours() { return m_Colours; }

    // Text width in the window's default font, on a context of its own (the window's thread).
    uint16_t MeasureText(const char* text);
    void ScrollStep();
    void SetDirection(int direction);
    void RunCommand(int id);

    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    uint16_t SaveWindowState(BYTE** blob) override;
    int RestoreSettings() override { return 1; }
    int StoreSettings(int number) override;
    int GetWindowKind() override;
    void OnEscape() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The value "Ticker-%d" would hold for the frame's rectangle.
    std::string SettingsText() const;
    // The market letter of a market type ("N", "O", "D", "A"), and its ticker flag bit (0 none).
    static const char* MarketLetter(int marketType);
    static int16_t TickerBit(int marketType);
    // The contract field up to its first non-graphic character, at most n characters.
    static std::string GraphicPart(const char* field, size_t n);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    afx_msg void OnRButtonDblClk(UINT, CPoint) {}
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    // The feed's item texts (WM_TICKER_ITEMS): queued in order, the block freed.
    afx_msg LRESULT OnTickerItems(WPARAM wParam, LPARAM node);
    DECLARE_MESSAGE_MAP()

public:
    // Looks a contract up for an entry in db (the calling thread's context):
    // found, and selected for the market type.
    static bool SelectedContract(CKorvexDB* db, int32_t token, int marketType, ldb_security_info& out);

protected:
    // A ticker broadcast: each of its entries in turn (either market's).
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    const TickerMarket m_Market;

private:
    void DrawItems(CDC& dc, const RECT& update);
    void ShowMenu(CPoint pt);

    CTickerItems m_Items;
    COLOR_TICKER m_Colours;
    CKorvexDB* m_pDb = nullptr;
    std::mutex m_MeasureLock;
    CDC m_MeasureDC;
    bool m_MeasureReady = false;
    // Direction and speed mode as last saved or restored.
    int32_t m_SavedState[2] = {-1, 1};
};
