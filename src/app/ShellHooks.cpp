#include "app/ShellHooks.h"

#include <array>

namespace shell {

namespace {
std::array<const CRuntimeClass*, 81> g_ViewClasses{};
const CRuntimeClass* g_Placeholder = nullptr;
const CRuntimeClass* g_IndexWindow = nullptr;
}  // namespace

Hooks& GetHooks() {
    static Hooks pieces;
    return pieces;
}

void SetViewClass(int kind, const CRuntimeClass* viewClass) {
    if (kind >= 0 && kind < static_cast<int>(g_ViewClasses.size())) g_ViewClasses[kind] = viewClass;
}

void SetPlaceholderViewClass(const CRuntimeClass* viewClass) { g_Placeholder = viewClass; }

bool HasOwnViewClass(int kind) {
    return kind >= 0 && kind < static_cast<int>(g_ViewClasses.size()) && g_ViewClasses[kind];
}

const CRuntimeClass* GetViewClass(int kind) { return HasOwnViewClass(kind) ? g_ViewClasses[kind] : g_Placeholder; }

void SetIndexWindowViewClass(const CRuntimeClass* viewClass) { g_IndexWindow = viewClass; }

const CRuntimeClass* GetIndexWindowViewClass() { return g_IndexWindow; }

const char* KindTitle(int kind) {
    static const char* const kTitles[81] = {
        "Main frame", "Logon", "Capital market ticker", "Ticker", "Messages", "Market by price", "Asset prices",
        "Market watch", "Spread market by price", "Inquiry", "Full message window", "Market inquiry",
        "Market by order", "Index chart", "Market watch definitions", "Index broadcasts", "Market broadcasts",
        "Net position", "Security descriptor", "Message server", "Order entry", "Multi-leg order entry",
        "Trade modification and cancellation", "Give-up trade approval", "Market watch decoder", "",
        "Offline order entry", "Message server handler", "Outstanding orders inquiry", "Outstanding orders",
        "Snap quote", "Spread outstanding orders", "Active securities", "Previous trades inquiry",
        "Previous trades", "Market movement", "Security list", "Activity log inquiry", "Activity log details",
        "Spread activity log", "Order status", "Spread order status", "Reports", "Market depth book keeper",
        "Basket trade", "Liquidity schedule", "Collateral limit entry", "Auction inquiry", "", "Buy-back trades",
        "Index inquiry", "", "Order limits", "Branch limits", "User limits",
        "Exercise and position-liquidation status", "Exercise and position-liquidation entry",
        "Offline exercise and position-liquidation entry", "Ticker handler", "Price alerts",
        "Zero-coupon yield curve", "Broadcast helper", "Broadcast fan-out", "Reset user", "Previous trades",
        "Order log", "Collateral limits", "Security chart", "Asset market by price", "Close-out order",
        "Cancel or modify all trades", "Reset password", "Trade modification status", "Market by aggregate",
        "91-day T-bill market by price", "Portfolio monitor", "Unlock user", "Option chain",
        "Close-out offline order entry", "Bulk trade modification upload", "Bulk trade cancellation upload"};
    return kind >= 0 && kind <= 80 ? kTitles[kind] : "";
}

}  // namespace shell
