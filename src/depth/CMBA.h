// The market by aggregate calculator: builds the six inquiries of one
// contract (best five prices, standard and user-defined cumulative quantity
// and value, user-defined WAP) and turns every reply or broadcast for that
// contract into a table of five result rows.
#pragma once

#include <cstddef>
#include <cstdint>

struct HostMessage;

// What the window asks for (filled from its inputs and the contract record).
struct MBA_INQUIRY_PARAMS {
    int32_t token = 0;
    char symbol[11] = {};    // its first two characters go into every request's header
    int16_t side = 0;        // 1 buy, 2 sell: the user-defined views only
    double cum_value = 0;    // hundredths of the currency unit (view 4)
    int32_t cum_qty = 0;     // view 5
    int32_t wap = 0;         // host units (view 6)
    int32_t multiplier = 0;  // a quantity times this is in units of the underlying
};

// One step of the book on each side; row 0 also holds the mid price.
struct MBA_ROW {
    int32_t buy_level_qty;
    int32_t buy_wap;  // host units
    double buy_value;  // whole currency units
    int32_t buy_impact;  // percent times 10,000
    int32_t buy_cum_qty;
    int32_t buy_price;
    int16_t side_mark;  // 1 the buy half was written last, 2 the sell half
    int32_t mid_price;
    int32_t sell_level_qty;
    int32_t sell_cum_qty;
    int32_t sell_wap;
    double sell_value;
    int32_t sell_impact;
    int32_t sell_price;
    char buy_price_text[13];
    char sell_price_text[13];
};

inline constexpr int kMbaRows = 5;

class CMBA {
public:
    // The views, by the item data of the window's views list.
    enum View : int {
        kBestFivePrices = 1, kStdCumQty = 2, kStdCumValue = 3, kUserCumValue = 4, kUserCumQty = 5, kUserWap = 6,
    };
    static constexpr size_t kRequestMax = 64;

    CMBA() = default;
    virtual ~CMBA() = default;

    // Keeps the parameters and the contract (regular book), then posts the
    // view's request: 1 when it was posted, 0 when not (or for a view outside 1-6).
    int RequestView(const MBA_INQUIRY_PARAMS& params, int view);

    int SendBestFivePricesInquiry();
    int SendStdCumQtyInquiry();
    int SendStdCumValueInquiry();
    int SendUserCumQtyInquiry();
    int SendUserCumValueInquiry();
    int SendUserWapInquiry();

    // The request of a view into out (kRequestMax bytes): its length, 0 for no such view.
    size_t BuildRequest(int view, uint8_t* out) const;

    // Decodes a received message (header in the PC's order, body big-endian)
    // of length bytes into rows: 0 decoded or not a message of the table,
    // -1 another contract's (rows untouched).
    int ProcessMessage(const uint8_t* message, size_t length, int market, MBA_ROW* rows);

    int BuyRows() const { return m_nBuyRows; }
    int SellRows() const { return m_nSellRows; }
    int32_t Token() const { return m_nToken; }
    int16_t BookType() const { return m_nBookType; }
    void SetPriceDecimals(int32_t decimals) { m_nDecimals = decimals; }
    int32_t PriceDecimals() const { return m_nDecimals; }
    // Refuses everything until the next request (the window dropped its contract).
    void ResetContract() {
        m_nToken = -1;
        m_nBookType = -1;
    }
    const MBA_INQUIRY_PARAMS& Params() const { return m_Params; }

    // A host total in hundredths to whole units, halves upward.
    static double HundredthsToWhole(double hundredths);

private:
    int Post(int view);
    int OnBestFivePricesReply(const uint8_t* m, size_t length);
    int OnDepthBroadcast(const uint8_t* m, size_t length);
    int OnStdCumQtyReply(const uint8_t* m, size_t length);
    int OnStdCumValueReply(const uint8_t* m, size_t length);
    int OnStdCumQtyBroadcast(const uint8_t* m, size_t length);
    int OnStdCumValueBroadcast(const uint8_t* m, size_t length);
    int OnUserCumQtyReply(const uint8_t* m, size_t length);
    int OnUserCumValueReply(const uint8_t* m, size_t length);
    int OnUserWapReply(const uint8_t* m, size_t length);
    // The shapes the decoders share.
    int DecodeStandard(const uint8_t* m, size_t length, size_t shift);
    int DecodeUserDefined(const uint8_t* m, size_t length);
    // The ten levels at levels, step bytes apart.
    void DecodeDepth(const HostMessage& in, size_t levels, size_t step, bool signedEmpty);
    void ComputeImpact();
    int32_t ToHostUnits(double price) const;
    void PriceText(int32_t price, char (&text)[13]) const;
    // One side's half of a row: a cumulative step's quantity, value, WAP,
    // impact and price with its text, and the side written last.
    void PutCumulativeHalf(MBA_ROW& r, bool buy, int32_t cum, double value, int32_t wap, int32_t impact,
                           int32_t price) const;

    MBA_INQUIRY_PARAMS m_Params{};
    int32_t m_nToken = -1;
    int16_t m_nBookType = -1;
    int32_t m_nBuyRows = 0;
    int32_t m_nSellRows = 0;
    int32_t m_nDecimals = 0;
    MBA_ROW* m_pRows = nullptr;
};
