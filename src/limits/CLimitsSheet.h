// The modal "Order Limits" sheet: every kind of trading limit of the
// logged-on user in one place. It picks its pages by the markets logged on,
// owns them, and applies nothing on closing: each page acts through its own
// buttons.
#pragma once

#include "platform/framework/PropertySheet.h"

class COrdPrcLimits;
class CSpdOrdLim;
class CAssetPrecision;
class COrdLim;
class CMppSave;

class CLimitsSheet : public CPropertySheet {
public:
    enum : UINT { kOrdLimSet = 1098 };

    explicit CLimitsSheet(const char* title = "Order Limits", CWnd* parent = nullptr);
    ~CLimitsSheet() override;

    // The command: the sheet run modally on the caller's stack.
    static void RunCommand();
    static CLimitsSheet* GetOpen();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    COrdPrcLimits* PriceLimitsPage() const { return m_pOrdPrcLimits; }
    CSpdOrdLim* SpreadPricePage() const { return m_pSpdOrdLim; }
    CAssetPrecision* AssetPrecisionPage() const { return m_pAssetPrecision; }
    COrdLim* OrderLimitsPage() const { return m_pOrdLim; }
    CMppSave* MppPage() const { return m_pMppSave; }

protected:
    void PostNcDestroy() override;

private:
    COrdPrcLimits* m_pOrdPrcLimits = nullptr;
    CSpdOrdLim* m_pSpdOrdLim = nullptr;
    CAssetPrecision* m_pAssetPrecision = nullptr;
    COrdLim* m_pOrdLim = nullptr;
    CMppSave* m_pMppSave = nullptr;
};
