// The market by order window (kind 12): the five best buy and sell orders of
// one contract in one book type, one by one (trader, terms, quantity, minimum
// fill, price), a header strip of its trading figures, an auction strip for
// the auction book and the total quantities; kept current from the host's
// book broadcasts and replies (7200, 1011) and status messages, copied,
// printed and exported from its grids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/InquiryRecords.h"
#include "depth/DepthColours.h"
#include "depth/DepthMenu.h"
#include "depth/DepthRecords.h"
#include "depth/DepthSideView.h"

class CGridCtrl;
struct CTRL_NOTIFY;
struct MBO_THRDHNDLR_MEMBDATA;

class CMBO : public CDepthSideView {
    DECLARE_DYNCREATE(CMBO)
public:
    // The grids' control ids.
    enum : UINT { kIdHeader = 1, kIdAuction = 2, kIdBuyBook = 3, kIdBuyTotal = 4, kIdSellBook = 5, kIdSellTotal = 6 };
    // The six grids, in the window's order.
    enum Grid { kHeader, kAuction, kBuyBook, kSellBook, kBuyTotal, kSellTotal, kGridCount };
    // The menu commands.
    enum : UINT {
        kCmdConfig = 51, kCmdGridLines = 52, kCmdExport = 53, kCmdCopy = 54, kCmdCaption = 55, kCmdPreview = 56,
        kCmdPrint = 57, kCmdHighlight = 58, kCmdBuyColumn0 = 59, kCmdSellColumn0 = 64, kCmdSellColumn4 = 68,
        kCmdHeader = 71,
    };
    static constexpr UINT_PTR kAgeTimer = 1700;
    static constexpr UINT kAgePeriodMs = 1500;
    static constexpr int kHighlightTicks = 5;
    static constexpr int kSelectionSource = 5;  // what GetSelection reports as the request's source
    static const char* const kCaptionText;

    CMBO();

    // ---- Binding (the opener's hand-over); each setter keeps a value already set ----
    void SetToken(int32_t token);
    void SetBookType(int16_t bookType);
    void SetAuctionNumber(int16_t auction);
    // The contract and whether the next 1011 is in the host's order (1) or the PC's (0).
    void SetSelection(int32_t token, const INQ_CRITERIA_LEG& contract, int32_t byteOrderFlag);
    void SetCaptionTime();
    void SetPricePrecision(int16_t precision) { m_nPricePrecision = precision; }
    void SetTitle(const std::string& title);

    // ---- Framework hooks -------------------------------------------------------------
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    int StoreSettings(int number) override;
    void OnEscape() override;

    // ---- Data path ---------------------------------------------------------------------
    // The handling of one host message (the message handler's body): 1 applied, 0 dropped.
    int TakeHostData(uint8_t* m, size_t length, int market);
    int ApplyBookMessage(uint8_t* m, size_t length);
    int ApplyAuctionStatus(uint8_t* m, size_t length);
    int ApplyMarketOpen(uint8_t* m, size_t length);
    int ApplySecurityStatus(uint8_t* m, size_t length);
    // The book keeper's record of this window (a copy the window owns).
    int ApplyBookRecord(const MBO_THRDHNDLR_MEMBDATA& record);
    void ClearBook();
    void FillBookRow(int index);
    void FillHeaderGrids();
    void FillTotals();

    // ---- Menu, commands, grids -----------------------------------------------------------
    void SetupGrids();
    void ShowPopupMenu() override;
    void OnMenuCommand(UINT id) override;
    int OnGridNotify(UINT id, const CTRL_NOTIFY* n) override;
    depth::MENU_STATE MenuState() const;
    static const depth::MENU_SPEC& MenuSpec();
    COLOR_MBO& Colours() { return m_Colours; }

    // ---- Reports ---------------------------------------------------------------------------
    std::vector<std::string> PrintLines() override;
    std::vector<std::string> ExportLines(const std::string& path) override;
    std::vector<std::string> CopyLines() override;

    // ---- What tests read -----------------------------------------------------------------------
    CGridCtrl* GetGrid(Grid g) const { return m_pGrids[g].get(); }
    int32_t GetToken() const { return m_nToken; }
    int16_t GetBookType() const { return m_nBookType; }
    int16_t GetAuctionNumber() const { return m_nAuctionNumber; }
    int32_t GetByteOrderFlag() const { return m_nByteOrderFlag; }
    const INQ_CRITERIA_LEG& GetContract() const { return m_Contract; }
    const DEPTH_HEADER_BLOCK& GetHeaderBlock() const { return m_Header; }
    const BOOK_ROW* GetReceivedBook() const { return m_BookA; }
    const BOOK_ROW* GetDisplayedBook() const { return m_BookB; }
    char GetStatusLetter() const { return m_cStatusLetter; }
    int DefaultWidth(bool buy, int col) const { return buy ? m_BuyWidths[col] : m_SellWidths[col]; }
    std::string GetCaption() const;
    // The tooltip texts of the header and auction grids, by column.
    const std::vector<std::string>& GetTips(Grid g) const { return g == kAuction ? m_AuctionTips : m_HeaderTips; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBookUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

private:
    COLORREF TextColour() const override { return m_Colours.text; }
    COLORREF BackColour() const override { return m_Colours.background; }
    void ApplyPalettes() override;
    void ShowSavedSides() override;
    void PlaceBookGrids(int top);
    void ColourCell(Grid g, int row, int col, int entry);
    void RefreshAll();

    COLOR_MBO m_Colours;
    int32_t m_nByteOrderFlag = 1;
    int32_t m_nSelectionToken = 0;
    INQ_CRITERIA_LEG m_Contract{};
    int16_t m_nBookType = -1;
    int32_t m_nToken = -1;
    int16_t m_nAuctionNumber = -1;
    int m_nMarket = 0;
    DEPTH_HEADER_BLOCK m_Header{};
    BOOK_ROW m_BookA[kBookRows]{};
    BOOK_ROW m_BookB[kBookRows]{};
    char m_cStatusLetter = ' ';
    int m_BuyWidths[5] = {60, 57, 90, 90, 80};
    int m_SellWidths[5] = {80, 90, 90, 57, 60};
    std::vector<std::string> m_HeaderTips, m_AuctionTips;
};
