// The records of a user database ("User" and the user id): one user's orders,
// trades, messages, positions, portfolios and settings for one market. Texts
// are NUL-terminated inside their fixed widths; integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Record-type numbers of the user dictionary --------------------------
enum : int32_t {
    REC_USR_MESSAGE = 10000,
    REC_USR_MSGFILTER = 10001,  // kept in the dictionary; no operation uses it
    REC_USR_PORTF = 10002,
    REC_USR_DIVIRATE = 10003,
    REC_USR_SHORTDESC = 10004,
    REC_USR_WATCH_COMPOSITION = 10005,
    REC_USR_WATCH_RECORD = 10006,
    REC_USR_LOGON = 10007,
    REC_USR_ORDER = 10008,
    REC_USR_TMP_ORDER = 10009,
    REC_USR_SPD_ORDER = 10010,
    REC_USR_EXPL = 10011,
    REC_USR_GVUP = 10012,
    REC_USR_OPNP = 10013,
    REC_USR_ORD_DEFAULT = 10014,
    REC_USR_ORD_ENT_LIM = 10015,
    REC_USR_PRICE_LIMIT = 10016,
    REC_USR_CM_MKT = 10017,
    REC_USR_OPNP_PRO = 10018,
    REC_USR_SUOQL = 10019,
    REC_USR_SUOQL_TOTALS = 10020,
    REC_USR_SEQUENCE = 10021,
    REC_USR_AUCTION_ORDER = 10022,
    REC_USR_ASSETVOLFORINTRATE = 10023,
    REC_USR_NETPOS = 10024,
    REC_USR_TRANSACTION_COST = 10025,
    REC_USR_UNIQUE_SEQ = 10026,
};

// ---- Key numbers ----------------------------------------------------------
enum : int32_t {
    KEY_MSG_TIME = 24,
    KEY_MSG_TRANSACTION_CODE = 25,
    KEY_MSG_HOST_SEQUENCE = 27,
    KEY_MSG_STREAM_SEQUENCE = 29,
    KEY_PORTF_NAME_TOKEN = 2006,
    KEY_PORTF_NAME = 2007,
    KEY_PORTF_UPDATE_TIME = 2008,
    KEY_DIVIRATE_TOKEN = 3003,
    KEY_SHORTDESC_TEXT = 4003,
    KEY_SHORTDESC_TOKEN = 4004,
    KEY_SHORTDESC_MKT_TOKEN = 4005,
    KEY_WATCH_COMPOSITION = 5006,
    KEY_WATCH_RECORD = 6041,
    KEY_ORD_OUTSTANDING = 8064,
    KEY_ORD_INDEX_B = 8065,
    KEY_ORD_ACTIVITY = 8066,
    KEY_ORD_PREV_TRADES = 8067,
    KEY_ORD_INDEX_G = 8068,
    KEY_ORD_STOP_LOSS = 8069,
    KEY_ORD_FILL = 8070,
    KEY_ORD_CM_OUTSTANDING = 8071,
    KEY_ORD_INDEX_L = 8072,
    KEY_ORD_ROW_KIND = 8073,
    KEY_ORD_KIND_ACC_PART = 8074,
    KEY_ORD_KIND_PRO_ACC = 8075,
    KEY_ORD_KIND_STATUS_FILL = 8076,
    KEY_TMP_INDEX_B = 9065,
    KEY_SPD_CONTRACTS = 10088,
    KEY_SPD_ORDER_NUMBER = 10089,
    KEY_SPD_OUTSTANDING = 10090,
    KEY_EXPL_NUMBER = 11021,
    KEY_EXPL_ALL = 11022,
    KEY_EXPL_PRO = 11023,
    KEY_EXPL_ACCOUNT = 11024,
    KEY_GVUP_ORDER_TRADE = 12022,
    KEY_GVUP_STATE = 12023,
    KEY_OPNP_TOKEN_ACC = 13008,
    KEY_ORD_ENT_LIM = 15013,
    KEY_PRICE_LIMIT_INST = 16007,
    KEY_PRICE_LIMIT_INST_SIDE = 16008,
    KEY_CM_MKT_TOKEN = 17008,
    KEY_OPNP_PRO = 18008,
    KEY_SUOQL_SYMBOL = 19005,
    KEY_SEQUENCE = 21003,
    KEY_AUC_OUTSTANDING = 22062,
    KEY_AUC_INDEX_B = 22063,
    KEY_AUC_PREV_TRADES = 22065,
    KEY_AUC_INDEX_G = 22066,
    KEY_AUC_OUTSTANDING_FROM = 22067,
    KEY_AUC_FILL = 22068,
    KEY_AUC_ALL = 22069,
    KEY_AUC_INDEX_L = 22070,
    KEY_ASSETVOL_TYPE_TOKEN = 23006,
    KEY_TRANSACTION_COST_INST = 25017,
};

