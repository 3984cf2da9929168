// The derivatives formatter's market, system and user messages: market status,
// general and contract texts, turnover, sign-on and password expiry, free
// text, outages, codes without a row, user unlock.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/OrderQueryTypes.h"
#include "messages/CFOMessage.h"
#include "messages/COTHostHelperFO.h"
#include "messages/TextIds.h"
#include "platform/display/Sound.h"
#include "platform/sys/StringTable.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"

using namespace msgarea;

namespace {
constexpr int16_t kFileWatchRecords = 6;  // the market watches' records and their key
constexpr int16_t kFileWatchRecordKey = 40;
}  // namespace

// The host's length word is clamped twice: into 0 to 239, then to the bytes that really arrived
// after textOffset. For a word of 300 in a message of 200 bytes with its text at 80, 300 becomes
// 239 and then 120. A message that ends before its text gives 0, which FormatWrapped takes as
// nothing to write.
int16_t CFOMessage::TextLength(HostMessage m, size_t lengthOffset, size_t textOffset) const {
    int16_t n = Reverse16(m.data + lengthOffset);
    if (n >= 240) n = 239;
    if (n < 0) n = 0;
    const size_t arrived = m.length > textOffset ? m.length - textOffset : 0;
    if (size_t(n) > arrived) n = int16_t(arrived);
    return n;
}

// Flags of 0 is the same answer the other handlers give when they leave a message without its
// text.
void CFOMessage::OnUnknownCode(HostMessage, MSG_AREA_RECORD* r, uint16_t* flags) {
    r->line_count = 1;
    *flags = 0;
}

// Works in two stages: the record and its text are filled first, then the new status is applied to
// the session and the database. Bit 0x80 of byte 76 gates the text and all that follows;
// m_DownloadComplete gates only the second stage.
void CFOMessage::OnMarketStatus(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    uint8_t* d = m.data;
    CopyTrimmed(r->symbol, sizeof r->symbol, d + 50, 10);
    CopyTrimmed(r->instrument_name, sizeof r->instrument_name, d + 44, 6);
    r->expiry_date = Reverse32(d + 62);
    r->price = Reverse32(d + 66);
    CopyTrimmed(r->option_type, sizeof r->option_type, d + 70, 2);
    std::memcpy(r->category, "SYS", 4);
    r->line_count = 1;
    *flags = 7;
    if ((d[76] & 0x80) == 0) {
        *flags = 0;
        return;
    }
    WriteLineHead(m, r->lines[0], DownloadIndicator(m));
    const int16_t length = TextLength(m, 78, 80);
    const int16_t type = Reverse16(d + 74);
    const int16_t code = HeaderCode(m);
    // This flag and the post-close order update below come before the download test, so they take
    // effect while a download is still running.
    if (code == TC_MARKET_OPEN || code == TC_MARKET_CLOSE) m_MarketStatusFlag.store(1);
    FormatWrapped(reinterpret_cast<const char*>(d + 80), r->lines[0], length, 0, &r->line_count);
    if (code == TC_POST_CLOSE_ORDERS) {
        const POST_CLOSE_BLOCK block{0, HeaderTime(m)};
        m_Db.UpdateOrderLDBForPostClose(&block);
    }
    // FormatWrapped may have counted several lines; for these three codes the record is put back
    // to one.
    if (code == TC_MARKET_OPEN || code == TC_MARKET_CLOSE || code == TC_MARKET_POST_CLOSE) r->line_count = 1;

    CMarketSession& s = m_Session.GetMarketSession(m_MarketIndex);
    if (s.m_DownloadComplete.load() == 0) return;  // shown, not applied
    const bool ex = d[8] == 'E' && d[9] == 'X';
    const bool pl = d[8] == 'P' && d[9] == 'L';
    // Bytes 8 and 9 of the header choose the array: EX, PL, or the normal one for anything else.
    // Types 1 to 4 map to elements 0 to 3, so the caller must check the range before calling. The
    // result is a reference, to be assigned through.
    auto statusOf = [&](int t) -> int16_t& {
        return ex ? s.m_ExerciseMarketStatus[t - 1] : (pl ? s.m_PLMarketStatus[t - 1] : s.m_MarketStatus[t - 1]);
    };
    const int16_t market = int16_t(m_MarketIndex);
    switch (code) {
    case TC_MARKET_OPEN:
        if (type >= 1 && type <= 4) {
            statusOf(type) = 1;
            // Only type 1 of the normal array is mirrored in the database; the EX and PL states
            // live in the session alone.
            if (type == 1 && !ex && !pl) m_Db.SetNormalMarketStatus(2, market);
        } else if (type == 5) {
            // Type 5 stands for all four types at once and writes the normal array whatever bytes
            // 8 and 9 hold.
            s.m_MarketStatus[0] = 1;
            m_Db.SetNormalMarketStatus(2, market);
            s.m_MarketStatus[1] = s.m_MarketStatus[2] = s.m_MarketStatus[3] = 1;
        }
        break;
    case TC_MARKET_CLOSE:
        // A close changes the session only; no database status is written here.
        if (type >= 1 && type <= 4) statusOf(type) = 2;
        else if (type == 5) for (int16_t& v : s.m_MarketStatus) v = 2;
        break;
    case TC_MARKET_POST_CLOSE:
        if (type == 1) {
            // The database gets 2, as on open; the session tells the two apart by 4 against 1.
            s.m_MarketStatus[0] = 4;
            m_Db.SetNormalMarketStatus(2, market);
        }
        break;
    case TC_MARKET_PRE_OPEN:
        m_Db.SetNormalMarketStatus(1, market);
        s.m_MarketStatus[0] = 0;
        break;
    case TC_MARKET_STATUS_6571:
        s.m_MarketStatus[0] = 3;
        // The day tables are initialised only past the download test above, so a 6571 that comes
        // in during a download does not touch them.
        m_Db.InitialiseDayTables();
        break;
    default: break;
    }
    // Also past the download test, so messages that arrive during a download make no sound.
    if (code == TC_MARKET_OPEN || code == TC_MARKET_CLOSE || code == TC_MARKET_POST_CLOSE) MessageBeep(UINT(-1));
}

