#pragma once
// The common base of the mode value classes: kind code and name.
#include "domain/component/IMode.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace TSLY::Domain::Component::Mode {

class CMode : public IMode {
public:
    int GetType() const override { return m_nType; }
    std::string GetName() const override { return m_strName; }
    std::string GetTypeName() const override { return GetModeKindName(m_nType); }

    void SetType(int type) { m_nType = type; }
    void SetName(const std::string& name) { m_strName = name; }
    virtual int GetValue() const = 0;
    virtual void SetValue(int value) = 0;

protected:
    CMode(int type, const std::string& name) : m_nType(type), m_strName(name) {}

    using Vocabulary = std::initializer_list<std::pair<const char*, int>>;
    // The code of the first entry whose text equals the given one without regard to case;
    // 0 (none of the vocabularies' codes) with a warning in the log when nothing matches.
    static int ParseFromVocabulary(const std::string& text, Vocabulary vocabulary, const char* owner);
    // The text of the first entry with the code; empty when there is none.
    static std::string TextFromVocabulary(int value, Vocabulary vocabulary);

    int m_nType;
    std::string m_strName;
};

} // namespace TSLY::Domain::Component::Mode
