/*
 * Completes a request to open an order, trade or status window and posts it to the window that
 * serves its kind. OpenOTWindow works on a copy: it may take the contract from the selected
 * security list row, then fills the copy with placeholders or stored defaults, and last picks a
 * window. SetDefaultContract writes placeholders and ends in ApplyOrderDefaults, which is also
 * called directly for a known contract. The choice of window rests on the free flags in the
 * session's window registry and on the dialogs in its modeless table, so the request is completed
 * first and a window is taken last.
 */
#include "orderentry/COTInitiatorImpl.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/OrderEntrySettings.h"
#include "common/OrderFlags.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/CSecurityListSelection.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/SessionValues.h"
#include "orderentry/TextIds.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "runtime/HostUnits.h"

using namespace orderentry;

namespace {
// Index of market 1 in the defaults, the sessions and the remembered client details.
constexpr int kCd = 1;
// Slots of the session's table of single-instance dialogs.
constexpr int kSlotOfflineEntry = 8;
constexpr int kSlotCloseOut = 30;
constexpr int kSlotPriceYield = 34;
constexpr int kSlotCloseOutOffline = 35;
// A list number of g_WindowList, not a slot of the modeless table like the constants above.
constexpr int kListMultipleTradeCxl = 70;

// Text that does not start with a number also reads as zero, so "" and a caption count as "not
// filled in" just as "0.00" does, while "0.05" does not.
bool ReadsZero(const std::string& text) { return std::strtod(text.c_str(), nullptr) == 0; }

std::string LongText(long value) { return std::to_string(value); }

bool IsOneOf(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value) return true;
    return false;
}
}  // namespace

COTInitiatorImpl::COTInitiatorImpl(CAppSession& session, COrderEntryLink* link) : m_Session(session), m_Link(link) {
    // Zeroed records are valid defaults until real ones are stored through GetOrderDefault:
    // quantity mode 0 fills in the contract's lot, pro_client 0 leaves the account alone and
    // market_type 0 leaves the book type alone.
    std::memset(m_Defaults, 0, sizeof m_Defaults);
    createStatusWindow = [](int kind) -> CWnd* { return CAppFactory().Create(kind, true); };
    selectedRowType = [] { return CUtility::GetSelectedMarketWatchRowType(); };
}

COTInitiatorImpl::~COTInitiatorImpl() = default;

COTInitiatorImpl* COTInitiatorImpl::GetInstance() {
    // Made on the main UI thread, once the session and the link exist. It
    // belongs to the installed link: a terminal started again in the same
    // process installs a new link, and the initiator of the gone session
    // (whose session reference dangles) is replaced with it.
    static std::unique_ptr<COTInitiatorImpl> instance;
    COrderEntryLink* link = GetOrderEntryLink();
    if (instance != nullptr && instance->m_Link == link) return instance.get();
    CAppSession* session = GetAppSession();
    // Without a session or link nothing new can be made; the answer is then the earlier initiator,
    // or null if there was none.
    if (session == nullptr || link == nullptr) return instance.get();
    instance = std::make_unique<COTInitiatorImpl>(*session, link);
    // Both holders get a bare pointer while the static above keeps ownership, so they must be set
    // again whenever the instance is replaced.
    COTInitiator::SetInstance(instance.get());
    session->SetOrderDefaultHolder(instance.get());
    return instance.get();
}

// The table can still hold the pointer of a window that is gone, so a window that fails the
// validity check is answered as null, the same as an empty slot.
CWnd* COTInitiatorImpl::SlotWindow(int slot) const {
    CWnd* w = m_Session.g_ModelessTable.Get(slot).window;
    return CUtility::IsValidWindow(w) ? w : nullptr;
}

// Only entry 0 of the list is looked at. A missing entry or one without a window counts as free,
// so a window type that was never opened does not block the others.
bool COTInitiatorImpl::IsFirstFree(int list) const {
    TASK_INFO entry{};
    if (!m_Session.g_WindowList.GetEntry(list, 0, entry) || entry.window == nullptr) return true;
    return entry.free_flag != 0;
}

// Accepts null so that callers can pass on a failed window lookup directly; it becomes the answer
// 0, "not posted".
int COTInitiatorImpl::Post(CWnd* window, const OT_INIT_INFO& request) {
    if (window == nullptr) return 0;
    return m_Session.GetUtility().PostPooledMessage(window, WM_VIEW_REQUEST, 0, &request, sizeof request);
}

int COTInitiatorImpl::FindContract(const char* instrument) {
    CKorvexDB* db = m_Link->Db();
    // Two bytes longer than the six characters copied at most, so the key stays terminated even
    // when the instrument field is full.
    char key[8] = {};
    std::memcpy(key, instrument, strnlen(instrument, 6));
    ldb_instrument_info info{};
    if (db == nullptr || db->GetInstrumentInfo(key, &info) != 0) return -1;
    return info.instrument_id;
}

