// The security list page: searches the contracts of the local database,
// keeps user portfolios and shows the exchange's, and hands contracts to the
// first visible market watch. While its window exists it is the window of
// kind 36 and the market watch's security list source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/PortfolioData.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/framework/CommCtrls.h"
#include "securities/PageControls.h"
#include "securities/SecListItems.h"
#include "ui/CKXOleDrop.h"
#include "ui/CPropPageTemplate.h"

class CAppSession;
class CKorvexDB;

class CSecurityList : public CPropPageTemplate, public CSecurityListSource, public securities::PageControls {
public:
    static constexpr UINT IDD = 153;
    enum : UINT {
        kSecurityName = 1127,
        kEligibility = 1141,
        kSearch = 1005,
        kSegment = 1090,
        kSelectAll = 1014,
        kClearAll = 1013,
        kSetToMW = 1036,
        kContractList = 1057,
        kPrint = 1003,
        kStatus = 1006,
        kPortfolioCombo = 1017,
        kPortfolioList = 1059,
        kMove = 1021,
        kMoveAll = 1020,
        kRemove = 1019,
        kRemoveAll = 1022,
        kSave = 1023,
        kDelete = 1024,
        kPortfolioSetToMW = 1026,
        kPortfolioPrint = 1025,
    };

    CSecurityList();
    ~CSecurityList() override;

    // The open page (from its window's creation to its destruction), or null.
    static CSecurityList* GetOpen();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The market watch's source: the contract list's selection, or the portfolio list.
    std::vector<CSecurityListSource::Item> GetItems(bool selectedOnly) override;
    bool CheckBatchCancel() override;

    // ---- The contract list ----------------------------------------------------------
    void OnSearch() override;
    void OnSelectAll() override;
    void OnClearAll() override;
    void OnListClick(bool click) override;
    void OnListSelection();
    void OnSetToMW() override;
    void SortList(UINT listId, int column);
    void ClearContractList();
    // Rows of a market watch's selection, at the top of the contract list.
    void AddContracts(const std::vector<MWPORTFDATA>& list);

    // ---- Portfolios ---------------------------------------------------------------------
    void FillPortfolioCombo();
    void OnPortfolioSelect();
    void OnPortfolioTyped();
    void OnMove(bool all);
    void OnRemove();
    void OnRemoveAll();
    void OnSave();
    void OnDelete();
    void OnPortfolioSetToMW();
    // Dragging from the contract list: the kind number the drag carries
    // (the page's and the market watch's kinds joined), the drag itself, and
    // its end with the pointer at a screen point.
    static std::string DragKindText();
    void OnBeginDrag();
    // The drag image's lines: the selected rows', at most six.
    std::vector<std::string> DragLines() const;
    void OnDragEnded(POINT screen);
    // Prints the contract list or the portfolio list through the print view.
    void Print(UINT listId);
    // A 1776 message: the pooled node of WM_HOST_DATA, released here once.
    void OnExchangePortfolios(WPARAM wParam, LPARAM node);
    // One 1776 message's bytes into the user database and the combo.
    void ApplyExchangePortfolios(const uint8_t* data, size_t length);

    const std::vector<SecListRow>& ContractRows() const { return m_Contracts; }
    const std::vector<SecListRow>& PortfolioRows() const { return m_Portfolio; }
    std::string GetStatus() const { return Text(kStatus, 255); }
    const SECLIST_ROW& CurrentRow() const { return m_Current; }
    int GetSegment() const { return m_nSegment; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    CAppSession* Session() const;
    CKorvexDB* Db() const;
    using securities::PageControls::Enable;
    void InitForSegment();
    void FillContractSelection();
    void Unregister();
    // Builds a row's texts from its contract, for a market type index.
    static SecListRow MakeRow(const ldb_security_info& contract, int marketIndex, bool eligibility);
    void Render(UINT listId);
    std::vector<SecListRow>& Rows(UINT listId) { return listId == kContractList ? m_Contracts : m_Portfolio; }
    void SelectAll(UINT listId, bool on);
    void ReadRow(const SecListRow& row);
    void ClearCurrent();

    // Portfolios.
    int Exists(const std::string& key, ldb_portf_info& header);
    bool IsExchangeDefined(const std::string& key);
    void EnablePortfolioButtons(bool on);
    void EnableEditButtons(bool on);
    void ShowPortfolio(const std::string& name);

    std::vector<SecListRow> m_Contracts;
    std::vector<SecListRow> m_Portfolio;
    SECLIST_ROW m_Current{};
    int m_nSegment = -1;
    bool m_bRegistered = false;
    bool m_bFilling = false;  // the combo is set by the page, not typed
    CKXOleDropTarget m_DropTarget;
};
