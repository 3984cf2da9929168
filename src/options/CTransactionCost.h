// "Set Transaction Cost": the percentages a trade costs on top of its value
// (STT, stamp duty and transaction charges, for PRO and CLI, buying and
// selling), set for every instrument of one type at once. Run modally by the
// portfolio monitor; the user database is its store.
#pragma once

#include <string>

#include "localdb/records/UserRecords.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/StdCtrls.h"
#include "ui/CGEdit.h"

class CTransactionCost : public CDialog {
public:
    enum { IDD = 7002 };
    enum : UINT {
        kSet = 1, kExit = 2, kParameters = 7017, kStatus = 7031, kInstrumentType = 1238, kNote = 1240,
    };
    // The box of each row and column of the record: three inputs, then the total (disabled).
    static constexpr UINT kBoxes[kCostRows][kCostColumns] = {
        {7018, 7022, 7026, 7030},
        {7019, 7023, 7027, 7034},
        {7020, 7024, 7028, 7035},
        {7021, 7025, 7029, 7036},
    };
    // The instrument types of 1238, in its order.
    enum InstrumentType : int { kFutures = 0, kOptions = 1 };
    static constexpr int kIntegerDigits = 2;
    static constexpr int kDecimalDigits = 4;
    static constexpr int kInputLimit = 5;
    static constexpr double kMostTotal = 100.0;  // a total of this or more is refused

    explicit CTransactionCost(CWnd* parent = nullptr);
    static void RegisterTemplate();
    // The portfolio monitor's "S&et Charges".
    static void Run(CWnd* parent);

    BOOL OnInitDialog() override;
    // "&Set": every row checked, then the record of every instrument of the type.
    void OnOK() override;

    void ResetValues();
    void SetupEditBoxes();
    void LoadTransactionCost();
    std::string BoxText(UINT id) const;
    CGEdit& Input(int row, int column) { return m_Inputs[row][column]; }

protected:
    afx_msg void OnSelChangeInstrumentType();
    afx_msg void OnKillFocusProBuy() { ShowRowTotal(kCostProBuy); }
    afx_msg void OnKillFocusProSell() { ShowRowTotal(kCostProSell); }
    afx_msg void OnKillFocusCliBuy() { ShowRowTotal(kCostCliBuy); }
    afx_msg void OnKillFocusCliSell() { ShowRowTotal(kCostCliSell); }
    DECLARE_MESSAGE_MAP()

private:
    // The sum of a row's three boxes as typed.
    double RowTotal(int row) const;
    // Shows a row's total, or refuses it (false) with the text in the status line.
    bool CheckRowTotal(int row, int refusedText);
    void ShowRowTotal(int row);
    void SetStatus(const char* text);

    CGEdit m_Inputs[kCostRows][kCostColumns - 1];
    CComboBox m_Type;
};