// The length is bounded by the array because a three-character code would leave no room for a
// terminator.
void COTInitiatorImpl::MapBookTypeCode(char (&bookType)[3]) {
    const std::string text(bookType, strnlen(bookType, sizeof bookType));
    const char* mapped = "RL";
    if (IsCaption(text, kTextBookLetterO)) mapped = "OL";
    else if (IsCaption(text, kTextBookLetterD)) mapped = "RD";
    else if (IsCaption(text, kTextBookLetterA)) mapped = "AU";
    SetText(bookType, mapped);
}

// A hidden page leaves the request untouched. Once the page is visible the placeholders are
// written before the row is read, so an answer of 0 for "no selection" still comes with a changed
// request.
int COTInitiatorImpl::FillFromSelectedContract(OT_INIT_INFO* info) {
    CSecurityListSelection* page = CSecurityListSelection::Installed();
    if (!info || !page || page->IsPageVisible() != 1) return 0;
    SetDefaultContract(info);
    CSecurityListSelection::Row row;
    if (page->GetFirstSelectedRow(row) != 1) return 0;
    using C = CSecurityListSelection;
    SetText(info->bookType, row.columns[C::kBookType]);
    SetText(info->instrument, row.columns[C::kInstrument]);
    SetText(info->symbol, row.columns[C::kSymbol]);
    SetText(info->series, row.columns[C::kSeries]);
    SetText(info->expiry, row.columns[C::kExpiry]);
    SetText(info->strike, row.columns[C::kStrike]);
    SetText(info->optionType, row.columns[C::kOptionType]);
    // The row supplies no price; the placeholder stands until the user or a later step sets one.
    // The quantity below is likewise the default lot of the row's market, not a column of the row.
    SetText(info->price, StringText(kTextNoPrice));
    const int market = row.market >= 1 ? kCd : 0;
    SetText(info->quantity, LongText(DefaultLot(m_Link->Session(market))));
    return 1;
}

void COTInitiatorImpl::SetDefaultContract(OT_INIT_INFO* info) {
    const int market = m_Link->CurrentMarket();
    // With any other current market the request is left exactly as it came, without the stored
    // defaults too.
    if (market != 0 && market != 1) return;
    const bool quickCancel = info->requestKind == otrequest::kQuickCancel;
    info->market = static_cast<int16_t>(market);
    SetText(info->instrument, quickCancel ? "INSTR" : market == 1 ? "FUTCUR" : "EQUITY");
    SetText(info->symbol, "SYMBOL");
    SetText(info->series, market == 1 ? "" : "SE");
    SetText(info->expiry, market == 1 ? StringText(kTextNoDate) : "");
    if (market == 1 && info->requestKind == otrequest::kOfflineEntry) SetText(info->expiry2, StringText(kTextNoDate));
    SetText(info->strike, "");
    SetText(info->optionType, "");
    SetText(info->price, StringText(kTextNoPrice));
    SetText(info->quantity, StringText(kTextOrderQtyField));
    // Must come last: it reads the instrument, symbol, expiry, price and quantity written above to
    // decide what to fill in.
    ApplyOrderDefaults(info);
}

