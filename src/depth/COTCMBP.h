// The asset market by price window (kind 68): the best five bids and offers
// of one underlying asset with their order counts, quantities in units,
// prices and yields, shown from the stored snapshot when the window is
// shown and kept current from the asset depth broadcast; copied, printed
// and exported from its grids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/DepthWindowKeys.h"
#include "depth/DepthColours.h"
#include "depth/DepthMenu.h"
#include "depth/DepthSideView.h"

class CGridCtrl;
struct CTRL_NOTIFY;
struct OTC_MBP_VIEW;

// One side of one level, in the PC's order.
struct ASSET_DEPTH_ENTRY {
    int32_t orders = 0;
    int32_t price = 0;  // host units; -1 "ATO"
    int32_t yield = 0;  // host units
    int64_t quantity = 0;
};

// The asset depth broadcast as the window reads it (and the snapshot it posts itself).
namespace bcast7214 {
inline constexpr size_t kToken = 40;
inline constexpr size_t kBuyLevels = 54;
inline constexpr size_t kSellLevels = 154;
inline constexpr size_t kLevel = 20;
inline constexpr size_t kLength = 262;
}  // namespace bcast7214

class COTCMBP : public CDepthSideView, public CDepthWindowKeys {
    DECLARE_DYNCREATE(COTCMBP)
public:
    enum : UINT { kIdTitle = 7, kIdBuy = 3, kIdSell = 5 };
    enum Grid { kTitle, kBuy, kSell, kGridCount };
    enum : UINT {
        kCmdConfig = 51, kCmdGridLines = 52, kCmdExport = 53, kCmdCopy = 54, kCmdCaption = 55, kCmdPreview = 56,
        kCmdPrint = 57, kCmdHighlight = 58, kCmdHeader = 67,
    };
    static constexpr UINT_PTR kAgeTimer = 1700;
    static constexpr int kLevels = 5;

    COTCMBP();

    const CONTRACT_KEYS& GetContractKeys() const override { return m_Keys; }

    // ---- Framework hooks --------------------------------------------------------------
    int ShowView(int request, int extra) override;
    void InitFrameDefaults() override;
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    void OnEscape() override;

    // ---- Data -----------------------------------------------------------------------------
    int LoadSelectedAsset();
    int PostSnapshot();
    void SetHeaderTexts();
    // One host message (the message handler's body): 1 handled, 0 dropped.
    int TakeHostData(const uint8_t* m, size_t length, int market);
    int ApplyAssetDepth(const uint8_t* m, size_t length);
    int ApplySnapshot(const uint8_t* m, size_t length);
    void ShowDepthRow(int i);
    void ResetCellColours(Grid g);
    // The stored levels as a 262-byte message of the broadcast's layout.
    static void BuildSnapshot(const OTC_MBP_VIEW& stored, int32_t token, uint8_t* out);

    // ---- Menu, keys, reports ------------------------------------------------------------------
    void ShowPopupMenu() override;
    void OnMenuCommand(UINT id) override;
    depth::MENU_STATE MenuState() const;
    static const depth::MENU_SPEC& MenuSpec();
    int OnGridNotify(UINT id, const CTRL_NOTIFY* n) override;
    std::vector<std::string> PrintLines() override;
    std::vector<std::string> ExportLines(const std::string& path) override;
    std::vector<std::string> CopyLines() override;

    // ---- What tests read ----------------------------------------------------------------------
    CGridCtrl* GetGrid(Grid g) const { return m_pGrids[g].get(); }
    int32_t GetAssetToken() const { return m_nAssetToken; }
    const ASSET_DEPTH_ENTRY& Level(int level, bool buy) const { return buy ? m_Buy[level] : m_Sell[level]; }
    OTC_COLOR_MBP& Colours() { return m_Colours; }
    const uint8_t* Snapshot() const { return m_Snapshot; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowRequest(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

private:
    bool FromOwnGrid(UINT, HWND from) const override;
    COLORREF TextColour() const override { return m_Colours.c1; }
    COLORREF BackColour() const override { return m_Colours.c0; }
    void SetupGrids();
    void ApplyPalettes() override;
    void StoreAndShow(const uint8_t* m);
    void PublishKeys();
    int LastFilled(Grid g) const { return depth::LastFilledRow(G(g)); }
    void PlaceDepthGrids(int top);

    uint8_t m_Snapshot[bcast7214::kLength] = {};
    OTC_COLOR_MBP m_Colours;
    ASSET_DEPTH_ENTRY m_Buy[kLevels], m_Sell[kLevels];
    int m_Widths[8] = {35, 60, 80, 75, 75, 80, 60, 35};
    int32_t m_nMarket = 1;
    int32_t m_nAssetToken = -1;
    char m_szAssetName[11] = {};
    CONTRACT_KEYS m_Keys;
};

// The record new asset market by price windows copy.
inline OTC_COLOR_MBP& OTCMBPColours() { return SessionColours<OTC_COLOR_MBP>(); }
