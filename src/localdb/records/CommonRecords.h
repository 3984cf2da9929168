// The records of the common database ("ComVranCDDB"), as they are stored:
// master data and market data shared by every user of the terminal. Texts are
// NUL-terminated inside their fixed widths; integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Record-type numbers of the common dictionary ------------------------
enum : int32_t {
    // The last digits are the record index from which the key numbers below are built: 10002 has
    // index 2, so its keys start at 2000. The numbers identify stored record types, so a new type
    // needs a new number and the existing ones must stay.
    REC_COM_INSTRUMENT = 10000,
    REC_COM_MARKET = 10001,
    REC_COM_SECURITY = 10002,
    REC_COM_PARTICIPANT = 10003,
    REC_COM_INDUSTRY = 10004,
    REC_COM_SECTOR = 10005,
    REC_COM_SUBSECTOR = 10006,
    REC_COM_HILO = 10007,
    REC_COM_STATUS = 10008,
    REC_COM_OPEN_INTEREST = 10009,
    REC_COM_ASSET = 10010,
    REC_COM_INDEX = 10011,
    REC_COM_BCMP = 10012,
    REC_COM_SPMKT = 10013,
    REC_COM_INDEXVALUE = 10014,
    REC_COM_ONOFF = 10015,
    REC_COM_CLIENT = 10016,
    REC_COM_BUYBACK = 10017,
    REC_COM_SPDCONTRACT = 10018,
    REC_COM_DEBARREDCLI = 10019,
    REC_COM_OTC_MBP = 10020,
    REC_COM_CROSSCURRENCY = 10021,
};

// ---- Key numbers (record index x 1000 + field number) --------------------
enum : int32_t {
    // Index 0 adds nothing, so the instrument keys are bare field numbers: 0 x 1000 + 7 = 7.
    KEY_INSTRUMENT_NAME = 7,
    KEY_INSTRUMENT_ID = 8,
    KEY_INSTRUMENT_UPDATE_TIME = 9,
    KEY_MKT_TOKEN_BOOK_AUCTION = 1046,  // ldb_market_info_idx_mkttkbkau
    KEY_MKT_TOKEN = 1047,
    // Index 2, field 64: 2 x 1000 + 64 = 2064.
    KEY_SEC_TOKEN = 2064,
    KEY_SEC_UPDATE_TIME = 2065,
    KEY_SEC_CONTRACT_DESC = 2066,
    KEY_SEC_ASSET_TOKEN = 2067,
    KEY_SEC_INT_PAIR = 2068,
    KEY_SEC_SYMBOL_EXPIRY_INST = 2069,
    KEY_SEC_SYMBOL_SERIES = 2070,
    KEY_SEC_CONTRACT_NAME = 2072,
    KEY_SEC_SYMBOL = 2073,
    KEY_PARTICIPANT_ID = 3006,
    KEY_PARTICIPANT_TIME = 3007,
    KEY_INDUSTRY_NAME = 4006,
    KEY_SECTOR_NAMES = 5003,
    KEY_SUBSECTOR_NAMES = 6004,
    KEY_HILO_TOKEN = 7004,
    KEY_OI_TOKEN = 9009,
    // The keys of index 10 fall in the range of the record-type numbers: 10016 is also
    // REC_COM_CLIENT, 10017 REC_COM_BUYBACK and 10018 REC_COM_SPDCONTRACT. Both enums are unscoped
    // and convert to int32_t, so the compiler does not notice a key passed where a record type is
    // meant.
    KEY_ASSET_NAME = 10016,
    KEY_ASSET_TOKEN = 10017,
    KEY_ASSET_UPDATE_TIME = 10018,
    KEY_INDEX_NAME = 11017,
    KEY_INDEX_TOKEN = 11018,
    KEY_INDEX_UPDATE_TIME = 11019,
    KEY_BCMP_BCAST_NAME = 12004,
    KEY_BCMP_CHANGED_NAME = 12005,
    KEY_SPMKT_TOKENS = 13023,
    KEY_INDEXVALUE_NAME = 14003,
    KEY_CLIENT_ACC_NAME = 16006,
    KEY_CLIENT_ACC_BROKER = 16007,
    KEY_BUYBACK_TOKEN = 17013,
    KEY_SPD_LEG_TOKENS = 18031,
    KEY_SPD_LIST = 18033,
    KEY_SPD_NAME = 18034,
    KEY_SPD_LEG2_TOKEN = 18035,
    KEY_DEBARRED_ACC_NAME = 19006,
    KEY_DEBARRED_ACC_BROKER = 19007,
    KEY_OTC_TOKEN = 20008,
    KEY_CC_TOKENS = 21015,
    KEY_CC_LIST = 21017,
    KEY_CC_NAME = 21018,
};

