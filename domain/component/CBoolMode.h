#pragma once
// A flag of a component: 1 is true, any other value false.
#include "domain/component/CMode.h"

#include <string>

namespace TSLY::Domain::Component::Mode {

class CBoolMode : public CMode {
public:
    CBoolMode(int value, const std::string& name);
    CBoolMode(const std::string& valueText, const std::string& name);

    std::string GetValueText() const override;
    int GetValue() const override { return m_nValue; }
    void SetValue(int value) override { m_nValue = value; }

    static int ParseValue(const std::string& text);

private:
    int m_nValue;
};

} // namespace TSLY::Domain::Component::Mode
