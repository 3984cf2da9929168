// The hidden report download window (kind 42): where host reports arrive.
// Broadcast bhav copies go straight to the report object of their market;
// the records of an interactive download are stored in replay.sto as they
// come, each trailer acknowledged and counted, and replayed into the report
// object when the host ends the call. It shows the download's progress in
// the status dialog and status lines in the logon view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/File.h"
#include "ui/CMDIChildView.h"

class CReport;
class CReportStatDialog;

// The largest message a connection delivers (a broadcast datagram); a
// replay.sto slot holds one.
constexpr size_t kReplaySlot = 1024;
constexpr int kReplayBuffers = 127;

class CReportWnd : public CMDIChildView {
    DECLARE_DYNCREATE(CReportWnd)
public:
    CReportWnd();
    ~CReportWnd() override;

    int GetWindowKind() override;
    // A status line to the logon view: the text of `id`, with the report
    // folder of the current market when `withFolder` is set.
    virtual void ShowStatus(int id, int withFolder);

    afx_msg LRESULT OnReportStart(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDataArrived(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReportDone(WPARAM wParam, LPARAM lParam);

    int StoreRecord(const uint8_t* message, size_t length);
    int ReplayStoredRecords();
    int OpenFile(platform::CrtFilePtr& file, const std::string& path, int mode);

    CReport* GetReport(int market) const { return market == 0 || market == 1 ? m_pReports[market] : nullptr; }
    CReportStatDialog* GetStatusDialog() const { return m_pStatusDialog; }
    std::string GetReplayPath() const { return m_ReplayPath; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    // ---- Members in order ----------------------------------------------
    CReport* m_pReports[2] = {};
    CReportStatDialog* m_pStatusDialog = nullptr;
    int m_ReceivedCount = 0;
    int m_TrailerCount = 0;
    int16_t m_CurrentMarket = 0;
    int m_BroadcastInProgress = 0;
    std::string m_ReplayPath;
    int m_ReplayOpen = 0;
    platform::CrtFilePtr m_ReplayFile;
    int m_BufferedCount = 0;
    std::vector<uint8_t> m_Buffers;  // kReplayBuffers slots of kReplaySlot bytes
    int m_WrittenCount = 0;
    int16_t m_StepsRemaining = 0;
    char m_UserText[6] = {};
    char m_MemberText[6] = {};
    int m_UserDetails = 0;
    int m_FirstRecord = 1;
    int m_StoredCount = 0;
    int16_t m_RecordsPerStep = 50;
    // The market of the interactive download in progress: the end of the call
    // carries none, and a broadcast of the other market may come in between.
    int16_t m_DownloadMarket = -1;

private:
    void OnBroadcast(uint8_t* message, size_t length, int16_t code, char kind);
    int OnInteractive(const uint8_t* message, size_t length, int16_t code, char kind);
    void TakeStep();
    int WriteBuffers();
    // Sets the complete flag of an interactive report code to 0.
    void MarkIncomplete(int market, int16_t code);
};

// The report object of a market: what the market's report layouts fill in,
// else a report that takes the records and writes nothing.
CReport* MakeReport(int market);
using ReportMaker = CReport* (*)();
void SetReportMaker(int market, ReportMaker maker);

// Makes CReportWnd the view of window kind 42.
void InstallReports();