// Can run twice on one request, first over placeholders and then over the real contract, so each
// step tests the present field or overwrites it with the same stored value.
void COTInitiatorImpl::ApplyOrderDefaults(OT_INIT_INFO* info) {
    const ORDER_ENTRY_DEFAULT& d = m_Defaults[kCd];
    const CMarketSession& session = m_Link->Session(kCd);
    if (info->requestKind != otrequest::kMultiLeg && ReadsZero(FieldText(info->price)))
        SetText(info->price, std::string(StringText(kTextNoPrice)) + "." + StringText(kTextNoPriceDecimals));
    // Builds the key for reading the contract. Absent parts get the marks "XX" or -1 instead of
    // staying empty or 0, so a request without strike and option type looks for strike -1 and
    // option "XX". The zeroed key keeps the copied names terminated.
    CONTRACT_DESC key{};
    std::memcpy(key.instrument_name, info->instrument, sizeof key.instrument_name - 1);
    std::memcpy(key.symbol, info->symbol, sizeof key.symbol - 1);
    const std::string series = FieldText(info->series);
    SetText(key.series, series.empty() ? "XX" : series);
    const std::string expiry = FieldText(info->expiry);
    key.expiry_date = expiry.empty() ? -1 : CUtility::ExpiryTextToExchTime(expiry.c_str());
    const std::string strike = FieldText(info->strike);
    key.strike_price = strike.empty() || strike == "-1" ? -1 : static_cast<int32_t>(runtime::HostUnits(strike));
    const std::string option = FieldText(info->optionType);
    SetText(key.option_type, option.empty() ? "XX" : option);
    key.ca_level = -1;
    if (d.market_type == 1 && !IsCaption(FieldText(info->bookType), kTextAuctionAbbr)) SetText(info->bookType, "RL");
    SetText(info->remarks, FieldText(d.remarks));
    const CLIENT_DETAIL& client = g_ClientDetail[kCd];
    // A remembered client wins over the stored defaults. After it, pro_client 1 enters the
    // member's own id and 2 the stored account number; any other value keeps the account the
    // request brought.
    if (client.remember_account == 1) {
        info->proClient = client.pro_cli;
        SetText(info->account, FieldText(client.account));
    } else if (d.pro_client == 1) {
        info->proClient = 1;
        SetText(info->account, FieldText(session.m_MemberId));
    } else if (d.pro_client == 2) {
        info->proClient = 2;
        SetText(info->account, FieldText(d.account_number));
    }
    // With row type 7 selected in the market watch both quantities stay as the request gave them,
    // in all quantity modes.
    const bool spreadRow = selectedRowType() == 7;
    if (!spreadRow) {
        if (!IsCaption(FieldText(info->symbol), kTextSymbolField)) {
            const bool depthSource = IsOneOf(info->source, {4, 21, 22, 24});
            std::string lot;
            // Mode 0 replaces the quantity with the lot, mode 1 does so only when it reads zero: a
            // request for 50 keeps 50 in mode 1 but becomes the lot in mode 0. Requests from the
            // listed sources keep their own quantity here.
            auto fill = [&](char (&quantity)[10]) {
                if (depthSource) return;
                if (!(d.quantity_mode == 0 || (d.quantity_mode == 1 && ReadsZero(FieldText(quantity))))) return;
                // The contract is read on first need and the text kept, so two quantities cost one
                // database read and none when both are kept.
                if (lot.empty()) {
                    ldb_security_info contract{};
                    CKorvexDB* db = m_Link->Db();
                    // A price_param_1 of 0 gives way to price_param_2: 0 and 75 fill in "75". If
                    // the contract can't be read, the session's default lot is used.
                    if (db != nullptr && db->LDBReadContract(key, &contract) == 0)
                        lot = LongText(contract.price_param_1 != 0 ? contract.price_param_1 : contract.price_param_2);
                    else
                        lot = LongText(DefaultLot(session));
                }
                SetText(quantity, lot);
            };
            fill(info->quantity);
            fill(info->quantity2);
        } else if (ReadsZero(FieldText(info->quantity))) {
            SetText(info->quantity, StringText(kTextOrderQtyField));
            SetText(info->quantity2, StringText(kTextOrderQtyField));
        }
        // Mode 2 enters the stored fixed quantity, or the default lot when that text has the value
        // 0. Fewer sources are exempt than above: 4 and 24 do get the fixed quantity.
        if (d.quantity_mode == 2 && info->source != 21 && info->source != 22) {
            const std::string fixed = FieldText(d.default_quantity).substr(0, 10);
            const std::string quantity = Number(fixed) != 0 ? fixed : LongText(DefaultLot(session));
            SetText(info->quantity, quantity);
            SetText(info->quantity2, quantity);
        }
    }
    info->colOrder = g_ColDefault.load();
}

// Returns a window already taken for the request, or null. Order, multi-leg and trade windows are
// never created here; only the two status kinds are.
CWnd* COTInitiatorImpl::ChooseWindow(int list) {
    CWindowRegistry& registry = m_Session.g_WindowList;
    CWnd* window = registry.TakeFreeWindow(list, 1);
    if (window != nullptr) return window;
    if (list == kKindOrderStatusWin || list == kKindSpdOrderStatusWin) {
        // The new frame is fetched through the registry, not from the factory's answer, so
        // creating it must also enter it in the list. Its entry is marked free first because
        // TakeFreeWindow hands out free entries.
        if (registry.Count(list) == 0) {
            if (CWindowRegistry::Capacity(list) == 0 || !createStatusWindow(list)) return nullptr;
            registry.SetFreeFlag(list, 0, 1);
            return registry.TakeFreeWindow(list, 1);
        }
        // A status window that is in use is simply given the new request, with no message.
        return registry.GetWindow(list, 0);
    }
    CWnd* first = registry.GetWindow(list, 0);
    if (first != nullptr && ::IsWindowVisible(first->GetSafeHwnd())) {
        // The visible window takes the new request.
        registry.SetFreeFlag(list, 0, 1);
        return registry.TakeFreeWindow(list, 1);
    }
    AfxMessageBox("Can not open more windows of this type", MB_OK);
    return nullptr;
}

