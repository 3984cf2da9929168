// The About box (template 150): the program's version line, product and
// rights lines, the licensee, and "Tech Support..." with the contact text kept
// in "Application Settings".
#pragma once

#include <string>

#include "platform/framework/CDialog.h"
#include "platform/gfx/GdiObjects.h"

class CAboutDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 150;
    explicit CAboutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    // "VRAN-FXD Version\t\t - 3.5.3".
    static std::string VersionLine();
    // The support contact shown by "Tech Support..." ("Tech Support" of
    // "Application Settings", else a default text).
    static std::string SupportText();

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTechSupport();

private:
    static void RegisterTemplate();
    CFont m_NoticeFont;   // the legal notice (1119)
    CFont m_ProductFont;  // the product and rights lines (1122, 1123)
};
