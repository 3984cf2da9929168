// The auction inquiry (window kind 47): the running auctions five a page, by
// 1090/1091, with their status kept up by 6581; order entry from a row; copy,
// export and print of the page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inquiry/CComInquiryWnd.h"
#include "ui/ListWindowCommands.h"

class CGridCtrl;
struct HostMessage;

COLOR_INQUIRY& AuctionInquiryColours();

#pragma pack(push, 1)
struct AUCTION_INQ_REQUEST {
    uint8_t header[40];  // code 1090 at 10, length at 38; bytes 8 and 9 blank in a first request
    char symbol[10];
    char series[2];
    uint8_t auctionNumber[2];
    char direction;
    uint8_t reserved;
    uint8_t token[4];
};
// As the host sends it; ReverseRecords turns the numbers to machine order in place.
struct AUCTION_INQ_RECORD {
    int32_t token;
    int16_t auctionNumber;
    int16_t status;
    int16_t initiatorSide;
    int32_t totalBuyQty;
    int32_t bestBuyPrice;
    int32_t totalSellQty;
    int32_t bestSellPrice;
    int32_t auctionPrice;
    int32_t auctionQty;
    int16_t settlementPeriod;
};
#pragma pack(pop)
static_assert(sizeof(AUCTION_INQ_REQUEST) == 60);
static_assert(sizeof(AUCTION_INQ_RECORD) == 36);

// Turns reply records into grid rows.
class CAucInqHlpCM {
public:
    virtual ~CAucInqHlpCM() = default;
    static constexpr size_t kCountAt = 40;
    static constexpr size_t kFirstRecord = 42;
    static constexpr int kPageRows = 5;

    int ReverseRecords(AUCTION_INQ_RECORD* records, int count) const;
    void FillGrid(CGridCtrl& grid, const AUCTION_INQ_RECORD* records, int count) const;
    static const char* GetSideText(int16_t code);
    // "" for a code outside 1-7.
    static const char* GetStatusText(int16_t code);
    static void GetContractNames(int32_t token, std::string& symbol, std::string& series);
    // The records of a 1091 of `length` bytes as they arrived: the count at
    // 40, at most five and no more than the bytes hold.
    static int ReadPage(const uint8_t* data, size_t length, std::vector<AUCTION_INQ_RECORD>& records);
};

class CAucInquiry : public CComInquiryWnd {
    DECLARE_DYNCREATE(CAucInquiry)
public:
    static constexpr UINT kGridId = 1;
    static constexpr int kLabelHeading = 23;
    static constexpr int kColumns = 12;
    enum : UINT {
        kCmdConfig = 51, kCmdCaption = 52, kCmdHeader = 53, kCmdGridLines = 54, kCmdPreview = 55, kCmdPrint = 56,
        kCmdExport = 57, kCmdCopy = 58
    };

    CAucInquiry();
    ~CAucInquiry() override;

    int ShowView(int mode, int extra) override;
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    void OnDefaultAction() override;
    void OnEscape() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // A reply or broadcast of `m`'s bytes; 1 when it changed the window.
    int TakeHostData(const HostMessage& m, int market);
    void OnPageKey(UINT key);
    // A key of the grid; the answer to its notification (1: the grid moves its selection too).
    LRESULT OnGridKey(UINT key, UINT flags);
    void OpenOrderForSelectedRow();
    void OnMenuCommand(UINT id);
    void KeepSelectionInPage();

    using MenuEntry = ui::LIST_MENU_ENTRY;
    std::vector<MenuEntry> BuildContextMenu() const;
    // The page as the copy, the export (separator by the path) and the print read it.
    std::vector<std::string> CopyLines() const;
    std::vector<std::string> ExportLines(const std::string& path) const;
    static std::string ExportSeparator(const std::string& path);
    int WriteExport(const std::string& path);
    void PrepareReport() override;

    bool IsGridShown() const { return m_bGridShown != 0; }
    CGridCtrl* Grid() const { return m_pGrid.get(); }
    int RowCount() const { return m_nRowCount; }
    int IsFirstPage() const { return m_bFirstPage; }
    int IsLastPage() const { return m_bLastPage; }
    char Direction() const { return m_cDirection; }
    int RequestForm() const { return m_nRequestForm; }
    int IsWaitingFirstReply() const { return m_bWaitingFirst; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenOrderWindow(WPARAM wParam, LPARAM lParam);

private:
    void SetupColumns();
    void ArrangeFields();
    void EnableInputs(int enable);
    void ShowCriteria(int show);
    void ShowGrid(int show);
    void ShowHeading();
    void RequestPage(char direction);
    void Send(const AUCTION_INQ_REQUEST& q);
    void ShowContextMenu();
    void CopyToClipboard();
    void ExportToFile();
    void ApplyColours() override;
    void ShowHostError(const HostMessage& m, int market);
    void OpenOrder(int row, int16_t side);
    std::vector<std::string> PageLines(const std::string& separator) const;

    int m_bWaitingFirst = 0;
    std::unique_ptr<CGridCtrl> m_pGrid;
    int m_bFirstPage = 1;
    int m_bLastPage = 0;
    int m_bGridShown = 0;
    std::unique_ptr<CAucInqHlpCM> m_pConverter;
    char m_cDirection = ' ';
    int m_nDefaultWidths[kColumns] = {};
    int16_t m_nLastAuction = 0;
    int16_t m_nFirstAuction = 0;
    int16_t m_nWindowIndex = -1;
    int m_nRequestForm = 1;
    int m_nRowCount = 0;
};
