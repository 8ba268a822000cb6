#pragma once
// The error of the catalogue rows' and data fields' typed reads: one message text.
#include <exception>
#include <string>

namespace TSLY::Services::Database {

class CTXmlException : public std::exception {
public:
    explicit CTXmlException(std::string message) : m_strMessage(std::move(message)) {}
    const std::string& GetMessage() const { return m_strMessage; }
    const char* what() const noexcept override { return m_strMessage.c_str(); }

private:
    std::string m_strMessage;
};

} // namespace TSLY::Services::Database
