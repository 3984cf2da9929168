// The base of the two pages that list contract pairs (spread combinations,
// cross-currency contracts) and hand the selected ones to the first visible
// market watch: the list, its selection buttons, the instrument list and the
// batch the market watch reads. While its window exists the page is the
// market watch's pair list source for its message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "marketwatch/CMarketWatch.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/PropertySheet.h"
#include "securities/PageControls.h"
#include "ui/CGEdit.h"

class CKorvexDB;

class CPairListPage : public CPropertyPage, public CPairListSource, public securities::PageControls {
public:
    // Control ids both pages share.
    enum : UINT {
        kInstrumentCombo = 1154,
        kSymbol1 = 1040,
        kExpiry1 = 1156,
        kExpiry2 = 1157,
        kSearch = 1104,
        kSetToMW = 1158,
        kSelectAll = 1160,
        kClearAll = 1088,
        kExit = 1106,
        kStatus = 1006,
    };

    // A page's template: the instrument and the criteria fields in a row with
    // Search after them, the page's own items, the selection buttons, the
    // list under them and the status line at the foot.
    struct Layout {
        UINT id;
        const char* caption;
        int cx, cy;
        std::vector<std::pair<UINT, const char*>> criteria;  // field id, label
        std::vector<platform::fw::DialogItem> extras;
        int exitX;
        int buttonsY;
        UINT listId;
    };
    static void RegisterLayout(const Layout& layout);

    CPairListPage(UINT templateId, UINT listId, UINT message);
    ~CPairListPage() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND GetPage(UINT message) override;
    HWND GetExitButton(UINT message) override;

    void OnInstrumentChange();
    void OnSelectAll() override;
    void OnClearAll() override;
    void OnListClick(bool click) override;
    void OnSetToMW() override;

    // The rows' pairs in list order (match 0).
    const std::vector<MW_PAIR_ITEM>& Rows() const { return m_Rows; }
    std::string GetStatus() const { return Text(kStatus, 127); }
    // The batch of the last hand-over of that message: kept past the page so
    // that a post taken after the page closed finds it.
    static const std::vector<MW_PAIR_ITEM>& Handed(UINT message);

protected:
    // A search's start: the list emptied, the buttons reset, "please wait"
    // shown and the chosen instrument copied into the key's field; true when
    // every instrument ("ALL") is chosen.
    bool BeginSearch(char (&instrument)[7]);
    // A search's end: the count found, or "no records" with the selection
    // buttons off unless every instrument was listed.
    void ShowFound(bool all, bool noRecords);

    CKorvexDB* Db() const;
    // The instrument's class by its number: 1 up to 200, 2 up to 1000, 3 above.
    int InstrumentClass() const;
    // An expiry field's exchange time at 14:30, or -1 when empty.
    int32_t ExpiryOf(UINT id) const;
    static std::string DateText(int32_t expiry);
    void EmptyList();
    void AddRow(const std::vector<std::string>& texts, int32_t first, int32_t second);
    // The entries of the batch for the selected rows (one per match type when the page has them).
    virtual std::vector<MW_PAIR_ITEM> BatchOf(const std::vector<int>& rows);
    virtual std::vector<UINT> CriteriaFields() const = 0;
    virtual std::vector<std::pair<const char*, int>> Columns() const = 0;

    UINT m_ListId;
    UINT m_Message;
    // The expiry fields take dates only ("DDMMMYYYY").
    CGEdit m_Expiry1Edit{CGEdit::kDate, FALSE, -1};
    CGEdit m_Expiry2Edit{CGEdit::kDate, FALSE, -1};
    std::vector<MW_PAIR_ITEM> m_Rows;
};
