/*
 * Routes host broadcasts to the depth windows that hold their contracts, then to the decoder.
 * OnBcastData cuts the message to its valid length, converts a private copy where a contract has
 * to be read, and lets the relays compare that copy with the windows' keys. HandOn posts the bytes
 * as received, through members that hold good only during that call. The pooled block itself goes
 * to the decoder last, or is freed when nobody takes it.
 */
#include "marketwatch/CUIHelperThdHdlr.h"

#include <algorithm>

#include "app/CAppSession.h"
#include "common/CPrimaryInquiry.h"
#include "common/DepthWindowKeys.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/BroadcastFields.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

using namespace mwbcast;

BEGIN_MESSAGE_MAP(CUIHelperThdHdlr, CWnd)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
END_MESSAGE_MAP()

namespace {

// Null for a null window and for one without contract keys, so callers test the result before they
// read a key.
const CONTRACT_KEYS* KeysOf(CWnd* window) {
    auto* keyed = dynamic_cast<CDepthWindowKeys*>(window);
    return keyed ? &keyed->GetContractKeys() : nullptr;
}

}  // namespace

CUIHelperThdHdlr::CUIHelperThdHdlr(CAppSession& session) : m_Session(session) {}

LRESULT CUIHelperThdHdlr::OnHostData(WPARAM wParam, LPARAM lParam) { return OnBcastData(wParam, lParam); }

void CUIHelperThdHdlr::HandOn(CWnd* target) {
    if (target) m_Session.GetUtility().PostPooledMessage(target, WM_HOST_DATA, m_Argument, m_pMessage, m_nLength);
}

