// "Collateral Limit View" (window kind 66): the modal list of the collateral
// limit the host keeps for every trading member and participant code of the
// member, sorted by any column, printed and exported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "limits/CLimitsHelpers.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"

struct HostMessage;

struct COLL_LIMIT_VIEW_INFO {
    std::string code;
    std::string name;
    std::string setLimit;  // lakhs, "%3.2f"; "9999999" for unlimited
};

namespace collateral {
constexpr size_t kViewRequestLength = 414;
constexpr size_t kViewLastAt = 40, kViewCountAt = 42, kViewRecordsAt = 44, kViewRecordLength = 74;
constexpr size_t kViewCodeAt = 29, kViewNameAt = 41;
constexpr const char* kStoredUnlimited = "9999999";
// The rows of one 5319; false (nothing taken) for an error, a negative count or
// records past the bytes that came.
bool ReadViewRecords(const HostMessage& reply, std::vector<COLL_LIMIT_VIEW_INFO>& rows);
// The process-wide sort directions of the three columns (0 or 1).
int& SortFlag(int column);
// Sorts by a column in its flag's direction (set limit: descending at 0).
void SortRows(std::vector<COLL_LIMIT_VIEW_INFO>& rows, int column);
// One exported field: a text with a comma or a quote is quoted.
std::string CsvField(const std::string& text);
}  // namespace collateral

class CCollateralLimitView : public CDialog {
public:
    enum { IDD = 212 };
    enum : UINT { kMemberId = 1168, kMemberName = 1169, kList = 1167, kPrint = 1035, kExport = 1166, kStatus = 1051 };
    static constexpr int kColumns = 3;

    explicit CCollateralLimitView(CWnd* parent = nullptr, limits::RequestSink sink = limits::InteractiveConnectionSink());
    ~CCollateralLimitView() override;
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool RequestLimits();
    void HandleLimits(const HostMessage& reply);
    void OnColumnClick(int column);
    void RefreshRows();
    void OnPrint();
    void OnExport();
    bool ExportToFile(const std::string& path);
    // The print view's lines for the list as it stands.
    std::vector<std::string> ReportLines();

    CListCtrl& List() { return m_List; }
    const std::vector<COLL_LIMIT_VIEW_INFO>& Rows() const { return m_Rows; }
    std::string Text(UINT id) const;

private:
    void InsertColumns();
    std::string ShownLimit(const COLL_LIMIT_VIEW_INFO& row) const;

    limits::RequestSink m_Sink;
    std::vector<COLL_LIMIT_VIEW_INFO> m_Rows;
    bool m_bWaiting = false;
    CListCtrl m_List;
};
