// The base of the property pages that let the user pick a contract: fills
// the page's market, instrument and option-type lists, enables the fields the
// chosen instrument needs, filters what is typed into the strike and expiry
// fields and turns the expiry into an exchange time. Every operation skips a
// control the page template does not have.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/PropertySheet.h"
#include "ui/CGEdit.h"
#include "ui/ContractFieldIds.h"

class CPropPageTemplate : public CPropertyPage, public ui::ContractFieldIds {
    DECLARE_DYNAMIC(CPropPageTemplate)
public:

    CPropPageTemplate(UINT templateId, UINT captionId = 0);

    void DoDataExchange(CDataExchange* dx) override;
    int16_t GetSelectedInstrumentType() const;
    void EnableContractFields();
    void OnInstrumentChange();
    void FillInstrumentCombo(uint16_t flags);
    void FillInstrumentComboEx(uint16_t flags);
    void FillMarketTypeCombo(uint16_t flags);
    void FillMarketCombo(uint16_t flags, uint16_t marketMask);
    void FillOptionTypeCombo(uint16_t flags);
    void OnMarketChange();
    // Seconds since 1 January 1980 at 14:30 of the expiry day; -1 when the
    // control is missing, disabled or empty.
    int32_t GetExpiryValue(UINT id) const;
    // The text in upper case; "-1" when the control is missing or disabled.
    std::string GetFieldText(UINT id) const;
    // Sets the date-time picker from "ddMMMyyyy"; returns its text from before.
    std::string SetDateControl(const std::string& date, UINT id);
    void InitContractFields();
    void OnStrikeUpdate();
    void OnExpiryUpdate();

    CGEdit& SymbolEdit() { return m_editSymbol; }
    CGEdit& ExpiryEdit() { return m_editExpiry; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    CGEdit m_editSymbol{CGEdit::kFree, FALSE, 0};
    CGEdit m_editExpiry{CGEdit::kDate, FALSE, 0};

private:
    HWND Item(UINT id) const { return m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr; }
    bool IsEdit(UINT id) const;
    void Enable(UINT id, bool on);
    void SelectFirst(UINT id, uint16_t flags);
    void AddInstruments(HWND combo, uint16_t flags, bool equityRule);
    void RemoveBeforeCaret(HWND edit, std::string text, int caret);

    bool m_bRewriting = false;
};
