// The market by price window (kind 5): one contract's best five prices on
// each side with their order counts and quantities, four header rows of its
// market data, the total quantities and the carrying cost of the best prices;
// kept current from the host's books (7200, 7208, 1021), status changes and
// market opens, copied, printed and exported from its grids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DepthWindowKeys.h"
#include "common/InquiryRecords.h"
#include "depth/DepthColours.h"
#include "depth/DepthMenu.h"
#include "depth/DepthRecords.h"
#include "depth/DepthRows.h"
#include "depth/DepthSideView.h"

class CGridCtrl;
struct CTRL_NOTIFY;
struct HostMessage;

class CMBP : public CDepthSideView, public CDepthWindowKeys {
    DECLARE_DYNCREATE(CMBP)
public:
    // The grids' control ids.
    enum : UINT {
        kIdHeader2 = 1, kIdHeader4 = 2, kIdBuyDepth = 3, kIdBuyTotals = 4, kIdSellDepth = 5, kIdSellTotals = 6,
        kIdHeader1 = 7, kIdHeader3 = 8,
    };
    // The eight grids, in the window's order.
    enum Grid { kHeader1, kHeader3, kHeader2, kHeader4, kBuyDepth, kSellDepth, kBuyTotals, kSellTotals, kGridCount };
    // The menu commands.
    enum : UINT {
        kCmdConfig = 51, kCmdGridLines = 52, kCmdExport = 53, kCmdCopy = 54, kCmdCaption = 55, kCmdPreview = 56,
        kCmdPrint = 57, kCmdHighlight = 58, kCmdBuyColumn0 = 59, kCmdSellColumn2 = 64, kCmdHeader = 67,
    };
    static constexpr UINT_PTR kAgeTimer = 1700;
    static constexpr UINT kAgePeriodMs = 1500;
    static constexpr int kHighlightTicks = 5;

    CMBP();
    // The grids go before the rows they ask for texts.
    ~CMBP() override;

    // ---- Binding (the opener's hand-over) --------------------------------------
    void SetToken(int32_t token);
    // Kept when a book type is already set.
    void SetBookType(int16_t bookType);
    void SetAssetInfo(int32_t assetToken, int16_t assetBookType, int16_t extra, int32_t assetPrice);
    void SetPricePrecision(int16_t precision) { m_nPricePrecision = precision; }
    // Writes " " into every cell of the eight grids.
    void ClearGrids();

    const CONTRACT_KEYS& GetContractKeys() const override { return m_Keys; }

    // ---- The window's own operations, in slot order ------------------------------
    // The contract and whether the first reply is in the PC's order (0) or the host's (1).
    virtual void SetContract(const INQ_CRITERIA_LEG& contract, int32_t byteOrderFlag);
    virtual void ShowMarketData();
    virtual void ShowDepthRow(int16_t level);
    void ShowPopupMenu() override;
    virtual void OpenOrderEntry(int side, int mode);
    virtual void ClearDepthRows(int buyRows, int sellRows);
    void OnMenuCommand(UINT id) override;

    // ---- Framework hooks -----------------------------------------------------------
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    int StoreSettings(int number) override;
    void OnEscape() override;

    // ---- Data path ------------------------------------------------------------------
    // Every applier takes a message of `length` bytes in place; 1 when it changed the window.
    int ApplyMBP7200FO(uint8_t* m, size_t length);
    int ApplyMBP7200CM(uint8_t* m, size_t length);
    int ApplyMBP7208FO(uint8_t* m, size_t length);
    int ApplyMBP7208CM(uint8_t* m, size_t length);
    int ApplyMBPReplyFO(uint8_t* m, size_t length);
    int ApplyMBPReplyCM(uint8_t* m, size_t length);
    // A status message or a market open: 4-byte tokens in the derivatives market, 2 in the cash market.
    int ApplySecurityStatus(uint8_t* m, size_t length, bool derivatives);
    // The book type's status word of a status message (read from 106 or 84).
    void ApplyStatusField(uint8_t* statuses);
    int ApplyMarketOpen(uint8_t* m, size_t length, bool derivatives);
    void UpdateUnderlyingCM(uint8_t* m, size_t length);
    void ClearDepthState();
    static std::string FormatHostError(const uint8_t* m, size_t length, int market);
    void SetGridsDeferredPaint(bool on);

    // ---- Display -----------------------------------------------------------------------
    void ShowMarketDataCM();
    void ShowDepthRowCM(int16_t level);
    void ShowTotals();
    void ShowTotalsCM();
    // The carrying cost of a best price against the contract's underlying, basis points a year.
    double CalcCarryingCost(const INQ_CRITERIA_LEG& key, int32_t price, int16_t& valid) const;
    // The years from today to a "DDMMMYYYY" date; the session's clock unless replaced (tests).
    using YearsSource = std::function<double(const std::string& date)>;
    void SetYearsSource(YearsSource source) { m_Years = std::move(source); }

    // ---- Grids and notifications -----------------------------------------------------
    void FillHeader();
    int OnGridNotify(UINT id, const CTRL_NOTIFY* n) override;

