// The base of the dialogs that name a contract with the shared row of
// controls (market type, instrument, symbol, series, expiry, strike, option
// type): fills the combo boxes from the string table and the local database,
// enables the fields the instrument type needs, filters what is typed into
// the strike and expiry fields and presets the contract last selected.
// Every operation skips the controls a dialog does not have.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/CDialog.h"
#include "ui/CGEdit.h"
#include "ui/ContractFieldIds.h"

class CDialogTemplate : public CDialog, public ui::ContractFieldIds {
public:
    enum : UINT { kLongTextEdit = 1127 };

    CDialogTemplate(UINT templateId, CWnd* parent = nullptr);
    ~CDialogTemplate() override;

    void DoDataExchange(CDataExchange* dx) override;
    void InitContractFields();
    void FillMarketCombo(uint16_t flags, uint32_t marketMask);
    void FillInstrumentCombo(uint16_t flags, BOOL keepFlags);
    void FillOptionTypeCombo(uint16_t flags, BOOL keepFlags);
    int16_t GetSelectedInstrumentType() const;
    void EnableContractFields();
    std::string GetUpperText(UINT id) const;
    int PrefillFromSelection();
    // Sets the date-time picker `id` from a "ddMMMyyyy" text; returns the
    // control's text as it was.
    std::string SetDatePicker(const std::string& text, UINT id);

    uint16_t GetContractFieldFlags() const { return m_wFieldFlags; }
    CGEdit& SymbolEdit() { return m_editSymbol; }
    CGEdit& ExpiryEdit() { return m_editExpiry; }

protected:
    afx_msg void OnInstrumentChange();
    afx_msg void OnMarketChange();
    afx_msg void OnExpiryUpdate();
    afx_msg void OnStrikeUpdate();
    DECLARE_MESSAGE_MAP()

    CGEdit m_editSymbol;
    CGEdit m_editExpiry;
    uint16_t m_wFieldFlags = 0;

private:
    HWND Item(UINT id) const { return m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr; }
    bool IsClass(UINT id, const char* className) const;
    void Enable(UINT id, bool on, bool empty);
    void ResetCombo(UINT id);
    void SelectAfterFill(UINT id, uint16_t flags);
    // Deletes the character before the caret (the text rewritten, the caret put back).
    void DeleteBeforeCaret(HWND edit, const std::string& text, int caret);
    bool m_bRewriting = false;
};
