#pragma once
// The only working memory of the rule language: the named lists ("OBJECTS", "TEMPLATES",
// "COMP_ADDED" ...) and references ("RESULT", "TARGET_CONTAINER" ...) a rule reads and fills.
#include "domain/configurator/CConnectionRecord.h"
#include "domain/rules/IRuleMemory.h"
#include "foundation/PointerSet.h"

#include <memory>

namespace TSLY::Domain::Rules {

class IRule;
using SimpleDataList = std::vector<Configurator::CSimpleData*>;

class CRuleMemory : public IRuleMemory {
public:
    CRuleMemory() = default;
    ~CRuleMemory() override;
    CRuleMemory(const CRuleMemory&) = delete;
    CRuleMemory& operator=(const CRuleMemory&) = delete;

    // An interpreter with its own working memory under the scope "THIS"; the caller owns it.
    static std::unique_ptr<IRule> CreateInterpreter();

    void AddArguments(const StringList& list) override;
    void AddArgument(const std::string& text) override;
    void AddMessages(const MessageList& list) override;
    void AddMessage(CMessages* message) override;
    void AddMatches(const MatchList& list) override;
    void AddMatch(Connection::CConnectionSnapshot* match) override;
    void AddComponents(const VisualObjectList& list) override;
    void AddComponent(CVisualObject* object) override;
    // Every descendant of the container, then the container, as AddComponent adds them. The
    // subtree is walked only when the objects are first looked at, or before the model may
    // change (FillWaiting): a rule that answers from the objects it meets first never pays for
    // the rest of a large suite.
    void AddSubtree(CVisualObject* container);
    // Moves every object of the other memory to the end of these, as AddComponents of the list
    // taken from it would; the other memory is left without objects.
    void TakeObjects(CRuleMemory& from);
    void AddTemplates(const TemplateList& list) override;
    void AddTemplate(Services::Database::CTComponent* templ) override;
    void AddSimpleData(Configurator::CSimpleData* record) override;
    void RemoveObject(CVisualObject* object) override;
    void RemoveArgument(const std::string& text) override;
    void RemoveMatch(Connection::CConnectionSnapshot* match) override;
    void RemoveTemplate(Services::Database::CTComponent* templ) override;
    void DisableRule(const std::string& number) override;
    MatchList& GetMatches() override { return m_matches; }
    void ClearSorted() override { m_sorted.clear(); }
    void Clear() override;
    void SetConnectionEnd(int end, IComponent* component) override;
    void AddComponentAdded(IComponent* component) override;
    void SetSelected(IComponent* component) override { m_pSelected = component; }
    void AddComponentToDelete(IComponent* component) override;
    VisualObjectList& GetObjects() override {
        Fill();
        return m_objects;
    }
    ComponentList& GetSorted() override { return m_sorted; }
    ComponentList& GetComponentsToDelete() override { return m_toDelete; }
    void CollectObjects(const std::string& kind, ComponentList& out, int externalMask,
                        int internalMask) const override;
    TemplateList& GetTemplates() override { return m_templates; }
    MessageList& GetMessages() override { return m_messages; }
    StringList& GetStrings() override { return m_strings; }
    void SetTargetContainer(CVisualObject* object) override { m_pTargetContainer = object; }
    CVisualObject* GetTargetContainer() const override { return m_pTargetContainer; }
    void SetConfiguration(Configurator::CConfiguration* configuration) override {
        m_pConfiguration = configuration;
    }

    // The connection record the cabling built-ins read (MATCH_INFO).
    Connection::CConnectionRecord& GetMatchInfo() { return m_matchInfo; }
    IComponent* GetSelected() const { return m_pSelected; }
    IComponent* GetConnectionEnd(int end) const;
    void SetResult(IComponent* component) { m_pResult = component; }
    IComponent* GetResult() const { return m_pResult; }
    void SetResultRecord(Configurator::CSimpleData* record) { m_pResultRecord = record; }
    Configurator::CSimpleData* GetResultRecord() const { return m_pResultRecord; }
    Configurator::CConfiguration* GetConfiguration() const { return m_pConfiguration; }
    CVisualObject* GetLastAdded() const {
        Fill();
        return m_pLastAdded;
    }
    ComponentList& GetComponentsAdded() { return m_added; }
    ComponentList& GetAutoAdded() { return m_autoAdded; }
    ComponentList& GetAutoAddedShell() { return m_autoAddedShell; }
    ComponentList& GetAutoDeleted() { return m_autoDeleted; }
    SimpleDataList& GetSimpleData() { return m_simpleData; }
    StringList& GetDisabledRules() { return m_disabledRules; }
    void AddSorted(IComponent* component);
    void AddAutoAdded(IComponent* component);
    void AddAutoAddedShell(IComponent* component);
    void AddAutoDeleted(IComponent* component);
    bool RemoveComponentAdded(IComponent* component);
    bool RemoveAutoAdded(IComponent* component);
    bool RemoveAutoAddedShell(IComponent* component);
    bool RemoveAutoDeleted(IComponent* component);
    bool RemoveSorted(IComponent* component);
    void RemoveObjectTree(IComponent* component);
    // Takes the object out of every list and clears every reference to it.
    void Forget(CVisualObject* object);
    void CollectChildrenOfObjects(const std::string& kind, ComponentList& out, int externalMask,
                                  int internalMask) const;
    IComponent* FindObject(const std::string& kind) const;
    CVisualObject* GetObjectByName(const std::string& word) const;
    Configurator::CSimpleData* GetResultRecordByName(const std::string& word) const;
    IComponent* FindComponentAdded(const std::string& kind) const;
    bool HasArgument(const std::string& text) const;
    void CollectObjectsOfKind(const std::string& kind, VisualObjectList& out) const;
    bool IsRuleDisabled(const std::string& number) const;