// Instrument types (record 10000).
struct ldb_instrument_info {
    int32_t update_time;
    int16_t instrument_id;
    // Fills the gap after the 2-byte id, so the name starts at 8 and the description at 8 + 8 =
    // 16.
    char reserved[2];
    char instrument_name[8];   // up to 6 characters
    char instrument_desc[28];  // 26 characters, the last two bytes zero
};
static_assert(sizeof(ldb_instrument_info) == 44);
// The size check alone would pass if two fields of equal size changed places; the offset checks,
// here and below, pin positions inside the record.
static_assert(offsetof(ldb_instrument_info, instrument_desc) == 16);

// The 40-byte contract descriptor passed by value; the value of key 2066.
struct CONTRACT_DESC {
    // The four texts take 7 + 11 + 3 + 3 = 24 bytes, so expiry_date is aligned without hidden
    // padding. Each width includes the NUL: the instrument name holds 6 characters, the symbol 10.
    char instrument_name[7];
    char symbol[11];
    char series[3];
    char series_extra[3];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[3];
    char reserved1;
    int16_t ca_level;
    char reserved2[2];
};
static_assert(sizeof(CONTRACT_DESC) == 40);
static_assert(offsetof(CONTRACT_DESC, expiry_date) == 24 && offsetof(CONTRACT_DESC, ca_level) == 36);

// One market type's entry of a contract: eligibility ('0' = not eligible),
// a NUL, and the contract's market status word in that market.
struct LDB_MARKET_STATE {
    // The mark is the character '0', not a zero byte: an entry that was merely cleared holds NUL
    // here and does not compare equal to '0'.
    char eligibility;
    char nul;
    int16_t status;
};
static_assert(sizeof(LDB_MARKET_STATE) == 4);

