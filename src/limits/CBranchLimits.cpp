/*
 * Fills in the branch-specific steps of CLimitsPage. The constructor registers the dialog template
 * and passes the control ids to the base; requests and parsing go through a helper, and replies
 * are told apart by transaction code. ShowLimits copies the helper's limits into four rows, and
 * OnModify takes new values from the same rows back into the helper before sending. Both must keep
 * the same row order.
 */
#include "limits/CBranchLimits.h"

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "limits/LimitPageLayout.h"
#include "limits/TextIds.h"
#include "platform/sys/StringTable.h"

namespace {

using B = CBranchLimits;
constexpr int16_t kCorporateManager = 4;
constexpr int16_t kMemberTypeWithoutLimits = 3;

}  // namespace

void CBranchLimits::RegisterTemplate() {
    platform::fw::DialogTemplate t = limits::PageTemplate(IDD, "Branch Order Value Limit", 330, 212);
    const DWORD label = WS_VISIBLE, readOnly = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
    // The two market buttons and Exit have no WS_VISIBLE, so they are created hidden. The labels
    // share the id 0xFFFF, as no code here looks them up.
    t.items = {
        {kSelectCM, "Button", "CM", WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 0, 250, 6, 30, 10},
        {kSelectCD, "Button", "CD", WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 284, 6, 30, 10},
        {0xFFFF, "Static", "Branch Id", label, 0, 8, 8, 40, 9},
        {kList, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 52, 6, 60, 90},
        {kFetch, "Button", "&Ok", WS_VISIBLE | WS_TABSTOP, 0, 118, 5, 40, 14},
        {0xFFFF, "Static", "Branch Id", label, 0, 8, 28, 40, 9},
        {kBranchId, "Edit", "", readOnly, 0, 52, 26, 40, 12},
        {0xFFFF, "Static", "Branch Name", label, 0, 104, 28, 46, 9},
        {kBranchName, "Edit", "", readOnly, 0, 152, 26, 170, 12},
    };
    limits::AddLimitRows(t, {kFuturesGroup, kOptionsGroup}, 44, nullptr);
    // The lower controls hang on y, so a change of the row height moves them along. The buttons
    // end at y + 14, which leaves 6 units above the upload row at y + 20.
    const int y = 44 + limits::kLimitRowsHeight + 4;
    t.items.push_back({kModify, "Button", "&Modify", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 8, y, 50, 14});
    t.items.push_back({kPrint, "Button", "&Print", WS_VISIBLE | WS_TABSTOP, 0, 64, y, 50, 14});
    t.items.push_back({kExit, "Button", "E&xit", WS_TABSTOP, 0, 120, y, 50, 14});
    limits::AddUploadRow(t, y + 20, 322);
    limits::AddStatusLine(t, y + 38, 322);
    platform::fw::RegisterDialogTemplate(t);
}

// The comma expression registers the template before the base receives the ids; the constructor's
// body would run too late for that.
CBranchLimits::CBranchLimits()
    : CLimitsPage((RegisterTemplate(), Ids{IDD, kKindBranchLimits, kList, kFetch, kModify}), limits::LimitFile::kBranches,
                  {TC_BRANCH_LIMIT_MSG}) {}

CBranchLimits::~CBranchLimits() = default;

// A logged-on user of type 4 and category 3 gets the page for CM but not for CD; with another
// category, for both.
bool CBranchLimits::Offered(int market) {
    const CMarketSession& s = Session(market);
    if (s.m_LoggedOn.load() != 1 || s.m_UserType != kCorporateManager) return false;
    return market == kMarketCM || s.m_UserCategory != kMemberTypeWithoutLimits;
}

// The helper works on the CD session, whichever market the user is logged on to.
void CBranchLimits::MakeHelper() { m_pHelper = std::make_unique<CBranchLimitsHelperFO>(Session(kMarketCD)); }

// Goes through the helper's limits: the reply's text is stored there first and then read back, so
// the helper must exist.
std::string CBranchLimits::ErrorText(const HostMessage& reply) {
    m_pHelper->SetErrorText(reply);
    return m_pHelper->Limits().errorText;
}

void CBranchLimits::StartDerivatives() {
    // Uploading stays off until AfterReply turns it on again.
    EnableUploadControls(false);
    RequestList();
    ShowStatus(platform::StringText(kTextSendingLimitToHost));
    Enable({kFetch, kModify, kPrint}, false);
}

bool CBranchLimits::DropsUnawaited(int16_t code) const { return code == TC_BRANCH_LIMIT_MSG; }
// The reply to a modification has the same code that DropsUnawaited names, so the two must change
// together.
bool CBranchLimits::IsModifyReply(int16_t code) const { return code == TC_BRANCH_LIMIT_MSG; }
bool CBranchLimits::IsListReply(int16_t code) const { return code == TC_BRANCH_LIST_REPLY; }
bool CBranchLimits::IsLimitsReply(int16_t code) const { return code == TC_BRANCH_LIMIT_REPLY; }
// The flag is ignored: the upload controls come back after an error too.
void CBranchLimits::AfterReply(bool) { EnableUploadControls(true); }

void CBranchLimits::ClearFields() {
    CLimitsPage::ClearFields();
    SetText(kBranchId, "");
    SetText(kBranchName, "");
    EnableEdits(true);
}

void CBranchLimits::ShowLimits() {
    const limits::BranchLimits& l = m_pHelper->Limits();
    SetText(kBranchId, std::to_string(l.branchId));
    std::string name(l.branchName);
    // Cuts the padding: for "PUNE  " the last non-blank is at 3, so everything from 4 goes. For a
    // name of blanks the search gives npos, which plus 1 is 0, and the whole name goes.
    name.erase(name.find_last_not_of(' ') + 1);
    SetText(kBranchName, name);
    Focus(kNewLimit[0]);
    // Row order: futures buy, futures sell, options buy, options sell. OnModify uses the same
    // numbers 0 to 3.
    const double set[4] = {l.futures[limits::kBuySet], l.futures[limits::kSellSet], l.options[limits::kBuySet],
                           l.options[limits::kSellSet]};
    const double used[4] = {l.futures[limits::kBuyUsed], l.futures[limits::kSellUsed], l.options[limits::kBuyUsed],
                            l.options[limits::kSellUsed]};
    for (int row = 0; row < 4; ++row) {
        ShowSetLimit(row, set[row]);
        ShowUsedLimit(row, used[row]);
    }
    // Modify and Print make sense once there are limits on the page.
    Enable({kModify, kPrint}, true);
}

// Nothing is checked here: the host keeps the member's rules.
void CBranchLimits::OnModify() {
    if (!m_pHelper) return;
    // A reference to the helper's own limits: the values taken below are what SendModify works
    // with, so they must come first.
    limits::BranchLimits& l = m_pHelper->Limits();
    TakeNewLimit(0, l.futures[limits::kBuySet]);
    TakeNewLimit(1, l.futures[limits::kSellSet]);
    TakeNewLimit(2, l.options[limits::kBuySet]);
    TakeNewLimit(3, l.options[limits::kSellSet]);
    m_pHelper->SendModify();
    SentModify();
}

// Built from the texts on the page, not from the helper, so the report matches what the user sees.
std::vector<std::string> CBranchLimits::ReportLines() const {
    return limits::BranchLimitReport(ItemText(kBranchId), ItemText(kBranchName), ShownRows());
}
