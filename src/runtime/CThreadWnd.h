// The hidden window of a worker UI thread. Other threads send it requests;
// it creates the requested objects on its own thread (so that their windows
// belong to it), opens and closes the thread's database contexts, and ends the
// thread when it is destroyed.
#pragma once

#include <vector>

#include "platform/framework/CWnd.h"
#include "runtime/SessionLink.h"
#include "runtime/ThreadObjectFactory.h"

struct WND_CREATE_INFO;

class CThreadWnd : public CWnd {
public:
    CThreadWnd() = default;
    explicit CThreadWnd(int threadNumber) : m_nThreadNumber(threadNumber) {}

    // Fills the stream descriptor for the broadcast line from the broadcast
    // settings and records every market id it writes; 2 when a broadcast
    // window is to be created, 0 when not.
    static int GetBroadcastStreams(int line, BROADCAST_STREAMS& descriptor);

    int m_nThreadNumber = 0;  // slot in the thread table and index of the database flags

protected:
    afx_msg LRESULT OnCreateBroadcastWnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCreateInteractiveWnds(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCreateThreadHandler(WPARAM kind, LPARAM lParam);
    afx_msg LRESULT OnDestroyThreadWindow(WPARAM kind, LPARAM index);
    afx_msg LRESULT OnCreateThreadView(WPARAM wParam, LPARAM record);
    afx_msg LRESULT OnOpenCommonDB(WPARAM market, LPARAM lParam);
    afx_msg LRESULT OnOpenIndividualDB(WPARAM market, LPARAM lParam);
    afx_msg LRESULT OnCloseCommonDB(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseIndividualDB(WPARAM market, LPARAM lParam);
    afx_msg LRESULT OnDestroySelf(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteObject(WPARAM slot, LPARAM lParam);
    afx_msg void OnNcDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void CreateHandlerWindow(CWnd* object, LPCSTR name, UINT childId, LPCSTR className);
    void CreateModeless(int kind);
    // Closes the database contexts this thread still has open and clears its flags.
    void CloseOwnDatabases(CSessionLink* link);
    // Registers an object this window made; it is deleted when the thread ends
    // unless a destroy request took it first.
    void Keep(int kind, CWnd* object, int shown);
    void DeleteKeptObjects(CSessionLink* link);
    void DeleteOwnAlertDialog(CSessionLink* link);

    struct KeptObject {
        int kind;
        int index;
        CWnd* object;
    };
    std::vector<KeptObject> m_Kept;  // touched on this window's thread only
};
