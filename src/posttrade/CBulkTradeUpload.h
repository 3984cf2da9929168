// What the bulk trade cancellation and modification dialogs share: the path
// and browse steps, the pass over the file with its result file, the
// dialog's own queue of requests waiting for the host's send allowance, the
// invitations that drain it and the one close path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ordertrade/HostRecords.h"
#include "platform/framework/CDialog.h"
#include "runtime/CPendingMsgQ.h"

class CBulkTradeLink;

class CBulkTradeUpload : public CDialog {
public:
    enum : UINT { kPath = 1213, kBrowse = 1311 };

    // What tells the two dialogs apart besides their lines.
    struct Setup {
        UINT templateId;
        const char* caption;
        int kind;
        UINT upload, cancel, status;
        bool pathStaysEnabled;  // while uploading
        const char* pathBlank;
        const char* fileMissing;
        const char* noRecords;
        const char* abortQuestion;
    };

    CBulkTradeUpload(const Setup& setup, CWnd* parent);
    ~CBulkTradeUpload() override;

    BOOL OnInitDialog() override;
    void OnOK() override;      // Enter: the default button, Upload
    void OnCancel() override;  // the Cancel button, Esc and the close box
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnBrowse();
    void OnUpload();
    // 1 when the result file was written.
    int UploadFile(const std::string& path);
    void OnInvitation();

    std::string GetStatusText() const;
    int32_t LinesSent() const { return m_Sent; }
    int32_t LinesRead() const { return m_Read; }
    int QueuedCount() const { return m_Queue.GetCount(); }
    const std::string& ResultPath() const { return m_ResultPath; }

protected:
    // Forgets the records of the last upload.
    virtual void ClearRecords() = 0;
    // Cuts, checks and sends one line and appends its record.
    virtual void ProcessLine(std::string_view line) = 0;
    virtual void AppendResultLines(std::string& out) const = 0;
    // The result column of a record whose request never left.
    virtual void MarkNotSent(size_t record) = 0;
    virtual size_t RecordCount() const = 0;

    // The one send path of both dialogs: queued behind the allowance on a TCP
    // link, else posted. 1 when posted or queued (then counted as sent).
    int SendRequest(const TRADE_MOD_REQUEST& request);
    int32_t& LineError() { return m_Error; }
    CBulkTradeLink* Link() const;
    void SetStatus(const std::string& text);

private:
    void EnableControls(bool on);
    void ShowCounts();
    bool WriteResultFile();
    void Focus(UINT id);

    Setup m_Setup;
    CPendingMsgQ m_Queue;
    int32_t m_Sent = 0, m_Read = 0, m_Error = 0;
    bool m_Uploading = false;
    bool m_Draining = false;
    std::string m_ResultPath;
    bool m_ResultWritten = false;
    // The records whose requests wait in the queue, oldest first: the queue's
    // requests are the last m_Queue.GetCount() of them.
    std::vector<size_t> m_QueuedRecords;
};