// Message-area lines of the day (record 10000): the host-message formatter's
// record (MSG_AREA_RECORD). Texts are NUL-terminated; integers in PC order.
struct ldb_message_info {
    int32_t message_time;         // the header's exchange time
    uint32_t host_sequence_low;   // both words all ones: no host sequence
    uint32_t host_sequence_high;
    char category[4];             // three letters: the message key of the online filters
    char symbol[11];
    char series[3];
    char member_id[6];            // addressed member, or the trigger message's 5 characters
    int16_t transaction_code;     // key 25
    int16_t line_count;           // at most 4
    char lines[4][151];           // at most 150 characters each
    char copy_flag;               // left to the order and trade host helper
    char instrument_name[7];
    char reserved1[4];
    int32_t expiry_date;
    int32_t price;                // strike price, or a triggered order's price (host units)
    char option_type[3];
    char reserved2[3];
    char account[11];             // read by the offline filter; the formatter leaves it
    char pro_cli[4];
    char reserved3;
    int16_t market_index;
    int16_t stream;  // -1 when the message did not come through the download
    char reserved4[2];
};
static_assert(sizeof(ldb_message_info) == 692);
static_assert(offsetof(ldb_message_info, category) == 12 && offsetof(ldb_message_info, member_id) == 30);
static_assert(offsetof(ldb_message_info, transaction_code) == 36 && offsetof(ldb_message_info, lines) == 40);
static_assert(offsetof(ldb_message_info, instrument_name) == 645 && offsetof(ldb_message_info, expiry_date) == 656);
static_assert(offsetof(ldb_message_info, option_type) == 664 && offsetof(ldb_message_info, account) == 670);
static_assert(offsetof(ldb_message_info, pro_cli) == 681);
static_assert(offsetof(ldb_message_info, market_index) == 686 && offsetof(ldb_message_info, stream) == 688);

// Record 10001 of the dictionary: declared so the file table stays whole.
struct ldb_msgfilter_info {
    char message_key[26];
    char reserved[6];
};
static_assert(sizeof(ldb_msgfilter_info) == 32);

// Portfolio entries (record 10002).
struct ldb_portf_info {
    char portfolio_name[11];
    char kind;  // 'E' exchange, 'U' user
    int32_t token;
    int16_t market_type;
    char reserved[2];
    int32_t update_time;
};
static_assert(sizeof(ldb_portf_info) == 24);

// Dividend yield and interest rate per contract (record 10003).
struct ldb_divirate_info {
    int32_t token;
    int32_t dividend_yield;  // percent x 100
    int32_t interest_rate;   // percent x 100
};
static_assert(sizeof(ldb_divirate_info) == 12);

// Short descriptors (record 10004).
struct ldb_shortdescriptor_info {
    int32_t token;
    char descriptor[16];
    int16_t market_type;
    char reserved[2];
};
static_assert(sizeof(ldb_shortdescriptor_info) == 24);

// Market watch compositions (record 10005).
struct ldb_watch_composition {
    int16_t watch_number;
    int16_t entry_number;
    int32_t token;
    int16_t entry_type;  // 1 contract, 5 spread, 6 asset, 7 cross-currency
    char reserved[2];
    int32_t first_value;
    int32_t second_value;
};
static_assert(sizeof(ldb_watch_composition) == 20);

