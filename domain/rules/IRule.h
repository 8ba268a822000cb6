#pragma once
// An executor of one rule file over a working memory.
#include <string>

namespace TSLY::Domain::Rules {

class CTokenizer;
class IRuleMemory;

class IRule {
public:
    virtual ~IRule() = default;
    // Runs the whole file from its first token; 7 means done, any other value not done.
    virtual int Run(CTokenizer* tokenizer) = 0;
    // The memory of the scope ("THIS" or a variable's name), or null.
    virtual IRuleMemory* GetMemory(const std::string& scope) = 0;
};

} // namespace TSLY::Domain::Rules
