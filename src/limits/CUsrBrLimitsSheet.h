// The modeless "User/Branch Order Value Limits" sheet: the branch limit page
// and the user limit page, each when the logged-on user may use it. One is
// open at a time, in the tool slot of its command; it deletes itself when
// its window is gone.
#pragma once

#include <string>

#include "platform/framework/PropertySheet.h"

class CBranchLimits;
class CUserLimits;

class CUsrBrLimitsSheet : public CPropertySheet {
public:
    CUsrBrLimitsSheet();
    ~CUsrBrLimitsSheet() override;

    // The command: shows the open sheet, or opens one; a user who would get
    // no page is told so instead.
    static void RunCommand(CWnd* frame);
    static CUsrBrLimitsSheet* GetOpen();
    // The caption by the derivatives session's user type.
    static std::string Caption();

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CBranchLimits* BranchPage() const { return m_pBranch; }
    CUserLimits* UserPage() const { return m_pUser; }

protected:
    void PostNcDestroy() override;

private:
    CBranchLimits* m_pBranch = nullptr;
    CUserLimits* m_pUser = nullptr;
};