// Market watch rows (record 10006).
struct ldb_watch_record {
    int32_t token;
    int16_t entry_type;
    int16_t row_field_6;
    char instrument_name[7];
    char symbol[11];
    char row_text_26[3];
    char row_text_29[3];
    int32_t expiry;
    int32_t strike;
    int16_t row_field_40;
    char row_flags[4];
    char reserved1[2];
    int32_t row_numbers_48[9];
    int16_t row_field_84;
    char reserved2[2];
    int16_t row_field_88;
    char reserved3[2];
    int32_t row_numbers_92[4];
    char reserved4[4];
    double row_value_112;
    double row_value_120;
    int16_t row_field_128;
    char reserved5[6];
    double row_value_136;
    int32_t row_number_144;
    char reserved6[12];
    int32_t value;      // entry types 5 and 7 only
    char text[16];      // entry types 5 and 7 only
    char reserved7[4];
};
static_assert(sizeof(ldb_watch_record) == 184);
static_assert(offsetof(ldb_watch_record, row_numbers_48) == 48 && offsetof(ldb_watch_record, row_numbers_92) == 92);
static_assert(offsetof(ldb_watch_record, row_value_136) == 136 && offsetof(ldb_watch_record, value) == 160);

struct WATCH_RECORD_KEY {  // key 6041
    int32_t token;
    int16_t entry_type;
    char pad[2];
    int32_t value;
};
static_assert(sizeof(WATCH_RECORD_KEY) == 12);

// The user logon record (record 10007): one per user database. The verifier
// is the text LDB_PASSWORD_VERIFIER_CHARS long made by PasswordVerifier.h.
struct ldb_user_logon_info {
    char reserved1[8];
    char update_status;  // 'Y' new day, 'N' host notice, 0 new record
    char reserved2[3];
    int32_t last_update_time;
    int16_t status_flag;
    char reserved3;
    char password_verifier[101];
};
static_assert(sizeof(ldb_user_logon_info) == 120);
static_assert(offsetof(ldb_user_logon_info, status_flag) == 16 && offsetof(ldb_user_logon_info, password_verifier) == 19);

// The fields the order record and the auction order record share, offsets
// 0 to 291. Written once so the two layouts cannot drift apart.
#define LDB_ORDER_COMMON_FIELDS                                                                              \
    int16_t status;                                                                                          \
    int16_t row_kind; /* 0 superseded version, 1 current version, 2 fill row */                              \
    char reserved_4[4];                                                                                      \
    double order_number;                                                                                     \
    char instrument_name[7];                                                                                 \
    char symbol[11];                                                                                         \
    char series[3];                                                                                          \
    char reserved_37[3];                                                                                     \
    int32_t expiry_date;                                                                                     \
    int32_t strike_price;                                                                                    \
    char option_type[3];                                                                                     \
    char reserved_51;                                                                                        \
    int16_t ca_level;                                                                                        \
    int16_t auction_number; /* auction records: the auction number */                                        \
    int32_t disclosed_quantity;                                                                              \
    int32_t disclosed_quantity_remaining;                                                                    \
    int32_t quantity_remaining;                                                                              \
    int32_t quantity;                                                                                        \
    int32_t signed_price; /* negated for a buy */                                                            \
    int32_t signed_trigger_price;                                                                            \
    int32_t good_till_date;                                                                                  \
    int32_t minimum_fill_quantity;                                                                           \
    char broker_id[6];                                                                                       \
    uint8_t confirmation_flag;                                                                               \
    char reserved_95;                                                                                        \
    int16_t buy_sell;                                                                                        \
    int16_t pro_client;                                                                                      \
    char account_number[11];                                                                                 \
    char reserved_111;                                                                                       \
    char yes_no_flag;                                                                                        \
    char reserved_113;                                                                                       \
    int16_t book_type;                                                                                       \
    int16_t market_type;                                                                                     \
    char reserved_118[2];                                                                                    \
    int32_t entry_time;                                                                                      \
    int32_t activity_time;                                                                                   \
    char remarks[26];                                                                                        \
    char open_close;                                                                                         \
    char participant_code[13];                                                                               \
    char confirmation_char_168;                                                                              \
    char reserved_169;                                                                                       \
    int16_t order_key_part;                                                                                  \
    int16_t settlement_period;                                                                               \
    char cover_uncover;                                                                                      \
    char giveup_state;                                                                                       \
    int32_t fill_number;                                                                                     \
    int32_t fill_quantity;                                                                                   \
    int32_t fill_price;                                                                                      \
    char activity_code[3];                                                                                   \
    char reserved_191;                                                                                       \
    int32_t fill_time;                                                                                       \
    char reserved_196[4];                                                                                    \
    int64_t fill_value_200;                                                                                  \
    char counter_broker_id[6];                                                                               \
    char reserved_214[11];                                                                                   \
    char buy_participant_code[13];                                                                           \
    char sell_participant_code[13];                                                                          \
    char trade_version_flag;                                                                                 \
    int32_t confirmation_value_252;                                                                          \
    char all_or_none;                                                                                        \
    char validity;                                                                                           \
    char price_kind;                                                                                         \
    char reserved_259;                                                                                       \
    int16_t branch_number;                                                                                   \
    char reserved_262[2];                                                                                    \
    int32_t sort_price;                                                                                      \
    int32_t user_id;                                                                                         \
    char reserved_272[12];                                                                                   \
    int32_t version_time;                                                                                    \
    int16_t trade_type; /* trade rows: 1 regular lot, 2 a leg of a spread order */                       \
    int16_t confirmation_value_290;

