// The order log's rows: one display row per order and spread order of the
// day that rests in the book, already formatted as text, kept by order
// number. The model owns the rows; the log window's visible array borrows them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "localdb/records/UserRecords.h"

class CKorvexDB;
class CUtility;

// One row of the order log.
struct OUT_ORD_LIST_INFO {
    std::string OrderNo;      // "%16.0f" of the order number
    std::string Symbol;       // a spread order's first-leg symbol
    std::string Symbol2;      // a spread order's second-leg symbol, else empty
    std::string Expiry;       // "DDMMMYYYY", or a spread order's date range
    std::string BuySell;      // "B"/"S", or "SSP"/"BSP" for a spread order
    std::string ProCli;       // "PRO" or "CLI"
    std::string Account;
    std::string Quantity;
    std::string Price;
    int32_t EntryTime = 0;    // the log lists rows by it, largest first
    double OrderNumber = 0;   // the host's order number: breaks ties of EntryTime
    int32_t Removed = 0;      // 1: the order left the book; never listed
    std::string RowType;      // "N" an order, "S" a spread order
    std::string Instrument;
    std::string StrikePrice;  // only when the strike is neither -1 nor 0
    std::string OptionType;   // only when the option type is not "XX"
};

class CFOOutOrdList {
public:
    // Reads the user database through db; prices take their decimals from
    // utility's symbol map. Both outlive the model.
    CFOOutOrdList(CKorvexDB& db, const CUtility& utility);
    virtual ~CFOOutOrdList();
    CFOOutOrdList(const CFOOutOrdList&) = delete;
    CFOOutOrdList& operator=(const CFOOutOrdList&) = delete;

    // Creates a row for every outstanding order, then every outstanding
    // spread order, stores each by its order number and sets rows to them in
    // that order. A failed read leaves the orders of the other read.
    void LoadOrders(std::vector<OUT_ORD_LIST_INFO*>& rows);
    // Non-zero when a row with that order number is stored.
    int Lookup(double orderNumber, OUT_ORD_LIST_INFO*& row) const;
    // Stores a row under its order number. A row already stored there takes
    // the new values in place (the window's visible array may point at it)
    // and the given one is dropped. Answers the stored row.
    OUT_ORD_LIST_INFO* Add(double orderNumber, std::unique_ptr<OUT_ORD_LIST_INFO> row);
    // Deletes every stored row and empties the map.
    void RemoveAll();

    size_t Count() const { return m_Map.size(); }
    // Every stored row, in no particular order.
    std::vector<OUT_ORD_LIST_INFO*> Rows() const;
    template <class F>
    void ForEach(F f) const {
        for (const auto& [number, row] : m_Map)
            if (row) f(row);
    }

    static std::unique_ptr<OUT_ORD_LIST_INFO> RowFromOrder(const ldb_order_info& order, const CUtility& utility);
    static std::unique_ptr<OUT_ORD_LIST_INFO> RowFromSpread(const ldb_spd_order_info& order, const CUtility& utility);

private:
    CKorvexDB& m_Db;
    const CUtility& m_Utility;
    std::unordered_map<double, OUT_ORD_LIST_INFO*> m_Map;
};

namespace orderlog {

// "%16.0f" of an order number.
std::string OrderNumberText(double number);
// A host price (or strike) of the CD market with the symbol's decimals.
std::string PriceText(int32_t price, const CUtility& utility, const std::string& symbol);
// A strike in host units divided out, printed "%3.Nf" with the symbol's decimals.
std::string StrikeText(int32_t strike, const CUtility& utility, const std::string& symbol);
// The "DDMMMYYYY" date of an exchange time.
std::string DateText(int32_t exchTime);

}  // namespace orderlog
