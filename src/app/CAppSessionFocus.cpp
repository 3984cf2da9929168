#include <algorithm>

#include "app/CAppSession.h"
#include "common/CFocusFrame.h"
#include "common/WindowKinds.h"
#include "platform/framework/CWnd.h"

// The focus history: frames in the order they were last shown or focused, so
// that hiding one gives the focus back to the one before it.

namespace {

CWnd* ObjectOf(HWND hwnd) { return CWnd::FromHandlePermanent(hwnd); }

CFocusFrame* FrameOf(HWND hwnd) { return dynamic_cast<CFocusFrame*>(ObjectOf(hwnd)); }

bool Visible(HWND hwnd) { return ::IsWindow(hwnd) && ::IsWindowVisible(hwnd); }

// The frame that holds a registered view.
HWND FrameOfView(const CWnd* view) { return view ? ::GetParent(view->GetSafeHwnd()) : nullptr; }

}  // namespace

void CAppSession::AddToFocusHistory(HWND frame) {
    if (m_FocusHistoryRecording == 1 && frame) m_FocusHistory.push_back(frame);
}

// The utility's focus of the working window, with the main frame when there
// is none.
void CAppSession::FocusMainWindow() {
    if (CUtility::FocusMainWindow() == 1) return;
    if (CWnd* frame = GetMainFrame()) ::SetFocus(frame->GetSafeHwnd());
}

void CAppSession::RestoreFocusAfterHide(HWND hwnd) {
    try {
        CFocusFrame* own = FrameOf(hwnd);
        if (own && own->GetViewMode() != 0) {
            FocusMainWindow();
            return;
        }

        bool ownFound = false;
        HWND candidate = nullptr;  // the frame to give the focus to
        for (size_t i = m_FocusHistory.size(); i-- > 0;) {
            HWND entry = m_FocusHistory[i];
            if (entry == hwnd) {
                ownFound = true;
            } else if (!Visible(entry)) {
                m_FocusHistory.erase(m_FocusHistory.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            } else if (!candidate) {
                candidate = entry;
                CFocusFrame* f = FrameOf(entry);
                if (f && f->GetFocusReturn() == 1) {
                    // That frame hands the focus on to the working window.
                    CWnd* chain = g_WindowList.GetWindow(kKindOptionChain, 0);
                    if (m_OptionChainFlag == 1 && IsWindowShown(chain) && ::IsWindowEnabled(chain->GetSafeHwnd()))
                        candidate = FrameOfView(chain);
                    else if (GetMarketWatch())
                        candidate = FrameOfView(GetMarketWatch());
                }
            }
            if (ownFound && candidate) break;
        }

        if (candidate) {
            if (Visible(candidate)) {
                CFocusFrame* f = FrameOf(candidate);
                if (f) f->FocusActiveView();
                else ::SetFocus(candidate);
                if (m_FocusHistoryRecording == 1 && (!f || f->GetViewMode() == 0)) m_FocusHistory.push_back(candidate);
            }
        } else {
            FocusMainWindow();
        }

        if (ownFound) {
            // Every entry of the same window object goes with it.
            CWnd* object = ObjectOf(hwnd);
            m_FocusHistory.erase(std::remove_if(m_FocusHistory.begin(), m_FocusHistory.end(),
                                                [hwnd, object](HWND e) {
                                                    return e == hwnd || (object && ObjectOf(e) == object);
                                                }),
                                 m_FocusHistory.end());
        }
    } catch (...) {
        FocusMainWindow();
    }
}

void CAppSession::FocusNextWindow(CWnd* frame) {
    const HWND own = frame ? frame->GetSafeHwnd() : nullptr;
    m_FocusHistory.erase(std::remove(m_FocusHistory.begin(), m_FocusHistory.end(), own), m_FocusHistory.end());
    for (size_t i = m_FocusHistory.size(); i-- > 0;) {
        const HWND entry = m_FocusHistory[i];
        if (!Visible(entry)) continue;
        CFocusFrame* f = FrameOf(entry);
        if (f && f->GetFocusReturn() == 1) break;  // that frame hands the focus on to the working window
        if (f) f->FocusActiveView();
        else ::SetFocus(entry);
        return;
    }
    FocusMainWindow();
}