// Orders and trades (record 10008); the temporary order record 10009 has
// the same layout.
struct ldb_order_info {
    LDB_ORDER_COMMON_FIELDS
    char pan[11];
    char reserved_303;
    uint8_t confirmation_value_304[8];
};
static_assert(sizeof(ldb_order_info) == 312);
static_assert(offsetof(ldb_order_info, order_number) == 8 && offsetof(ldb_order_info, ca_level) == 52);
static_assert(offsetof(ldb_order_info, broker_id) == 88 && offsetof(ldb_order_info, buy_sell) == 96);
static_assert(offsetof(ldb_order_info, account_number) == 100 && offsetof(ldb_order_info, book_type) == 114);
static_assert(offsetof(ldb_order_info, entry_time) == 120 && offsetof(ldb_order_info, open_close) == 154);
static_assert(offsetof(ldb_order_info, participant_code) == 155 && offsetof(ldb_order_info, order_key_part) == 170);
static_assert(offsetof(ldb_order_info, fill_number) == 176 && offsetof(ldb_order_info, activity_code) == 188);
static_assert(offsetof(ldb_order_info, fill_time) == 192 && offsetof(ldb_order_info, fill_value_200) == 200);
static_assert(offsetof(ldb_order_info, buy_participant_code) == 225 && offsetof(ldb_order_info, trade_version_flag) == 251);
static_assert(offsetof(ldb_order_info, all_or_none) == 256 && offsetof(ldb_order_info, sort_price) == 264);
static_assert(offsetof(ldb_order_info, version_time) == 284 && offsetof(ldb_order_info, pan) == 292);
static_assert(offsetof(ldb_order_info, trade_type) == 288);
using ldb_tmp_order_info = ldb_order_info;

// Auction orders and trades (record 10022): the first 296 bytes of the
// order record, so slips can print them as order records.
struct ldb_auction_order_info {
    LDB_ORDER_COMMON_FIELDS
    char pan[4];
};
static_assert(sizeof(ldb_auction_order_info) == 296);
static_assert(offsetof(ldb_auction_order_info, sort_price) == 264 && offsetof(ldb_auction_order_info, trade_type) == 288);

// The outstanding-order criteria block, the value of keys 8064 and 22062.
struct ORDER_CRITERIA_KEY {
    char instrument_name[7];
    char symbol[11];
    char series[3];
    char zero4[4];
    char pad;
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[3];
    char pad2;
    int16_t ca_level;
    int16_t buy_sell;
    int32_t signed_price;
    int32_t activity_time;
    int16_t auction_number;  // auction records; 0 for the derivatives book
    int16_t book_type;
};
static_assert(sizeof(ORDER_CRITERIA_KEY) == 56);
static_assert(offsetof(ORDER_CRITERIA_KEY, expiry_date) == 28 && offsetof(ORDER_CRITERIA_KEY, book_type) == 54);

struct ORDER_INDEX_B_KEY {  // key 8065 (and 9065)
    double order_number;
    int16_t row_kind;
    char pad[2];
    int32_t fill_time;
    int32_t fill_number;
    char reserved[4];
};
static_assert(sizeof(ORDER_INDEX_B_KEY) == 24);

