// The message area's online filter of one pane (index 0 or 1): per market,
// which message categories are selected, loaded from and saved to the user's
// settings. Filter 1 sends the records it accepts to pane 1; filter 0 is kept
// as its complement, with "SYS" always selected.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "messages/COnLineFilter.h"
#include "messages/TextIds.h"

class CAppSession;
class CKorvexDB;

class COnLineFilterDialog : public COnLineFilter {
public:
    static constexpr int kSlots = 100;

    // The other filter is found through the first message server view, or
    // given with SetPartner.
    COnLineFilterDialog(int index, CAppSession& session, CKorvexDB* db);

    int Accepts(const MSG_AREA_RECORD& record, int market) override;
    int ShowFilterDialog(class CWnd* parent) override;
    // Writes both filters' selections for the user's market.
    void SaveFilter(int16_t userId);
    void StoreFilters(int market) override;

    // ---- What the dialog does (also driven by tests) -----------------------
    // Adds the categories of stored general and text messages not known yet.
    void ReadExtraCategories();
    // The list's entries for "CD" or "ALL", and which of them are selected.
    std::vector<std::string> ListEntries(const std::string& market, std::vector<bool>& selected) const;
    // Takes the list's selected entries for "CD" or "ALL" and makes the
    // other filter its complement.
    void ApplySelection(const std::string& market, std::vector<std::string> selected);
    // "SYS" in the list after a change: selected in filter 0, never in filter 1.
    bool SysSelectedInList() const { return m_Index == 0; }

    int GetIndex() const { return m_Index; }
    int GetFlag(int market, int slot) const { return m_Flags[market][slot]; }
    int GetNothingSelected(int market) const { return m_NothingSelected[market]; }
    int SlotOf(int market, const std::string& category) const;
    void SetPartner(COnLineFilterDialog* other) { m_pPartner = other; }
    int16_t LoggedOnUserId() const;

private:
    void LoadStoredSelection();
    // Mirrors the categories a record can carry (four characters at most)
    // of both maps into m_Short, after every change to the maps.
    void IndexShortCategories();
    COnLineFilterDialog* Partner() const;
    std::vector<int> MarketsOf(const std::string& market) const;
    std::string FlagText(int market) const;

    int m_Index;
    CAppSession& m_Session;
    CKorvexDB* m_pDb;
    std::string m_Stored[2];
    int16_t m_Flags[2][kSlots] = {};
    int m_NothingSelected[2] = {1, 1};
    std::map<std::string, int> m_Maps[2];
    // The categories of m_Maps that fit a record's four characters, with
    // their slots: each record's category is found in a few adjacent bytes,
    // not along the map's nodes.
    struct ShortCategory {
        char text[4];
        uint8_t length;
        int16_t slot;
    };
    ShortCategory m_Short[2][kSlots] = {};
    int m_ShortCount[2] = {0, 0};
    std::vector<std::string> m_Fixed[2];  // the fixed categories in slot order, "TMD" last
    int m_FirstStringId[2] = {kTextCmSystemCategory, kTextCdSystemCategory};
    int m_FixedCount[2] = {8, 12};
    std::vector<std::string> m_Extras[2];
    int m_ExtrasAtOpening = 0;
    COnLineFilterDialog* m_pPartner = nullptr;
};
