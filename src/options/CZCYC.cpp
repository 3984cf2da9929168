/*
 * Turns a host message with four scaled integers into a one-record file, and that file back into a
 * table of rates by maturity. SaveParameters only writes the file; LoadCurve reads it into the
 * members, and Evaluate works from those members. So RateAt gives the rate of the curve last
 * loaded, not of the message last saved. The constructor deletes the file, so a new object has
 * nothing to load until a message has been saved.
 */
#include "options/CZCYC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/WireBytes.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/WholeFile.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

namespace {

constexpr const char* kWriteError = "Error Writing File";
constexpr size_t kLogTimeAt = 4;  // the header's exchange time, already in machine order

// The value is a signed big-endian integer in ten-thousandths: a raw 52500 gives 5.25. Index 3
// starts at byte 52 and ends at 56, the shortest length SaveParameters accepts.
float Parameter(const uint8_t* message, size_t index) {
    const int32_t raw = static_cast<int32_t>(wire::GetBe32(message + zcyc::kParametersAt + 4 * index));
    return static_cast<float>(raw / zcyc::kParameterScale);
}

int RefuseWrite() {
    AfxMessageBox(kWriteError, MB_OK);
    return 0;
}

}  // namespace

CZCYC::CZCYC() { platform::DeleteFile(GetFilePath(zcyc::kThetaFile)); }

std::string CZCYC::GetFilePath(const std::string& name) {
    CSessionLink* session = GetSessionLink();
    const std::string drive = session ? session->GetMarketProfile(session->GetCurrentMarket()).logDrive : std::string();
    return drive + ":\\VRANCDDATA-QWX\\" + name;
}

int CZCYC::SaveParameters(const uint8_t* message, size_t length) {
    if (!message || length < zcyc::kMessageLength) return 0;
    ZCYC_THETA_RECORD record{};
    record.beta0 = Parameter(message, 0);
    record.beta1 = Parameter(message, 1);
    record.beta2 = Parameter(message, 2);
    record.tau = Parameter(message, 3);
    // The curve divides by the decay: a zero or negative one would draw
    // infinite rates, so it is refused as a negative level is.
    if (record.beta0 < 0 || !(record.tau > 0)) return RefuseWrite();
    int32_t logTime = 0;
    std::memcpy(&logTime, message + kLogTimeAt, sizeof logTime);
    char time[16] = {};
    CUtility::ExchTimeToTimeText(logTime, time);
    // The copy stops one byte short of the field, and the record starts zeroed, so the text keeps
    // its closing zero.
    std::memcpy(record.time, time, std::min(std::strlen(time), sizeof record.time - 1));
    char date[16] = {};
    CUtility().ExchTimeToDateText(0, date);
    std::memcpy(record.date, date, std::min(std::strlen(date), sizeof record.date - 1));
    if (!platform::ReplaceWholeFile(GetFilePath(zcyc::kThetaFile), &record, sizeof record)) return RefuseWrite();
    return 1;
}

int CZCYC::LoadCurve() {
    // The parameters are cleared before the file is opened, so a failed load leaves HasCurve false
    // instead of keeping the earlier curve.
    m_fBeta0 = m_fBeta1 = m_fBeta2 = m_fTau = 0;
    platform::CrtFilePtr file(platform::OpenFile(GetFilePath(zcyc::kThetaFile), platform::kFileRead));
    if (!file) return 0;
    // Whole records only: a short tail does not mix into the last one.
    ZCYC_THETA_RECORD record{}, last{};
    bool any = false;
    while (platform::FRead(&record, sizeof record, 1, file.get()) == 1) {
        last = record;
        any = true;
    }
    if (!any) return 0;
    m_fBeta0 = last.beta0;
    m_fBeta1 = last.beta1;
    m_fBeta2 = last.beta2;
    m_fTau = last.tau;
    int n = 0;
    for (int day = 0; day <= zcyc::kLastDay && n < zcyc::kMaxPoints; day += zcyc::kStepDays, ++n) {
        m_fMaturities[n] = static_cast<float>(day) / 365.0f;
        m_fRates[n] = Evaluate(m_fMaturities[n]);
    }
    return n;
}

// Nelson-Siegel with the two decay terms regrouped. With beta0 5, beta1 -2, beta2 1 and tau 2,
// maturity 2 gives x = 1, a shape of 0.6321 and a rate of 5 - 0.6321 - 0.3679 = 4. The tau must
// not be zero, so callers need a loaded curve.
float CZCYC::Evaluate(float m) {
    // At maturity 0 the shape would be 0/0; its limit is 1, which leaves beta0 + beta1.
    if (m == 0) return m_fBeta0 + m_fBeta1;
    const float x = m / m_fTau;
    m_fExpTerm = static_cast<float>(std::exp(static_cast<double>(-x)));
    m_fShape = (1.0f - m_fExpTerm) / x;
    m_fSlopeTerm = (m_fBeta1 + m_fBeta2) * m_fShape;
    m_fCurveTerm = m_fBeta2 * m_fExpTerm;
    return m_fBeta0 + m_fSlopeTerm - m_fCurveTerm;
}

float CZCYC::RateAt(float maturity) {
    m_fMaturity = maturity;
    m_fRate = Evaluate(maturity);
    return m_fRate;
}

void CZCYC::GetRanges(float& minRate, float& maxRate, float& minMaturity, float& maxMaturity, int count) const {
    // Element 0 is read even when count is 0, so the results are always set.
    minRate = maxRate = m_fRates[0];
    minMaturity = maxMaturity = m_fMaturities[0];
    for (int i = 1; i < count && i < zcyc::kMaxPoints; ++i) {
        minRate = std::min(minRate, m_fRates[i]);
        maxRate = std::max(maxRate, m_fRates[i]);
        minMaturity = std::min(minMaturity, m_fMaturities[i]);
        maxMaturity = std::max(maxMaturity, m_fMaturities[i]);
    }
}

// The text is the one that would result, with the new key already in it. "12.5" passes with two
// digits before the point; "123" and "1.2.3" are refused. Digits after the point are not limited.
int CZCYC::IsValidYearsKey(char c, const std::string& text) {
    const bool digit = CUtility::IsDigit(c);
    if (!digit && c != '\b' && c != '\r' && c != '.') return 0;
    if (!digit && c != '.') return 1;
    const size_t point = text.find('.');
    if (point != std::string::npos && text.find('.', point + 1) != std::string::npos) return 0;
    const size_t whole = point == std::string::npos ? text.size() : point;
    return whole <= 2 ? 1 : 0;
}