// Contracts (record 10002).
struct ldb_security_info {
    int32_t token;
    int32_t asset_token;
    // From here to the end of ca_level, bytes 8 to 45, the layout equals the first 38 bytes of
    // CONTRACT_DESC; the 4-byte option_type covers that type's option_type and reserved1. The
    // descriptor's last two bytes have no counterpart: permitted_code stands in their place.
    char instrument_name[7];
    char symbol[11];
    char series[3];
    char series_extra[3];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[4];
    int16_t ca_level;
    char permitted_code[2];
    int16_t master_short_12;
    int16_t master_short_13;
    // The market is the array index, so the order is part of the format: the auction entry is
    // index 3, at offset 52 + 3 x 4 = 64.
    LDB_MARKET_STATE market_state[4];  // normal, odd lot, spot, auction
    int32_t master_long_26;
    int32_t value_date;  // exchange time; the currency contracts' settlement date
    int32_t master_long_28;
    int32_t master_long_29;
    int32_t price_param_1;
    int32_t price_param_2;
    int32_t price_param_3;
    // Needs 8-byte alignment and gets it at 96 from the fields before it. One more 4-byte field
    // above would make the compiler insert 4 hidden bytes and shift the rest.
    double master_double_33;
    int32_t master_long_34;
    int32_t master_long_35;
    int32_t master_long_36_43[8];
    int32_t ex_date;
    int32_t master_long_45;
    int32_t master_long_46;
    int32_t update_time;
    int32_t master_long_48;
    int32_t master_long_49;
    int16_t security_flags;
    char reserved1[2];
    int32_t master_long_51;
    char master_text_52[13];
    char contract_name[26];
    char ca_flags[4];
    char master_text_58[26];
    char master_chars_59[6];
    char master_text_65[11];
    char master_text_66[7];
    // The texts from 176 on run unaligned up to 269; these 3 bytes bring the next integer to 272.
    char reserved2[3];
    int32_t master_long_67;
    int32_t price_multiplier;
    int16_t price_precision;
    char master_symbol[11];
    // Rounds 293 up to 296, a multiple of 8, as the double inside the record requires.
    char reserved3[3];
};
static_assert(sizeof(ldb_security_info) == 296);
static_assert(offsetof(ldb_security_info, market_state) == 52);
static_assert(offsetof(ldb_security_info, value_date) == 72);
static_assert(offsetof(ldb_security_info, master_double_33) == 96);
static_assert(offsetof(ldb_security_info, ex_date) == 144);
static_assert(offsetof(ldb_security_info, update_time) == 156);
static_assert(offsetof(ldb_security_info, security_flags) == 168);
static_assert(offsetof(ldb_security_info, master_text_52) == 176);
static_assert(offsetof(ldb_security_info, contract_name) == 189);
static_assert(offsetof(ldb_security_info, ca_flags) == 215);
static_assert(offsetof(ldb_security_info, master_text_66) == 262);
static_assert(offsetof(ldb_security_info, master_long_67) == 272);
static_assert(offsetof(ldb_security_info, price_precision) == 280);
static_assert(offsetof(ldb_security_info, master_symbol) == 282);

// Values of the contract's compound keys.
struct SEC_SYMBOL_EXPIRY_INST_KEY {  // key 2069
    // The order differs from the record, where the instrument name comes first and the expiry date
    // after the series, so the key has to be filled field by field.
    char symbol[11];
    char pad1;
    int32_t expiry_date;
    char instrument_name[7];
    char pad2;
};
static_assert(sizeof(SEC_SYMBOL_EXPIRY_INST_KEY) == 24);
struct SEC_SYMBOL_SERIES_KEY {  // key 2070
    char symbol[11];
    char series[3];
    // With char members alone the compiler would add no padding and the key would be 14 bytes;
    // this makes it 16.
    char pad[2];
};
static_assert(sizeof(SEC_SYMBOL_SERIES_KEY) == 16);
struct SEC_INT_PAIR_KEY {  // key 2068: expiry date, strike price
    int32_t first;
    int32_t second;
};
static_assert(sizeof(SEC_INT_PAIR_KEY) == 8);

// Market information per contract and book (record 10001).
struct LDB_MBO_ENTRY {  // 18 bytes of one market-by-order entry, the rest zero
    uint8_t entry[24];
};
struct LDB_MBP_ENTRY {
    int32_t quantity;
    int32_t price;
    int16_t orders;
    char spare[2];
};
static_assert(sizeof(LDB_MBP_ENTRY) == 12);

