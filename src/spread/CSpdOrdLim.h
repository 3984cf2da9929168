// The spread order price limits page of the limits sheet: the trader's
// largest buy-spread and smallest sell-spread price differences, kept in the
// user's price-difference file that the order object reads before it sends a
// spread order, with a backup copy that the logon restores.
#pragma once

#include <string>

#include "common/OrderRecords.h"
#include "platform/framework/PropertySheet.h"

class CSpdOrdLim : public CPropertyPage {
public:
    enum : UINT {
        IDD = 193,
        kBspCheck = 1175,
        kBspField = 1103,
        kSspCheck = 1187,
        kSspField = 1104,
        kQuantityCheck = 1186,
        kQuantityField = 1169,
        kValueCheck = 1176,
        kValueField = 1174,
        kCheckLimits = 1105,
        kSet = 1011,
        kMessage = 1107,
    };
    static constexpr const char* kTextEnterBsp = "Enter BSP Value";
    static constexpr const char* kTextEnterSsp = "Enter SSP Value";
    static constexpr const char* kTextEnterQuantity = "Enter Quantity";
    static constexpr const char* kTextEnterValue = "Enter Spread Order Value limit";
    static constexpr const char* kTextLimitsUpdated = "Limits Updated.";
    static constexpr const char* kTextLimitsNotWritten = "Limits could not be written; the earlier limits stay.";

    CSpdOrdLim();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

    // "S&et": checks the fields and writes the limit file.
    void OnSet();
    std::string GetMessageText() const;

    // The user's limit file and its backup, for the user logged on to the
    // currency derivatives market.
    static std::string LimitFilePath();
    static std::string BackupFilePath();
    // The record as the file holds it: its 48 bytes as they are (a short or
    // missing file is no record).
    static bool ReadLimits(const std::string& path, PRICE_DIFF_LIMITS& out);
    // The file replaced whole (the old one kept when it cannot be): true when written.
    static bool WriteLimits(const std::string& path, const PRICE_DIFF_LIMITS& limits);
    // Whether a price-difference text may keep the character before the caret
    // at caretAfter; the typed character's index is caretAfter - 1.
    static bool AcceptsTypedCharacter(const std::string& text, int caretAfter);

private:
    void LoadLimits();
    void BackUp();
    void FilterPriceDiff(UINT id, bool& rewriting);
    std::string Text(UINT id) const;
    void SetText(UINT id, const std::string& text);
    bool Checked(UINT id) const;
    void SetChecked(UINT id, bool on);

    // Set while the filter writes its own correction back, so the change
    // notice that write causes is not filtered again.
    bool m_bBspRewriting = false;
    bool m_bSspRewriting = false;
};
