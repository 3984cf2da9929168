// Validating a multi-leg order, confirming and sending it, the message line
// of each entry state and the control that takes the focus for an error.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/CtrlNotify.h"
#include "common/OrderEntrySettings.h"
#include "common/OtRequestKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderWindowParts.h"
#include "app/TextIds.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "spread/CMultiLegOrderWindow.h"
#include "spread/MultiLegLayout.h"
#include "spread/TextIds.h"
#include "ui/CGEdit.h"

using namespace multileg;
using orderentry::StringText;
using localdb::FieldText;

namespace {

// The error field indices and the control each puts the focus on.
struct FieldFocus {
    int control;
    std::initializer_list<int> fields;
};
// Maps a validation error number to a control index. Error 33, for example, is listed under
// control 4. A number in no row, such as 9 or 22, keeps its own value as the control index in
// FocusErrorField, so a new error number needs a row unless it equals its control.
const FieldFocus kFieldFocus[] = {
    {1, {1}},
    {4, {2, 30, 33, 36}},
    {5, {3}},
    {6, {4}},
    {7, {5}},
    {8, {6}},
    {9, {7}},
    {10, {8, 52, 55, 58, 65, 72}},
    {13, {10, 42, 45, 48, 51}},
    {28, {11}},
    {29, {12, 61, 62}},
    {59, {13, 14, 15, 16, 17}},
    {60, {18, 21, 26}},
    {30, {19, 63, 64}},
    {31, {20}},
    {58, {23, 24, 25, 27, 28}},
    {39, {29, 31, 34, 37, 39}},
    {50, {32, 35, 38, 40, 41}},
    {46, {43, 46, 49}},
    {57, {44, 47, 50}},
    {45, {53, 56, 59, 66}},
    {56, {54, 57, 60, 67}},
};

// Fills a fixed char field of the order. The whole array is zeroed first and at most N - 1 bytes
// are copied, so the result always ends in a zero byte and longer text is cut without notice: a
// char[11] keeps 10 characters.
template <size_t N>
void Copy(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

}  // namespace

// ---- The error focus ------------------------------------------------------------------------------

int CMultiLegOrderWindow::FocusErrorField(int field) {
    // Starts with the error number itself, which stands when no table row lists it.
    int control = field;
    for (const FieldFocus& f : kFieldFocus)
        for (int n : f.fields)
            if (n == field) control = f.control;
    // Zero or negative means no field. That, an index past the last control and a disabled control
    // all send the focus to the instrument control, and the result 0 tells the caller that the
    // wanted control was not reached.
    if (field <= 0 || control >= ML_CONTROL_COUNT || !FieldEnabled(control)) {
        FocusControl(FLD_INSTRUMENT);
        return 0;
    }
    FocusControl(control);
    return 1;
}

// ---- The message line ---------------------------------------------------------------------------------

void CMultiLegOrderWindow::UpdateStatusLines() {
    // The texts depend on three facts: a new multi-leg request, a reply held for an existing
    // order, and that reply being a cancellation (operation 1). With neither request nor reply,
    // Enter fetches the details, so the lines say that instead of offering validation.
    const bool newOrder = m_pRequest && m_pRequest->requestKind == otrequest::kMultiLeg;
    const bool cancellation = !newOrder && m_pReply && m_pReply->operation == 1;
    const bool delivered = m_pReply != nullptr;
    const std::string entry = std::string("MULTILEG ") + StringText(kTextOrderEntryCaption);
    const std::string change = StringText(cancellation ? kTextOrderCancellationCaption : kTextOrderModificationCaption);
    std::string heading, line;
    switch (m_EntryState) {
        case kEntering:
            heading = newOrder ? entry : delivered ? change : "";
            line = newOrder || delivered ? StringText(kTextPressEnterToValidate) : StringText(kTextPressEnterForDetails);
            break;
        case kEditing:
            heading = StringText(kTextEditing);
            line = newOrder || delivered ? StringText(kTextPressEnterToValidate) : StringText(kTextPressEnterForDetails);
            break;
        case kValidating:
            heading = newOrder || delivered ? StringText(kTextValidating) : StringText(kTextRetrieving);
            break;
        case kWaitingConfirm:
            heading = newOrder ? entry : change;
            line = StringText(kTextPressConfirmToConfirmOrder);
            break;
        case kSending: heading = StringText(kTextSendingToHost); break;
        case kComplete: heading = std::string("MULTILEG ") + StringText(kTextOrderComplete); break;
        // Leaves before the label calls below, so the message of an error is not overwritten or
        // hidden.
        default: return;  // an error keeps the lines as they are
    }
    SetLabelText(0, heading);
    SetLabelText(1, line);
    ShowLabel(0, true);
    ShowLabel(1, true);
    SetLabelText(2, "");
    ShowLabel(2, false);
}

// ---- Validation ------------------------------------------------------------------------------------------

int CMultiLegOrderWindow::IsAccountAllowed(const std::string& account) {
    // Both keys are zero-filled buffers one byte longer than what is copied, which keeps them
    // terminated: up to 11 characters of the account and 5 of the member id. Only the lookup
    // result -5 gives 0; every other result, and having no database, gives 1.
    char key[12] = {};
    std::memcpy(key, account.data(), account.size() < 11 ? account.size() : 11);
    char member[6] = {};
    std::memcpy(member, Session(1).m_MemberId, 5);
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    return db && db->IsDebarredClient(key, member) == -5 ? 0 : 1;
}

// A "FUTIRT" leg's typed price becomes its quote price before the checks;
// 1 passes, 0 stops the run with the conversion's message.
int CMultiLegOrderWindow::ConvertForValidation(int instrumentControl, int priceControl, int firstLabel, int failField,
                                               int leg) {
    // Only two-leg and three-leg orders with a "FUTIRT" instrument need the conversion; the rest
    // pass with their price as ReadLeg left it.
    const int type = OrderTypeShown();
    if ((type != kTypeTwoLeg && type != kTypeThreeLeg) || !IsFutIrt(instrumentControl)) return 1;
    // A market order has no number to convert, so the leg passes with its labels shown.
    if (orderentry::EqualsNoCase(FieldText(priceControl), StringText(kTextMarket))) {
        ShowLegLabels(leg, true, true);
        return 1;
    }
    std::string message;
    if (ConvertLegPrice(priceControl, message)) {
        // The price stored in the order comes from the label firstLabel after the conversion, not
        // from the typed control, and is limited to 13 characters.
        Copy(m_Order.legs[leg].price, LabelText(firstLabel).substr(0, 13));
        return 1;
    }
    m_EntryState = kErrorShown;
    ShowLegLabels(leg, true, true);
    // Missing data is reported on field 2, which kFieldFocus lists under control 4; any other
    // failure goes to the field given by the caller.
    ShowMessageLine(message, message == StringText(kTextDataNotAvailable) ? 2 : failField);
    return 0;
}

void CMultiLegOrderWindow::OnDefaultAction() {
    // A second Enter during validation or sending is ignored. The state is set before
    // RunValidation starts, and each way out of that method changes it again, to kErrorShown or on
    // to kWaitingConfirm, so the window does not stay blocked.
    if (m_EntryState == kValidating || m_EntryState == kSending) return;
    m_EntryState = kValidating;
    UpdateStatusLines();
    RunValidation();
}

// Rebuilds m_Order from the controls and checks it in stages: leg 1, client, leg 2, market or
// price range, PAN, then leg 3. The first failure shows its message and ends the run; passing all
// stages locks the form and waits for confirmation.
void CMultiLegOrderWindow::RunValidation() {
    auto stop = [this](const std::string& text, int field) {
        m_EntryState = kErrorShown;
        ShowMessageLine(text, field);
    };
    // The control states are saved here, before LockForm changes the form, because SendOrder
    // restores them when the order comes back with result 51.
    for (int n = 0; n < 62; ++n) SaveControlStates(n);
    // Starting from an empty entry keeps values of an earlier run out of this one. It also means
    // that anything not read from the controls must be filled in below, such as the PAN and the
    // algo fields.
    m_Order = SPREAD_ENTRY{};
    for (int leg = 0; leg < 3; ++leg) ReadLeg(leg);
    // Must come before the checks, since they all go through m_pOrder without testing it.
    NewOrderObject();
    if (m_RequestMode == 2 && m_pReply) {
        if (m_pOrder->IsSpreadOrderUnchanged(*m_pReply, m_Order) != 0) return ShowOrderError();
    }
    // The conversion runs before the entry check because it writes the quote price into
    // legs[0].price, and the check receives m_Order. Legs 2 and 3 follow the same order further
    // down.
    if (!ConvertForValidation(FLD_INSTRUMENT, FLD_PRICE_INT, 15, 10, 0)) return;
    if (const int r = m_pOrder->ValidateSpreadEntry(&m_Order)) {
        // The text is fetched before the leg is reset, so the reset cannot affect it. The result r
        // serves as both error code and field number: 29 and 39 concern leg 1 and focus control
        // 39, while 40 and 41 concern leg 2 and focus control 50.
        const std::string text = OrderErrorText();
        if (r == 39 || r == 29) ResetRefusedLeg(1, r == 39);
        if (r == 40 || r == 41) ResetRefusedLeg(2, true);
        return stop(text, r);
    }
    if (!IsShortNumber(FieldText(FLD_QUANTITY))) return stop("Quantity Entered is Invalid", 8);
    // Account checks apply to client orders only, and request mode 1 skips both the debarred test
    // and the account warning. Field 12 leads to control 29, as 61 and 62 do.
    if (m_Order.client == 1) {
        const std::string account = FieldText(FLD_ACCOUNT);
        if (m_RequestMode != 1 && Link() && Link()->DebarredListPresent() && !IsAccountAllowed(account))
            return stop(StringText(kTextAccountDebarred), 12);
        if (m_RequestMode != 1) CheckClientAccount(g_ClientAcWarning[1].load(), m_RequestMode == 0 ? 1 : 0);
        const std::string participant = FieldText(FLD_PARTICIPANT);
        if (participant != localdb::FieldText(m_Order.participant)) Copy(m_Order.participant, participant);
    }
    if (!ConvertForValidation(ML_LEG2_INSTRUMENT, ML_LEG2_PRICE, 18, 43, 1)) return;
    if (const int r = m_pOrder->ValidateSpreadLegs(&m_Order)) return stop(OrderErrorText(), r);
    const int type = OrderTypeShown();
    // These two types are checked as a combination. An IOC order has each leg checked against the
    // normal market; otherwise the price of leg 1, which holds the price of the combination, is
    // checked against the spread contracts found for both legs.
    if (type == kTypeBsp || type == kTypeSsp) {
        if (m_Order.ioc != 0) {
            for (int leg = 0; leg < 2; ++leg) {
                const SPREAD_ENTRY_LEG& l = m_Order.legs[leg];
                CONTRACT_DESC key{};
                std::memcpy(key.instrument_name, l.instrument_name, sizeof key.instrument_name);
                std::memcpy(key.symbol, l.symbol, sizeof key.symbol);
                std::memcpy(key.series, "XX", 2);
                key.expiry_date = l.expiry;
                const int code = CUtility::LookupNameCode(localdb::FieldText(l.instrument_name));
                // The instrument code decides which key parts are real. Codes 201 to 1000 get
                // strike -1 and option type "XX"; codes from 1001 up take the leg's own strike and
                // option type. At 200 or below, strike, option type and ca_level stay zero.
                if (code >= 201 && code <= 1000) {
                    key.strike_price = -1;
                    std::memcpy(key.option_type, "XX", 2);
                    key.ca_level = -1;
                } else if (code > 1000) {
                    key.strike_price = l.strike;
                    std::memcpy(key.option_type, l.option_type, 2);
                    key.ca_level = -1;
                }
                if (m_pOrder->CheckLegNormalMarket(key, leg + 1) != 0) return ShowOrderError();
            }
        } else {
            CKorvexDB* db = Link() ? Link()->Db() : nullptr;
            std::vector<std::unique_ptr<ldb_spdcontract_info>> read;
            SPD_LIST_KEY key{};
            std::memcpy(key.instrument, m_Order.legs[0].instrument_name, sizeof key.instrument);
            std::memcpy(key.leg1_symbol, m_Order.legs[0].symbol, sizeof key.leg1_symbol);
            std::memcpy(key.leg2_symbol, m_Order.legs[1].symbol, sizeof key.leg2_symbol);
            key.leg1_expiry = m_Order.legs[0].expiry;
            key.leg2_expiry = m_Order.legs[1].expiry;
            // The range check runs only when the lookup returns 0. Null entries are dropped and
            // the rest copied, as the check takes plain records and not owning pointers.
            if (db && db->GetSpdContractsByLeg(key, read) == 0) {
                std::vector<ldb_spdcontract_info> combos;
                for (const auto& c : read)
                    if (c) combos.push_back(*c);
                if (m_pOrder->CheckComboPriceRange(combos, std::atof(localdb::FieldText(m_Order.legs[0].price).c_str()), 0) != 0)
                    return ShowOrderError();
            }
        }
    }
    const bool newOrder = m_RequestMode == 0;
    // A new order takes its PAN from g_ProPan or, for a client, from the account lookup, and stops
    // when there is none. An existing order keeps the PAN of its reply, so a change cannot alter
    // it.
    if (m_Order.client == 0) {
        if (newOrder) {
            if (g_ProPan.empty()) return stop(StringText(kTextPanNotOfAccount), 11);
            Copy(m_Order.pan, g_ProPan.substr(0, 10));
        } else if (m_pReply) {
            std::memcpy(m_Order.pan, m_pReply->pan, sizeof m_Order.pan);
        }
    } else {
        if (newOrder) {
            if (IsAccountWithoutPan()) return stop(StringText(kTextPanNotOfAccount), 12);
            Copy(m_Order.pan, LookupAccountPan().substr(0, 10));
        } else if (m_pReply) {
            std::memcpy(m_Order.pan, m_pReply->pan, sizeof m_Order.pan);
        }
    }
    // m_Order was emptied at the start, so a cancellation or modification has to take these values
    // from the reply again or they would go out as zero.
    if ((m_RequestMode == 1 || m_RequestMode == 2) && m_pReply) {
        m_Order.algo_id = m_pReply->algo_id;
        m_Order.algo_category = m_pReply->algo_category;
        std::memcpy(m_Order.activity_ref, m_pReply->activity_ref, sizeof m_Order.activity_ref);
    }
    if (type == kTypeThreeLeg) {
        if (!ConvertForValidation(ML_LEG3_INSTRUMENT, ML_LEG3_PRICE, 21, 44, 2)) return;
        if (const int r = m_pOrder->ValidateThirdLeg(&m_Order)) return stop(OrderErrorText(), r);
    }
    // The state must be set before the notification below: SendMessage returns only after the
    // handler has run, and SendOrder turns away a validated order that is not in kWaitingConfirm.
    m_EntryState = kWaitingConfirm;
    UpdateStatusLines();
    LockForm();
    if (orderwindow::OrderConfirmation() == 0) {
        // Confirmation off: the window confirms at once, as a control would.
        CTRL_NOTIFY n{};
        n.hdr.hwndFrom = m_hWnd;
        n.hdr.code = VK_CONTROL;
        SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
    }
}

// ---- Sending ---------------------------------------------------------------------------------------

void CMultiLegOrderWindow::SendOrder(bool fromKey) {
    // Normally only a validated order is sent. A call from the key may also repeat an order after
    // an error, using m_Order as it stands without validating again.
    if (m_EntryState != kWaitingConfirm && !(fromKey && m_EntryState == kErrorShown)) return;
    m_EntryState = kSending;
    UpdateStatusLines();
    // For operations 1 and 2 the user and branch are those of the order in the reply, not those of
    // whoever changes it here.
    if (fromKey && (m_Order.operation == 1 || m_Order.operation == 2) && m_pReply) {
        m_Order.user_id = m_pReply->user_id;
        m_Order.branch_id = m_pReply->branch_id;
    }
    if (!m_pOrder) NewOrderObject();
    const int r = m_pOrder->SendSpreadOrder(&m_Order);
    if (r == 0) {
        m_EntryState = kComplete;
        UpdateStatusLines();
        StoreClientDetails();
        return;
    }
    // Result 51 puts the controls back as RunValidation saved them, so that the entry can be
    // corrected; the error itself is shown afterwards in either case.
    if (r == 51)
        for (int n = 0; n <= ML_AON; ++n) RestoreControlState(n);
    ShowOrderError();
}

// Needs an existing m_pOrder. The field number is optional: RunValidation leaves it out because it
// uses the result code as the field, while ShowOrderError asks for it.
std::string CMultiLegOrderWindow::OrderErrorText(int32_t* field) {
    std::string text;
    int32_t at = 0;
    m_pOrder->GetErrorText(text, at);
    if (field) *field = at;
    return text;
}

void CMultiLegOrderWindow::ShowOrderError() {
    m_EntryState = kErrorShown;
    int32_t field = 0;
    const std::string text = OrderErrorText(&field);
    ShowMessageLine(text, field);
}

// Runs only after a successful send and keeps the participant (12 characters), account (10) and
// client type in the shared g_ClientDetail[1]. Exactly "CLI" is stored as 2, anything else as 1.
void CMultiLegOrderWindow::StoreClientDetails() {
    CLIENT_DETAIL& d = g_ClientDetail[1];
    Copy(d.participant, FieldText(FLD_PARTICIPANT).substr(0, 12));
    Copy(d.account, FieldText(FLD_ACCOUNT).substr(0, 10));
    d.pro_cli = static_cast<int16_t>(FieldText(FLD_PRO_CLI) == "CLI" ? 2 : 1);
}
