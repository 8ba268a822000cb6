/*
 * Collects a container's compartments and option names on first request and returns the kept lists
 * after that.
 */
#include "database/CTContainer.h"

#include "database/CTCompartment.h"

namespace TSLY::Services::Database {

const CTComponent::CompartmentList* CTContainer::GetCompartments() {
    if (!m_bCompartmentsLoaded) {
        m_compartments.clear();
        // The cast drops null rows and rows of another class.
        if (const CTRowList* rows = GetListField("Compartment"))
            for (CTXmlBase* row : *rows)
                if (auto* compartment = dynamic_cast<CTCompartment*>(row))
                    m_compartments.push_back(compartment);
        m_bCompartmentsLoaded = true;
    }
    return &m_compartments;
}

const CTStringList& CTContainer::GetOptionNames() {
    if (!m_bOptionNamesLoaded) {
        // Names added before the first call stand ahead of this one.
        AddOptionName(GetValue("optnm"));
        m_bOptionNamesLoaded = true;
    }
    return m_optionNames;
}

} // namespace TSLY::Services::Database
