// The session's side of what the utility object reads and writes: the
// values the session holds now answer for real; those whose owners are still
// to come (settings sections, fonts, the window factory) answer as the
// utility expects of an absent value.
#include <cctype>
#include <cstdio>
#include <utility>

#include "app/CAppCommands.h"
#include "app/CAppFactory.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/UserLayout.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/controls/Menu.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/FrameWnd.h"
#include "platform/window/MessageBox.h"
#include "runtime/CKorvThread.h"
#include "runtime/CUtility.h"

// ---- Market session records ----------------------------------------------------

int CAppSession::IsMarketLoggedOn(int market) const {
    return ValidMarket(market) && GetMarketSession(market).m_LoggedOn.load() != 0 ? 1 : 0;
}

void CAppSession::ClearMarketLoggedOn(int market) {
    if (ValidMarket(market)) GetMarketSession(market).m_LoggedOn.store(0);
}

int CAppSession::GetMarketUserId(int market) const {
    return ValidMarket(market) ? GetMarketSession(market).m_UserId : 0;
}

// The session record keeps no message flag of its own, so a market that
// leaves always releases the message hold.
int CAppSession::GetMarketMessageFlag(int /*market*/) const { return 0; }

void CAppSession::ResetMarketSession(int market) {
    if (ValidMarket(market)) GetMarketSession(market).Reset();
    if (market == 1) m_KeptPortfolios.clear();  // the next user's page must not take this user's
}

void CAppSession::KeepExchangePortfolios(const uint8_t* message, size_t length) {
    if (message && length) m_KeptPortfolios.emplace_back(message, message + length);
}

std::vector<std::vector<uint8_t>> CAppSession::TakeExchangePortfolios() { return std::exchange(m_KeptPortfolios, {}); }

// ---- Connection profiles, user options, fonts, rights (the settings code) ---

// A drive that is not one letter counts as missing.
static std::string DriveLetter(const std::string& text) {
    return text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0])) ? text : "";
}

MARKET_PROFILE CAppSession::GetMarketProfile(int market) const {
    const CConfig& c = GetConfig(market);
    MARKET_PROFILE p;
    p.logDrive = DriveLetter(localdb::FieldText(c.m_Current.LogDrive));
    p.reportDrive = DriveLetter(localdb::FieldText(c.m_Current.ReportDrive));
    p.primaryMarketAddressX25 = localdb::FieldText(c.m_Current.PrimaryMarketAddressX25);
    p.secondaryMarketAddressX25 = localdb::FieldText(c.m_Current.SecondaryMarketAddressX25);
    return p;
}

// What the log-off save writes of the user's options: the Tools switches as
// the user left them and the two price-font flags.
int CAppSession::GetUserOption(const std::string& name) const {
    static const std::pair<const char*, int> kSwitchNames[] = {
        {"DisablePrimary", kSwitchDisableInquiry},     {"DefaultFromMW", kSwitchOrdEntryFromMW},
        {"OrderConfirmation", kSwitchWarningCheck},    {"OrderPriceFocus", kSwitchLimitPriceFocus},
        {"ImpVolatility", kSwitchImpliedVolatility}, {"OptionGreeks", kSwitchOptionGreeks},
    };
    for (const auto& [switchName, index] : kSwitchNames)
        if (name == switchName) return m_Switches[index];
    if (name == "MarketWatchPriceFont") return m_MarketWatchPriceFont;
    if (name == "AssetWindowPriceFont") return m_AssetWindowPriceFont;
    return 0;
}

int CAppSession::StoreScreenSize(int market) { return userlayout::StoreScreenSize(market); }

int CAppSession::StoreUserSettings(int market, int action) { return userlayout::StoreUserSettings(market, action); }

int CAppSession::CheckUserRights(int kind) const {
    CKORVEXApp* app = GetKorvexApp();
    return app ? app->CheckUserRights(kind) : 0;
}

CWnd* CAppSession::CreateOptionChain() {
    if (!CAppFactory().CreateOptionChain(true)) return nullptr;
    return GetRegisteredWindow(kKindOptionChain, 0);
}

// ---- Values the session holds -------------------------------------------------

void CAppSession::GetScreenFactors(float& x, float& y) const {
    x = m_ScreenScaleX;
    y = m_ScreenScaleY;
}

// The market user key the settings object reads, user types 1 and 2
// included.
int CAppSession::SetUserValue(const std::string& name, const std::string& text, int market) {
    return CAppRegistry().SetUserValue(name, text, market);
}

bool CAppSession::GetInstrumentNumber(const std::string& name, int16_t& number) const {
    std::lock_guard<std::mutex> lock(m_SharedMapsLock);
    const auto it = m_InstrumentNumbers.find(name);
    if (it == m_InstrumentNumbers.end()) return false;
    number = it->second;
    return true;
}

void CAppSession::SetInstrumentNumber(const std::string& name, int16_t number) {
    std::lock_guard<std::mutex> lock(m_SharedMapsLock);
    m_InstrumentNumbers[name] = number;
}

void CAppSession::SetAssetEntry(int32_t assetToken, const std::string& dateText, double amount) {
    std::lock_guard<std::mutex> lock(m_SharedMapsLock);
    m_AssetMap[assetToken] = {dateText, amount};
}

bool CAppSession::IsPriceYieldTableEmpty() const {
    std::lock_guard<std::mutex> lock(m_SharedMapsLock);
    return m_PriceYieldTable.empty();
}

void CAppSession::SetPriceYieldTable(std::unordered_map<std::string, std::string> table) {
    std::lock_guard<std::mutex> lock(m_SharedMapsLock);
    m_PriceYieldTable = std::move(table);
}

bool CAppSession::GetPriceYield(const std::string& price, std::string& yield) const {
    std::lock_guard<std::mutex> lock(m_SharedMapsLock);
    const auto it = m_PriceYieldTable.find(price);
    if (it == m_PriceYieldTable.end()) return false;
    yield = it->second;
    return true;
}

bool CAppSession::GetAssetEntry(int32_t assetToken, std::string& dateText, double& amount) const {
    std::lock_guard<std::mutex> lock(m_SharedMapsLock);
    const auto it = m_AssetMap.find(assetToken);
    if (it == m_AssetMap.end()) return false;
    dateText = it->second.first;
    amount = it->second.second;
    return true;
}

CONTRACT_SELECTION CAppSession::GetMarketWatchSelection() const {
    std::lock_guard<std::mutex> lock(m_SharedMapsLock);
    return m_MarketWatchSelection;
}

void CAppSession::SetMarketWatchSelection(const CONTRACT_SELECTION& selection) {
    std::lock_guard<std::mutex> lock(m_SharedMapsLock);
    m_MarketWatchSelection = selection;
}

std::vector<CWnd*> CAppSession::GetZOrderFrames() const {
    std::vector<CWnd*> frames;
    frames.reserve(m_ZOrderList.size());
    for (const auto& e : m_ZOrderList) frames.push_back(e.frame);
    return frames;
}

// Each table is loaded once and kept for the run: the frame swaps between
// them at every logon and log-off, and the session frees them at its end.
void CAppSession::LoadMainFrameAccelerators(UINT id) {
    auto* frame = dynamic_cast<CFrameWnd*>(GetMainFrame());
    if (!frame) return;
    HACCEL& table = m_AcceleratorTables[id];
    if (!table) table = LoadAccelerators(nullptr, id);
    frame->m_hAccelTable = table;
}
