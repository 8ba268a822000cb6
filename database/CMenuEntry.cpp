/*
 * Implements the child handling of a catalogue folder, which owns its children through unique
 * pointers. AddChild keeps ordinary children ahead of withdrawn ones, and RemoveChild passes
 * ownership back to the caller.
 */
#include "database/CMenuEntry.h"

#include "database/TextUtil.h"

#include <algorithm>

namespace TSLY::Services::Database {

CMenuEntry::CMenuEntry(std::string name, int iconIndex) : m_strName(std::move(name)) {
    m_nIconIndex = iconIndex;
    m_nWithdrawnIconIndex = iconIndex;
}

void CMenuEntry::SetTid(const std::string* tid) {
    m_pTid = tid ? std::make_unique<std::string>(*tid) : nullptr;
}

CBaseEntry* CMenuEntry::FindTopChild(const std::string& text) const {
    for (const auto& child : m_children)
        if (child->IsTop() && EqualsNoCase(child->GetDescription(), text))
            return child.get();
    return nullptr;
}

bool CMenuEntry::AddChild(std::unique_ptr<CBaseEntry> node) {
    if (!node)
        return false;
    if (node->IsWithdrawn() || m_children.empty()) {
        m_children.push_back(std::move(node));
        return true;
    }
    // The reverse search finds the last ordinary child, and base() is the place just after it:
    // adding C to A, B, W gives A, B, C, W. If all children are withdrawn, base() is the beginning
    // and the new child goes first.
    auto lastOrdinary = std::find_if(m_children.rbegin(), m_children.rend(),
                                     [](const auto& child) { return !child->IsWithdrawn(); });
    m_children.insert(lastOrdinary.base(), std::move(node));
    return true;
}

std::unique_ptr<CBaseEntry> CMenuEntry::RemoveChild(const CBaseEntry* node) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [node](const auto& child) { return child.get() == node; });
    if (it == m_children.end())
        return nullptr;
    std::unique_ptr<CBaseEntry> removed = std::move(*it);
    m_children.erase(it);
    return removed;
}

} // namespace TSLY::Services::Database
