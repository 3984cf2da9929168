#include "depth/DepthView.h"

#include <vector>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "depth/DepthWindow.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/CMDIChildView.h"

namespace depth {

void SetFocusMode(const CMDIChildView& view, int mode) {
    if (CMDIChild* f = view.GetFrame()) f->SetFocusMode(static_cast<uint8_t>(mode));
}

CWnd* ShownOrderWindow() {
    if (CWnd* w = CUtility::GetActiveWindowOfKind(kKindOrderWindow)) return w;
    CAppSession* s = GetAppSession();
    for (int i = 0; s && i < s->GetWindowCount(kKindOrderWindow); ++i)
        if (CWnd* w = s->GetRegisteredWindow(kKindOrderWindow, i); CUtility::IsWindowShown(w)) return w;
    return nullptr;
}

void OnViewKey(CMDIChildView& view, UINT code, CGridCtrl* buy, CGridCtrl* sell) {
    switch (code) {
        case VK_ESCAPE: view.OnEscape(); break;
        case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: break;
        default:
            SetFocusMode(view, 2);
            if (buy && sell) {
                buy->SelectRow(-1);
                sell->SelectRow(-1);
            }
            break;
    }
}

namespace {
constexpr size_t kTwoSideFixed = 16;
}

void ReadLayouts(CGridCtrl* buy, CGridCtrl* sell, std::string& buyLayout, std::string& sellLayout) {
    if (!buy || !sell) return;
    buy->GetColumnLayout(buyLayout);
    sell->GetColumnLayout(sellLayout);
}

uint16_t PackTwoSideState(const TWO_SIDE_STATE& s, uint8_t** blob) {
    const int32_t fixed[4] = {s.buyFlag, s.sellFlag, s.gridLines, s.highlight};
    return PackWindowState(fixed, kTwoSideFixed, {s.buyLayout, s.sellLayout, s.title}, blob);
}

int UnpackTwoSideState(const uint8_t* blob, size_t length, const TWO_SIDE_STATE& s) {
    int32_t fixed[4];
    std::vector<std::string> texts;
    if (!UnpackWindowState(blob, length, fixed, kTwoSideFixed, 3, texts)) return -1;
    s.buyFlag = fixed[0];
    s.sellFlag = fixed[1];
    s.gridLines = fixed[2];
    s.highlight = fixed[3];
    if (texts.size() > 0) s.buyLayout = texts[0];
    if (texts.size() > 1) s.sellLayout = texts[1];
    if (texts.size() > 2) s.title = texts[2];
    return static_cast<int>(texts.size());
}

}  // namespace depth