// Shows a text only if it is addressed to this user. The member, category and code are stored
// before that test, so a rejected message still leaves them in the record, with flags 0.
void CFOMessage::OnGeneralMessage(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    uint8_t* d = m.data;
    CopyTrimmed(r->member_id, sizeof r->member_id, d + 42, 5);
    if (d[8] == 'S' && d[9] == 'S')
        std::memcpy(r->category, "CMS", 4);
    else
        CopyTrimmed(r->category, sizeof r->category, d + 47, 3);
    r->transaction_code = HeaderCode(m);
    r->line_count = 1;
    *flags = 7;
    const int16_t user = Reverse16(d + 40);
    const CMarketSession& s = m_Session.GetMarketSession(m_MarketIndex);
    // Both ids pass through FieldString with the same width of 5, so padding is treated alike on
    // the two sides.
    const bool sameMember = FieldString(d + 42, 5) == FieldString(reinterpret_cast<const uint8_t*>(s.m_MemberId), 5);
    // All three parts must hold: the display bit, a member field that is blank or ours, and a user
    // that is 0 or ours. A blank member with user 0 reaches everybody; user 12 is dropped where
    // m_UserTraderNumber is 15.
    const bool forUs = (d[76] & 0x80) != 0 && (d[42] == ' ' || sameMember) &&
                       (user == 0 || user == s.m_UserTraderNumber);
    if (!forUs) {
        *flags = 0;
        return;
    }
    WriteLineHead(m, r->lines[0], DownloadIndicator(m));
    const int16_t length = TextLength(m, 78, 80);
    FormatWrapped(reinterpret_cast<const char*>(d + 80), r->lines[0], length, 0, &r->line_count);
}

// The display bit, length and text sit at 78, 80 and 82 here, two bytes further on than in the
// market status and general messages.
void CFOMessage::OnMsg6581(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    uint8_t* d = m.data;
    CopyTrimmed(r->symbol, sizeof r->symbol, d + 50, 10);
    std::memcpy(r->series, "GS", 3);
    CopyTrimmed(r->category, sizeof r->category, d + 75, 3);
    r->line_count = 1;
    *flags = 7;
    if ((d[78] & 0x80) == 0) {
        *flags = 0;
        return;
    }
    WriteLineHead(m, r->lines[0], DownloadIndicator(m));
    const int16_t length = TextLength(m, 80, 82);
    // Put together by hand with the high byte first: 0x01 and 0x2C give 300.
    const int16_t auction = int16_t((uint16_t(d[72]) << 8) | d[73]);
    m_Db.UpdateMktInfoOnAuctionMsg(FieldString(d + 50, 10).c_str(), auction, char(d[74]));
    FormatWrapped(reinterpret_cast<const char*>(d + 82), r->lines[0], length, 0, &r->line_count);
    // Wrapping may have moved the end of the text, so the extra tab goes to the last counted line,
    // not to the first.
    char* end = r->lines[r->line_count > 0 ? r->line_count - 1 : 0];
    AppendChar(end, '\t');
}

