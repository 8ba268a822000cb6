/*
 * Turns prices into text and back, using the separators, grouping and signs of the regional
 * settings, which both directions fetch on each call. FormatNumber works on a string of cent
 * digits, so the integral part and the two decimals are cut from text already rounded. ParseNumber
 * strips prefix, suffix, blanks and one sign, then rebuilds the number with a plain '.' for
 * conversion.
 */
#include "foundation/CInternationalization.h"

#include "foundation/NumberText.h"
#include "platform/RegionalSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace TSLY::Services::Internationalization {

CInternationalization* CInternationalization::m_pInstance = nullptr;

namespace {

// Cuts groups from the right and joins them in reverse. The last size repeats: with sizes 3 and 2,
// "1234567" gives "567", "34" and "12", so "12,34,567" with a comma. A size of zero or less, or an
// empty list, leaves the remaining digits in one piece.
std::string Group(const std::string& digits, const TSLY::Platform::NumberSettings& settings) {
    std::string out;
    size_t end = digits.size();
    size_t level = 0;
    std::vector<std::string> groups;
    while (end > 0) {
        int size =
            settings.grouping.empty() ? 0 : settings.grouping[std::min(level, settings.grouping.size() - 1)];
        if (size <= 0 || static_cast<size_t>(size) >= end) {
            groups.push_back(digits.substr(0, end));
            break;
        }
        groups.push_back(digits.substr(end - static_cast<size_t>(size), static_cast<size_t>(size)));
        end -= static_cast<size_t>(size);
        ++level;
    }
    for (size_t i = groups.size(); i-- > 0;) {
        out += groups[i];
        if (i > 0)
            out += settings.groupSeparator;
    }
    return out;
}

// An empty text never matches; otherwise an empty group separator would advance ParseNumber by
// nothing and loop forever. The position must not exceed the length of s.
bool StartsWith(const std::string& s, size_t at, const std::string& what) {
    return !what.empty() && s.compare(at, what.size(), what) == 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

CInternationalization* CInternationalization::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CInternationalization();
    return m_pInstance;
}

void CInternationalization::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

void CInternationalization::FormatNumber(double value, std::string& text) const {
    // Infinities and NaN have no cent digits, so they are written as to_chars spells them.
    if (!std::isfinite(value)) {
        char buffer[16];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
        text.assign(buffer, r.ptr);
        return;
    }
    const TSLY::Platform::NumberSettings settings = TSLY::Platform::GetNumberSettings();
    // Rounded as every written price is, so that the screen and the exports agree.
    std::string cents = TSLY::PriceCentDigits(value);
    // Padding guarantees one integral digit before the two decimals: "5" becomes "005", which is
    // split into "0" and "05".
    if (cents.size() < 3)
        cents.insert(0, 3 - cents.size(), '0');
    const std::string integral = cents.substr(0, cents.size() - 2);
    // A negative value that rounds to zero cents gets no sign.
    const bool negative = value < 0 && cents.find_first_not_of('0') != std::string::npos;
    text = (negative ? settings.negativeSign : std::string()) + Group(integral, settings) +
           settings.decimalPoint + cents.substr(cents.size() - 2);
}

bool CInternationalization::ParseNumber(const std::string& text, double& value, const std::string& prefix,
                                        const std::string& suffix) const {
    value = 0;
    std::string s = text;
    if (!prefix.empty()) {
        // Text before the prefix is dropped as well, and the suffix is then sought only in what
        // follows.
        if (size_t at = s.find(prefix); at != std::string::npos)
            s = s.substr(at + prefix.size());
    }
    if (!suffix.empty()) {
        if (size_t at = s.find(suffix); at != std::string::npos)
            s = s.substr(0, at);
    }
    while (!s.empty() && IsBlank(s.back()))
        s.pop_back();
    size_t start = 0;
    while (start < s.size() && IsBlank(s[start]))
        ++start;
    s = s.substr(start);

    const TSLY::Platform::NumberSettings settings = TSLY::Platform::GetNumberSettings();
    bool negative = false;
    // At most one sign is removed, the regional one being tried first. "12-" gives -12, while
    // "-12-" fails later at the second sign.
    for (const std::string& sign : {settings.negativeSign, std::string("-"), std::string("+")}) {
        if (sign.empty())
            continue;
        if (StartsWith(s, 0, sign)) {
            negative = sign != "+";
            s.erase(0, sign.size());
            break;
        }
        if (s.size() >= sign.size() && StartsWith(s, s.size() - sign.size(), sign)) {
            negative = sign != "+";
            s.erase(s.size() - sign.size());
            break;
        }
    }

    std::string plain;
    bool digits = false;
    size_t i = 0;
    while (i < s.size()) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            plain += s[i++];
            // Testing the decimal separator before the group separator lets it win if both are the
            // same. Group positions are not checked, so "1,2,3" reads as 123 where the comma
            // groups.
            digits = true;
        } else if (StartsWith(s, i, settings.decimalPoint)) {
            break;
        } else if (StartsWith(s, i, settings.groupSeparator)) {
            i += settings.groupSeparator.size();
        } else {
            return false;
        }
    }
    // Characters are left over only when the loop stopped at a decimal separator. After it only
    // digits are accepted, so ".5" and "5." pass but a lone separator has no digit and fails.
    if (i < s.size()) {
        i += settings.decimalPoint.size();
        plain += '.';
        for (; i < s.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(s[i])))
                return false;
            plain += s[i];
            digits = true;
        }
    }
    if (!digits)
        return false;
    double parsed = 0;
    // from_chars ignores the locale and expects '.', hence the rebuilt text. A number too large
    // for double is reported as an error and value stays 0.
    auto r = std::from_chars(plain.data(), plain.data() + plain.size(), parsed, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != plain.data() + plain.size() || !std::isfinite(parsed))
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

} // namespace TSLY::Services::Internationalization
