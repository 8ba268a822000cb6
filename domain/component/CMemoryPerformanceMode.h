/*
 * Declares the mode that holds a memory performance setting as an integer code; the code is what
 * callers read and set, and the word exists just for text input and output.
 */
#pragma once
// The memory performance setting of a component.
#include "domain/component/CMode.h"

#include <string>

namespace TSLY::Domain::Component::Mode {

class CMemoryPerformanceMode : public CMode {
public:
    CMemoryPerformanceMode(int value, const std::string& name);
    CMemoryPerformanceMode(const std::string& valueText, const std::string& name);

    std::string GetValueText() const override;
    int GetValue() const override { return m_nValue; }
    void SetValue(int value) override { m_nValue = value; }

    static int ParseValue(const std::string& text);

private:
    int m_nValue;
};

} // namespace TSLY::Domain::Component::Mode
