#pragma once
// One message produced while the program works: its kind ("MESSAGE_TITLE", "MESSAGE" or a
// type name from the data) and its text. Lists of them carry messages from the rules and
// validation to the windows that show them.
#include <string>

class CMessages {
public:
    CMessages(std::string style, std::string message)
        : m_strStyle(std::move(style)), m_strMessage(std::move(message)) {}
    virtual ~CMessages() = default;

    const std::string& GetMessage() const { return m_strMessage; }
    const std::string& GetStyle() const { return m_strStyle; }

private:
    std::string m_strStyle;
    std::string m_strMessage;
};
