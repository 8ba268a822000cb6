/*
 * Supplies user-visible texts by key, fills in their arguments and shows them in message boxes.
 * LoadMessages copies a language file into m_messages; GetMessage looks there first, then among
 * the built-in texts, and finally gives the default text with false. The overload with arguments
 * passes the text on to FormatMessage. The Display methods ending in Key look up the text and hand
 * it to their plain counterparts, which call Show.
 */
#include "foundation/CMessageList.h"

#include "foundation/BuiltInMessages.h"
#include "foundation/CBriselLog.h"
#include "foundation/CXmlDOM.h"
#include "foundation/Globals.h"
#include "platform/AppInfo.h"
#include "platform/UserMessages.h"
#include "platform/XercesScope.h"

#include <cctype>
#include <filesystem>

using TSLY::Platform::MessageKind;
using TSLY::Services::XMLManager::CXmlDOM;

CMessageList* CMessageList::m_pInstance = nullptr;

namespace {

// How a line break is written inside a catalogue text.
const std::string LINE_BREAK_MARK = "~\\r\\n\\~";

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not expanded again. The searched text must not be empty, as it would then be found at every
// position.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Only the question box passes the result on; the other kinds ignore it.
bool Show(MessageKind kind, const std::string& text) {
    return TSLY::Platform::UserMessages().Show(kind, TSLY::Platform::GetAppTitle(), text);
}

} // namespace

// The new catalogue is empty: until LoadMessages has run, only built-in texts can be found.
CMessageList* CMessageList::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CMessageList();
    return m_pInstance;
}

void CMessageList::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool CMessageList::LoadMessages(const std::string& language) {
    // Cleared before the name is checked, so a refused language leaves no texts of the previous
    // one behind.
    m_messages.clear();
    if (!TSLY::Platform::IsPlainName(language)) {
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_WARNING, "CMessageList::LoadMessages language name [%s] refused", language);
        return false;
    }
    const std::string& installation = TSLY::Platform::GetAppPath();
    const std::string file =
        TSLY::Platform::ResolvePathIgnoringCase(installation, "Messages/" + language + ".xml");

    m_pDom = CXmlDOM::Create();
    if (!m_pDom)
        return false;
    m_pDom->SetInstallationFolder(installation.empty() ? std::filesystem::path(file).parent_path().string()
                                                       : installation);
    m_pDom->Load(file, "MESSAGES", true);
    // The error state is read now because m_pDom is released before the return.
    const bool loaded = !m_pDom->HasError();

    // Sibling by sibling: the parser's child list finds the n-th child by walking from the first.
    xercesc::DOMElement* root = m_pDom->GetRoot();
    for (xercesc::DOMElement* element = root ? root->getFirstElementChild() : nullptr; element;
         element = element->getNextElementSibling()) {
        if (TSLY::Platform::ToUtf8(element->getTagName()) != "MESSAGE")
            continue;
        std::string text = m_pDom->GetText(element);
        ReplaceAll(text, LINE_BREAK_MARK, "\r\n");
        // When a key occurs twice, the later element wins.
        m_messages[m_pDom->GetAttribute(element, "KEY")] = std::move(text);
    }
    m_pDom.reset();
    return loaded;
}

// The loaded file's text, else the program's own English text of its keys.
bool CMessageList::GetMessage(const std::string& key, std::string& text) const {
    if (auto it = m_messages.find(key); it != m_messages.end()) {
        text = it->second;
        return true;
    }
    if (const char* builtIn = TSLY::BuiltInMessage(key)) {
        text = builtIn;
        return true;
    }
    text = DEFAULT_MESSAGE;
    return false;
}

