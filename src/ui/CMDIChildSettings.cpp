// The frame's fields that the windows' stored settings texts share: where the
// frame stands, its caption flag and its caption.
#include "ui/CMDIChild.h"
#include "ui/CMDIChildView.h"

CRect CMDIChildView::SettingsFrameRect() const {
    CRect r;
    if (CMDIChild* f = GetFrame()) f->GetWindowRect(&r);
    r.OffsetRect(0, CMDIChild::BarsOffset());
    return r;
}

std::string CMDIChildView::SettingsCaption(bool keepEmpty) const {
    std::string caption;
    CMDIChild* f = GetFrame();
    if (f && f->GetSafeHwnd()) f->GetWindowText(caption);
    if (caption.empty() && !keepEmpty) caption.push_back(' ');  // an empty caption is kept as one blank
    return caption;
}

void CMDIChildView::AddFrameSettings(ui::SettingsLine& line, int captionShown, bool keepEmptyCaption) const {
    line.Add(SettingsFrameRect()).Add(captionShown).Add(SettingsCaption(keepEmptyCaption));
}

void CMDIChildView::ApplySettingsCaption(const std::string& caption) {
    CMDIChild* f = GetFrame();
    if (!f || !f->GetSafeHwnd()) return;
    const std::string title = caption == " " ? "" : caption;
    f->SetWindowText(title.c_str());
    f->SetTitle(title);
}
