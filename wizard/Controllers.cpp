/*
 * Wires up the wizard's controllers: each constructor registers the MVC events its controller
 * takes part in, and the work happens later, when those events arrive. Many ids are simply
 * registered for forwarding; the rest get a handler that checks, rewrites or redirects the event
 * first. Controllers built with a section use it as a filter and a stamp: list and info updates
 * pass only when their payload names the same section, while outgoing requests have the section
 * put into their arguments. Handlers work on the caller's MVCArgs by reference, so what they
 * rewrite stays rewritten.
 */
#include "wizard/Controllers.h"

#include "wizard/ContainerCtr.h"
#include "wizard/WizardData.h"

namespace TSLY::Wizard {

namespace E = MVCEvent;

namespace {
// The section of a section payload, when the payload is one.
bool SectionOf(const MVCArgs& args, SectionType& section) {
    // Two tests are needed: data is the pointer to the stored shared_ptr, and *data tells whether
    // that shared_ptr holds an object.
    if (const auto* data = args.Get<std::shared_ptr<SectionData>>(); data && *data) {
        section = (*data)->GetSectionType();
        return true;
    }
    if (const auto* data = args.Get<std::shared_ptr<SectionDataCollection>>(); data && *data) {
        section = (*data)->GetSectionType();
        return true;
    }
    // The out parameter is left untouched here, so callers may read it only after a true result.
    return false;
}
} // namespace

CatalogCtr::CatalogCtr() {
    for (int id :
         {E::GET_PRICE_TYPE, E::SET_PRICE_TYPE, E::SET_BRAND, E::GET_BRAND, E::GET_FAMILY_LIST_BY_BRAND,
          E::SET_FAMILY, E::GET_MODEL_LIST_BY_FAMILY, E::SET_OFFERING, E::SET_MODEL,
          E::GET_MODEL_LIST_BY_OFFERING, E::VIEW_MODEL_SPEC, E::UPDATE_BRAND_LIST, E::UPDATE_FAMILY_LIST,
          E::UPDATE_MODEL_LIST, E::UPDATE_PRICE_TYPE_LIST, E::UPDATE_OFFERING_LIST})
        RegisterForward(id);
}

ComponentInfoCtr::ComponentInfoCtr() {
    RegisterForward(E::UPDATE_COMPONENT_INFO);
}

CTOSelectorCtr::CTOSelectorCtr() {
    for (int id : {E::GET_FORM_FACTOR, E::FORM_FACTOR_SELECTED, E::UPDATE_FORM_FACTOR_LIST})
        RegisterForward(id);
}

WizardCtr::WizardCtr() {
    // The id is captured by value because the handler runs long after the loop variable is gone.
    for (int id : {E::MOVE_BACK_PAGE, E::MOVE_NEXT_PAGE})
        RegisterHandler(id, [this, id](IMVCComponent* sender, MVCArgs& args) {
            // Page moves go down to the child registered under this name, not through Forward; the
            // string must match the name the tab controller was added with.
            DelegateToChild("WizardTabCtr", id, sender, args);
        });
    for (int id : {E::LAST_PAGE_DISPLAYED, E::INITIAL_PAGE_DISPLAYED, E::CONTENT_PAGE_DISPLAYED})
        RegisterHandler(id, [this, id](IMVCComponent* sender, MVCArgs& args) {
            args.SetEventType(1);
            Forward(id, sender, args);
        });
    for (int id : {E::UPDATE_TOTAL, E::GET_PRICE_TYPE, E::SET_COMPONENT_PRICE_TYPE, E::SET_PRICE_TYPE,
                   E::UPDATE_PRICE_TYPE_LIST, E::UPDATE_SELECTED_PRICE_TYPE, E::VALIDATE_SECTION, E::EXIT})
        RegisterForward(id);
}

TabControlCtr::TabControlCtr() {
    for (int id : {E::MOVE_NEXT_PAGE, E::MOVE_BACK_PAGE})
        RegisterHandler(id, [this, id](IMVCComponent* sender, MVCArgs& args) {
            args.SetEventType(1);
            Forward(id, sender, args);
        });
    RegisterForward(E::HIDE_TAB);
    RegisterForward(E::SHOW_TAB);
}

SectionCtr::SectionCtr(SectionType section) : m_sectionType(section) {
    RegisterHandler(E::VALIDATE_SECTION, [this](IMVCComponent* sender, MVCArgs& args) {
        if (args.GetDataType() != DataType::VALIDATE_DATA)
            return;
        // A null payload with the right data type is still forwarded, just without a section.
        if (const auto* data = args.Get<std::shared_ptr<ValidateData>>(); data && *data)
            (*data)->SetSectionType(m_sectionType);
        Forward(E::VALIDATE_SECTION, sender, args);
    });
    RegisterHandler(E::UPDATE_SECTION, [this](IMVCComponent* sender, MVCArgs& args) {
        // Whatever the sender put in the arguments is replaced by this page's section, so senders
        // may pass empty arguments.
        args.SetDataType(DataType::SECTION_TYPE);
        args.SetData(m_sectionType);
        Forward(E::UPDATE_SECTION, sender, args);
    });
}

SelectorCtr::SelectorCtr(SectionType section) : m_SectionType(section) {
    for (int id : {E::INSERT_ORDERABLE, E::REMOVE_INSTALLED, E::COPY_INSTALLED})
        RegisterHandler(id, [this, id](IMVCComponent* sender, MVCArgs& args) {
            if (args.GetDataType() != DataType::IPART)
                return;
            // The part is read before SetData below replaces the payload it points into. A missing
            // part does not stop the event: it goes on as an InsertData with a null part.
            const auto* part = args.Get<std::shared_ptr<IPart>>();
            args.SetData(std::make_shared<InsertData>(m_SectionType, part ? *part : nullptr));
            args.SetDataType(DataType::INSERT_DATA);
            Forward(id, sender, args);
        });
    for (int id : {E::UPDATE_ORDERABLE_LIST, E::UPDATE_INSTALLED_LIST})
        RegisterHandler(id, [this, id](IMVCComponent* sender, MVCArgs& args) {
            // Category data is accepted for the orderable list only: with SECTION_DATA_CATEGORIES,
            // UPDATE_ORDERABLE_LIST can pass but UPDATE_INSTALLED_LIST is dropped.
            const bool codeFits =
                args.GetDataType() == DataType::SECTION_DATA_PARTS ||
                (id == E::UPDATE_ORDERABLE_LIST && args.GetDataType() == DataType::SECTION_DATA_CATEGORIES);
            SectionType section;
            // The order of the tests matters: section is uninitialised until SectionOf returns
            // true, so the comparison must come last.
            if (codeFits && SectionOf(args, section) && section == m_SectionType)
                Forward(id, sender, args);
        });
    RegisterHandler(E::FILTER_ORDERABLE_LIST, [this](IMVCComponent* sender, MVCArgs& args) {
        // The request leaves under a different id, with its arguments unchanged.
        Forward(E::APPLY_ORDERABLE_FILTER, sender, args);
    });
    for (int id :
         {E::INSERT_ADDITIONAL_BY_QTY, E::INSERT_BY_QTY, E::ITEM_REMOVED, E::COMPONENT_STATUS_CHANGED})
        RegisterForward(id);
    RegisterHandler(E::CONFIGURE_SELECTED_MODEL, [this](IMVCComponent*, MVCArgs& args) {
        if (args.GetDataType() != DataType::IPART)
            return;
        const auto* part = args.Get<std::shared_ptr<IPart>>();
        // Parts without a component at index 0 have nothing to configure, so the event ends here
        // without a refresh.
        if (!part || !*part || !(*part)->GetComponent(0))
            return;
        // A nested wizard on an installed part; the page shows its changes afterwards, also
        // after a cancel.
        ContainerCtr nested;
        // Configure returns only when the nested window closes, which is why the refresh can
        // follow directly after Destroy.
        nested.Configure((*part)->GetComponent(0));
        nested.Destroy();
        // Fresh arguments, since the incoming ones still carry the part; SectionCtr's
        // UPDATE_SECTION handler fills in the section itself.
        MVCArgs refresh;
        DelegateToParent(E::UPDATE_SECTION, this, refresh);
    });
}

InstalledInfoCtr::InstalledInfoCtr(SectionType section) : m_sectionType(section) {
    RegisterHandler(E::UPDATE_INSTALLED_INFO, [this](IMVCComponent* sender, MVCArgs& args) {
        SectionType section;
        // Same rule as in SelectorCtr: data type first, then SectionOf, and only then the section
        // it wrote. An update for another section is dropped silently.
        if (args.GetDataType() == DataType::SECTION_DATA_INSTALLED_INFO && SectionOf(args, section) &&
            section == m_sectionType)
            Forward(E::UPDATE_INSTALLED_INFO, sender, args);
    });
}

AddInfoCtr::AddInfoCtr(SectionType section) : m_sectionType(section) {
    RegisterHandler(E::UPDATE_SECTION_ADD_INFO, [this](IMVCComponent* sender, MVCArgs& args) {
        SectionType section;
        // Accepts SECTION_DATA_INFO only, so installed info for the same section does not pass
        // here.
        if (args.GetDataType() == DataType::SECTION_DATA_INFO && SectionOf(args, section) &&
            section == m_sectionType)
            Forward(E::UPDATE_SECTION_ADD_INFO, sender, args);
    });
}

SummaryCtr::SummaryCtr() {
    for (int id : {E::UPDATE_SUMMARY, E::UPDATE_CONFIG_NAME, E::CONFIG_NAME_CHANGED})
        RegisterForward(id);
}

MessageCtr::MessageCtr() {
    RegisterForward(E::DISPLAY_MESSAGE);
}

// Takes no section, so these events pass without the section test that SelectorCtr applies to its
// list updates.
RaidCtr::RaidCtr() {
    for (int id :
         {E::UPDATE_RAID_LIST, E::SET_RAID_TYPE, E::SET_ADD_INTERNAL_STORAGE, E::SET_ADD_EXTERNAL_STORAGE,
          E::SET_ADD_INTERNAL_TAPE, E::SET_ADD_EXTERNAL_TAPE, E::SET_ADD_FC_STORAGE, E::SET_ADD_TAPE,
          E::SET_ADD_PCI_EXPANSION, E::SET_ADD_SCSI_EXPANSION, E::UPDATE_RAID_TYPE_SELECTED,
          E::UPDATE_INTERNAL_STORAGE_SELECTED, E::UPDATE_EXTERNAL_STORAGE_SELECTED,
          E::UPDATE_FC_STORAGE_SELECTED, E::UPDATE_PCI_EXPANSION_SELECTED, E::UPDATE_SCSI_EXPANSION_SELECTED,
          E::UPDATE_INTERNAL_TAPE_SELECTED, E::UPDATE_EXTERNAL_TAPE_SELECTED})
        RegisterForward(id);
}

MemoryOptionCtr::MemoryOptionCtr() {
    for (int id : {E::SET_ADD_MEMORY_OPTION, E::UPDATE_MEMORY_OPTION_SELECTED, E::SET_ADD_MEMORY_INTERLEAVING,
                   E::SET_ADD_MEMORY_PERFORMANCE, E::UPDATE_MEMORY_PERFORMANCE_SELECTED,
                   E::UPDATE_MEMORY_INTERLEAVING_SELECTED})
        RegisterForward(id);
}

} // namespace TSLY::Wizard
