/*
 * Fills the limits page from the figures held by the helper and takes edited limits back into
 * them. CLimitsPage drives the exchange through the overrides here: StartDerivatives asks for the
 * list, the code tests sort the replies, ShowLimits displays a parsed one and AfterReply sets the
 * controls afterwards. OnModify runs the other way, from the edit fields through the checks to the
 * helper's request. The helper's UserLimits is the shared state, so MakeHelper has to come before
 * the methods that use it without a test.
 */
#include "limits/CUserLimits.h"

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "limits/LimitPageLayout.h"
#include "limits/TextIds.h"
#include "platform/sys/StringTable.h"

namespace {

constexpr int16_t kDealer = 0, kCorporateManager = 4, kBranchManager = 5;
constexpr int16_t kMemberTypeWithoutLimits = 3;
// The same control ids as kBranchSet and kBranchUsed in the class. The template creates the fields
// from this table and ShowLimits fills them through the other two, so both must change together.
constexpr unsigned kBranchIds[2][4] = {{1004, 1027, 1040, 1050}, {1005, 1029, 1048, 1051}};

}  // namespace

void CUserLimits::RegisterTemplate() {
    platform::fw::DialogTemplate t = limits::PageTemplate(IDD, "User Order Value Limit", 460, 212);
    const DWORD label = WS_VISIBLE, readOnly = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
    t.items = {
        {kSelectCM, "Button", "CM", WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 0, 380, 6, 30, 10},
        {kSelectCD, "Button", "CD", WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 414, 6, 30, 10},
        {0xFFFF, "Static", "User Id", label, 0, 8, 8, 40, 9},
        {kList, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 52, 6, 60, 90},
        {kFetch, "Button", "&OK", WS_VISIBLE | WS_TABSTOP, 0, 118, 5, 40, 14},
        {0xFFFF, "Static", "User Id", label, 0, 8, 28, 40, 9},
        {kUserId, "Edit", "", readOnly, 0, 52, 26, 40, 12},
        {0xFFFF, "Static", "User Name", label, 0, 104, 28, 40, 9},
        {kUserName, "Edit", "", readOnly, 0, 146, 26, 170, 12},
        {0xFFFF, "Static", "Branch Id", label, 0, 328, 28, 36, 9},
        {kBranchId, "Edit", "", readOnly, 0, 366, 26, 40, 12},
    };
    limits::AddLimitRows(t, {kFuturesGroup, kOptionsGroup}, 44, &kBranchIds);
    const int y = 44 + limits::kLimitRowsHeight + 4;
    t.items.push_back({kModify, "Button", "&Modify", WS_VISIBLE | WS_TABSTOP, 0, 8, y, 50, 14});
    t.items.push_back({kPrint, "Button", "&Print", WS_VISIBLE | WS_TABSTOP, 0, 64, y, 50, 14});
    limits::AddUploadRow(t, y + 20, 452);
    limits::AddStatusLine(t, y + 38, 452);
    platform::fw::RegisterDialogTemplate(t);
}

// The comma expression registers the template while the base class's arguments are being
// evaluated, so it exists before CLimitsPage is given its id.
CUserLimits::CUserLimits()
    : CLimitsPage((RegisterTemplate(), Ids{IDD, kKindUserLimits, kList, kFetch, kModify}), limits::LimitFile::kUsers,
                  {TC_USER_LIMIT_MSG, TC_USER_LIMIT_SET_REPLY_2}) {}

CUserLimits::~CUserLimits() = default;

// A market without a completed logon offers nothing. The rules differ by market: a dealer (type 0)
// is refused on CM but accepted on CD, and category 3 shuts out users on CD only.
bool CUserLimits::Offered(int market) {
    const CMarketSession& s = Session(market);
    if (s.m_LoggedOn.load() != 1) return false;
    const int16_t type = s.m_UserType;
    if (market == kMarketCM) return type == kCorporateManager || type == kBranchManager;
    return (type == kDealer || type == kCorporateManager || type == kBranchManager) &&
           s.m_UserCategory != kMemberTypeWithoutLimits;
}

// The helper works on the derivatives session, whichever market made the page available.
void CUserLimits::MakeHelper() { m_pHelper = std::make_unique<CUserLimitsHelperFO>(Session(kMarketCD)); }

// The helper decodes the refusal into its own limits structure, and the text is read back from
// there.
std::string CUserLimits::ErrorText(const HostMessage& reply) {
    m_pHelper->SetErrorText(reply);
    return m_pHelper->Limits().errorText;
}