// Prices, auction data and both depth tables of one contract in one book share this record. The
// depth arrays fill offsets 84 to 443: 10 x 24 = 240 bytes, then 10 x 12 = 120.
struct ldb_market_info {
    int32_t token;
    int16_t book_type;
    int16_t spare1;
    int32_t volume_traded;
    int32_t last_traded_price;
    int16_t trading_status;
    char net_change_indicator;
    char blank;
    int32_t net_price_change;
    int32_t last_trade_quantity;
    int32_t last_trade_time;
    int32_t average_trade_price;
    int32_t close_price;
    int32_t open_price;
    int32_t high_price;
    int32_t low_price;
    int32_t spare_number;
    char spare2[4];
    int16_t auction_number;
    char auction_status;
    char initiator_type;
    int32_t initiator_price;
    int32_t initiator_quantity;
    int32_t auction_price;
    int32_t auction_quantity;
    char buy_sell_indicator;
    char last_trade_direction;
    char cleared1[2];
    // Sell entries start at index 5, so the best-placed index for side and level is level for buy
    // and 5 + level for sell, with level from 0 to 4.
    LDB_MBO_ENTRY order_depth[10];   // five buy, then five sell
    LDB_MBP_ENTRY price_depth[10];   // five buy, then five sell
    int16_t total_buy_flag;
    int16_t total_sell_flag;
    double total_buy_quantity;
    double total_sell_quantity;
    char spare_char;
    char cleared2[3];
    int32_t update_time;
};
static_assert(sizeof(ldb_market_info) == 472);
static_assert(offsetof(ldb_market_info, auction_number) == 60);
static_assert(offsetof(ldb_market_info, order_depth) == 84);
static_assert(offsetof(ldb_market_info, price_depth) == 324);
static_assert(offsetof(ldb_market_info, total_buy_quantity) == 448);
static_assert(offsetof(ldb_market_info, update_time) == 468);

// A lookup must set auction_number to 0 for other book types; a number left over from an auction
// would give a different key value. In the record the number lies at offset 60, apart from token
// and book type, so the key cannot be copied out as one block.
struct MKT_TOKEN_BOOK_AUCTION_KEY {  // key 1046
    int32_t token;
    int16_t book_type;
    int16_t auction_number;  // 0 unless the book type is 7
};
static_assert(sizeof(MKT_TOKEN_BOOK_AUCTION_KEY) == 8);

// Participants (record 10003).
struct ldb_participant_info {
    char participant_id[13];
    char participant_name[26];
    char participant_status;
    int32_t update_time;
    char participant_flag;
    char reserved[3];
    int32_t participant_market;
};
static_assert(sizeof(ldb_participant_info) == 52);
static_assert(offsetof(ldb_participant_info, update_time) == 40);

// The market comes first here but last in the record, and a lookup by participant id has to supply
// it as well.
struct PARTICIPANT_ID_KEY {  // key 3006
    int32_t participant_market;
    char participant_id[13];
    char pad[3];
};
static_assert(sizeof(PARTICIPANT_ID_KEY) == 20);

// Industries, sectors and sub-sectors (records 10004 to 10006).
struct ldb_industry_info {
    char industry_name[22];
    // Starts at offset 22, which is not a multiple of 4, unlike the integer figures of
    // ldb_sector_info at 44.
    char figures[22];
};
static_assert(sizeof(ldb_industry_info) == 44);
struct ldb_sector_info {
    char industry_name[22];
    char sector_name[22];
    int32_t figures[2];
};
static_assert(sizeof(ldb_sector_info) == 52);
struct ldb_subsector_info {
    char industry_name[22];
    char sector_name[22];
    char subsector_name[24];
    // For example, 1234 stands for 12.34.
    int32_t value;  // hundredths
};
static_assert(sizeof(ldb_subsector_info) == 72);

// Year high and low per contract (record 10007).
struct ldb_hilo_info {
    int32_t token;
    int32_t unused;
    int32_t year_high;
    int32_t year_low;
};
static_assert(sizeof(ldb_hilo_info) == 16);

// One-flag records: restored from backup (10008), day tables emptied (10015).
struct ldb_status_info {
    int32_t flag;
};
static_assert(sizeof(ldb_status_info) == 4);
struct ldb_onoff_info {
    int32_t flag;
};
static_assert(sizeof(ldb_onoff_info) == 4);

