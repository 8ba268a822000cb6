#pragma once
// One price of a component: a price type bit and its value.
#include <string>

namespace TSLY::Domain::Shopping {

class CPriceEntry {
public:
    CPriceEntry(int type, double value) : m_nType(type), m_dValue(value) {}

    int GetType() const { return m_nType; }
    double GetValue() const { return m_dValue; }
    void SetValue(double value) { m_dValue = value; }
    const std::string& GetText() const { return m_strText; }
    void SetText(const std::string& text) { m_strText = text; }

private:
    int m_nType;
    double m_dValue;
    std::string m_strText; // empty when created; the list does not use it
};

} // namespace TSLY::Domain::Shopping