struct ORDER_STOP_LOSS_KEY {  // key 8069
    char instrument_name[7];
    char symbol[11];
    char series[3];
    char pad1[3];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[3];
    char pad2;
    int16_t ca_level;
    int16_t book_type;
    int16_t buy_sell;
    char pad3[2];
    int32_t signed_trigger_price;
    int32_t activity_time;
    char pad4[4];
    double order_number;
    int16_t order_key_part;
    char pad5[6];
};
static_assert(sizeof(ORDER_STOP_LOSS_KEY) == 72);
static_assert(offsetof(ORDER_STOP_LOSS_KEY, signed_trigger_price) == 44 && offsetof(ORDER_STOP_LOSS_KEY, order_number) == 56);

// Spread and multi-leg orders and trades (record 10010).
struct LDB_SPD_LEG_FIGURES {  // per leg, from the corporate-action level on
    int16_t ca_level;
    char pad[2];
    int32_t quantity1;
    int32_t quantity2;
    int32_t remaining_quantity;
    int32_t order_quantity;
    int32_t filled_quantity;
    int32_t leg_price;      // negated for a buy
    int32_t capped_quantity;
    int32_t trigger_price;  // leg 1, stop-loss book only
    int16_t buy_sell;
    char open_close;
    char cover_flag;
    char leg_char;
    char price_kind;
    char pad2[2];
};
static_assert(sizeof(LDB_SPD_LEG_FIGURES) == 44);

struct ldb_spd_order_info {
    int16_t activity;
    int16_t current_flag;
    char reserved1[4];
    double order_number;
    int16_t order_kind;  // 1 spread, 2 two-leg, 3 three-leg
    char leg1_instrument[7];
    char leg1_symbol[11];
    int32_t leg1_expiry;
    int32_t leg1_strike;
    char leg1_option_type[3];
    char reserved2;
    LDB_SPD_LEG_FIGURES leg1;
    int32_t leg1_last_fill_number;
    int32_t leg1_last_fill_quantity;
    char leg2_instrument[7];
    char leg2_symbol[11];
    char reserved3[2];
    int32_t leg2_expiry;
    int32_t leg2_strike;
    char leg2_option_type[3];
    char reserved4;
    LDB_SPD_LEG_FIGURES leg2;
    int32_t leg2_last_fill_number;
    int32_t leg2_last_fill_quantity;
    char leg3_instrument[7];
    char leg3_symbol[11];
    char reserved5[2];
    int32_t leg3_expiry;
    int32_t leg3_strike;
    char leg3_option_type[3];
    char reserved6;
    LDB_SPD_LEG_FIGURES leg3;
    int32_t price_difference;
    char activity_code[3];
    char reserved7[5];
    char broker_id[6];
    int16_t order_field_a;
    int16_t order_field_b;
    char account_number[11];
    char participant[13];
    char yes_no_flag;
    char reserved8;
    int16_t book_type;
    int16_t market_type;
    int32_t entry_time;
    int32_t activity_time;
    char remarks[25];
    char reserved9;
    int16_t order_field_c;
    char flag_char;
    char duration;
    char reserved10[2];
    int32_t confirmation_time;
    int16_t order_type;
    char user_text[11];
    char reserved11[7];
    uint8_t host_stamp[8];
};
static_assert(sizeof(ldb_spd_order_info) == 384);
static_assert(offsetof(ldb_spd_order_info, leg1_instrument) == 18 && offsetof(ldb_spd_order_info, leg1_expiry) == 36);
static_assert(offsetof(ldb_spd_order_info, leg1) == 48 && offsetof(ldb_spd_order_info, leg1_last_fill_number) == 92);
static_assert(offsetof(ldb_spd_order_info, leg2_instrument) == 100 && offsetof(ldb_spd_order_info, leg2_expiry) == 120);
static_assert(offsetof(ldb_spd_order_info, leg2) == 132 && offsetof(ldb_spd_order_info, leg2_last_fill_number) == 176);
static_assert(offsetof(ldb_spd_order_info, leg3_instrument) == 184 && offsetof(ldb_spd_order_info, leg3_expiry) == 204);
static_assert(offsetof(ldb_spd_order_info, leg3) == 216 && offsetof(ldb_spd_order_info, price_difference) == 260);
static_assert(offsetof(ldb_spd_order_info, broker_id) == 272 && offsetof(ldb_spd_order_info, account_number) == 282);
static_assert(offsetof(ldb_spd_order_info, book_type) == 308 && offsetof(ldb_spd_order_info, remarks) == 320);
static_assert(offsetof(ldb_spd_order_info, order_field_c) == 346 && offsetof(ldb_spd_order_info, confirmation_time) == 352);
static_assert(offsetof(ldb_spd_order_info, user_text) == 358 && offsetof(ldb_spd_order_info, host_stamp) == 376);

