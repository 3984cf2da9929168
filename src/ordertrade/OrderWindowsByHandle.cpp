#include "ordertrade/OrderWindowsByHandle.h"

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/WindowThreadCall.h"
#include "platform/window/Window.h"

namespace {

// Runs ask with the window as Interface on the window's thread; false when
// the window is gone, hidden or of another class.
template <class Interface, class Ask>
bool AskWindow(HWND window, Ask ask) {
    bool asked = false;
    if (window == nullptr) return false;
    AfxCallOnWindowThread(window, [&](CWnd& w) {
        // A handle does not prove the class of its window, so the cast decides; when it fails, ask
        // does not run and asked stays false.
        if (auto* found = dynamic_cast<Interface*>(&w)) {
            ask(*found);
            asked = true;
        }
    });
    return asked;
}

}  // namespace

HWND OrderWindowByHandle::Handle() const {
    const HWND handle = m_Session.GetRegisteredWindowHandle(m_Kind, 0);
    return handle && ::IsWindow(handle) ? handle : nullptr;
}

HWND OrderWindowByHandle::VisibleHandle() const {
    const HWND handle = m_Session.GetRegisteredWindowHandle(m_Kind, 0);
    return handle && ::IsWindow(handle) && ::IsWindowVisible(handle) ? handle : nullptr;
}

OutstandingOrdersByHandle::OutstandingOrdersByHandle(CAppSession& session)
    : OrderWindowByHandle(session, kKindOutstandingOrdersInq) {}

int32_t OutstandingOrdersByHandle::GetCriteriaToken() const {
    // Stays 0 when no window can be asked, the same value as criteria that select every contract.
    int32_t token = 0;
    AskWindow<IOutstandingOrdersInq>(VisibleHandle(), [&](IOutstandingOrdersInq& w) { token = w.GetCriteriaToken(); });
    return token;
}

bool OutstandingOrdersByHandle::IsShowingResults() const {
    bool results = false;
    AskWindow<IOutstandingOrdersInq>(VisibleHandle(), [&](IOutstandingOrdersInq& w) { results = w.IsShowingResults(); });
    return results;
}

OrderLogByHandle::OrderLogByHandle(CAppSession& session) : OrderWindowByHandle(session, kKindOutstandingVListWnd) {}

bool OrderLogByHandle::IsLoaded() const {
    bool loaded = false;
    AskWindow<IOutstandingVListWnd>(VisibleHandle(), [&](IOutstandingVListWnd& w) { loaded = w.IsLoaded(); });
    return loaded;
}

SpreadOrdersByHandle::SpreadOrdersByHandle(CAppSession& session)
    : OrderWindowByHandle(session, kKindSpdOutOrdDetails) {}

void SpreadOrdersByHandle::GetFilter(int32_t* leg1Token, int32_t* leg2Token) const {
    // Locals take the answer, so the outputs are set to 0 and 0 when no window answers, and either
    // pointer may be null.
    int32_t leg1 = 0, leg2 = 0;
    AskWindow<ISpdOutOrdDetails>(VisibleHandle(), [&](ISpdOutOrdDetails& w) { w.GetFilter(&leg1, &leg2); });
    if (leg1Token) *leg1Token = leg1;
    if (leg2Token) *leg2Token = leg2;
}

MultiLegOrderWindowByHandle::MultiLegOrderWindowByHandle(CAppSession& session)
    : OrderWindowByHandle(session, kKindMultiLegOrderWindow) {}

COrderBookWindow* OrderWindowsByHandle::Visible(int kind) {
    // An empty question: AskWindow then only tests that the window is there and of the kind's
    // class.
    const auto none = [](auto&) {};
    switch (kind) {
        case kKindOutstandingOrdersInq:
            return AskWindow<IOutstandingOrdersInq>(inquiry.VisibleHandle(), none) ? &inquiry : nullptr;
        case kKindOutstandingVListWnd:
            return AskWindow<IOutstandingVListWnd>(log.VisibleHandle(), none) ? &log : nullptr;
        case kKindSpdOutOrdDetails:
            return AskWindow<ISpdOutOrdDetails>(spreads.VisibleHandle(), none) ? &spreads : nullptr;
        case kKindMultiLegOrderWindow:
            return AskWindow<IMultiLegOrderWindow>(multiLeg.VisibleHandle(), none) ? &multiLeg : nullptr;
        default:
            return nullptr;
    }
}