bool CMessageList::GetMessage(const std::string& key, std::vector<std::string>& arguments,
                              std::string& text) const {
    std::string found;
    if (!GetMessage(key, found)) {
        text = DEFAULT_MESSAGE;
        return false;
    }
    // Works on a copy, so arguments stays unchanged for an unknown key. For a known key the text
    // is put at its head even if formatting fails, so the same vector cannot serve a second call
    // as it is.
    std::vector<std::string> list = arguments;
    list.insert(list.begin(), found);
    bool formatted = FormatMessage(list, text);
    // An installation's text with other places than the program fills: the program's own text.
    const char* builtIn = TSLY::BuiltInMessage(key);
    // A retry makes sense only if the failed text came from the file and differs from the built-in
    // one; the same text would fail again.
    if (!formatted && builtIn && found != builtIn) {
        found = builtIn;
        list.front() = found;
        formatted = FormatMessage(list, text);
    }
    arguments.insert(arguments.begin(), found);
    return formatted;
}

// Fills places word by word: "File %s, skipped" with "a.xml" gives "File a.xml, skipped", since
// the rest of the word after "%s" is kept. Here one place meets one argument; two arguments would
// give the default text.
bool CMessageList::FormatMessage(const std::vector<std::string>& list, std::string& text) {
    if (list.empty()) {
        text = DEFAULT_MESSAGE;
        return false;
    }
    const std::string& message = list.front();
    const std::string place = "%s";
    size_t places = 0;
    for (size_t at = message.find(place); at != std::string::npos; at = message.find(place, at + 1))
        ++places;
    const size_t arguments = list.size() - 1;
    // Without places the text is returned untouched. The word loop below would reduce runs of
    // blanks to one and trim white space at the end.
    if (arguments == 0 && places == 0) {
        text = message;
        return true;
    }
    if (arguments != places) {
        text = DEFAULT_MESSAGE;
        return false;
    }

    // Only the blank separates words, so line breaks stay where they are.
    std::string result;
    size_t next = 1;
    size_t replaced = 0;
    size_t start = 0;
    while (start < message.size()) {
        if (message[start] == ' ') {
            ++start;
            continue;
        }
        size_t end = message.find(' ', start);
        if (end == std::string::npos)
            end = message.size();
        std::string word = message.substr(start, end - start);
        if (word.compare(0, place.size(), place) == 0 && next < list.size()) {
            // The inserted argument is not scanned again, so a "%s" inside it stays as it is.
            word = list[next++] + word.substr(place.size());
            ++replaced;
        }
        result += word;
        result += ' ';
        start = end;
    }
    // In "(%s)" the place is counted but the word starts with a bracket, so places is 1 and
    // replaced is 0. "%s%s" fails in the same way with 2 and 1.
    if (replaced != places) {
        // A place that does not begin a word cannot be filled: the text would be wrong.
        text = DEFAULT_MESSAGE;
        return false;
    }
    while (!result.empty() && std::isspace(static_cast<unsigned char>(result.back())))
        result.pop_back();
    text = result;
    return true;
}

void CMessageList::DisplayErrorMessage(const std::string& text) const {
    Show(MessageKind::Error, text);
}
void CMessageList::DisplayWarningMessage(const std::string& text) const {
    Show(MessageKind::Warning, text);
}
void CMessageList::DisplayInfoMessage(const std::string& text) const {
    Show(MessageKind::Information, text);
}
bool CMessageList::DisplayQuestionMessage(const std::string& text) const {
    return Show(MessageKind::Question, text);
}

void CMessageList::DisplayErrorMessageKey(const std::string& key) const {
    std::string text;
    // The result can be ignored because text is set in either case, at worst to the default.
    GetMessage(key, text);
    DisplayErrorMessage(text);
}

// A key counts as known if the loaded file or the built-in texts have it, so the error box appears
// only when both lack it.
void CMessageList::DisplayInfoMessageKey(const std::string& key) const {
    std::string text;
    if (GetMessage(key, text))
        DisplayInfoMessage(text);
    else
        DisplayErrorMessage(text);
}

bool CMessageList::DisplayQuestionMessageKey(const std::string& key) const {
    std::string text;
    if (GetMessage(key, text))
        return DisplayQuestionMessage(text);
    // No question was asked, so the caller gets the same answer as for No.
    DisplayErrorMessage(text);
    return false;
}