    // ---- Reports -----------------------------------------------------------------------
    std::vector<std::string> CopyLines() override;
    std::vector<std::string> PrintLines() override;
    std::vector<std::string> ExportLines(const std::string& path) override;

    // ---- Menu and colours ---------------------------------------------------------------
    depth::MENU_STATE MenuState() const;
    static const depth::MENU_SPEC& MenuSpec();
    COLOR_MBP& Colours() { return m_Colours; }

    // ---- What tests and the relay read -------------------------------------------------
    CGridCtrl* GetGrid(Grid g) const { return m_pGrids[g].get(); }
    int32_t GetToken() const { return m_nToken; }
    int16_t GetBookType() const { return m_nBookType; }
    int32_t GetAssetToken() const { return m_nAssetToken; }
    int32_t GetAssetPrice() const { return m_nAssetPrice; }
    int32_t GetByteOrderFlag() const { return m_nByteOrderFlag; }
    int16_t GetPricePrecision() const { return m_nPricePrecision; }
    const INQ_CRITERIA_LEG& GetContract() const { return m_Contract; }
    const DEPTH_HEADER_BLOCK& GetHeaderBlock() const { return m_Header; }
    const BOOK_ROW* GetDisplayedBook() const { return m_BookB; }
    char GetStatusLetter() const { return m_cStatusLetter; }
    int DefaultDepthWidth(bool buy, int col) const { return buy ? m_BuyWidths[col] : m_SellWidths[col]; }
    // The hover labels registered, as (grid, column, text), in order.
    struct HOVER_LABEL {
        Grid grid;
        int col;
        std::string text;
    };
    const std::vector<HOVER_LABEL>& GetHoverLabels() const { return m_HoverLabels; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    // The popup's commands 51-67, handed to OnMenuCommand.
    afx_msg void OnCommandRange(UINT id);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAssetPrice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBookUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

public:
    // The handling of one host message (the message handler's body): 1 handled, 0 dropped.
    int TakeHostData(uint8_t* m, size_t length, int market);

protected:  // the 91-day bill window lays these members out its own way
    // The relay's match reads these on its thread.
    void PublishKeys();
    // The divider between the sides is a line in the text colour.
    COLORREF TextColour() const override { return m_Colours.text; }
    COLORREF BackColour() const override { return m_Colours.background; }
    int HoverLabel(UINT id, const CTRL_NOTIFY* n) const;
    void AddLabel(Grid g, int col, const char* text);
    void ApplyPalettes() override;
    void ShowSavedSides() override;
    void PlaceDepthGrids(int top);
    bool OrderWindowShown() const;
    // The order entry window that is open and visible, or null.
    static CWnd* ShownOrderWindow() { return depth::ShownOrderWindow(); }

    // Book application (the common core of 7200, 1021 and each 7208 record).
    enum class BookForm { k7200, kReply, k7208 };
    int ApplyBook(const uint8_t* r, size_t length, BookForm form, int market);
    int ApplyOwnBook(const uint8_t* m, size_t length, BookForm form, int market);
    int ApplyMBP7208(const uint8_t* m, size_t length, int market);
    void ShowBook(int market);
    void ColourCell(Grid g, int row, int col, int entry);
    void ChangeColour(Grid g, int col, double now, double before);
    // The asset's price from a pooled message, true when it is this window's asset's.
    bool TakeAssetPrice(WPARAM wParam, LPARAM lParam, int32_t& price) const;
    // The asset's price into the third header's column, coloured against before.
    void ShowAssetPrice(int col, double before, int32_t price);
    // The parts of the header grids both markets' market data show alike.
    void ShowStatusAndTraded();
    void ShowHeaderPrices(bool derivatives);
    void ShowValueAndChange(double value);
    // The time, the contract's names, expiry, the strike text given, option and book.
    void ShowContractTitle(const char* strike);

    COLOR_MBP m_Colours;
    int32_t m_nByteOrderFlag = 1;
    INQ_CRITERIA_LEG m_Contract{};
    // The rows outlive the grids that ask them for texts.
    CDepthRows m_BuyRows{true};
    CDepthRows m_SellRows{false};
    int32_t m_nAssetToken = 0;
    int16_t m_nAssetBookType = 0;
    int16_t m_nAssetExtra = 0;
    int32_t m_nAssetPrice = 0;
    int16_t m_nBookType = -1;
    int32_t m_nToken = -1;
    int32_t m_nLastAssetPrice = 0;
    int m_BuyWidths[3] = {30, 60, 80};
    int m_SellWidths[3] = {80, 60, 30};

    // Depth state.
    int32_t m_nMarket = 1;
    INQ_CRITERIA_LEG m_CarryKey{};
    char m_cStatusLetter = ' ';
    DEPTH_HEADER_BLOCK m_Header{};
    int32_t m_nUnderlyingShown = 0;
    BOOK_ROW m_BookA[kBookRows]{};
    BOOK_ROW m_BookB[kBookRows]{};

    YearsSource m_Years;
    CONTRACT_KEYS m_Keys;
    std::vector<HOVER_LABEL> m_HoverLabels;
};