// Exercise and position-liquidation requests (record 10011), as the host's
// confirmations fill them. Key 11021 is the request number alone; the
// request's chain is read on key 11022 {row kind, type, number}.
struct ldb_expl_info {
    double request_number;
    int16_t row_kind;   // 1 the request's current record, 0 superseded by a later confirmation
    char request_type;  // 'E' exercise, 'P' position liquidation
    char reserved1;
    int32_t request_time;      // the request's entry time (exchange time)
    int32_t last_update_time;  // the confirmation's log time
    int32_t quantity;
    int32_t token;
    int16_t request_status;   // 1 entered, 2 modified, 3 cancelled
    int16_t request_value_a;  // market type
    int16_t request_value_b;  // Pro/Cli as on the wire: 2 own account, 1 client
    int16_t branch_id;
    int16_t reserved2;
    int16_t request_value_d;  // exercise type: 1 exercise, 2 do not exercise
    char market_code[2];      // "0" and a NUL
    char participant[13];
    char account_number[11];
    char broker_id[6];  // the trading member id
    char remarks[31];
    char reserved3[3];
    int16_t user_id;
    char reserved4[4];
};
static_assert(sizeof(ldb_expl_info) == 112);
static_assert(offsetof(ldb_expl_info, row_kind) == 8 && offsetof(ldb_expl_info, request_type) == 10);
static_assert(offsetof(ldb_expl_info, request_time) == 12 && offsetof(ldb_expl_info, last_update_time) == 16);
static_assert(offsetof(ldb_expl_info, quantity) == 20 && offsetof(ldb_expl_info, token) == 24);
static_assert(offsetof(ldb_expl_info, request_status) == 28 && offsetof(ldb_expl_info, request_value_a) == 30);
static_assert(offsetof(ldb_expl_info, request_value_b) == 32 && offsetof(ldb_expl_info, branch_id) == 34);
static_assert(offsetof(ldb_expl_info, request_value_d) == 38 && offsetof(ldb_expl_info, market_code) == 40);
static_assert(offsetof(ldb_expl_info, participant) == 42 && offsetof(ldb_expl_info, account_number) == 55);
static_assert(offsetof(ldb_expl_info, broker_id) == 66 && offsetof(ldb_expl_info, remarks) == 72);
static_assert(offsetof(ldb_expl_info, reserved3) == 103 && offsetof(ldb_expl_info, user_id) == 106);

// Give-up trades (record 10012).
struct ldb_gvup_info {
    double order_number;
    int32_t trade_number;
    char instrument_name[7];
    char symbol[11];
    char reserved1[2];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[3];
    char in_process;  // 1 while an approval or rejection is under way
    int16_t ca_level;  // corporate-action level
    int16_t buy_sell;
    int32_t trade_quantity;
    int32_t trade_price;
    char broker_id[6];
    int16_t trade_state;
    int32_t list_value;
    char flag_character;  // sent back to the host unchanged
    char cover_uncover;
    char open_close;
    char participant[13];
    char giveup_state;  // 'P' pending, 'A' approved, 'R' rejected
    char record_flag;   // 'N', or 'Y' for a record written from a cancelled participant trade
    char reserved4[2];
};
static_assert(sizeof(ldb_gvup_info) == 88);
static_assert(offsetof(ldb_gvup_info, flag_character) == 68 && offsetof(ldb_gvup_info, record_flag) == 85);
static_assert(offsetof(ldb_gvup_info, in_process) == 43 && offsetof(ldb_gvup_info, buy_sell) == 46);
static_assert(offsetof(ldb_gvup_info, trade_state) == 62 && offsetof(ldb_gvup_info, participant) == 71);
static_assert(offsetof(ldb_gvup_info, giveup_state) == 84 && offsetof(ldb_gvup_info, ca_level) == 44);
static_assert(offsetof(ldb_gvup_info, cover_uncover) == 69 && offsetof(ldb_gvup_info, open_close) == 70);

