// The derivatives (CD) host-message formatter, the only CMessage: adds its 48
// dispatch rows and its error and reason texts, and implements every
// formatting operation (order and trade confirmations through the order and
// trade host helper, market, system and user messages, limits and post-trade
// messages) and the storing of a finished record.
#pragma once

#include <atomic>
#include <cstdint>

#include "messages/CMessage.h"

class CFOMessage : public CMessage {
public:
    // filters: the message server's online filters, index = market (not owned).
    CFOMessage(CAppSession& session, CKorvexDB& db, COnLineFilter* const filters[2]);
    ~CFOMessage() override = default;

    // Completes the record's time and sequence number and adds it to the
    // user database (every logged-on market's when storing for all markets).
    void StoreRecord(int32_t exchangeTime, const uint32_t* sequence, MSG_AREA_RECORD* record);
    void SetDownloadActive(int value) { m_DownloadFlag.store(value); }
    int GetDownloadActive() const { return m_DownloadFlag.load(); }

    // ---- Display operations (main thread) ---------------------------------
    // A record posted by the message server's thread (block: a 32-bit market
    // index, then the record): the end of the download for 7031, else shown.
    void ProcessMessageRecord(HostMessage message, const uint8_t* block);
    // A text posted to the message area becomes a record shown in pane 0 and
    // stored; nothing while the market's download has not completed.
    void FormatAreaText(const char* text, WPARAM wParam, int length);
    // Bit 2: joins the lines and sends them to a pane; bit 1: stores the
    // record with the message's time and sequence.
    void ShowAndStore(uint16_t flags, MSG_AREA_RECORD* record, HostMessage message);
    // Bit 2: the lines to pane 0, unfiltered; bit 1: stored with time.
    void ShowAndStoreText(uint16_t flags, MSG_AREA_RECORD* record, int32_t time, int market);

    // ---- Error texts (6.104) ------------------------------------------------
    void BuildErrorTextMap();
    void BuildEnumTextMap();
    // The text slot of the code, created empty when absent.
    static const char*& GetErrorText(CTextMap& table, int code);
    // Appends source to the record's lines from `line` on: at most 80
    // characters a line and four lines; `continuation` puts a tab before the
    // first piece. The line after the last line the first pass filled.
    char* FormatWrapped(const char* source, char* line, int16_t length, int16_t firstLine, int16_t* lineCount,
                        bool continuation = false);

    // ---- Formatting operations ---------------------------------------------
    void OnUnknownCode(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnMarketStatus(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnGeneralMessage(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnMsg6581(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnTurnoverMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnMsg6013(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnSecurityEligibility(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnPasswordExpiry(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnBranchLimitMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnMsg2009(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnMsg2008(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void NoOpHandlerA(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnTriggerMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnMsg2012(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    int StoreMsg2012(HostMessage m) override;
    void OnRejectMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnMassCancelReply(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnTradeModCxlMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnTradeMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void NoOpHandlerB(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnTradeMsg2222(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnOrderMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnTextMsg5295(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnUserLimitMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;
    void OnOutage(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) override;

    void OnDealerLimitMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags);
    void OnDealerSpreadLimitMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags);
    void OnExPlMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags);
    void OnGiveUpReply(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags);
    void OnGiveUpMsg4501(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags);
    void OnGiveUpMsg4508(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags);
    void OnGiveUpMsg4511(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags);
    void OnCollateralMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags);
    void OnOrderMsg2101(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags);
    void OnUserUnlockMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags);
    void StoreMsg6013(HostMessage m);

    int GetInstrumentValue() const { return m_InstrumentValue; }
    int GetMarketStatusFlag() const { return m_MarketStatusFlag.load(); }

protected:
    size_t RequiredLength(int16_t code) const override;

private:
    // The line head: time, two blanks, "M/C :", the indicator, two blanks.
    void WriteLineHead(HostMessage m, char* line, char indicator) const;
    char MachineDigit(HostMessage m, int offset = 37) const;
    // The digit while a download runs, else the byte at header offset 30.
    char DownloadIndicator(HostMessage m) const;
    // Line head, flags 7 and the instrument value of the 10 characters at offset.
    COTHostHelperFO* BeginHelperLine(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags, size_t instrumentOffset);
    int InstrumentValue(HostMessage m, size_t offset) const;
    // A text length of the message (16-bit, reversed in place), cut at 239 and
    // at the bytes that arrived after textOffset.
    int16_t TextLength(HostMessage m, size_t lengthOffset, size_t textOffset) const;
    void AppendLimitPart(char* line, int number, double limit) const;

    int m_InstrumentValue = 7;
    std::atomic<int> m_MarketStatusFlag{0};
    std::atomic<int> m_DownloadFlag{0};
};
