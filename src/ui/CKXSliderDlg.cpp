#include "ui/CKXSliderDlg.h"

#include <cstdio>
#include <mutex>

#include "common/WindowMessages.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"

BEGIN_MESSAGE_MAP(CKXSliderDlg, CDialog)
    ON_NOTIFY(NM_RELEASEDCAPTURE, CKXSliderDlg::kSliderId, OnReleasedCapture)
END_MESSAGE_MAP()

namespace {
std::string Percent(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    return std::string(buf) + "%";
}
}  // namespace

void CKXSliderDlg::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = kTemplateId;
        t.caption = "Transparency";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 160;
        t.cy = 62;
        t.items = {
            {kSliderId, TRACKBAR_CLASS, "", WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_BOTH, 0, 7, 7, 146, 18},
            {kLeftLabelId, "Static", "", WS_VISIBLE | SS_LEFT, 0, 9, 27, 30, 8},
            {kRightLabelId, "Static", "", WS_VISIBLE | SS_RIGHT, 0, 121, 27, 30, 8},
            {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 55, 41, 50, 14},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CKXSliderDlg::CKXSliderDlg(CWnd* parent) : CDialog(kTemplateId, parent) { RegisterTemplate(); }

CKXSliderDlg::CKXSliderDlg(CWnd* target, int value)
    : CDialog(kTemplateId, target), m_pTarget(target), m_nValue((value & 0xFF) >= 180 ? value : 180) {
    RegisterTemplate();
}

void CKXSliderDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kSliderId, m_Slider);
    DDX_Text(dx, kLeftLabelId, m_strLeft);
    DDX_Text(dx, kRightLabelId, m_strRight);
}

BOOL CKXSliderDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Slider.SetRange(180, 255);
    m_Slider.SetPos(m_nValue & 0xFF);
    m_Slider.Invalidate();
    m_strLeft = Percent(70);
    m_strRight = Percent(100);
    UpdateData(FALSE);
    return TRUE;
}

void CKXSliderDlg::OnReleasedCapture(NMHDR*, LRESULT* result) {
    const int pos = m_Slider.GetPos();
    m_nValue = pos;
    if (m_pTarget && ::IsWindow(m_pTarget->GetSafeHwnd()))
        m_pTarget->SendMessage(WM_SET_OPACITY, static_cast<WPARAM>(pos), 0);
    *result = 0;
}
