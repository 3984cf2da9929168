#include "localdb/Dictionaries.h"

#include <cstddef>

#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"

using platform::dbengine::Dictionary;
using platform::dbengine::Durability;
using platform::dbengine::FieldType;

// Layout decisions, in one place:
// - Common dictionary: the master-data files hold numbers that no
//   initialiser names; the day data (market information, spread market by
//   price, open interest, index values, OTC market by price, buy-back) sits
//   in the data files 2, 4, 9, 11, 16 and 20 that the new-day emptier and the
//   day-table emptier name, and every other number they name is a key file
//   (emptying a key file only rebuilds it from its data). The three report
//   files (6 to 8, keys 31 to 33) hold no record type of this dictionary.
// - User dictionary: record 10000 + i in data file i (i up to 23), key files
//   from 24 on in record order, the net positions in 100/101, transaction
//   costs in 103/104 and the unique sequence number in 105. Key files that
//   the file list carries without a key of their own stay empty.
// - Key 2068 (the contract's "pair of integers") is expiry date and strike.
// - Key 8067 (previous trades): contract, CA level, market type, buy/sell,
//   row kind, fill time, fill number, auction number (0 in order records). Key 8071 (capital-market outstanding
//   orders): symbol, series, buy/sell, signed price, activity time, book
//   type, row kind, order number, status.
// - Key 10090 (spread outstanding orders): the two leg contracts of 10088,
//   then current flag, activity code, book type, leg-1 buy/sell and activity
//   time (76 bytes). Keys 11022-11024 of the exercise requests: (row kind,
//   request type, number), (row kind, account, number), (account, row kind,
//   number). Key 12022's one-character flag is the give-up record's byte 43;
//   key 12023 is (give-up state, order number). The message record's
//   transaction code (key 25) is at offset 36, where the formatter writes it.
// - The temporary order record carries one key, 9065, like the order's 8065.
// - The user logon record (10007) and the record 10001 carry no key.

