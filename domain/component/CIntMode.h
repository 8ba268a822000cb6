#pragma once
// An integer option of a component, written in decimal.
#include "domain/component/CMode.h"

#include <string>

namespace TSLY::Domain::Component::Mode {

class CIntMode : public CMode {
public:
    CIntMode(int value, const std::string& name);
    CIntMode(const std::string& valueText, const std::string& name);

    std::string GetValueText() const override;
    int GetValue() const override { return m_nValue; }
    void SetValue(int value) override { m_nValue = value; }

    // Leading white space, an optional sign and the leading digits; 0 without digits.
    static int ParseValue(const std::string& text);

private:
    int m_nValue;
};

} // namespace TSLY::Domain::Component::Mode