// Answers only messages about the logged-on user. The line head, symbol and series are written
// before that test, so after a mismatch they remain in the record with flags 0.
void CFOMessage::OnTurnoverMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    uint8_t* d = m.data;
    std::memcpy(r->category, "NCC", 4);
    r->message_time = HeaderTime(m);
    r->transaction_code = HeaderCode(m);
    r->line_count = 1;
    *flags = 7;
    const int16_t state = Reverse16(d + 50);
    char* line = r->lines[0];
    WriteLineHead(m, line, MachineDigit(m, 21));
    AppendChar(line, '\t');
    CopyTrimmed(r->symbol, sizeof r->symbol, d + 52, 10);
    CopyTrimmed(r->series, sizeof r->series, d + 62, 2);
    const std::string userText = FieldString(d + 40, 5);
    CMarketSession& s = m_Session.GetMarketSession(m_MarketIndex);
    // The ids are compared as numbers, so leading blanks or zeros do not matter: "00042" matches
    // 42.
    if (std::atoi(userText.c_str()) != s.m_LogonUserId) {
        *flags = 0;
        return;
    }
    Append(line, reinterpret_cast<const char*>(d + 40), 5);
    // The reactivation code is tested before the state word, which then plays no part. State 1 is
    // a warning and leaves m_TurnoverState alone; only state 2 sets it to 'D'.
    if (HeaderCode(m) == TC_TURNOVER_REACTIVATED) {
        Append(line, platform::StringText(kTextHasBeenReactivated));
        s.m_TurnoverState = 'A';
    } else if (state == 1) {
        Append(line, platform::StringText(kTextTurnoverWarning));
    } else if (state == 2) {
        Append(line, platform::StringText(kTextTurnoverDeactivated));
        s.m_TurnoverState = 'D';
    }
}

void CFOMessage::OnMsg6013(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    r->message_time = HeaderTime(m);
    CUtility::ExchTimeToTimeText(HeaderTime(m), r->lines[0]);
    *flags = 0;
    // The message's effect is this database update; flags stay 0.
    StoreMsg6013(m);
}

// Builds one line from time, machine digit and user name, with an ending that depends on the code.
// A logon reply that carries an expiry date adds two notice lines.
void CFOMessage::OnPasswordExpiry(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    uint8_t* d = m.data;
    std::memcpy(r->category, "OTH", 4);
    r->line_count = 1;
    *flags = 7;
    char* line = r->lines[0];
    char time[16] = {};
    CUtility::ExchTimeToTimeText(HeaderTime(m), time);
    Append(line, time);
    Append(line, "  ");
    // Only the low 32 bits of the eight-byte value are kept. Zero means no expiry: the date stays
    // unset and the notice is left out.
    const int32_t expiry = int32_t(uint32_t(uint64_t(Reverse64(d + 14))));
    char date[16] = {};
    if (expiry != 0) m_Session.GetUtility().ExchTimeToDateText(expiry, date);
    Append(line, platform::StringText(kTextMachineHead));
    AppendChar(line, MachineDigit(m));
    Append(line, "  ");
    // The name and user id are read from market session 1, whatever m_MarketIndex is.
    const CMarketSession& cd = m_Session.GetMarketSession(1);
    const int16_t code = HeaderCode(m);
    if (code == TC_DEALER_LOGON_REPLY) Append(line, platform::StringText(kTextControlSignedOnFor));
    Append(line, cd.m_UserName, sizeof cd.m_UserName);
    TrimLine(line);
    if (code == TC_LOGON_REPLY) {
        Append(line, platform::StringText(kTextSignedOn));
        if (expiry != 0) {
            r->line_count = 3;
            char text[160];
            std::snprintf(text, sizeof text, "\t\t     Attention: User %d, Your Password shall expire on %s.",
                          int(cd.m_UserId), date);
            Append(r->lines[1], text);
            std::snprintf(text, sizeof text, "\t\t     Kindly change it to avoid any login issue on %s.", date);
            Append(r->lines[2], text);
        }
    } else if (code == TC_PASSWORD_EXPIRY_MSG) {
        Append(line, platform::StringText(kTextSignedOff));
    }
    // Clears bytes 44 to 59 in the received buffer itself, so code that reads this message
    // afterwards finds zeros there. It must stay behind every use of those fields.
    std::memset(d + 44, 0, 8);
    std::memset(d + 52, 0, 8);
}