// Open interest per contract (record 10009).
struct ldb_oi_info {
    int32_t token;
    char text[4];
    int32_t value_8;
    int32_t value_12;
    int32_t open_interest;  // offset 16: replaced by every update
    int32_t value_20;
    int32_t value_24;
    int32_t value_28;  // -1 in a created record
    int32_t value_32;
};
static_assert(sizeof(ldb_oi_info) == 36);
static_assert(offsetof(ldb_oi_info, open_interest) == 16);

// Underlying assets (record 10010).
struct ldb_asset_info {
    int32_t update_time;
    int32_t deal_price;
    int32_t bid_price;
    int32_t ask_price;
    char reserved1[2];
    char asset_name[22];
    char reserved2[4];
    int32_t asset_token;
    int16_t price_precision;
    char reserved3[2];
    int32_t price_multiplier;
    int32_t volatility;
    // The names of this field and the next mislead: ExchangeForeignRate returns this one (offset
    // 60), and ExchangeDomesticRate returns foreign_interest_rate (offset 64) of the asset with
    // token -1. Read both through those functions.
    int32_t domestic_interest_rate;
    int32_t foreign_interest_rate;
    int32_t asset_field_c;
    int32_t interest_rate_date;
    // Moves the double from 76 to 80, a multiple of 8.
    char reserved4[4];
    double interest_rate_value;
};
static_assert(sizeof(ldb_asset_info) == 88);
static_assert(offsetof(ldb_asset_info, asset_name) == 18 && offsetof(ldb_asset_info, asset_token) == 44);
static_assert(offsetof(ldb_asset_info, interest_rate_value) == 80);

// Indices (record 10011).
struct ldb_index_info {
    int32_t update_time;
    int32_t index_value;
    int32_t high;
    int32_t low;
    int32_t open;
    int32_t close;
    int32_t percentage_change;
    int32_t year_high;
    int32_t year_low;
    int32_t rises;
    int32_t falls;
    char spare[4];
    double market_capitalisation;
    // Since -1 is shared by such records, it identifies none of them; they have to be told apart
    // by name.
    int32_t index_token;  // -1 in records an index broadcast created
    char cleared1[2];
    char index_name[22];
    char net_change_indicator;
    char cleared2[3];
};
static_assert(sizeof(ldb_index_info) == 88);
static_assert(offsetof(ldb_index_info, index_token) == 56 && offsetof(ldb_index_info, index_name) == 62);

// The exchange's index map table (record 10012).
struct ldb_bcmp_info {
    // Index names have three widths in this database: 27 bytes here, 22 in ldb_index_info and 24
    // in ldb_indexvalue_info. With the NUL that leaves 26, 21 and 23 characters, so a copy between
    // them must be bounded by the destination.
    char bcast_name[27];
    char changed_name[11];
    char delete_flag;
    char spare;
    int32_t market_capitalisation;
};
static_assert(sizeof(ldb_bcmp_info) == 44);

// Spread market-by-price data (record 10013).
struct LDB_SPREAD_DEPTH {
    // As large as LDB_MBP_ENTRY, 12 bytes, but with orders first instead of last, so the two
    // cannot be copied onto each other as raw bytes.
    int16_t orders;
    char spare[2];
    int32_t quantity;
    int32_t price;
};
static_assert(sizeof(LDB_SPREAD_DEPTH) == 12);
struct ldb_spmkt_info {
    int32_t token1;
    int32_t token2;
    int16_t short_values[2];
    int32_t long_values[2];
    char spare1[4];
    int64_t value8;
    // Buy and sell are separate arrays here, unlike the single ten-entry table of ldb_market_info:
    // 32 + 5 x 12 = 92 starts the sell side, and 92 + 60 = 152 the totals.
    LDB_SPREAD_DEPTH buy_depth[5];
    LDB_SPREAD_DEPTH sell_depth[5];
    double total_buy_quantity;
    double total_sell_quantity;
    int32_t values[5];
    char spare2[4];
};
static_assert(sizeof(ldb_spmkt_info) == 192);
static_assert(offsetof(ldb_spmkt_info, buy_depth) == 32 && offsetof(ldb_spmkt_info, total_buy_quantity) == 152);

