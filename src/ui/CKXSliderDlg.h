// A small modal dialog with a slider that sets a window's opacity: each
// release of the slider sends the position (180 to 255) to the target window.
#pragma once

#include <string>

#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"

class CKXSliderDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 202;
    static constexpr UINT kSliderId = 1120;
    static constexpr UINT kLeftLabelId = 1121;
    static constexpr UINT kRightLabelId = 1122;

    explicit CKXSliderDlg(CWnd* parent = nullptr);
    // The value's low byte is the alpha; below 180 starts at 180.
    CKXSliderDlg(CWnd* target, int value);

    int GetValue() const { return m_nValue; }
    CSliderCtrl& Slider() { return m_Slider; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnReleasedCapture(NMHDR* hdr, LRESULT* result);

private:
    static void RegisterTemplate();

    CSliderCtrl m_Slider;
    std::string m_strLeft;
    std::string m_strRight;
    CWnd* m_pTarget = nullptr;
    int m_nValue = 0;
};