struct GVUP_ORDER_TRADE_KEY {  // key 12022
    double order_number;
    int32_t trade_number;
    char flag;
    char pad[3];
};
static_assert(sizeof(GVUP_ORDER_TRADE_KEY) == 16);

// Open positions (record 10013).
struct ldb_opnp_info {
    char account_number[12];
    int32_t bought_to_open;
    int32_t bought_to_close;
    int32_t sold_to_open;
    int32_t sold_to_close;
    int32_t reserved1;
    double market_price;  // rupees, as written in the position file
    int32_t token;
    int32_t reserved2;
};
static_assert(sizeof(ldb_opnp_info) == 48);
static_assert(offsetof(ldb_opnp_info, market_price) == 32 && offsetof(ldb_opnp_info, token) == 40);

struct OPNP_TOKEN_ACC_KEY {  // key 13008
    int32_t token;
    char account_number[12];
};
static_assert(sizeof(OPNP_TOKEN_ACC_KEY) == 16);

// Order-entry defaults (record 10014): the first record is the only one.
struct ldb_ord_default_info {
    char default_quantity[10];
    char remarks[25];
    char reserved1;
    int16_t quantity_mode;
    int16_t market_type;
    int16_t pro_client;
    char account_number[11];
    char reserved2;
};
static_assert(sizeof(ldb_ord_default_info) == 54);
static_assert(offsetof(ldb_ord_default_info, quantity_mode) == 36 && offsetof(ldb_ord_default_info, account_number) == 42);

// Order-entry limits per contract (record 10015).
struct ldb_ord_ent_lim {
    char instrument_name[7];
    char symbol[11];
    char reserved1[6];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[3];
    char reserved2;
    int32_t base_price;
    int32_t buy_min_price;
    int32_t buy_max_price;
    int32_t sell_min_price;
    int32_t sell_max_price;
    int16_t check_limit;
    char reserved3[2];
};
static_assert(sizeof(ldb_ord_ent_lim) == 60);
static_assert(offsetof(ldb_ord_ent_lim, expiry_date) == 24 && offsetof(ldb_ord_ent_lim, check_limit) == 56);

struct ORD_ENT_LIM_KEY {  // key 15013
    char instrument_name[7];
    char symbol[11];
    char pad[2];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[3];
    char pad2;
};
static_assert(sizeof(ORD_ENT_LIM_KEY) == 32);

// User price limits per instrument and side (record 10016).
struct ldb_user_price_limit {
    char instrument_name[7];
    char side;           // 'O' both, 'B' buy, 'S' sell
    char absolute_flag;  // 'Y' prices, 'N' percentages
    char reserved1[3];
    int32_t minimum;
    int32_t maximum;
    int16_t check_limit;
    char last_set;
    char reserved2;
};
static_assert(sizeof(ldb_user_price_limit) == 24);

// Capital-market market information (record 10017).
struct ldb_cm_mkt_info {
    char text_0[7];
    char text_7[11];
    char reserved[2];
    int32_t value_20;
    int32_t value_24;
    int32_t token;
    int32_t value_32;
    char text_36[4];
    int32_t value_40;
};
static_assert(sizeof(ldb_cm_mkt_info) == 44);
static_assert(offsetof(ldb_cm_mkt_info, token) == 28);

// Proprietary open positions (record 10018); moved whole. The key fields
// lead the record in the order of their key value.
struct ldb_opnp_pro_info {
    int32_t token;
    char text_4[14];
    int16_t value_18;
    char text_20[16];
    int32_t bought_quantity;
    int32_t sold_quantity;
    char bought_value[16];  // rupees as a decimal text
    char sold_value[16];
};
static_assert(sizeof(ldb_opnp_pro_info) == 76);
static_assert(offsetof(ldb_opnp_pro_info, bought_quantity) == 36 && offsetof(ldb_opnp_pro_info, sold_value) == 60);
static_assert(offsetof(ldb_opnp_pro_info, value_18) == 18 && offsetof(ldb_opnp_pro_info, text_20) == 20);