    // The objects held so far: a subtree still waiting is not among them yet.
    const VisualObjectList& GetObjectsSoFar() const { return m_objects; }
    bool HasWaitingSubtree() const { return m_pWaiting != nullptr; }
    CVisualObject* GetWaitingSubtree() const { return m_pWaiting; }
    // True when the object was taken out while the subtree waits: the walk passes it over.
    bool RemovedWhileWaiting(const CVisualObject* object) const {
        return m_removedHeld.contains(object) || m_removedWalked.contains(object);
    }
    // True when this memory is the only one whose subtree waits.
    bool IsOnlyOneWaiting() const;
    // A child of the waiting area is about to leave it: the walk owed sees the area as it stood
    // before, so the child's own walk is made now and takes its place among the area's children
    // later. Only the child's leaving may change the model until the walk is made. False, and
    // nothing kept, when no area waits or the child is none of its children.
    bool KeepChildWhileWaiting(IComponent* child);
    // True when a child left the waiting area: the area's children no longer show what the walk
    // owed will hold.
    bool HasChildLeftWhileWaiting() const { return !m_keptChildren.empty(); }
    // Walks the subtree still waiting into the objects.
    void Fill() const;
    // Walks the waiting subtree of every memory: the model may change after this, and a walk
    // made later would see the changed model.
    static void FillWaiting();

private:
    // True when the objects hold the object. Callers may change the objects through
    // GetObjects(); the set beside them is rebuilt whenever its size no longer matches theirs.
    bool HoldsObject(CVisualObject* object) const;
    void AddObject(CVisualObject* object) const;
    void AddSubtreeNow(CVisualObject* container) const;
    // The descendants of the waiting container as a walk made before any kept child left.
    void CollectWaiting(CVisualObject* container, Component::ComponentList& descendants) const;

    MatchList m_matches;
    Connection::CConnectionRecord m_matchInfo;
    MessageList m_messages;
    StringList m_strings;
    TemplateList m_templates;
    IComponent* m_pSelected = nullptr;
    IComponent* m_pFrom = nullptr;
    IComponent* m_pTo = nullptr;
    ComponentList m_added;
    ComponentList m_autoAdded;
    ComponentList m_autoAddedShell;
    ComponentList m_autoDeleted;
    ComponentList m_sorted;
    ComponentList m_toDelete;
    IComponent* m_pResult = nullptr;
    // The objects, filled on first look from the subtree still waiting (see AddSubtree).
    mutable CVisualObject* m_pLastAdded = nullptr;
    mutable VisualObjectList m_objects;
    mutable PointerSet m_objectSet; // the objects, once they are many
    mutable CVisualObject* m_pWaiting = nullptr;
    // Taken out while the subtree waits: objects that were held already, and objects the walk
    // would have added. A walk that skips them adds what an immediate walk followed by the
    // removals would have left, and sets the last added object as that walk did.
    mutable PointerSet m_removedHeld;
    mutable PointerSet m_removedWalked;
    // The children of the waiting area before the first kept child left, and what each kept
    // child's walk listed then.
    struct KeptChild {
        IComponent* child = nullptr;
        Component::ComponentList walk;
    };
    mutable Component::ComponentList m_childrenBefore;
    mutable std::vector<KeptChild> m_keptChildren;
    StringList m_disabledRules;
    CVisualObject* m_pTargetContainer = nullptr;
    Configurator::CConfiguration* m_pConfiguration = nullptr;
    SimpleDataList m_simpleData;
    Configurator::CSimpleData* m_pResultRecord = nullptr;
};

} // namespace TSLY::Domain::Rules
