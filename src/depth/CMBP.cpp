#include "depth/CMBP.h"

#include <cstring>

#include "common/WindowKinds.h"

IMPLEMENT_DYNCREATE(CMBP, CMDIChildView)

CMBP::CMBP() { m_nWindowKind = kKindMBP; }
CMBP::~CMBP() = default;

void CMBP::SetToken(int32_t token) {
    m_nToken = token;
    PublishKeys();
}

void CMBP::SetBookType(int16_t bookType) {
    if (m_nBookType == -1) m_nBookType = bookType;
    PublishKeys();
}

void CMBP::SetAssetInfo(int32_t assetToken, int16_t assetBookType, int16_t extra, int32_t assetPrice) {
    m_nAssetToken = assetToken;
    m_nAssetBookType = assetBookType;
    m_nAssetExtra = extra;
    m_nAssetPrice = assetPrice;
}

void CMBP::SetContract(const INQ_CRITERIA_LEG& contract, int32_t byteOrderFlag) {
    m_Contract = contract;
    m_nByteOrderFlag = byteOrderFlag;
}

void CMBP::ClearGrids() {
    m_nToken = -1;
    m_nBookType = -1;
    PublishKeys();
}

void CMBP::PublishKeys() {
    m_Keys.token.store(m_nToken);
    m_Keys.second_key.store(m_nBookType);
}
