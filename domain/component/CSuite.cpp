/*
 * Keeps the racks of a suite as an ordered row and derives each rack's place and name from its
 * position there. A rack given to either AddChild ends in TakeRack, which inserts it, makes the
 * suite its container and lets ArrangeRacks work out the whole row again. The rack that opens an
 * empty row also passes its template's layout options to the rack preferences. Apart from the row,
 * the code turns measures into text and hands the suite's contents to the component registry.
 */
#include "domain/component/CSuite.h"

#include "database/CTComponent.h"
#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/component/TemplateFields.h"
#include "domain/configurator/CComponentRegistry.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "foundation/NumberText.h"

namespace TSLY::Domain::Component {

CSuite::CSuite() {
    m_kinds = {"CONFIG_AREA", "SUITE"};
    SetAreaLook(23, 40, 40, "");
}

int CSuite::AddChild(IComponent* child, const KindList*, int, int, int) {
    if (!IsFree(child))
        return AREA_NOT_TAKEN;
    if (child->IsKind("RACK", false))
        return AddRack(child);
    // An option suite is attached rather than put in the row, so it takes no width and no letter
    // from the racks.
    if (child->IsKind("OPTIONSUITE", false)) {
        AttachChild(child);
        return PLACE_DONE;
    }
    return AREA_NOT_TAKEN;
}

int CSuite::AddChild(IComponent* child, const KindList*) {
    if (!IsFree(child) || !child->IsKind("RACK", false))
        return AREA_NOT_TAKEN;
    return InsertRackFirst(child);
}

void CSuite::TakeRack(IComponent* rack, bool first) {
    // The rack that opens an empty suite brings its layout options.
    if (m_children.empty())
        ApplyRackTemplate(rack->GetTemplate(), false);
    // The insert follows the emptiness test above, which must see the row without this rack.
    // Arranging comes last, since a rack put at the head shifts every other rack and its letter.
    m_children.insert(first ? m_children.begin() : m_children.end(), rack);
    rack->SetContainer(this);
    ArrangeRacks();
}

int CSuite::AddRack(IComponent* rack) {
    if (!IsFree(rack))
        return AREA_NOT_TAKEN;
    TakeRack(rack, false);
    return PLACE_DONE;
}

int CSuite::InsertRackFirst(IComponent* rack) {
    if (!IsFree(rack))
        return AREA_NOT_TAKEN;
    TakeRack(rack, true);
    return PLACE_DONE;
}

// Each x is the negated sum of the widths up to and including the rack's own: widths 600 and 800
// give -600 "A" and -1400 "B". A width loses its fraction before it is added, so 600.9 counts as
// 600. Names the racks had before are overwritten.
void CSuite::ArrangeRacks() {
    int position = 1;
    int sum = 0;
    for (IComponent* rack : m_children) {
        sum += static_cast<int>(rack->GetWidth());
        rack->SetX(-sum);
        rack->SetName(GetRackLetter(position++));
    }
}

// The letters are digits from 1 to 26 with no zero, hence the minus one in both steps. Position 28
// gives 27 % 26 = 1, "B", then n = 27 / 26 = 1 puts "A" in front: "AB". Zero or a negative
// position gives an empty name.
std::string CSuite::GetRackLetter(int position) {
    // Past "Z" the names go on as columns of a spreadsheet do, never into other characters.
    std::string name;
    for (int n = position; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

IComponent* CSuite::GetRack() const {
    IComponent* current = m_pCurrentComponent;
    if (!current)
        return nullptr;
    if (current->IsKind("RACK", false))
        return current;
    return dynamic_cast<IComponent*>(current->GetContainer("RACK"));
}

void CSuite::ApplyRackTemplate(const Services::Database::CTComponent* rackTemplate, bool force) {
    using namespace TemplateFields;
    // The preferences of this suite's own configuration, whichever workspace is current.
    IModelContext* document = IModelContext::GetActive();
    // The active document is asked only when the suite has no configuration; a configuration
    // without preferences does not fall back to it.
    Configurator::CRackPreferencesDlg* preferences = m_pConfiguration
                                                         ? m_pConfiguration->GetRackPreferencesDlg()
                                                     : document ? document->GetRackPreferencesDlg()
                                                                : nullptr;
    if (!preferences || !rackTemplate)
        return;
    const std::string rackType = rackTemplate->GetPartNumber(0);
    // Preferences that already name this type keep their present values, so only a forced call
    // writes over them.
    if (!force && preferences->GetRackType() == rackType)
        return;
    preferences->SetRackType(rackType);
    const int sequence = Int(rackTemplate, "rsm");
    // Zero switches it off but still stores mode 1; a 2 switches it on with mode 2.
    preferences->SetEnableRsm(sequence != 0);
    preferences->SetRsmMode(sequence != 0 ? sequence : 1);
    // Only the first character counts, and an empty field leaves the former measure type in place.
    const std::string measure = Text(rackTemplate, "mtyp");
    if (!measure.empty())
        preferences->SetMeasureType(measure[0]);
    preferences->SetDistanceRacks(Float(rackTemplate, "dstrck"));
    preferences->SetDistanceFloor(Float(rackTemplate, "dstflr"));
    preferences->SetBayMax(Int(rackTemplate, "maxbays"));
    preferences->SetBayQty(Int(rackTemplate, "bays"));
}

// The rack at the head of the row decides for the whole suite; an empty suite changes nothing.
void CSuite::ApplyRackPreferences() {
    if (!m_children.empty())
        ApplyRackTemplate(m_children.front()->GetTemplate(), true);
}

std::string CSuite::FormatValue(float value, char unit) {
    int width = 0;
    const char* unitText = nullptr;
    switch (unit) {
    case 'm':
        width = 5;
        unitText = "mm";
        break;
    case 'i':
        width = 4;
        unitText = "in";
        break;
    case 'k':
        width = 3;
        unitText = "Kg";
        break;
    case 'p':
        width = 4;
        unitText = "lb";
        break;
    default:
        return {};
    }
    // Rules and reports read the number: a point whatever the user's locale.
    std::string text = TSLY::FormatFixed(static_cast<double>(value), 1, width);
    // The point ends this loop, which keeps the zeros of the whole number: "600.0" becomes "600."
    // here and "600" after the next loop.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text + unitText;
}

void CSuite::Reset() {
    CConfigArea::Reset();
    SetAreaLook(23, 40, 40, GetName());
}

void CSuite::RegisterComponents(Configurator::CComponentRegistry& registry) {
    const auto registerObject = [&registry](IComponent* object) {
        ComponentList registration{object};
        if (object->IsKind("RACK", false)) {
            ComponentList work = object->GetChildList();
            const ComponentList& attached = object->GetAttachedList();
            work.insert(work.end(), attached.begin(), attached.end());
            // Walked by index because the list grows on the way: a built-in part appends its
            // contents, which may move the storage, and built-in parts among those are opened in
            // their turn.
            for (size_t i = 0; i < work.size(); ++i) {
                IComponent* entry = work[i];
                // A built-in part is replaced by its contents and not registered itself; an entry
                // of any other status is passed over together with what it contains.
                if (entry->GetInternalStatus() == SIMPLE) {
                    registration.push_back(entry);
                } else if (entry->GetInternalStatus() == BUILT_IN) {
                    const ComponentList& inside = entry->GetChildList();
                    work.insert(work.end(), inside.begin(), inside.end());
                }
            }
        }
        for (IComponent* entry : registration)
            registry.AddComponentData(entry);
    };
    for (IComponent* child : m_children)
        registerObject(child);
    for (IComponent* attached : m_attached)
        registerObject(attached);
}

} // namespace TSLY::Domain::Component
