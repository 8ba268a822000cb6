#pragma once
// The process-wide catalogue of user-visible texts of the current language, read from
// "Messages/<language>.xml" under the installation, and the message boxes that show them.
#include "foundation/IXmlDOM.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CMessageList {
public:
    static CMessageList* GetInstance();
    static void Destroy();

    // Replaces the whole catalogue by the messages of the language's file; false when that
    // file could not be loaded (the catalogue is then empty).
    bool LoadMessages(const std::string& language);

    // The text of the key; false with the default text when the key is unknown.
    bool GetMessage(const std::string& key, std::string& text) const;
    // The text of the key with its "%s" places filled from arguments; the found text is put at
    // the head of arguments, which keeps it. False with the default text on any failure.
    bool GetMessage(const std::string& key, std::vector<std::string>& arguments, std::string& text) const;
    // list: the message text, then its arguments in order. Each "%s" must begin a
    // blank-separated word and their number must match the arguments, else the result is the
    // default text and false.
    static bool FormatMessage(const std::vector<std::string>& list, std::string& text);

    void DisplayErrorMessage(const std::string& text) const;
    void DisplayWarningMessage(const std::string& text) const;
    void DisplayInfoMessage(const std::string& text) const;
    bool DisplayQuestionMessage(const std::string& text) const; // true for Yes

    // A key missing from the catalogue shows the default text in an error box (a question
    // then counts as No).
    void DisplayErrorMessageKey(const std::string& key) const;
    void DisplayInfoMessageKey(const std::string& key) const;
    bool DisplayQuestionMessageKey(const std::string& key) const;

private:
    CMessageList() = default;
    static CMessageList* m_pInstance;

    std::unordered_map<std::string, std::string> m_messages;
    std::unique_ptr<TSLY::Services::XMLManager::IXmlDOM> m_pDom; // only while a file loads
};