// SUOQL quantities per symbol (record 10019) and their totals (10020).
struct ldb_suoql_info {
    char symbol[11];
    char reserved;
    int32_t quantity1;
    int32_t quantity2;
    int32_t quantity3;
    int32_t quantity4;
};
static_assert(sizeof(ldb_suoql_info) == 28);
struct ldb_suoql_totals {
    int32_t value1;
    int32_t value2;
};
static_assert(sizeof(ldb_suoql_totals) == 8);

// Host sequence numbers of the capital-market stream (record 10021).
struct ldb_sequence_info {
    int32_t value1;  // key 21003
    int32_t value2;
};
static_assert(sizeof(ldb_sequence_info) == 8);

// The user's option-pricing settings (record 10023, key 23006 = kind and
// asset token): the pricing model, whether the exchange's or the user's
// volatility, foreign and domestic rates apply, the user's domestic rate, and
// one row per asset with the user's volatility and foreign rate.
// Volatilities are percent x 10,000, rates percent x 100.
struct ldb_assetvolforintrate_info {
    char kind;    // a VolIntRateKind
    char choice;  // a VolIntRateChoice; blank in asset rows
    char reserved[2];
    int32_t asset_token;           // asset rows; 0 in the setting rows
    int32_t custom_volatility;     // asset rows
    int32_t custom_foreign_rate;   // asset rows
    int32_t custom_domestic_rate;  // the domestic-rate row
};
static_assert(sizeof(ldb_assetvolforintrate_info) == 20);
static_assert(offsetof(ldb_assetvolforintrate_info, custom_volatility) == 8 &&
              offsetof(ldb_assetvolforintrate_info, custom_domestic_rate) == 16);

// The rows of ldb_assetvolforintrate_info: one each of the model, the three
// sources and the domestic rate, one per asset.
enum VolIntRateKind : char {
    kVolRowModel = '1',
    kVolRowVolatility = '2',
    kVolRowDomesticRate = '3',
    kVolRowAsset = '4',
    kVolRowForeignRate = '5',
};
// The choices a row holds: a model letter, or whose value applies.
enum VolIntRateChoice : char {
    kModelBlackScholes = 'B',
    kModelGarmanKohlhagen = 'G',
    kModelBlack76 = 'K',  // also any other letter
    kChoiceExchange = 'E',
    kChoiceCustom = 'U',
    kChoiceBlank = ' ',
};

// Cumulative net positions (record 10024): the positions carried from earlier
// days, values in lakhs.
struct ldb_netpos_info {
    char instrument_name[7];
    char symbol[13];
    int32_t expiry_date;  // 14:30 of the expiry day
    int32_t strike_price;  // host units; -1 for futures
    char option_type[3];
    char reserved1;
    int32_t buy_qty;
    char reserved2[4];
    double buy_value;  // lakhs
    int32_t sell_qty;
    char reserved3[4];
    double sell_value;  // lakhs
    int32_t user_id;
    int16_t branch_id;
    int16_t pro_client;  // 1 client, 2 proprietary
    char account_number[11];
    char participant[13];
};
static_assert(sizeof(ldb_netpos_info) == 96);
static_assert(offsetof(ldb_netpos_info, buy_value) == 40 && offsetof(ldb_netpos_info, sell_value) == 56);
static_assert(offsetof(ldb_netpos_info, pro_client) == 70 && offsetof(ldb_netpos_info, participant) == 83);

// Transaction costs per instrument (record 10025): rows PRO BUY, PRO SELL,
// CLI BUY, CLI SELL; columns STT, stamp duty, transaction charges, total.
struct ldb_transaction_cost_inst {
    char instrument_name[8];
    double rates[4][4];  // [TransactionCostRow][TransactionCostColumn], percent
};
static_assert(sizeof(ldb_transaction_cost_inst) == 136);
enum TransactionCostRow : int { kCostProBuy = 0, kCostProSell, kCostCliBuy, kCostCliSell, kCostRows };
enum TransactionCostColumn : int { kCostStt = 0, kCostStampDuty, kCostCharges, kCostTotal, kCostColumns };

// The last request number used (record 10026).
struct ldb_unique_seq_info {
    int32_t value;
};
static_assert(sizeof(ldb_unique_seq_info) == 4);
