/*
 * Gives the caller of a rule text and the rules themselves one abstract place to exchange data. A
 * caller puts in arguments, components, templates and matches through the Add methods, lets the
 * rules run, and reads the outcome back through the getters. Because the lists hold bare pointers,
 * whoever created an object has to keep it alive for as long as the memory can still hand it out.
 */
#pragma once
// The working memory through which a caller and the rule text it runs exchange components,
// templates, argument words, messages and results. Lists hold references it does not own.
#include "domain/component/CVisualObject.h"

#include <string>
#include <vector>

// Forward declarations are enough here, since the lists and signatures use these classes only
// through pointers. Code that looks inside one of them has to include its header.
class CMessages;

namespace TSLY::Services::Database {
class CTComponent;
}

namespace TSLY::Domain::Configurator {
class CConfiguration;
} // namespace TSLY::Domain::Configurator

namespace TSLY::Domain::Connection {
class CConnectionSnapshot;
}

namespace TSLY::Domain::Rules {

using Component::ComponentList;
using Component::CVisualObject;
using Component::IComponent;
using Component::KindList;
using Component::VisualObjectList;
using MessageList = std::vector<CMessages*>;
using StringList = std::vector<std::string>;
using TemplateList = std::vector<Services::Database::CTComponent*>;
using MatchList = std::vector<Connection::CConnectionSnapshot*>;

class IRuleMemory {
public:
    // Virtual, so that an implementation can be deleted correctly through a pointer to this
    // interface.
    virtual ~IRuleMemory() = default;
    virtual void AddArguments(const StringList& list) = 0;
    virtual void AddArgument(const std::string& text) = 0;
    virtual void AddMessages(const MessageList& list) = 0;
    virtual void AddMessage(CMessages* message) = 0;
    virtual void AddMatches(const MatchList& list) = 0;
    virtual void AddMatch(Connection::CConnectionSnapshot* match) = 0;
    virtual void AddComponents(const VisualObjectList& list) = 0;
    virtual void AddComponent(CVisualObject* object) = 0;
    virtual void AddTemplates(const TemplateList& list) = 0;
    virtual void AddTemplate(Services::Database::CTComponent* templ) = 0;
    virtual void AddSimpleData(Configurator::CSimpleData* record) = 0;
    virtual void RemoveObject(CVisualObject* object) = 0;
    virtual void RemoveArgument(const std::string& text) = 0;
    virtual void RemoveMatch(Connection::CConnectionSnapshot* match) = 0;
    virtual void RemoveTemplate(Services::Database::CTComponent* templ) = 0;
    virtual void DisableRule(const std::string& number) = 0;
    // The getters that return a list give a non-const reference, so a change made through it
    // reaches the referenced list and not a copy. Copy the list first if it must stay fixed while
    // rules run.
    virtual MatchList& GetMatches() = 0;
    virtual void ClearSorted() = 0;
    virtual void Clear() = 0;
    virtual void SetConnectionEnd(int end, IComponent* component) = 0;
    virtual void AddComponentAdded(IComponent* component) = 0;
    virtual void SetSelected(IComponent* component) = 0;
    virtual void AddComponentToDelete(IComponent* component) = 0;
    virtual VisualObjectList& GetObjects() = 0;
    virtual ComponentList& GetSorted() = 0;
    virtual ComponentList& GetComponentsToDelete() = 0;
    // The two masks are both plain ints, external before internal, so swapped arguments still
    // compile.
    virtual void CollectObjects(const std::string& kind, ComponentList& out, int externalMask,
                                int internalMask) const = 0;
    virtual TemplateList& GetTemplates() = 0;
    virtual MessageList& GetMessages() = 0;
    virtual StringList& GetStrings() = 0;
    virtual void SetTargetContainer(CVisualObject* object) = 0;
    virtual CVisualObject* GetTargetContainer() const = 0;
    virtual void SetConfiguration(Configurator::CConfiguration* configuration) = 0;
};

} // namespace TSLY::Domain::Rules
