#pragma once
// Price numbers as display text under the user's regional settings, and back.
#include <string>

namespace TSLY::Services::Internationalization {

class CInternationalization {
public:
    static CInternationalization* GetInstance();
    static void Destroy();

    // "###,###,###,###,##0.00": two decimals rounded half away from zero, the regional group
    // and decimal separators, a leading negative sign.
    void FormatNumber(double value, std::string& text) const;
    // Keeps what follows the prefix and precedes the suffix (each when present), then reads a
    // number with optional white space, a leading or trailing sign, group separators in the
    // integral part and the decimal separator. On failure value is 0 and the result false.
    bool ParseNumber(const std::string& text, double& value, const std::string& prefix,
                     const std::string& suffix) const;

private:
    CInternationalization() = default;
    static CInternationalization* m_pInstance;
};

} // namespace TSLY::Services::Internationalization