int COTInitiatorImpl::OpenOTWindow(OT_INIT_INFO* given) {
    if (given == nullptr) return 0;
    OT_INIT_INFO r = *given;
    const int source = r.source;
    const int kind = r.requestKind;
    // The security list's row names the contract of a request from that page
    // or of one that names none; a row of another window keeps its own.
    if (!IsOneOf(source, {4, 22, 24}) && (source == 7 || r.instrument[0] == '\0')) FillFromSelectedContract(&r);
    MapBookTypeCode(r.bookType);
    const CMarketSession& cd = m_Link->Session(kCd);
    const bool cdLoggedOn = cd.m_LoggedOn.load() != 0;
    // These sources keep their contract and quantity as given. Marking a busy first order window
    // free lets the checks further down pass and the window be taken again.
    if (IsOneOf(source, {14, 15, 16})) {
        TASK_INFO entry{};
        if (m_Session.g_WindowList.GetEntry(kKindOrderWindow, 0, entry) && entry.window != nullptr &&
            entry.free_flag == 0)
            m_Session.g_WindowList.SetFreeFlag(kKindOrderWindow, 0, 1);
    } else {
        const int code = FindContract(r.instrument);
        const bool numbered = r.orderNumber != 0 || r.tradeNumber != 0;
        // A request with an order or trade number is kept even if its instrument is unknown,
        // because placeholders would overwrite the details of an existing order.
        if (code == -1 && !numbered) {
            SetDefaultContract(&r);
        } else {
            if (!numbered) r.market = 1;
            // After a row was copied this is the second pass: the symbol is now real, so quantity
            // mode 0 can replace the market's default lot with the contract's own.
            ApplyOrderDefaults(&r);
        }
        // Undoes the completion above: instrument codes over 200 fall back to placeholders while
        // market 1 is not logged on.
        if (code > 200 && !cdLoggedOn) SetDefaultContract(&r);
    }
    if ((kind == 8 || kind == 9 || kind == 14) && r.orderNumber == 0) {
        if (!cdLoggedOn) return 0;
        r.market = 1;
    }
    // These requests go to a window that is already open and skip the checks below. If it is not
    // open, Post answers 0 and nothing is created.
    if ((source == 2 && IsOneOf(kind, {10, 16, 27, 15})) || source == 26) {
        CWnd* target = nullptr;
        if (source == 26) target = SlotWindow(kSlotPriceYield);
        else if (kind == 10) target = SlotWindow(kSlotOfflineEntry);
        else if (kind == 16) target = SlotWindow(kSlotCloseOut);
        else if (kind == 27) target = SlotWindow(kSlotCloseOutOffline);
        else target = m_Session.g_WindowList.GetWindow(kListMultipleTradeCxl, 0);
        return Post(target, r);
    }
    int list;
    if (kind == 1 || kind == 2) list = 22;
    else if (kind >= 3 && kind <= 6) list = 20;
    else if (kind >= 7 && kind <= 9) list = 21;
    else if (kind == 13) list = 40;
    else if (kind == 14) list = 41;
    else return 0;
    // An open offline dialog has to go before another window opens. While it is sending, the
    // request is refused instead, so the sending is not cut off.
    const std::pair<int, const std::atomic<int>*> offline[] = {{kSlotOfflineEntry, &g_OfflineSending},
                                                                {kSlotCloseOutOffline, &g_CloseoutSending}};
    for (const auto& [slot, sending] : offline) {
        CWnd* entry = SlotWindow(slot);
        if (entry == nullptr) continue;
        if (sending->load() != 0) return 0;
        ::SendMessage(entry->GetSafeHwnd(), WM_CLOSE, 0, 0);
    }
    // Read after the loop, as SendMessage returns only when WM_CLOSE has been handled.
    const bool closeOutOpen = SlotWindow(kSlotCloseOut) != nullptr;
    // One order-type window at a time: the others' first entries must be free.
    const bool orderFree = IsFirstFree(kKindOrderWindow), multiLegFree = IsFirstFree(kKindMultiLegOrderWindow);
    const bool tradeFree = IsFirstFree(kKindTradeWindow);
    // A busy window of the requested type is no obstacle here, since ChooseWindow deals with it;
    // only the other two types and the close-out dialog refuse. Status windows pass freely.
    if (list == kKindOrderWindow && (!tradeFree || !multiLegFree || closeOutOpen)) return 0;
    if (list == kKindMultiLegOrderWindow && (!tradeFree || !orderFree || closeOutOpen)) return 0;
    if (list == kKindTradeWindow && (!orderFree || !multiLegFree || closeOutOpen)) return 0;
    return Post(ChooseWindow(list), r);
}
