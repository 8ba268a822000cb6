/*
 * Keeps the link between a registrable and its registrator in step from both ends: whichever is
 * destroyed first clears it, so the other holds no dangling pointer. An id of -1 means not
 * registered.
 */
#include "presentation/CRegistrator.h"

namespace TSLY::Presentation::Services::Registration {

CRegistrable::~CRegistrable() {
    if (m_pRegistrator && m_nId != -1)
        m_pRegistrator->Revoke(m_nGroup, m_nKind, this);
}

CRegistrator::~CRegistrator() {
    for (auto& [group, kinds] : m_groups)
        for (auto& [kind, table] : kinds)
            for (const auto& [id, entry] : table->Entries())
                entry->SetRegistration(nullptr, -1, entry->GetGroup(), entry->GetKind());
}

CRegistrator::Table* CRegistrator::GetResourceType(int group, int kind) {
    auto& slot = m_groups[group][kind];
    if (!slot)
        slot = std::make_unique<Table>();
    return slot.get();
}

void CRegistrator::Register(int group, int kind, CRegistrable* registrable) {
    // A registered object stays where it is; it must be revoked before it can move to another
    // group or kind.
    if (!registrable || registrable->GetId() != -1)
        return;
    const unsigned id = m_nNextId++;
    registrable->SetRegistration(this, static_cast<int>(id), group, kind);
    GetResourceType(group, kind)->Insert(id, registrable);
}

// Needs the group and kind used for registering, because only that table is searched.
void CRegistrator::Revoke(int group, int kind, CRegistrable* registrable) {
    if (!registrable)
        return;
    if (registrable->GetId() != -1)
        GetResourceType(group, kind)->Remove(static_cast<unsigned>(registrable->GetId()), registrable);
    registrable->SetRegistration(nullptr, -1, registrable->GetGroup(), registrable->GetKind());
}

} // namespace TSLY::Presentation::Services::Registration
