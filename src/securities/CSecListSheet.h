// The modeless "Security List" sheet owned by the main frame: the security
// list page, the spread combination list and the asset list. At most one is
// open; it stands in object-table slot 29 while its window exists.
#pragma once

#include "platform/framework/PropertySheet.h"

class CAssetList;
class CSecurityList;
class CSpreadCombinationList;

class CSecListSheet : public CPropertySheet {
public:
    static constexpr int kObjectSlot = 29;
    enum Page : int { kSecurityListPage = 0, kSpreadCombinationPage = 1, kAssetListPage = 2 };

    explicit CSecListSheet(UINT firstPage);
    ~CSecListSheet() override;

    // The opening commands: the open sheet switches to the command's page;
    // else a new sheet opens on it, owned by the frame. False for another command.
    static bool RunCommand(CWnd* frame, unsigned command);
    static CSecListSheet* GetOpen();

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CSecurityList* GetSecurityListPage() const { return m_pSecurityList; }
    CSpreadCombinationList* GetSpreadPage() const { return m_pSpread; }
    CAssetList* GetAssetListPage() const { return m_pAssets; }

protected:
    void PostNcDestroy() override;

private:
    CSecurityList* m_pSecurityList = nullptr;
    CSpreadCombinationList* m_pSpread = nullptr;
    CAssetList* m_pAssets = nullptr;
};