// There is no display bit or address test here: each message that reaches this handler is shown.
void CFOMessage::OnTextMsg5295(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    uint8_t* d = m.data;
    CopyTrimmed(r->category, sizeof r->category, d + 44, 3);
    r->transaction_code = HeaderCode(m);
    r->line_count = 1;
    *flags = 7;
    WriteLineHead(m, r->lines[0], MachineDigit(m));
    Append(r->lines[0], "  ");
    const int16_t length = TextLength(m, 48, 50);
    FormatWrapped(reinterpret_cast<const char*>(d + 50), r->lines[0], length, 0, &r->line_count);
    AppendChar(r->lines[r->line_count > 0 ? r->line_count - 1 : 0], '\t');
}

void CFOMessage::OnOutage(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    uint8_t* d = m.data;
    char* line = r->lines[0];
    WriteLineHead(m, line, DownloadIndicator(m));
    *flags = 7;
    std::memcpy(r->category, "SYS", 4);
    r->line_count = 1;
    const int16_t state = Reverse16(d + 42);
    const int16_t marketNumber = Reverse16(d + 40);
    const int16_t code = HeaderCode(m);
    // Only this branch acts on an outage; the others just write text. The order matters: the files
    // are initialised first and the market watches told afterwards, so that their reload finds the
    // new state.
    if (code == TC_OUTAGE && state == 1) {
        Append(line, "Start of the outage - CD");
        r->line_count = 2;
        // The helper for market 1 may be absent, and the rest of the outage work goes on without
        // it.
        if (COTHostHelperFO* h = m_HostHelpers[1]) h->OnOutageStart(m, r, line);
        Append(r->lines[1], "\t\t       ALL Outstanding Orders in CD are cancelled by the system \t");
        const int16_t last = int16_t(m_Session.GetLastLogonMarket());
        m_Db.InitializeFile(kFileWatchRecords, 1, last, 1, 0);
        m_Db.InitializeFile(kFileWatchRecordKey, 1, last, 1, 0);
        for (int i = 0; i < 5; ++i) {
            const HWND watch = m_Session.GetRegisteredWindowHandle(kKindMarketWatch, i);
            if (!watch) continue;
            const int32_t block = 0;
            m_Session.GetUtility().PostPooledMessage(watch, WM_MW_RELOAD, 0, &block, sizeof block);
        }
        // The in-memory flag follows the stored setting: it is raised only when SetUserValue
        // reports a nonzero result.
        if (m_Session.SetUserValue("SwitchOver Flag", "True", m_Session.GetCurrentMarket()) != 0)
            m_Session.m_SwitchOverFlag.store(1);
    } else if (code == TC_OUTAGE && state == 0) {
        Append(line, "End of the outage - CD");
    } else if (code == TC_OUTAGE_2 && (state == 0 || state == 1)) {
        // With a market number the text is a string-table format that takes the number; with 0 the
        // fixed CD wording is used.
        if (marketNumber != 0) {
            char text[160];
            std::snprintf(text, sizeof text, platform::StringText(state == 1 ? kTextOutageStart : kTextOutageEnd),
                          int(marketNumber));
            Append(line, text);
        } else {
            Append(line, state == 1 ? "Start of the outage - CD" : "End of the outage - CD");
        }
    }
}

void CFOMessage::OnUserUnlockMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    const int16_t error = HeaderError(m);
    // These two errors produce no line at all, so the test stands before anything is written to
    // the record.
    if (error == ERR_UNLOCK_NO_LINE_2 || error == ERR_UNLOCK_NO_LINE) {
        *flags = 0;
        return;
    }
    r->line_count = 1;
    r->message_time = HeaderTime(m);
    *flags = 7;
    char* line = r->lines[0];
    WriteLineHead(m, line, MachineDigit(m));
    char text[64];
    std::snprintf(text, sizeof text, "User %d  Unlock request ", int(Reverse32(m.data + 40)));
    Append(line, text);
    const int16_t code = HeaderCode(m);
    // Every code other than the two named ends as "Rejected.", so a new code routed here needs its
    // own case.
    Append(line, code == TC_USER_UNLOCKED ? "Requested." : (code == TC_USER_UNLOCKED_2 ? "Approved." : "Rejected."));
    AppendChar(line, '\t');
}
