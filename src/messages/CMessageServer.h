// The message server view (kind 19, hidden, main thread): owns the
// derivatives formatter and the two online filters, shows the records the
// handler thread posts, turns texts posted to the message area into records,
// and starts the message download after logon.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "common/WindowKinds.h"
#include "messages/CFOMessage.h"
#include "messages/COnLineFilter.h"
#include "messages/FormatterLease.h"
#include "ui/CMDIChildView.h"

class CAppSession;
class CKorvexDB;

class CMessageServer : public CMDIChildView {
    DECLARE_DYNCREATE(CMessageServer)
public:
    // Makes the online filter of a message window (index 0 or 1); unset, no
    // record is filtered to the second pane.
    using FilterMaker = std::function<std::unique_ptr<COnLineFilter>(int index)>;
    static void SetFilterMaker(FilterMaker maker);

    CMessageServer(CAppSession& session, CKorvexDB& db);
    // The factory's: over the program's session and its local database.
    CMessageServer();
    static constexpr UINT kDownloadSilenceMs = 60000;
    // How long the view's end waits for its handler to finish a message.
    static constexpr int kFormatterReleaseWaitMs = 10000;
    // Withdraws the formatter from the thread handler, waiting for the
    // message it formats, before the formatter and the filters go.
    ~CMessageServer() override;

    // The download start (arguments ignored); 1.
    int ShowView(int request, int extra) override;
    int GetWindowKind() override { return kKindMessageServer; }
    // Sends one download request and puts the banner in both panes. 0 when it
    // could not be posted: the download then ends at once.
    int SendDownloadRequest(uint64_t sequence, int stream, int market);

    CFOMessage* GetFormatter() { return m_Formatter.get(); }
    // The formatter as the thread handler borrows it.
    std::shared_ptr<FormatterLease> GetFormatterLease() const { return m_FormatterLease; }
    COnLineFilter* GetOnlineFilter(int i) { return i == 0 || i == 1 ? m_OnlineFilters[i].get() : nullptr; }
    // Shows pane i's online filter dialog, modal.
    void ShowOnlineFilter(int i, CWnd* parent) {
        if (COnLineFilter* f = GetOnlineFilter(i)) f->ShowFilterDialog(parent);
    }

protected:
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgAreaText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    // Ends a download that has had no reply for 60 s.
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    CAppSession& m_Session;
    CKorvexDB& m_Db;
    std::unique_ptr<COnLineFilter> m_OnlineFilters[2];
    std::unique_ptr<CFOMessage> m_Formatter;  // formatter 1 (CD); there is no CM formatter
    std::shared_ptr<FormatterLease> m_FormatterLease;
    int m_FilesInitialised = 0;
};

// A download that cannot go on (request not posted, host silent): ends it as
// the last end-of-stream does, with the failure line in pane 0 and the log.
void AbandonMessageDownload(CAppSession& session, CFOMessage* formatter);
