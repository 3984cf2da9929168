// The zero-coupon yield curve: the host's Nelson-Siegel parameters kept in
// "theta.dat", the rate at a maturity and the table of curve points the
// yield curve graph draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zcyc {
constexpr const char* kThetaFile = "theta.dat";
constexpr int kMaxPoints = 1100;
constexpr int kStepDays = 7;
constexpr int kLastDay = 7301;            // about twenty years: 1044 points
constexpr float kLongestYears = 20.0027f;  // the last point's maturity, as the dialog allows it
constexpr size_t kMessageLength = 56;     // header and the four parameters
constexpr size_t kParametersAt = 40;
constexpr double kParameterScale = 10000.0;
}  // namespace zcyc

// One record of "theta.dat", as written.
struct ZCYC_THETA_RECORD {
    float beta0;
    float beta1;
    float beta2;
    float tau;
    char time[10];  // "HH:MM:SS" of the host message
    char date[10];  // the day it was written
};
static_assert(sizeof(ZCYC_THETA_RECORD) == 36, "theta.dat record");
static_assert(offsetof(ZCYC_THETA_RECORD, time) == 16 && offsetof(ZCYC_THETA_RECORD, date) == 26,
              "theta.dat text fields");

class CZCYC {
public:
    // Starts without a curve: the file of an earlier run is deleted.
    CZCYC();
    virtual ~CZCYC() = default;

    // Stores a 5297's parameters in the file: 1 written, 0 refused or failed
    // ("Error Writing File" shown). A short message, a negative level, a decay
    // of zero or less or a value that is not finite is refused, the old file kept.
    int SaveParameters(const uint8_t* message, size_t length);
    // Reads the file's last whole record and fills the curve points; their
    // number (0 with no file, the parameters then 0).
    int LoadCurve();
    // The rate at a maturity in years; kept with it in the object.
    float RateAt(float maturity);
    void GetRanges(float& minRate, float& maxRate, float& minMaturity, float& maxMaturity, int count) const;
    // The years box's key filter: 1 accept, 0 refuse.
    static int IsValidYearsKey(char c, const std::string& text);
    // "<LogDrive>:\VRANCDDATA-QWX\<name>" of the current market.
    static std::string GetFilePath(const std::string& name);

    bool HasCurve() const { return m_fBeta0 != 0 || m_fBeta1 != 0 || m_fBeta2 != 0 || m_fTau != 0; }
    float Maturity(int i) const { return m_fMaturities[i]; }
    float Rate(int i) const { return m_fRates[i]; }
    float Beta0() const { return m_fBeta0; }
    float Tau() const { return m_fTau; }

private:
    float Evaluate(float maturity);

    float m_fBeta0 = 0, m_fBeta1 = 0, m_fBeta2 = 0, m_fTau = 0;
    float m_fExpTerm = 0, m_fShape = 0, m_fSlopeTerm = 0, m_fCurveTerm = 0;
    float m_fMaturity = 0, m_fRate = 0;
    float m_fMaturities[zcyc::kMaxPoints] = {};
    float m_fRates[zcyc::kMaxPoints] = {};
};