namespace localdb {
namespace {

// Fills one dictionary; each file, field and key is one line below.
class Builder {
public:
    explicit Builder(Dictionary& d) : d_(d) {}
    Builder& Data(int16_t n, const char* name, Durability dur = Durability::MetaNoSync) {
        d_.AddDataFile(n, name, dur);
        return *this;
    }
    Builder& KeyFile(int16_t n, const char* name) {
        d_.AddKeyFile(n, name);
        return *this;
    }
    Builder& Rec(int32_t type, uint32_t size, int16_t file) {
        rec_ = type;
        d_.AddRecord(type, size, file);
        return *this;
    }
    Builder& Text(const char* name, uint32_t off, uint32_t size) { return Field(name, off, FieldType::Text, size); }
    Builder& Bytes(const char* name, uint32_t off, uint32_t size) { return Field(name, off, FieldType::Bytes, size); }
    Builder& I16(const char* name, uint32_t off) { return Field(name, off, FieldType::Int16, 2); }
    Builder& I32(const char* name, uint32_t off) { return Field(name, off, FieldType::Int32, 4); }
    Builder& F64(const char* name, uint32_t off) { return Field(name, off, FieldType::Double, 8); }
    Builder& Key(int32_t number, int16_t file, bool unique, std::vector<std::string> fields) {
        d_.AddKey(number, rec_, file, unique, fields);
        return *this;
    }

private:
    Builder& Field(const char* name, uint32_t off, FieldType t, uint32_t size) {
        d_.AddField(rec_, name, off, t, size);
        return *this;
    }
    Dictionary& d_;
    int32_t rec_ = 0;
};

// The contract part shared by the order keys: instrument, symbol, series,
// expiry, strike, option type, CA level.
void OrderContractFields(Builder& b) {
    b.Text("instrument_name", 16, 7).Text("symbol", 23, 11).Text("series", 34, 3).I32("expiry_date", 40)
        .I32("strike_price", 44).Text("option_type", 48, 3).I16("ca_level", 52);
}

// Fields of the order and auction order records (same offsets).
void OrderFields(Builder& b) {
    OrderContractFields(b);
    b.I16("status", 0).I16("row_kind", 2).Bytes("zero4", 4, 4).F64("order_number", 8).I16("auction_number", 54)
        .I32("signed_price", 72).I32("signed_trigger_price", 76).I16("buy_sell", 96).I16("pro_client", 98)
        .Text("account_number", 100, 11).I16("book_type", 114).I16("market_type", 116).I32("activity_time", 124)
        .Text("participant_code", 155, 13).I16("order_key_part", 170).I32("fill_number", 176)
        .I32("fill_time", 192);
}

const std::vector<std::string> kContract = {"instrument_name", "symbol", "series", "expiry_date",
                                            "strike_price", "option_type", "ca_level"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> kCriteria = {"instrument_name", "symbol", "series", "zero4", "expiry_date",
                                            "strike_price", "option_type", "ca_level", "buy_sell",
                                            "signed_price", "activity_time", "auction_number", "book_type"};

}  // namespace

Dictionary CommonDictionary() {
    Dictionary d;
    Builder b(d);
    b.Data(COM_FILE_SECURITY, "ldbsec.dat").Data(COM_FILE_INSTRUMENT, "ldbinst.dat")
        .Data(COM_FILE_MARKET, "ldbmkt.dat").Data(COM_FILE_ASSET, "ldbasset.dat")
        .Data(COM_FILE_SPMKT, "ldbSpMkt.dat").Data(COM_FILE_PARTICIPANT, "ldbpar.dat")
        .Data(6, "ldbrpt1.dat").Data(7, "ldbrpt2.dat").Data(8, "ldbrpt3.dat")
        .Data(COM_FILE_OPEN_INTEREST, "ldboi.dat").Data(10, "ldbhilo.dat")
        .Data(COM_FILE_INDEXVALUE, "ldbindexvalue.dat").Data(12, "ldbindex.dat").Data(13, "ldbbcmp.dat")
        .Data(14, "ldbstatus.dat").Data(15, "ldbonoff.dat").Data(COM_FILE_OTC_MBP, "ldbotcmbp.dat")
        .Data(COM_FILE_CLIENT, "ldbclientinfo.dat").Data(COM_FILE_SPDCONTRACT, "ldbspdcontractinfo.dat")
        .Data(COM_FILE_DEBARREDCLI, "ldbdebarredcliinfo.dat").Data(COM_FILE_BUYBACK, "ldbbuyback.dat")
        .Data(COM_FILE_CROSSCURRENCY, "ldbccilmkt.dat").Data(22, "ldbindustry.dat").Data(23, "ldbsector.dat");
    const char* keyFiles[] = {
        "ldbmkt.ke", "ldbmkt.kf", "ldbinst.ka", "ldbinst.kb", "ldbinst.kc",             // 24-28
        "ldbpar.ks", "ldbpar.kt", "ldbrpt1.kx", "ldbrpt2.ky", "ldbrpt3.kz",             // 29-33
        "ldbpar.ku", "ldbindexvalue.ka", "ldbSpMkt.kt", "ldbsec.kep", "ldbsec.kp",      // 34-38
        "ldbsec.kq", "ldbsec.kr", "ldbsec.ku", "ldbsec.kv", "ldbseccompname.kt",         // 39-43
        "ldbsym.kt", "ldbasset.kp", "ldbasset.kq", "ldbasset.kr", "ldbind.ki",           // 44-48
        "ldbind.kj", "ldbind.kk", "ldbind.kl", "ldboi.ko", "ldbind.kb",                  // 49-53
        "ldbind.kc", "ldbhilo.ka", "ldbclientinfoaccname.ka", "ldbclientinfoacc.kb",     // 54-57
        "ldbspdconttok.kt", "ldbspdcontcomptok.ku", "ldbspdconcomExpDate.kw",            // 58-60
        "ldbspdconttok2.kt", "ldbdebarredclientinfoaccname.ki",                          // 61-62
        "ldbdebarredclientinfoacc.kj", "ldbbuyback.ka", "ldbotcmbp.ka", "ldbccilmkt.ka", // 63-66
        "ldbccilmkt.kb", "ldbccilmkt.kc", "ldbindustry.ka", "ldbsector.ka",              // 67-70
        "ldbsubsector.ka",                                                               // 71
    };
    for (int i = 0; i < int(sizeof keyFiles / sizeof keyFiles[0]); ++i) b.KeyFile(int16_t(24 + i), keyFiles[i]);
    b.Data(72, "ldbsubsector.dat");

    b.Rec(REC_COM_INSTRUMENT, sizeof(ldb_instrument_info), COM_FILE_INSTRUMENT)
        .I32("update_time", 0).I16("instrument_id", 4).Text("instrument_name", 8, 8)
        .Key(KEY_INSTRUMENT_NAME, 26, true, {"instrument_name"})
        .Key(KEY_INSTRUMENT_ID, 27, false, {"instrument_id"})
        .Key(KEY_INSTRUMENT_UPDATE_TIME, 28, false, {"update_time"});
    b.Rec(REC_COM_MARKET, sizeof(ldb_market_info), COM_FILE_MARKET)
        .I32("token", 0).I16("book_type", 4).I16("auction_number", 60)
        .Key(KEY_MKT_TOKEN_BOOK_AUCTION, 24, true, {"token", "book_type", "auction_number"})
        .Key(KEY_MKT_TOKEN, 25, false, {"token"});
    b.Rec(REC_COM_SECURITY, sizeof(ldb_security_info), COM_FILE_SECURITY)
        .I32("token", 0).I32("asset_token", 4).Text("instrument_name", 8, 7).Text("symbol", 15, 11)
        .Text("series", 26, 3).Text("series_extra", 29, 3).I32("expiry_date", 32).I32("strike_price", 36)
        .Text("option_type", 40, 4).I16("ca_level", 44).I32("update_time", 156).Text("contract_name", 189, 26)
        .Text("symbol10", 15, 10)
        .Key(KEY_SEC_TOKEN, 37, true, {"token"})
        .Key(KEY_SEC_UPDATE_TIME, 38, false, {"update_time"})
        .Key(KEY_SEC_CONTRACT_DESC, 39, false,
             {"instrument_name", "symbol", "series", "series_extra", "expiry_date", "strike_price", "option_type",
              "ca_level"})
        .Key(KEY_SEC_ASSET_TOKEN, 40, false, {"asset_token"})
        .Key(KEY_SEC_INT_PAIR, 41, false, {"expiry_date", "strike_price"})
        .Key(KEY_SEC_SYMBOL_EXPIRY_INST, 42, false, {"symbol", "expiry_date", "instrument_name"})
        .Key(KEY_SEC_SYMBOL_SERIES, 42, false, {"symbol", "series"})
        .Key(KEY_SEC_CONTRACT_NAME, 43, false, {"contract_name"})
        .Key(KEY_SEC_SYMBOL, 44, false, {"symbol10"});
    b.Rec(REC_COM_PARTICIPANT, sizeof(ldb_participant_info), COM_FILE_PARTICIPANT)
        .Text("participant_id", 0, 13).I32("update_time", 40).I32("participant_market", 48)
        .Key(KEY_PARTICIPANT_ID, 29, true, {"participant_market", "participant_id"})
        .Key(KEY_PARTICIPANT_TIME, 30, false, {"participant_market", "update_time"});
    b.Rec(REC_COM_INDUSTRY, sizeof(ldb_industry_info), 22)
        .Text("industry_name", 0, 22).Key(KEY_INDUSTRY_NAME, 69, false, {"industry_name"});
    b.Rec(REC_COM_SECTOR, sizeof(ldb_sector_info), 23)
        .Text("industry_name", 0, 22).Text("sector_name", 22, 22)
        .Key(KEY_SECTOR_NAMES, 70, false, {"industry_name", "sector_name"});
    b.Rec(REC_COM_SUBSECTOR, sizeof(ldb_subsector_info), 72)
        .Text("industry_name", 0, 22).Text("sector_name", 22, 22).Text("subsector_name", 44, 24)
        .Key(KEY_SUBSECTOR_NAMES, 71, false, {"industry_name", "sector_name", "subsector_name"});
    b.Rec(REC_COM_HILO, sizeof(ldb_hilo_info), 10).I32("token", 0).Key(KEY_HILO_TOKEN, 55, true, {"token"});
    b.Rec(REC_COM_STATUS, sizeof(ldb_status_info), 14);
    b.Rec(REC_COM_OPEN_INTEREST, sizeof(ldb_oi_info), COM_FILE_OPEN_INTEREST)
        .I32("token", 0).Key(KEY_OI_TOKEN, 52, true, {"token"});
    b.Rec(REC_COM_ASSET, sizeof(ldb_asset_info), COM_FILE_ASSET)
        .I32("update_time", 0).Text("asset_name", 18, 22).I32("asset_token", 44)
        .Key(KEY_ASSET_NAME, 45, false, {"asset_name"})
        .Key(KEY_ASSET_TOKEN, 46, false, {"asset_token"})
        .Key(KEY_ASSET_UPDATE_TIME, 47, false, {"update_time"});
    b.Rec(REC_COM_INDEX, sizeof(ldb_index_info), 12)
        .I32("update_time", 0).I32("index_token", 56).Text("index_name", 62, 22)
        .Key(KEY_INDEX_NAME, 48, false, {"index_name"})
        .Key(KEY_INDEX_TOKEN, 49, false, {"index_token"})
        .Key(KEY_INDEX_UPDATE_TIME, 50, false, {"update_time"});
    b.Rec(REC_COM_BCMP, sizeof(ldb_bcmp_info), 13)
        .Text("bcast_name", 0, 27).Text("changed_name", 27, 11)
        .Key(KEY_BCMP_BCAST_NAME, 53, false, {"bcast_name"})
        .Key(KEY_BCMP_CHANGED_NAME, 54, false, {"changed_name"});
    b.Rec(REC_COM_SPMKT, sizeof(ldb_spmkt_info), COM_FILE_SPMKT)
        .I32("token1", 0).I32("token2", 4).Key(KEY_SPMKT_TOKENS, 36, true, {"token1", "token2"});
    b.Rec(REC_COM_INDEXVALUE, sizeof(ldb_indexvalue_info), COM_FILE_INDEXVALUE)
        .Text("index_name", 0, 24).I32("time", 28)
        // Name then exchange time: one value per index and time, walked in time
        // order within a name. A store made when the key held the name alone
        // carries a descriptor that no longer matches, and the engine rebuilds
        // the key from the data file when it opens it.
        .Key(KEY_INDEXVALUE_NAME, 35, false, {"index_name", "time"});
    b.Rec(REC_COM_ONOFF, sizeof(ldb_onoff_info), 15);
    struct ClientTable {
        int32_t rec;
        int16_t file;
        int32_t accName, accBroker;
        int16_t accNameFile, accBrokerFile;
    };
    const ClientTable clientTables[] = {
        {REC_COM_CLIENT, COM_FILE_CLIENT, KEY_CLIENT_ACC_NAME, KEY_CLIENT_ACC_BROKER, 56, 57},
        {REC_COM_DEBARREDCLI, COM_FILE_DEBARREDCLI, KEY_DEBARRED_ACC_NAME, KEY_DEBARRED_ACC_BROKER, 62, 63},
    };
    for (const ClientTable& t : clientTables) {
        b.Rec(t.rec, sizeof(ldb_client_info), t.file)
            .Text("account_number", 0, 11).Text("client_name", 11, 26).Text("broker_id", 50, 6)
            .Key(t.accName, t.accNameFile, false, {"account_number", "client_name", "broker_id"})
            .Key(t.accBroker, t.accBrokerFile, true, {"account_number", "broker_id"});
    }
    b.Rec(REC_COM_BUYBACK, sizeof(ldb_buyback_info), COM_FILE_BUYBACK)
        .I16("token", 0).Key(KEY_BUYBACK_TOKEN, 64, true, {"token"});
    b.Rec(REC_COM_SPDCONTRACT, sizeof(ldb_spdcontract_info), COM_FILE_SPDCONTRACT)
        .I32("leg1_token", 0).I32("leg2_token", 4).Text("leg1_instrument", 12, 7).Text("leg1_symbol", 19, 11)
        .Bytes("pad3", 33, 3).I32("leg1_expiry", 36).Text("leg2_symbol", 57, 11).I32("leg2_expiry", 72)
        .Text("spread_name", 134, 16)
        .Key(KEY_SPD_LEG_TOKENS, 58, true, {"leg1_token", "leg2_token"})
        .Key(KEY_SPD_LIST, 59, false, {"leg1_instrument", "leg1_symbol", "leg2_symbol", "pad3", "leg1_expiry",
                                       "leg2_expiry"})
        .Key(KEY_SPD_NAME, 60, false, {"leg1_instrument", "leg1_symbol", "spread_name"})
        .Key(KEY_SPD_LEG2_TOKEN, 61, false, {"leg2_token"});
    b.Rec(REC_COM_OTC_MBP, sizeof(ldb_otcmbp_info), COM_FILE_OTC_MBP)
        .I32("asset_token", 0).Key(KEY_OTC_TOKEN, 65, true, {"asset_token"});
    b.Rec(REC_COM_CROSSCURRENCY, sizeof(ldb_crosscurrency_info), COM_FILE_CROSSCURRENCY)
        .I32("cc_token", 0).I32("cc_token2", 4).Text("leg1_instrument", 12, 7).Text("leg1_symbol", 19, 11)
        .I32("leg1_expiry", 32).I32("leg2_expiry", 64).Text("cc_name", 75, 16)
        .Key(KEY_CC_TOKENS, 66, true, {"cc_token", "cc_token2"})
        .Key(KEY_CC_LIST, 67, false, {"leg1_instrument", "leg1_symbol", "leg1_expiry", "leg2_expiry"})
        .Key(KEY_CC_NAME, 68, false, {"leg1_instrument", "leg1_symbol", "cc_name"});
    return d;
}

Dictionary UserDictionary() {
    Dictionary d;
    Builder b(d);
    const Durability synced = Durability::Synced;
    const char* dataFiles[] = {
        "ldbmsg.dat", "ldbmsgfilter.dat", "ldbportf.dat", "ldbimvol.dat", "ldbshortdesc.dat", "ldbwatchcomp.dat",
        "ldbwatchinfo.dat", "ldbuserinfo.dat", "ldbord.dat", "ldbtmpord.dat", "ldbspdord.dat", "ldbexpl.dat",
        "ldbgvup.dat", "ldbopnp.dat", "ldborddef.dat", "ldbordentlim.dat", "ldbordentrylim.dat", "ldbcmmkt.dat",
        "ldbopnppro.dat", "ldbsuoql.dat", "ldbsqltm.dat", "ldbintseqno.dat", "ldbauctionord.dat",
        "ldbassetvolforintrate.dat",
    };
    for (int i = 0; i < 24; ++i) {
        // Orders, trades and sequence numbers must survive a crash whole.
        bool sync = i == 8 || i == 9 || i == 10 || i == 21 || i == 22;
        b.Data(int16_t(i), dataFiles[i], sync ? synced : Durability::MetaNoSync);
    }
    const char* keyFiles[] = {
        "ldbmsg.ka", "ldbmsg.kb", "ldbmsg.kc", "ldbmsg.ke", "ldbmsg.ks", "ldbmsg.kf",                    // 24-29
        "ldbmsgfilter.ka", "ldbportf.kp", "ldbportf.kq", "ldbportf.kr", "ldbimvol.ka",                  // 30-34
        "ldbshortdesc.ka", "ldbshortdesc.kb", "ldbshortdesc.kc", "ldbwatchcompline.km",                 // 35-38
        "ldbwatchcomprecord.kn", "ldbwatchinforecord.ko", "ldbuserinfoflag.ka", "ldbuserinfoseq.kb",    // 39-42
        "ldbord.ka", "ldbord.kb", "ldbord.kc", "ldbord.kd", "ldbord.kg", "ldbord.kh", "ldbord.ki",      // 43-49
        "ldbord.kz", "ldbord.kj", "ldbord.kl", "ldbord.kk", "ldbord.km", "ldbord.kn",                   // 50-55
        "ldbtmp.ka", "ldbtmp.kb", "ldbtmp.kc", "ldbtmp.kd", "ldbtmp.kg", "ldbtmp.kh", "ldbtmp.ki",      // 56-62
        "ldbtmp.kj", "ldbtmp.kz",                                                                       // 63-64
        "ldbspdordinstsymb1.ka", "ldbspdordinstsymb2.ka", "ldbspdordinstsymb12.ka",                     // 65-67
        "ldbspdordnumltstus.ks", "ldbspdordltstusordtyp.ka",                                            // 68-69
        "ldbexpl.ka", "ldbexpl.kb", "ldbexpl.kc", "ldbexpl.kd", "ldbgvup.ka", "ldbgvup.kb", "ldbgvup.kk", // 70-76
        "ldbopnp.ka", "ldbopnp.kb", "ldboel.kc", "ldbordentl.ka", "ldbordentl.kb", "ldbcmmkt.kv",       // 77-82
        "ldbopnppro.ka", "ldbopnppro.kb", "ldbsuoqlsym.ka", "ldbsuoqltmlohi.ka", "ldbseqnolohi.ka",     // 83-87
        "ldbauctionord.ka", "ldbauctionord.kb", "ldbauctionord.kc", "ldbauctionord.kd",                 // 88-91
        "ldbauctionord.kg", "ldbauctionord.ki", "ldbauctionord.kz", "ldbauctionord.kj",                 // 92-95
        "ldbauctionord.kl", "ldbauctionord.km", "ldbassetvolforintrate.ka", "ldbord.ko",               // 96-99
    };
    for (int i = 0; i < int(sizeof keyFiles / sizeof keyFiles[0]); ++i) b.KeyFile(int16_t(24 + i), keyFiles[i]);
    b.Data(USR_FILE_NETPOS, "ldbnetposinfo.dat").KeyFile(USR_FILE_NETPOS_KEY, "ldbnetposinfo.ka")
        .KeyFile(102, "ldbord.kp").Data(USR_FILE_TRANSACTION_COST, "ldbtransactioncostinst.dat")
        .KeyFile(104, "ldbtransactioncostinst.ka").Data(USR_FILE_UNIQUE_SEQ, "ldbseqnoinfo.dat", synced);

    b.Rec(REC_USR_MESSAGE, sizeof(ldb_message_info), 0)
        .I32("message_time", 0).I32("host_sequence_low", 4).I32("host_sequence_high", 8)
        .I16("transaction_code", 36).I16("stream", 688)
        .Key(KEY_MSG_TIME, 24, false, {"message_time"})
        .Key(KEY_MSG_TRANSACTION_CODE, 25, false, {"transaction_code"})
        .Key(KEY_MSG_HOST_SEQUENCE, 27, false, {"host_sequence_high", "host_sequence_low"})
        .Key(KEY_MSG_STREAM_SEQUENCE, 29, false, {"stream", "host_sequence_high", "host_sequence_low"});
    b.Rec(REC_USR_MSGFILTER, sizeof(ldb_msgfilter_info), 1);
    b.Rec(REC_USR_PORTF, sizeof(ldb_portf_info), 2)
        .Text("portfolio_name", 0, 11).I32("token", 12).I32("update_time", 20)
        .Key(KEY_PORTF_NAME_TOKEN, 31, true, {"portfolio_name", "token"})
        .Key(KEY_PORTF_NAME, 32, false, {"portfolio_name"})
        .Key(KEY_PORTF_UPDATE_TIME, 33, false, {"update_time"});
    b.Rec(REC_USR_DIVIRATE, sizeof(ldb_divirate_info), 3)
        .I32("token", 0).Key(KEY_DIVIRATE_TOKEN, 34, true, {"token"});
    b.Rec(REC_USR_SHORTDESC, sizeof(ldb_shortdescriptor_info), 4)
        .I32("token", 0).Text("descriptor", 4, 16).I16("market_type", 20)
        .Key(KEY_SHORTDESC_TEXT, 35, false, {"descriptor"})
        .Key(KEY_SHORTDESC_TOKEN, 36, false, {"token"})
        .Key(KEY_SHORTDESC_MKT_TOKEN, 37, false, {"market_type", "token"});
    b.Rec(REC_USR_WATCH_COMPOSITION, sizeof(ldb_watch_composition), 5)
        .I16("watch_number", 0).I16("entry_number", 2)
        .Key(KEY_WATCH_COMPOSITION, 38, false, {"watch_number", "entry_number"});
    b.Rec(REC_USR_WATCH_RECORD, sizeof(ldb_watch_record), 6)
        .I32("token", 0).I16("entry_type", 4).I32("value", 160)
        .Key(KEY_WATCH_RECORD, 40, false, {"token", "entry_type", "value"});
    b.Rec(REC_USR_LOGON, sizeof(ldb_user_logon_info), 7);

    b.Rec(REC_USR_ORDER, sizeof(ldb_order_info), 8);
    OrderFields(b);
    b.Key(KEY_ORD_OUTSTANDING, 43, false, kCriteria)
        .Key(KEY_ORD_INDEX_B, 44, false, {"order_number", "row_kind", "fill_time", "fill_number"})
        .Key(KEY_ORD_ACTIVITY, 45, false,
             Join(kContract, {"market_type", "order_number", "activity_time", "status", "fill_number"}))
        .Key(KEY_ORD_PREV_TRADES, 46, false,
             Join(kContract, {"market_type", "buy_sell", "row_kind", "fill_time", "fill_number", "auction_number"}))
        .Key(KEY_ORD_INDEX_G, 47, false, Join(kContract, {"market_type", "row_kind"}))
        .Key(KEY_ORD_STOP_LOSS, 48, false,
             Join(kContract, {"book_type", "buy_sell", "signed_trigger_price", "activity_time", "order_number",
                              "order_key_part"}))
        .Key(KEY_ORD_FILL, 49, false, {"fill_number", "row_kind", "fill_time"})
        .Key(KEY_ORD_CM_OUTSTANDING, 50, false,
             {"symbol", "series", "buy_sell", "signed_price", "activity_time", "book_type", "row_kind",
              "order_number", "status"})
        .Key(KEY_ORD_INDEX_L, 51, false, {"fill_number", "row_kind", "buy_sell"})
        .Key(KEY_ORD_ROW_KIND, 52, false, {"row_kind"})
        .Key(KEY_ORD_KIND_ACC_PART, 53, false, {"row_kind", "account_number", "participant_code"})
        .Key(KEY_ORD_KIND_PRO_ACC, 54, false, {"row_kind", "pro_client", "account_number"})
        .Key(KEY_ORD_KIND_STATUS_FILL, 55, false, {"row_kind", "status", "fill_number"});
    b.Rec(REC_USR_TMP_ORDER, sizeof(ldb_order_info), 9)
        .F64("order_number", 8).I16("row_kind", 2).I32("fill_time", 192).I32("fill_number", 176)
        .Key(KEY_TMP_INDEX_B, 56, false, {"order_number", "row_kind", "fill_time", "fill_number"});

    b.Rec(REC_USR_SPD_ORDER, sizeof(ldb_spd_order_info), 10)
        .I16("activity", 0).I16("current_flag", 2).F64("order_number", 8)
        .Text("leg1_instrument", 18, 7).Text("leg1_symbol", 25, 11).I32("leg1_expiry", 36).I32("leg1_strike", 40)
        .Text("leg1_option_type", 44, 3).I16("leg1_buy_sell", 84).Text("leg2_instrument", 100, 7)
        .Text("leg2_symbol", 107, 11).I32("leg2_expiry", 120).I32("leg2_strike", 124)
        .Text("leg2_option_type", 128, 3).I16("book_type", 308).I32("activity_time", 316);
    const std::vector<std::string> spdContracts = {
        "leg1_instrument", "leg1_symbol", "leg1_expiry", "leg1_strike", "leg1_option_type",
        "leg2_instrument", "leg2_symbol", "leg2_expiry", "leg2_strike", "leg2_option_type"};
    b.Key(KEY_SPD_CONTRACTS, 67, false, spdContracts)
        .Key(KEY_SPD_ORDER_NUMBER, 68, false, {"order_number", "current_flag"})
        .Key(KEY_SPD_OUTSTANDING, 69, false,
             Join(spdContracts, {"current_flag", "activity", "book_type", "leg1_buy_sell", "activity_time"}));

    b.Rec(REC_USR_EXPL, sizeof(ldb_expl_info), 11)
        .F64("request_number", 0).I16("row_kind", 8).Text("request_type", 10, 1).Text("account_number", 55, 11)
        .Key(KEY_EXPL_NUMBER, 70, false, {"request_number"})
        .Key(KEY_EXPL_ALL, 71, false, {"row_kind", "request_type", "request_number"})
        .Key(KEY_EXPL_PRO, 72, false, {"row_kind", "account_number", "request_number"})
        .Key(KEY_EXPL_ACCOUNT, 73, false, {"account_number", "row_kind", "request_number"});
    b.Rec(REC_USR_GVUP, sizeof(ldb_gvup_info), 12)
        .F64("order_number", 0).I32("trade_number", 8).Bytes("flag", 43, 1).Bytes("giveup_state", 84, 1)
        .Key(KEY_GVUP_ORDER_TRADE, 74, false, {"order_number", "trade_number", "flag"})
        .Key(KEY_GVUP_STATE, 75, false, {"giveup_state", "order_number"});
    b.Rec(REC_USR_OPNP, sizeof(ldb_opnp_info), 13)
        .Text("account_number", 0, 12).I32("token", 40)
        .Key(KEY_OPNP_TOKEN_ACC, 77, true, {"token", "account_number"});
    b.Rec(REC_USR_ORD_DEFAULT, sizeof(ldb_ord_default_info), 14);
    b.Rec(REC_USR_ORD_ENT_LIM, sizeof(ldb_ord_ent_lim), 15)
        .Text("instrument_name", 0, 7).Text("symbol", 7, 11).I32("expiry_date", 24).I32("strike_price", 28)
        .Text("option_type", 32, 3)
        .Key(KEY_ORD_ENT_LIM, 79, true, {"instrument_name", "symbol", "expiry_date", "strike_price", "option_type"});
    b.Rec(REC_USR_PRICE_LIMIT, sizeof(ldb_user_price_limit), 16)
        .Text("instrument_name", 0, 7).Bytes("side", 7, 1)
        .Key(KEY_PRICE_LIMIT_INST, 80, false, {"instrument_name"})
        .Key(KEY_PRICE_LIMIT_INST_SIDE, 81, true, {"instrument_name", "side"});
    b.Rec(REC_USR_CM_MKT, sizeof(ldb_cm_mkt_info), 17)
        .I32("token", 28).Key(KEY_CM_MKT_TOKEN, 82, false, {"token"});
    b.Rec(REC_USR_OPNP_PRO, sizeof(ldb_opnp_pro_info), 18)
        .I32("token", 0).Text("text_4", 4, 14).I16("value_18", 18).Text("text_20", 20, 16)
        .Key(KEY_OPNP_PRO, 83, false, {"token", "text_4", "value_18", "text_20"});
    b.Rec(REC_USR_SUOQL, sizeof(ldb_suoql_info), 19)
        .Text("symbol", 0, 11).Key(KEY_SUOQL_SYMBOL, 85, true, {"symbol"});
    b.Rec(REC_USR_SUOQL_TOTALS, sizeof(ldb_suoql_totals), 20);
    b.Rec(REC_USR_SEQUENCE, sizeof(ldb_sequence_info), 21)
        .I32("value1", 0).Key(KEY_SEQUENCE, 87, false, {"value1"});

    b.Rec(REC_USR_AUCTION_ORDER, sizeof(ldb_auction_order_info), 22);
    OrderFields(b);
    b.Key(KEY_AUC_OUTSTANDING, 88, false, kCriteria)
        .Key(KEY_AUC_INDEX_B, 89, false, {"order_number", "row_kind", "fill_time", "fill_number"})
        .Key(KEY_AUC_PREV_TRADES, 90, false,
             Join(kContract, {"market_type", "buy_sell", "row_kind", "fill_time", "fill_number", "auction_number"}))
        .Key(KEY_AUC_INDEX_G, 91, false, Join(kContract, {"market_type", "row_kind"}))
        .Key(KEY_AUC_OUTSTANDING_FROM, 92, false, Join(kCriteria, {"order_number", "order_key_part"}))
        .Key(KEY_AUC_FILL, 93, false, {"fill_number", "row_kind", "fill_time"})
        .Key(KEY_AUC_ALL, 94, false,
             {"symbol", "series", "buy_sell", "signed_price", "activity_time", "book_type", "row_kind",
              "order_number", "status"})
        .Key(KEY_AUC_INDEX_L, 95, false, {"fill_number", "row_kind", "buy_sell"});

    b.Rec(REC_USR_ASSETVOLFORINTRATE, sizeof(ldb_assetvolforintrate_info), 23)
        .Bytes("setting_type", 0, 1).I32("asset_token", 4)
        .Key(KEY_ASSETVOL_TYPE_TOKEN, 98, false, {"setting_type", "asset_token"});
    b.Rec(REC_USR_NETPOS, sizeof(ldb_netpos_info), USR_FILE_NETPOS);
    b.Rec(REC_USR_TRANSACTION_COST, sizeof(ldb_transaction_cost_inst), USR_FILE_TRANSACTION_COST)
        .Text("instrument_name", 0, 8).Key(KEY_TRANSACTION_COST_INST, 104, true, {"instrument_name"});
    b.Rec(REC_USR_UNIQUE_SEQ, sizeof(ldb_unique_seq_info), USR_FILE_UNIQUE_SEQ);
    return d;
}

const std::vector<int32_t>& CommonLockOrder() {
    static const std::vector<int32_t> order = {10002, 10001, 10003, 10004, 10005, 10006, 10007, 10008,
                                               10011, 10017, 10000, 10009, 10012, 10013, 10014, 10015,
                                               10016, 10019, 10018, 10020, 10010, 10021};
    return order;
}

const std::vector<int32_t>& UserLockOrder() {
    static const std::vector<int32_t> order = {10022, 10007, 10008, 10006, 10009, 10000, 10021, 10020, 10019,
                                               10001, 10002, 10003, 10004, 10005, 10010, 10011, 10012, 10013,
                                               10014, 10015, 10016, 10017, 10018, 10025, 10024, 10026, 10023};
    return order;
}

}  // namespace localdb
