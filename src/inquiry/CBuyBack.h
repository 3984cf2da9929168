// "Buy Back Trades" (window kind 49): the modeless dialog that lists the
// capital market's buy-back entries from the common database, asks the host
// for them once (1300, answered in pages by 1301), keeps them current from
// the CM broadcast 7211 and prints the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "localdb/records/CommonRecords.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/CDialog.h"

namespace buyback {
constexpr size_t kRequestLength = 502;
constexpr size_t kEntryLength = 62;     // as the host lays an entry out
constexpr size_t kPageEntryStep = 76;   // a 1301 page's entries
constexpr size_t kPageFirstEntry = 40;
constexpr size_t kPageCountAt = 496;
constexpr size_t kPageLastAt = 498;
constexpr int kPageEntries = 6;
constexpr size_t kBroadcastCountAt = 40;
constexpr size_t kBroadcastFirstEntry = 42;

// Reverses an entry's multi-byte fields in place (62 bytes).
void ReverseBuyBackRecord(uint8_t* entry);
// A machine-order entry as the stored record.
ldb_buyback_info ToBuyBackRecord(const uint8_t* entry);
// The new entries of a 1301 page when `received` were taken before: the
// count at 496 less them, at most the six the page holds, none below zero.
int PageEntries(const uint8_t* data, size_t length, int received);
// The entries of a 7211 that lie inside its bytes.
int BroadcastEntries(const uint8_t* data, size_t length);
// The process-wide flag: the host must be asked at the next showing.
int& InquiryNeeded();
}  // namespace buyback

class CBuyBack : public CDialog {
public:
    enum { IDD = 184 };
    enum : UINT { kList = 1091, kPrint = 1092, kStatus = 1096, kSymbol = 1101, kSeries = 1102, kExit = 1106 };
    static constexpr int kColumns = 13;

    explicit CBuyBack(CWnd* parent = nullptr);
    ~CBuyBack() override;
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

    void SendBuyBackRequest();
    // The page's entries taken; the number stored.
    int OnBuyBackReply(const uint8_t* data, size_t length);
    int OnBuyBackBroadcast(const uint8_t* data, size_t length);
    void FillList();
    void OnPrint();
    // The print view's lines: title, closing line, then each list line in pieces of 100.
    void PrepareReport();

    CListCtrl& List() { return m_List; }
    // Set for the window the frame makes: it deletes itself when destroyed.
    bool m_bOwnsItself = false;
    std::string Text(UINT id) const;
    int ReceivedCount() const { return m_nReceived; }

protected:
    void PostNcDestroy() override;
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnExit();
    afx_msg void OnPrintButton();
    afx_msg void OnItemChangedList(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(const char* text);
    int StoreEntry(const uint8_t* entry);

    CListCtrl m_List;
    int32_t m_nReceived = 0;
};

// Installs the hook by which the main frame makes the window at logon.
void InstallBuyBackWindow();
