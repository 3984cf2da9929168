// "Yield Calculator": the quote price, futures discount yield, valuation
// (bill) price and yield of a 91-day treasury-bill futures contract; the user
// picks which one is given and the other three are worked out. One modeless
// dialog at a time (its command's tool slot); it deletes itself when it closes.
#pragma once

#include <string>

#include "app/CAppCommands.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/StdCtrls.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiObjects.h"
#include "ui/CGEdit.h"

class CYieldCalculator : public CDialog {
public:
    enum { IDD = 225 };
    enum : UINT {
        kQuotePrice = 1213, kDiscountYield = 1214, kYield = 1215, kValuationPrice = 1216,
        kInputField = 1228, kReset = 1229, kCalculate = 1230, kMessage = 1193,
    };
    // The entries of the input-field combo, in its order.
    enum Input : int { kInputQuote = 0, kInputDiscount, kInputPrice, kInputYield, kInputCount };
    static constexpr UINT kFields[kInputCount] = {kQuotePrice, kDiscountYield, kValuationPrice, kYield};
    static constexpr int kIntegerDigits = 3;
    static constexpr int kDecimalDigits = 4;
    static constexpr int64_t kTickUnits = 25000;  // 0.0025 in host price units
    static constexpr double kFaceValue = 100.0;
    static constexpr COLORREF kDisabledBack = RGB(235, 233, 220);
    static constexpr int kObjectSlot = toolslot::kYieldCalculator;

    CYieldCalculator();
    ~CYieldCalculator() override;
    static void RegisterTemplate();
    // The menu command: the first use creates the dialog; while it is open the command does nothing.
    static CYieldCalculator* Open();
    static CYieldCalculator* GetOpen();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Enter presses "&Calculate", the default button.
    void OnOK() override { OnCalculate(); }
    void OnCancel() override { OnClose(); }

    void OnInputFieldChange();
    void OnReset();
    void OnCalculate();
    int InputIndex() const { return m_nInput; }

protected:
    afx_msg void OnChangeQuote() { OnChangeField(kQuotePrice); }
    afx_msg void OnChangeDiscount() { OnChangeField(kDiscountYield); }
    afx_msg void OnChangePrice() { OnChangeField(kValuationPrice); }
    afx_msg void OnChangeYield() { OnChangeField(kYield); }
    afx_msg void OnClose();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void OnChangeField(UINT id);
    // The first failed check's message for the typed text of the input, or 0.
    int Validate(const std::string& text) const;
    void ShowResults(double quote, double discount, double price, double yield);
    void SetText(UINT id, const std::string& text);
    std::string Text(UINT id) const;

    CComboBox m_InputField;
    CGEdit m_Quote;
    CGEdit m_Discount;
    CGEdit m_Price;
    CGEdit m_Yield;
    int m_nInput = kInputQuote;
    CBrush m_DisabledBrush{kDisabledBack};
};
