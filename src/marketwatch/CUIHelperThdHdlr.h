// The contract broadcast relay (window kind 61, thread slot 5): hands every
// market-by-price (7208) and asset (7214) broadcast to the market watch
// decoder, and an unchanged copy of each 7208, 7214, 7215 and 7216 to the
// depth, asset and index windows that show the contract it is about.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framework/CWnd.h"

class CAppSession;
class CMktWatchThrdHndlr;

class CUIHelperThdHdlr : public CWnd {
public:
    explicit CUIHelperThdHdlr(CAppSession& session);

    // lParam: the pooled broadcast (always released); wParam as routed.
    LRESULT OnBcastData(WPARAM wParam, LPARAM lParam);

    // The relays, over a converted private copy (only what arrived is read).
    void RelayToMBP(const uint8_t* copy, size_t length);
    void RelayToMBPCM(const uint8_t* copy, size_t length);
    void RelayToMBA(const uint8_t* copy, size_t length);
    void RelayToTBillMBP(const uint8_t* copy, size_t length);
    void RelayToOTCMBP(const uint8_t* copy);
    void RelayToAssetWindows();
    void RelayToMBAMode2(const uint8_t* copy);
    void RelayToMBAMode3(const uint8_t* copy);

protected:
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void HandOn(CWnd* target);
    bool MatchesRecords(CWnd* window, const uint8_t* copy, size_t length, bool cm) const;
    // The decoder (kind 24), and whether a window lives on this thread.
    CWnd* Decoder();
    bool OnThisThread(HWND target);

    CAppSession& m_Session;
    // The message being relayed.
    const uint8_t* m_pMessage = nullptr;
    size_t m_nLength = 0;
    WORD m_Argument = 0;

    CWnd* m_Decoder = nullptr;
    CMktWatchThrdHndlr* m_DecoderItself = nullptr;  // m_Decoder when it is the decoder class
    uint64_t m_DecoderChanges = 0;  // the registry's changes when it was read
    bool m_DecoderRead = false;
    HWND m_ThreadChecked = nullptr;
    bool m_CheckedHere = false;
};
