// Stands in for an object that a later subsystem will supply: a plain window
// that records every message it receives, for the thread windows' callers to
// see what reached it and on which thread.
#pragma once

#include <mutex>
#include <vector>

#include "platform/framework/CWnd.h"

class CThreadPlaceholderWnd : public CWnd {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        DWORD threadId;  // the thread that handled it
    };

    explicit CThreadPlaceholderWnd(int kind) : m_Kind(kind) {}

    int GetKind() const { return m_Kind; }
    std::vector<Received> GetReceived() const;
    // Answer returned for messages of the user range (default 0).
    void SetAnswer(LRESULT answer) { m_Answer = answer; }
    // Creates it as a hidden top-level window (for the modeless kinds).
    BOOL CreateHidden(CWnd* parent, LPCSTR name);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_Kind;
    LRESULT m_Answer = 0;
    mutable std::mutex m_Lock;  // read by other threads
    std::vector<Received> m_Received;
};