// The pair is ordered: the same two tokens swapped give a different key value.
struct SPMKT_TOKENS_KEY {  // key 13023
    int32_t token1;
    int32_t token2;
};

// Index values over the day (record 10014).
struct ldb_indexvalue_info {
    char index_name[24];
    int32_t value;
    int32_t time;
};
static_assert(sizeof(ldb_indexvalue_info) == 32);

// Clients (record 10016) and debarred clients (record 10019): one layout.
struct ldb_client_info {
    char account_number[11];
    char client_name[26];
    char participant_id[13];
    char broker_id[6];  // the trading member id of the market the record was written for
    int32_t user_id;    // the user who last wrote the record
    // "PAN_EXEMPT" is itself 10 characters long, so its length does not tell it from a full PAN;
    // the text has to be compared.
    char pan[16];       // up to 10 characters, or "PAN_EXEMPT"
};
static_assert(sizeof(ldb_client_info) == 76);
static_assert(offsetof(ldb_client_info, participant_id) == 37 && offsetof(ldb_client_info, broker_id) == 50);
static_assert(offsetof(ldb_client_info, user_id) == 56 && offsetof(ldb_client_info, pan) == 60);
using ldb_debarredcli_info = ldb_client_info;

// Leaves out participant_id, which lies between client_name and broker_id in the record, so
// broker_id must be copied separately. With char members alone there is no padding, hence the odd
// size of 43.
struct CLIENT_ACC_NAME_KEY {  // keys 16006, 19006
    char account_number[11];
    char client_name[26];
    char broker_id[6];
};
static_assert(sizeof(CLIENT_ACC_NAME_KEY) == 43);
struct CLIENT_ACC_BROKER_KEY {  // keys 16007, 19007
    char account_number[11];
    char broker_id[6];
};
static_assert(sizeof(CLIENT_ACC_BROKER_KEY) == 17);

// Buy-back data (record 10017).
struct ldb_buyback_info {
    // This token has 16 bits, where the other records use 32, so it holds at most 32767. With the
    // two texts it fills 2 + 11 + 3 = 16 bytes and leaves the double aligned.
    int16_t token;
    char symbol[11];
    char series[3];
    double volume_today;
    int32_t high_today;
    int32_t low_today;
    int32_t wap_today;
    char reserved1[4];
    double previous_volume;
    int32_t previous_high;
    int32_t previous_low;
    int32_t previous_wap;
    int32_t start_date;
    int32_t end_date;
    char reserved2[4];
};
static_assert(sizeof(ldb_buyback_info) == 72);
static_assert(offsetof(ldb_buyback_info, previous_volume) == 40 && offsetof(ldb_buyback_info, end_date) == 64);

// Spread contracts (record 10018).
struct ldb_spdcontract_info {
    int32_t leg1_token;
    int32_t leg2_token;
    int32_t spread_seq;
    char leg1_instrument[7];
    char leg1_symbol[11];
    char leg1_series[3];
    char reserved1[3];
    int32_t leg1_expiry;
    int32_t leg1_strike;
    char leg1_option_type[3];
    char reserved2;
    int16_t leg1_ca_level;
    // The legs are not laid out alike: leg 1 takes 38 bytes from offset 12, while leg 2 starts at
    // 50, directly after leg1_ca_level, and has one reserved byte after its series instead of
    // three. One leg cannot be copied over the other as a block.
    char leg2_instrument[7];
    char leg2_symbol[11];
    char leg2_series[3];
    char reserved3;
    int32_t leg2_expiry;
    int32_t leg2_strike;
    char leg2_option_type[3];
    char reserved4;
    int16_t leg2_ca_level;
    char reserved5[2];
    int32_t spread_pairs[3][2];
    int32_t spread_values[5];
    char leg1_eligible;
    char leg2_eligible;
    char spread_name[18];
};
static_assert(sizeof(ldb_spdcontract_info) == 152);
static_assert(offsetof(ldb_spdcontract_info, leg1_expiry) == 36 && offsetof(ldb_spdcontract_info, leg2_instrument) == 50);
static_assert(offsetof(ldb_spdcontract_info, leg2_expiry) == 72 && offsetof(ldb_spdcontract_info, spread_pairs) == 88);
static_assert(offsetof(ldb_spdcontract_info, leg1_eligible) == 132);