void CUserLimits::StartDerivatives() {
    EnableUploadControls(false);
    // Modify, fetch and print stay off while the list is awaited, so no user can be fetched or
    // changed before the reply.
    if (!Dealer()) {
        RequestList();
        ShowStatus(platform::StringText(kTextSendingLimitToHost));
        Enable({kModify, kFetch, kPrint}, false);
        EnableEdits(true);
        return;
    }
    // A dealer sees his own limits only, and changes none.
    AddListId(Session(kMarketCD).m_UserId);
    ::SendDlgItemMessage(m_hWnd, kList, CB_SETCURSEL, 0, 0);
    // With the dealer's own id already in the list and selected, fetching is possible at once and
    // no list request is sent.
    Enable(kFetch, true);
    Enable({kModify, kPrint}, false);
    EnableEdits(false);
    for (UINT id : kUnlimitedBox) Enable(id, false);
}

// This code is also accepted by IsModifyReply; TC_USER_LIMIT_MSG is a modify reply too but is not
// named here.
bool CUserLimits::DropsUnawaited(int16_t code) const { return code == TC_USER_LIMIT_SET_REPLY_2; }
bool CUserLimits::IsModifyReply(int16_t code) const {
    return code == TC_USER_LIMIT_MSG || code == TC_USER_LIMIT_SET_REPLY_2;
}
bool CUserLimits::IsListReply(int16_t code) const { return code == TC_USER_LIST_REPLY; }
bool CUserLimits::IsLimitsReply(int16_t code) const { return code == TC_USER_LIMIT_REPLY; }

void CUserLimits::AfterReply(bool error) {
    if (!Dealer()) {
        EnableUploadControls(true);
        return;
    }
    // For a dealer a good reply is followed by switching the edits and the unlimited boxes off
    // again, which keeps the page read only. An error leaves the controls as they are.
    if (!error) {
        EnableEdits(false);
        for (UINT id : kUnlimitedBox) Enable(id, false);
    }
}

void CUserLimits::ClearFields() {
    CLimitsPage::ClearFields();
    for (UINT id : {kUserId, kUserName, kBranchId}) SetText(id, "");
    for (int row = 0; row < 4; ++row) {
        SetText(kBranchSet[row], "");
        SetText(kBranchUsed[row], "");
    }
}

void CUserLimits::ShowLimits() {
    using namespace limits;
    const UserLimits& l = m_pHelper->Limits();
    SetText(kBranchId, std::to_string(l.branchId));
    std::string name(l.userName);
    // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    SetText(kUserName, name);
    SetText(kUserId, std::to_string(l.userId));
    Focus(kNewLimit[0]);
    // Each row's group and side: futures buy, futures sell, options buy, options sell.
    const double* groups[4] = {l.futures, l.futures, l.options, l.options};
    // Each group array holds the branch's figures first and the user's kUserPlaces further on,
    // with the same order inside both parts. Row 1, for instance, takes futures and, being odd,
    // the sell side: the user's set limit is futures[kUserPlaces + kSellSet] and the branch's is
    // futures[kSellSet].
    for (int row = 0; row < 4; ++row) {
        const int side = row % 2 == 0 ? kBuySet : kSellSet;
        const int used = row % 2 == 0 ? kBuyUsed : kSellUsed;
        ShowSetLimit(row, groups[row][kUserPlaces + side]);
        ShowUsedLimit(row, groups[row][kUserPlaces + used]);
        SetText(kBranchSet[row], SetLimitText(groups[row][side]));
        SetText(kBranchUsed[row], UsedLimitText(groups[row][used]));
    }
    Enable(kModify, !Dealer());
    Enable(kPrint, true);
}

void CUserLimits::OnModify() {
    using namespace limits;
    if (!m_pHelper) return;
    UserLimits& l = m_pHelper->Limits();
    double* groups[4] = {l.futures, l.futures, l.options, l.options};
    for (int row = 0; row < 4; ++row) {
        const bool buy = row % 2 == 0;
        double* g = groups[row];
        // A reference into the helper's limits, not a copy: the value tested below is the one the
        // helper holds when SendModify, which takes no arguments, builds its request.
        double& held = g[kUserPlaces + (buy ? kBuySet : kSellSet)];
        TakeNewLimit(row, held);
        // The user's set limit is checked against his used amount and the branch's set limit for
        // the same side. The result is 0 for acceptance, otherwise the string id of the refusal.
        // The first refusal ends the method with the focus on its row, so the request goes out
        // only after all four rows pass.
        const int refusal = CheckUserLimit(buy, held, g[kUserPlaces + (buy ? kBuyUsed : kSellUsed)],
                                           g[buy ? kBuySet : kSellSet]);
        if (refusal != 0) {
            ShowStatus(platform::StringText(static_cast<UINT>(refusal)));
            Focus(kNewLimit[row]);
            return;
        }
    }
    m_pHelper->SendModify();
    SentModify();
}

std::vector<std::string> CUserLimits::ReportLines() const {
    return limits::UserLimitReport(ItemText(kUserId), ItemText(kUserName), ItemText(kBranchId), ShownRows());
}