// Owns the pooled block from here: each way out either frees it or passes it to the decoder, which
// then has to free it.
LRESULT CUIHelperThdHdlr::OnBcastData(WPARAM wParam, LPARAM lParam) {
    uint8_t* message = nullptr;
    if (!CUtility::LockMessage(lParam, reinterpret_cast<void**>(&message), 1)) {
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    // The smallest of three lengths counts: the block's size, the high word when it is not 0, and
    // the header's own. A block of 1024 with 600 in the high word and 500 stated gives 500.
    size_t length = static_cast<size_t>(reinterpret_cast<MSG_POOL_NODE*>(lParam)->block_size);
    if (HIWORD(wParam) != 0) length = std::min<size_t>(length, HIWORD(wParam));
    if (length >= kHeader) {
        // Tested while still signed: a negative length cast to size_t would be huge and get past
        // the min. A length below the header's size drops the message.
        const int16_t stated = Get16(message + kLengthOffset);
        length = stated < static_cast<int16_t>(kHeader) ? 0 : std::min<size_t>(length, static_cast<size_t>(stated));
    } else {
        length = 0;
    }
    if (length == 0) {
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    m_pMessage = message;
    m_nLength = length;
    m_Argument = LOWORD(wParam);
    const int segment = static_cast<int>(wParam & 0xFF);
    const int16_t code = Get16(message + kCodeOffset);
    std::vector<uint8_t> copy;
    bool toDecoder = false;
    switch (code) {
    case kMBP:
        // Set ahead of the test below, so the decoder gets the packet even with no depth window
        // open.
        toDecoder = true;
        // Without a depth window there is nobody to compare the records with.
        if (m_Session.g_WindowList.Count(kKindMBP) == 0 && m_Session.g_WindowList.Count(kKindMBAWnd) == 0 &&
            m_Session.g_WindowList.Count(kKind91TBillMBP) == 0)
            break;
        // Converted in a copy, since HandOn and the decoder need the block's bytes unconverted.
        copy.assign(message, message + length);
        if (segment == 0) {
            CPrimaryInquiry::SwapMBPBroadcastCM(copy.data(), length);
            RelayToMBPCM(copy.data(), length);
        } else {
            CPrimaryInquiry::SwapMBPBroadcastFO(copy.data(), length);
            RelayToMBP(copy.data(), length);
            RelayToMBA(copy.data(), length);
            RelayToTBillMBP(copy.data(), length);
        }
        break;
    case kAssetBcast:
        toDecoder = true;
        // The token takes bytes 40 to 43, hence 44. A shorter packet skips the relays but still
        // goes to the decoder.
        if (segment == 1 && length >= 44) {
            copy.assign(message, message + length);
            Reverse(copy.data() + 40, 4);
            RelayToOTCMBP(copy.data());
            RelayToAssetWindows();
        }
        break;
    // toDecoder stays false for these two codes, so the block is freed at the end.
    case kMBAMode2:
    case kMBAMode3:
        if (segment == 1 && length >= 44) {
            copy.assign(message, message + length);
            Reverse(copy.data() + 40, 4);
            code == kMBAMode2 ? RelayToMBAMode2(copy.data()) : RelayToMBAMode3(copy.data());
        }
        break;
    default:
        break;
    }
    // The block may be converted or freed from here on, so no relay may follow.
    m_pMessage = nullptr;
    // The decoder gets the pooled block itself, once the depth windows have
    // their copies of it: it converts the block in place and frees it. On
    // this thread (both live on the same one) it is called at once, without
    // a trip through the message dispatch when it is the decoder class.
    CWnd* decoder = toDecoder ? Decoder() : nullptr;
    HWND target = decoder ? decoder->GetSafeHwnd() : nullptr;
    // The trimmed length travels in the high word. The header states it as an int16_t, so it is at
    // most 32767 and fits: argument 1 and length 500 give 0x01F40001.
    const WPARAM handed = MAKEWPARAM(m_Argument, length);
    if (target && ::IsWindow(target) && OnThisThread(target)) {
        if (m_DecoderItself) m_DecoderItself->OnBroadcast(handed, lParam);
        else ::SendMessage(target, WM_HOST_DATA, handed, lParam);
    } else if (!target || !::PostMessage(target, WM_HOST_DATA, handed, lParam))
        CUtility::FreeMessage(lParam, 1);
    return 0;
}

CWnd* CUIHelperThdHdlr::Decoder() {
    // Looked up again only when the registry's decoder entry changed.
    const uint64_t changes = m_Session.g_WindowList.Changes(kKindMktWatchThrdHndlr);
    if (!m_DecoderRead || changes != m_DecoderChanges) {
        // The change count was read before the window, so an entry that changes in between is
        // looked up again at the next call.
        m_Decoder = m_Session.g_WindowList.GetWindow(kKindMktWatchThrdHndlr, 0);
        m_DecoderItself = dynamic_cast<CMktWatchThrdHndlr*>(m_Decoder);
        m_DecoderChanges = changes;
        m_DecoderRead = true;
    }
    return m_Decoder;
}

bool CUIHelperThdHdlr::OnThisThread(HWND target) {
    // A handle names one window for its life, and a window never changes threads.
    if (target != m_ThreadChecked) {
        m_ThreadChecked = target;
        // The answer is for the calling thread, so calls must keep coming from the same one.
        m_CheckedHere = ::GetWindowThreadProcessId(target, nullptr) == ::GetCurrentThreadId();
    }
    return m_CheckedHere;
}

bool CUIHelperThdHdlr::MatchesRecords(CWnd* window, const uint8_t* copy, size_t length, bool cm) const {
    const CONTRACT_KEYS* keys = KeysOf(window);
    if (!keys || length < kRecordsOffset) return false;
    const size_t size = cm ? k7208RecordCM : k7208RecordFO;
    const int16_t count = Get16(copy + kCountOffset);
    // The first record, and the second when the count is not 1; never one
    // that did not arrive.
    const int whole = WholeRecords(count, length, kRecordsOffset, size);
    // With a count of 2 but one whole record arrived, one is looked at; records past the second
    // are not compared.
    const int looked = std::min(whole, count == 1 ? 1 : 2);
    for (int r = 0; r < looked; ++r) {
        const uint8_t* rec = copy + kRecordsOffset + static_cast<size_t>(r) * size;
        // A CM token is 16 bits wide with the key at 2, an FO token 32 bits with the key at 4.
        const int32_t token = cm ? int32_t{Get16(rec)} : Get32(rec);
        const int16_t key = Get16(rec + (cm ? 2 : 4));
        if (token == keys->token.load() && key == keys->second_key.load()) return true;
    }
    return false;
}

void CUIHelperThdHdlr::RelayToMBP(const uint8_t* copy, size_t length) {
    for (const TASK_INFO& e : m_Session.g_WindowList.Entries(kKindMBP))
        if (CAppSession::IsWindowShown(e.window) && MatchesRecords(e.window, copy, length, false)) HandOn(e.window);
}

void CUIHelperThdHdlr::RelayToMBPCM(const uint8_t* copy, size_t length) {
    for (const TASK_INFO& e : m_Session.g_WindowList.Entries(kKindMBP))
        if (CAppSession::IsWindowShown(e.window) && MatchesRecords(e.window, copy, length, true)) HandOn(e.window);
}

// Passes this code on only in mode 1; modes 2 and 3 have relays of their own.
void CUIHelperThdHdlr::RelayToMBA(const uint8_t* copy, size_t length) {
    CWnd* w = m_Session.g_WindowList.GetWindow(kKindMBAWnd, 0);
    const CONTRACT_KEYS* keys = KeysOf(w);
    if (CAppSession::IsWindowShown(w) && keys && keys->mode.load() == 1 && MatchesRecords(w, copy, length, false))
        HandOn(w);
}

void CUIHelperThdHdlr::RelayToTBillMBP(const uint8_t* copy, size_t length) {
    CWnd* w = m_Session.g_WindowList.GetWindow(kKind91TBillMBP, 0);
    if (CAppSession::IsWindowShown(w) && MatchesRecords(w, copy, length, false)) HandOn(w);
}

void CUIHelperThdHdlr::RelayToOTCMBP(const uint8_t* copy) {
    const int32_t token = Get32(copy + 40);
    // The token alone decides here, without the second key that MatchesRecords also compares.
    for (const TASK_INFO& e : m_Session.g_WindowList.Entries(kKindOTCMBP)) {
        const CONTRACT_KEYS* keys = KeysOf(e.window);
        if (CAppSession::IsWindowShown(e.window) && keys && keys->token.load() == token) HandOn(e.window);
    }
}

// No contract is compared: each shown window of the kind gets the packet.
void CUIHelperThdHdlr::RelayToAssetWindows() {
    for (const TASK_INFO& e : m_Session.g_WindowList.Entries(kKindAssetWindow))
        if (CAppSession::IsWindowShown(e.window)) HandOn(e.window);
}

// OnBcastData has already reversed bytes 40 to 43 in the copy and checked that they arrived.
void CUIHelperThdHdlr::RelayToMBAMode2(const uint8_t* copy) {
    CWnd* w = m_Session.g_WindowList.GetWindow(kKindMBAWnd, 0);
    const CONTRACT_KEYS* keys = KeysOf(w);
    if (CAppSession::IsWindowShown(w) && keys && keys->token.load() == Get32(copy + 40) && keys->mode.load() == 2)
        HandOn(w);
}

void CUIHelperThdHdlr::RelayToMBAMode3(const uint8_t* copy) {
    CWnd* w = m_Session.g_WindowList.GetWindow(kKindMBAWnd, 0);
    const CONTRACT_KEYS* keys = KeysOf(w);
    if (CAppSession::IsWindowShown(w) && keys && keys->token.load() == Get32(copy + 40) && keys->mode.load() == 3)
        HandOn(w);
}
