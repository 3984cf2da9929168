// The market by price window (kind 5): one contract's best five prices on each
// side, its market data and total quantities. This holds what the opener and
// the broadcast relay need of it: the contract it is bound to.
#pragma once

#include <cstdint>

#include "common/DepthWindowKeys.h"
#include "common/InquiryRecords.h"
#include "ui/CMDIChildView.h"

class CMBP : public CMDIChildView, public CDepthWindowKeys {
    DECLARE_DYNCREATE(CMBP)
public:
    CMBP();
    ~CMBP() override;

    // ---- Binding (the opener's hand-over) --------------------------------------
    void SetToken(int32_t token);
    // Kept when a book type is already set.
    void SetBookType(int16_t bookType);
    void SetAssetInfo(int32_t assetToken, int16_t assetBookType, int16_t extra, int32_t assetPrice);
    // The contract and whether the first reply is in the PC's order (0) or the host's (1).
    void SetContract(const INQ_CRITERIA_LEG& contract, int32_t byteOrderFlag);
    void SetPricePrecision(int16_t precision) { m_nPricePrecision = precision; }
    // Unbinds the window and empties its grids.
    void ClearGrids();

    const CONTRACT_KEYS& GetContractKeys() const override { return m_Keys; }

    int32_t GetToken() const { return m_nToken; }
    int16_t GetBookType() const { return m_nBookType; }
    int32_t GetAssetToken() const { return m_nAssetToken; }
    int32_t GetAssetPrice() const { return m_nAssetPrice; }
    int32_t GetByteOrderFlag() const { return m_nByteOrderFlag; }
    int16_t GetPricePrecision() const { return m_nPricePrecision; }
    const INQ_CRITERIA_LEG& GetContract() const { return m_Contract; }

private:
    // The relay's match reads these on its thread.
    void PublishKeys();

    CONTRACT_KEYS m_Keys;
    int32_t m_nToken = -1;
    int16_t m_nBookType = -1;
    int32_t m_nAssetToken = 0;
    int16_t m_nAssetBookType = 0;
    int16_t m_nAssetExtra = 0;
    int32_t m_nAssetPrice = 0;
    int32_t m_nByteOrderFlag = 1;
    int16_t m_nPricePrecision = 4;
    INQ_CRITERIA_LEG m_Contract{};
};
