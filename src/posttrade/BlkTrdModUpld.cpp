#include "posttrade/BlkTrdModUpld.h"

#include <memory>

#include "common/FieldText.h"
#include "common/OrderEntrySettings.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/ClientTypes.h"
#include "orderentry/IClientMasterUpdt.h"
#include "orderentry/TextIds.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "posttrade/BulkTradeLines.h"
#include "posttrade/CBulkTradeLink.h"
#include "posttrade/TextIds.h"

namespace {

constexpr int kCdMarket = 1;

const char* T(int id) { return platform::StringText(static_cast<UINT>(id)); }

CBulkTradeUpload::Setup ModifySetup() {
    CBulkTradeUpload::Setup s;
    s.templateId = BlkTrdModUpld::IDD;
    s.caption = "Bulk Trade Modification";
    s.kind = kKindBlkTrdModUpld;
    s.upload = BlkTrdModUpld::kUpload;
    s.cancel = BlkTrdModUpld::kCancel;
    s.status = BlkTrdModUpld::kStatus;
    s.pathStaysEnabled = true;
    s.pathBlank = T(kTextBulkPathBlankMod);
    s.fileMissing = T(kTextBulkNoFileMod);
    s.noRecords = T(kTextBulkNoRecordsMod);
    s.abortQuestion = T(kTextBulkAbortMod);
    return s;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

BlkTrdModUpld::BlkTrdModUpld(CWnd* parent) : CBulkTradeUpload(ModifySetup(), parent) {}

bool BlkTrdModUpld::FindClient(const std::string& account, ldb_client_info& out) {
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link ? link->Db() : nullptr;
    if (db == nullptr) return false;
    CLIENT_SEARCH search;
    search.account_number = Trimmed(account);
    search.broker_id = link->MemberId();
    search.market_index = kCdMarket;
    std::vector<ldb_client_info> found;
    if (db->SearchClientDB(search, found) != 0) return false;
    for (const ldb_client_info& c : found)
        if (localdb::FieldText(c.account_number) == search.account_number) {
            out = c;
            return true;
        }
    return false;
}

int BlkTrdModUpld::IsDebarredAccount(const std::string& account) {
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link ? link->Db() : nullptr;
    if (db == nullptr) return 0;
    ldb_client_info found{};
    return db->GetClientInfo(Trimmed(account).c_str(), link->MemberId().c_str(), found) == 0 ? 1 : 0;
}

void BlkTrdModUpld::OfferClientMasterEntry(const std::string& account) {
    ldb_client_info found{};
    if (FindClient(account, found) || g_ClientAcWarning[kCdMarket].load() == 0) return;
    if (AfxMessageBox(T(kTextAddAccountQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    auto& maker = ClientMasterMaker();
    std::unique_ptr<IClientMasterUpdt> dialog = maker ? maker() : nullptr;
    if (!dialog) return;
    dialog->SetClientInfo(IClientMasterUpdt::kMarketCd, Trimmed(account));
    dialog->DoModal();
}

int BlkTrdModUpld::LacksClientPan(const std::string& account) {
    ldb_client_info found{};
    return !FindClient(account, found) || Trimmed(localdb::FieldText(found.pan)).empty() ? 1 : 0;
}

std::string BlkTrdModUpld::GetClientParticipant(const std::string& account) {
    ldb_client_info found{};
    return FindClient(account, found) ? Trimmed(localdb::FieldText(found.participant_id)) : std::string();
}

std::string BlkTrdModUpld::GetClientPan(const std::string& account) {
    ldb_client_info found{};
    return FindClient(account, found) ? Trimmed(localdb::FieldText(found.pan)) : std::string();
}

void BlkTrdModUpld::ProcessLine(std::string_view line) {
    OFFLN_TRADE_MOD_REC r;
    int32_t& error = LineError();
    error = posttrade::CutModifyLine(line, r);
    if (error == kBulkLineGood) {
        const std::string account = posttrade::RecordAccount(r);
        CBulkTradeLink* link = Link();
        if (link && link->DebarredListPresent() && IsDebarredAccount(account) == 1) error = kErrAccountDebarred;
        if (error == kBulkLineGood) {
            OfferClientMasterEntry(account);
            if (LacksClientPan(account) == 1) {
                error = kErrClientUnknown;
            } else {
                posttrade::MOD_CLIENT_FIELDS client;
                client.memberId = link ? link->MemberId() : std::string();
                client.participant = GetClientParticipant(account);
                client.pan = GetClientPan(account);
                TRADE_MOD_REQUEST request;
                posttrade::BuildModifyRequest(r, client, request);
                if (SendModifyRequest(request) == 1) posttrade::SetSentResult(r.result);
            }
        }
    }
    if (error != kBulkLineGood) posttrade::SetErrorResult(r.result, error);
    m_Records.push_back(r);
}

void BlkTrdModUpld::AppendResultLines(std::string& out) const {
    out.reserve(m_Records.size() * (offsetof(OFFLN_TRADE_MOD_REC, line_end) + 2));
    for (const OFFLN_TRADE_MOD_REC& r : m_Records) posttrade::AppendResultLine(r, out);
}

void BlkTrdModUpld::MarkNotSent(size_t record) {
    if (record < m_Records.size()) posttrade::SetNotSentResult(m_Records[record].result);
}
