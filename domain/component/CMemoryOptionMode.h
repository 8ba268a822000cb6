/*
 * Declares the mode that holds a memory option as a plain integer code; SetValue and the integer
 * constructor accept any number, while text is turned into a code by ParseValue.
 */
#pragma once
// The memory option of a component.
#include "domain/component/CMode.h"

#include <string>

namespace TSLY::Domain::Component::Mode {

class CMemoryOptionMode : public CMode {
public:
    CMemoryOptionMode(int value, const std::string& name);
    CMemoryOptionMode(const std::string& valueText, const std::string& name);

    std::string GetValueText() const override;
    int GetValue() const override { return m_nValue; }
    void SetValue(int value) override { m_nValue = value; }

    static int ParseValue(const std::string& text);

private:
    int m_nValue;
};

} // namespace TSLY::Domain::Component::Mode
