#include "domain/component/CConfigArea.h"

#include "domain/component/CComponentFactory.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"

#include <algorithm>

namespace TSLY::Domain::Component {

namespace {

bool Passes(const IComponent* component, int externalMask, int internalMask) {
    return (component->GetExternalStatus() & externalMask) != 0 &&
           (component->GetInternalStatus() & internalMask) != 0;
}

// The parts a component is built into do not count as installed on their own.
constexpr int BUILT_INTO = BUILT_IN | EMBEDDED_IN | INTEGRATED_IN;

} // namespace

CConfigArea::CConfigArea() {
    m_bFlag = 0;
    m_nExternalStatus = NONE_EXT;
    m_nInternalStatus = NONE_INT;
}

CConfigArea::~CConfigArea() noexcept(false) {
    DeleteComponents();
}

void CConfigArea::DeleteComponents() {
    for (ComponentList* list : {&m_children, &m_attached}) {
        const ComponentList held = std::move(*list);
        list->clear();
        for (IComponent* component : held) {
            component->SetContainer(nullptr);
            delete component;
        }
    }
}

void CConfigArea::SetAreaLook(int imageIndex, int extentX, int extentY, const std::string& name) {
    m_nImageIndex = imageIndex;
    m_nExtentX = extentX;
    m_nExtentY = extentY;
    m_rect = ObjectRect{};
    SetName(name);
}

bool CConfigArea::Holds(const IComponent* component) const {
    return std::find(m_children.begin(), m_children.end(), component) != m_children.end() ||
           std::find(m_attached.begin(), m_attached.end(), component) != m_attached.end();
}

void CConfigArea::RemoveChild(IComponent* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) {
        m_children.erase(it);
        return;
    }
    DetachComponent(child);
}

bool CConfigArea::DetachComponent(IComponent* component) {
    auto it = std::find(m_attached.begin(), m_attached.end(), component);
    if (it == m_attached.end())
        return false;
    m_attached.erase(it);
    return true;
}

void CConfigArea::CollectChildren(ComponentList& list, int externalMask, int internalMask) {
    for (IComponent* child : m_children) {
        if (Passes(child, externalMask, internalMask))
            list.push_back(child);
        child->CollectChildren(list, externalMask, internalMask);
    }
}

void CConfigArea::CollectDescendants(ComponentList& list, int externalMask, int internalMask) {
    for (IComponent* child : m_children) {
        if (Passes(child, externalMask, internalMask))
            list.push_back(child);
        child->CollectDescendants(list, externalMask, internalMask);
    }
}

void CConfigArea::Collect(ComponentList& list, int externalMask, int internalMask) {
    CollectDescendants(list, externalMask, internalMask);
    for (IComponent* attached : m_attached)
        if (Passes(attached, externalMask, internalMask))
            list.push_back(attached);
}

void CConfigArea::Select() {
    m_pCurrentComponent = nullptr;
    if (m_pConfiguration)
        m_pConfiguration->SetActiveArea(this);
}

void CConfigArea::SelectComponent(IComponent* component) {
    m_pCurrentComponent = component;
    if (m_pConfiguration)
        m_pConfiguration->SetActiveArea(this);
}

bool CConfigArea::IsKind(const char* kind, bool deep) const {
    return IsKind(std::string(kind ? kind : ""), deep);
}

bool CConfigArea::IsKind(const std::string& kind, bool deep) const {
    if (std::find(m_kinds.begin(), m_kinds.end(), kind) != m_kinds.end())
        return true;
    if (!deep)
        return false;
    return std::any_of(m_children.begin(), m_children.end(),
                       [&kind](const IComponent* child) { return child->IsKind(kind, true); });
}

void CConfigArea::AttachChild(IComponent* component) {
    if (!component || Holds(component))
        return;
    m_attached.push_back(component);
    component->SetContainer(this);
    component->SetName(GetName());
}

CConfigArea* CConfigArea::Clone(int mode) {
    CConfigArea* copy = CreateEmpty();
    copy->CopyFrom(*this, mode);
    return copy;
}

void CConfigArea::CopyFrom(const CConfigArea& source, int mode) {
    m_pConfiguration = source.m_pConfiguration;
    for (IComponent* child : source.m_children) {
        IComponent* copy = CComponentFactory::GetInstance()->DuplicateComponent(child, mode);
        if (!copy)
            continue;
        if (!IsPlaced(AddChild(copy, nullptr, 0, 0, 0)))
            CComponentFactory::DeleteRefusedClone(copy);
    }
}

IComponent* CConfigArea::FindSimpleDataOwner(const Configurator::CSimpleData* record) {
    for (IComponent* child : m_children)
        if (IComponent* owner = child->FindSimpleDataOwner(record))
            return owner;
    return nullptr;
}

IComponent* CConfigArea::FindParentOf(const IComponent* component) {
    for (IComponent* child : m_children)
        if (IComponent* parent = child->FindParentOf(component))
            return parent;
    return nullptr;
}

void CConfigArea::PrepareForDeletion() {
    m_bReleased = 1;
    ReleaseSubtree();
}

void CConfigArea::ReleaseSubtree() {
    for (IComponent* child : m_children)
        child->PrepareForDeletion();
}

void CConfigArea::Reset() {
    DeleteComponents();
    m_pCurrentComponent = nullptr;
    m_pConfiguration = nullptr;
    m_nExternalStatus = NONE_EXT;
    m_nInternalStatus = NONE_INT;
}

bool CConfigArea::IsInstalledSupported() const {
    IComponent* component =
        Configurator::CFinder::GetInstance()->GetValidComponent(m_pCurrentComponent, BUILT_INTO);
    return component && component->GetContainer() && component->GetContainer()->GetFlagByte() != 0;
}

} // namespace TSLY::Domain::Component
