// What the utility object asks of subsystems above the runtime: the market
// watch's row queries and number (asked of its window), the order entry's
// client details, the message windows' hold flag and refresh, the print
// view's font, the theme store and the option pricing functions. Each owner
// implements its interface and installs it at start-up; unset, the utility
// does without (no client details, no hold, nothing printed or saved).
#pragma once

#include <cstdint>
#include <string>

#include "common/ClientDetail.h"
#include "common/ContractSelection.h"
#include "platform/base/WinTypes.h"

class CWnd;

// A market watch window (kind 7) answers these; found by a cast of the window.
class CMarketWatchRows {
public:
    virtual ~CMarketWatchRows() = default;
    virtual int GetSelectedRowType() = 0;
    // Fills instrument, symbol, expiry, strike and option type of the
    // selected row; the row type, 0 without a row.
    virtual int GetSelectedContract(CONTRACT_SELECTION& record) = 0;
    // The selected row's token (also written through token); 0 without a row.
    virtual int32_t GetSelectedRowRecord(int32_t* token) = 0;
    // The price column of a selected spread (cross-currency) row by side;
    // empty for other rows.
    virtual void GetSelectedSpreadPrice(std::string& text, int side) = 0;
    virtual void GetSelectedCrossPrice(std::string& text, int side) = 0;
    virtual int GetWatchNumber() = 0;  // 1 to 5
};

// The option chain window (kind 77) answers this.
class COptionChainWindow {
public:
    virtual ~COptionChainWindow() = default;
    virtual void SetCreatedHidden(int value) = 0;
};

class COrderEntryDefaults {
public:
    virtual ~COrderEntryDefaults() = default;
    virtual CLIENT_DETAIL GetClientDetail(int market) = 0;  // g_ClientDetail of the market
    virtual void SetClientDetail(int market, const CLIENT_DETAIL& detail) = 0;
};

class CMessageWindows {
public:
    virtual ~CMessageWindows() = default;
    virtual int GetMsgDownloadActive() = 0;  // g_MsgDownloadActive, the message hold flag
    virtual void SetMsgDownloadActive(int value) = 0;
    virtual void RefreshList(CWnd* messageWindow) = 0;  // a message window (kind 4) refreshes its list
};

class CPrintViewLink {
public:
    virtual ~CPrintViewLink() = default;
    virtual void SetListingFont(HFONT font) = 0;  // put into the print view before lines are laid out
    // 0: the next print keeps the title, footer and heading a preview took.
    virtual void SetUseHeadings(int value) = 0;
    virtual bool IsPreviewing() const = 0;  // a print preview is showing
};

class CThemeStore {
public:
    virtual ~CThemeStore() = default;
    virtual void SaveTheme(int action, int market) = 0;  // CTheme::SaveTheme
};

// The analytics' pricing functions: the implied volatility as a fraction.
class COptionPricing {
public:
    virtual ~COptionPricing() = default;
    // Black-Scholes: underlying price, strike, rate, years, option price.
    virtual double ImpliedVolCall(double spot, double strike, double rate, double years, double price) = 0;
    virtual double ImpliedVolPut(double spot, double strike, double rate, double years, double price) = 0;
    // Garman-Kohlhagen: a domestic and a foreign rate.
    virtual double ImpliedVolCall2(double spot, double strike, double domestic, double foreign, double years,
                                   double price) = 0;
    virtual double ImpliedVolPut2(double spot, double strike, double domestic, double foreign, double years,
                                  double price) = 0;
    // Black-76: the futures price in place of the underlying price.
    virtual double ImpliedVolCall3(double future, double strike, double rate, double years, double price) = 0;
    virtual double ImpliedVolPut3(double future, double strike, double rate, double years, double price) = 0;
    // Black-Scholes greeks and price: volatility and rate as fractions, the
    // strike in host units, a put when the type text starts with "P"; every
    // output 0 for a volatility or underlying of 0 or years of 0 or less.
    // Until the analytics install theirs: all 0.
    virtual void OptionGreeks(double volatility, double rate, double underlying, double strikeHostUnits, double years,
                              const char* optionType, double& delta, double& gamma, double& theta, double& vega,
                              double& rho, double& price) {
        (void)volatility, (void)rate, (void)underlying, (void)strikeHostUnits, (void)years, (void)optionType;
        delta = gamma = theta = vega = rho = price = 0;
    }
    // Greeks without a premium: volatility and rate as fractions, the strike
    // in host units; every output 0 for a volatility or underlying of 0 or
    // years of 0 or less. Until the analytics install theirs: all 0.
    virtual void OptionGreeksNoPremium(double volatility, double rate, double underlying, double strikeHostUnits,
                                       double years, const char* optionType, double& delta, double& gamma,
                                       double& theta, double& vega, double& rho) {
        (void)volatility, (void)rate, (void)underlying, (void)strikeHostUnits, (void)years, (void)optionType;
        delta = gamma = theta = vega = rho = 0;
    }
    // Black-76 greeks and premium: the futures price in place of the
    // underlying; the rate discounts the premium alone. Volatility and rate as
    // fractions, the strike in host units; every output 0 for a volatility or
    // futures price of 0 or years of 0 or less. Until the analytics install
    // theirs: all 0.
    virtual void OptionGreeksBlack76(double volatility, double rate, double future, double strikeHostUnits,
                                     double years, const char* optionType, double& delta, double& gamma,
                                     double& theta, double& vega, double& rho, double& premium) {
        (void)volatility, (void)rate, (void)future, (void)strikeHostUnits, (void)years, (void)optionType;
        delta = gamma = theta = vega = rho = premium = 0;
    }
    // Garman-Kohlhagen price and greeks of a call (put): years before volatility.
    virtual void OptionPriceGreeksGK(double spot, double strike, double domestic, double foreign, double years,
                                     double volatility, double& delta, double& gamma, double& theta, double& vega,
                                     double& rho, double& price) {
        (void)spot, (void)strike, (void)domestic, (void)foreign, (void)years, (void)volatility;
        delta = gamma = theta = vega = rho = price = 0;
    }
    virtual void OptionPriceGreeksGKPut(double spot, double strike, double domestic, double foreign, double years,
                                        double volatility, double& delta, double& gamma, double& theta, double& vega,
                                        double& rho, double& price) {
        (void)spot, (void)strike, (void)domestic, (void)foreign, (void)years, (void)volatility;
        delta = gamma = theta = vega = rho = price = 0;
    }
};

struct RUNTIME_FEATURES {
    COrderEntryDefaults* orderEntry = nullptr;
    CMessageWindows* messages = nullptr;
    CPrintViewLink* printView = nullptr;
    CThemeStore* theme = nullptr;
    COptionPricing* pricing = nullptr;
};

// Installed once at start-up (and by tests); the objects outlive their use.
const RUNTIME_FEATURES& GetRuntimeFeatures();
void SetRuntimeFeatures(const RUNTIME_FEATURES& features);