// Holds leg1_token and leg2_token for a spread, cc_token and cc_token2 for a cross-currency
// contract, in that order.
struct SPD_LEG_TOKENS_KEY {  // keys 18031 and 21015
    int32_t token1;
    int32_t token2;
};
// Carries one instrument name but a symbol and an expiry date for each leg; the pad brings the 29
// text bytes to 32 for the integers.
struct SPD_LIST_KEY {  // key 18033
    char instrument[7];
    char leg1_symbol[11];
    char leg2_symbol[11];
    char pad[3];
    int32_t leg1_expiry;
    int32_t leg2_expiry;
};
static_assert(sizeof(SPD_LIST_KEY) == 40);
struct SPD_NAME_KEY {  // keys 18034 and 21018
    char instrument[7];
    char symbol[11];
    // As wide as cc_name but two bytes narrower than spread_name, so a spread name fits with its
    // NUL up to 15 characters.
    char name[16];
};
static_assert(sizeof(SPD_NAME_KEY) == 34);

// OTC market-by-price data per asset (record 10020).
struct LDB_OTC_LEVEL {
    // By index those are values 0, 1, 2, 4 and 5; index 3, at offset 12, is not returned.
    int32_t values[6];  // the reader returns those at 0, 4, 8, 16 and 20
};
static_assert(sizeof(LDB_OTC_LEVEL) == 24);
struct ldb_otcmbp_info {
    int32_t asset_token;
    char instrument_name[7];
    char symbol[11];
    // Brings the header to 4 + 7 + 11 + 18 = 40 bytes; ten levels of 24 then give 280.
    char reserved[18];
    LDB_OTC_LEVEL levels[10];
};
static_assert(sizeof(ldb_otcmbp_info) == 280);
static_assert(offsetof(ldb_otcmbp_info, levels) == 40);

// Cross-currency contracts (record 10021).
struct ldb_crosscurrency_info {
    int32_t cc_token;
    int32_t cc_token2;
    int32_t cc_seq;
    char leg1_instrument[7];
    char leg1_symbol[11];
    char reserved1[2];
    int32_t leg1_expiry;
    int32_t leg1_strike;
    char leg1_option_type[3];
    // Starts at the odd offset 43, because leg1_option_type has no filler after it. The legs carry
    // no series or ca_level, unlike those of a spread contract.
    char leg2_instrument[7];
    char leg2_symbol[11];
    char reserved2[3];
    int32_t leg2_expiry;
    int32_t leg2_strike;
    char leg2_option_type[3];
    char cc_name[16];
    char cc_symbol[13];
};
static_assert(sizeof(ldb_crosscurrency_info) == 104);
static_assert(offsetof(ldb_crosscurrency_info, leg2_instrument) == 43 && offsetof(ldb_crosscurrency_info, leg2_expiry) == 64);
static_assert(offsetof(ldb_crosscurrency_info, cc_name) == 75 && offsetof(ldb_crosscurrency_info, cc_symbol) == 91);

// Has a single symbol where SPD_LIST_KEY has one for each leg, so the two list keys differ in
// size, 28 against 40 bytes, and are not interchangeable.
struct CC_LIST_KEY {  // key 21017
    char instrument[7];
    char symbol[11];
    char pad[2];
    int32_t expiry1;
    int32_t expiry2;
};
static_assert(sizeof(CC_LIST_KEY) == 28);
