// The "Order Price Limits" page of the limits sheet: the logged-on user's own
// price limits per instrument and side, as percentages around each
// contract's base price or as prices in rupees. The user database keeps the
// setting and computes from it every contract's order entry limits, which
// the order window checks; nothing goes to the host.
#pragma once

#include <string>

#include "localdb/records/UserRecords.h"
#include "platform/framework/PropertySheet.h"

class CKorvexDB;

class COrdPrcLimits : public CPropertyPage {
public:
    enum : UINT {
        IDD = 190,
        kTypeList = 1001,
        kSideList = 1002,
        kMinimum = 1003,
        kMaximum = 1004,
        kTypeLabel = 1005,
        kCheckLimit = 1009,
        kView = 1010,
        kSet = 1011,
        kInstrumentLabel = 1013,
        kInstrumentList = 1014,
        kMinimumLabel = 1015,
        kMaximumLabel = 1016,
        kStatus = 1017,
        kSideLabel = 1130,
    };
    enum : int { kPercentDecimals = 2, kAbsoluteDecimals = 7 };
    // The entries of the side and type lists, in their order.
    enum Side : int { kBoth = 0, kBuy = 1, kSell = 2 };
    enum Type : int { kPercent = 0, kAbsolute = 1 };
    static constexpr const char* kTextMinimumAboveMaximum = "Minimum price is greater than Maximum price";
    static constexpr const char* kTextPercentAbove100 = "Percentage should not be greater than 100.";
    static constexpr const char* kTextOutsideExchangeLimit = "Price exceeds the limit set by Exchange";

    COrdPrcLimits();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnInstrumentChange();
    void OnSideChange();
    void OnTypeChange();
    void OnPriceChanged(UINT id);
    void OnSet();
    void OnView();

    // Shows a stored setting: its type, its two limits with the type's decimals
    // and its check flag.
    void ShowRecord(const ldb_user_price_limit& record);
    int Decimals() const { return m_nDecimals; }
    std::string Text(UINT id) const;
    std::string StatusText() const { return Text(kStatus); }

private:
    static CKorvexDB* Db();
    void FillInstruments();
    void SetStatus(const std::string& text);
    void SetText(UINT id, const std::string& text);
    int Selected(UINT id) const;
    char SelectedSide() const;
    std::string Instrument() const;
    void ShowStoredFor(char side);
    void PostSetLine(const ldb_user_price_limit& setting);

    int m_nDecimals = kAbsoluteDecimals;
    // Set while the page writes the edits itself: only typed text is filtered.
    bool m_bShowing = false;
};
