// What a component reads of its catalogue template.
#include "domain/component/IComponent.h"
#include "domain/component/TemplateFields.h"

#include <algorithm>

namespace TSLY::Domain::Component {

using namespace TemplateFields;

// Reads catalogue values from m_pTemplate through the TemplateFields helpers, looking up a field
// by its key on each call and caching nothing here. The numeric getters return what the helper
// gives, while HasCustomName, GetLongName and IsDrawable interpret a text. The keys must match the
// template's field names exactly as written.
int IComponent::GetIconIndex() const {
    return IconIndex(m_pTemplate);
}

float IComponent::GetWeightCapacity() const {
    return Float(m_pTemplate, "wghtcap");
}

float IComponent::GetDynamicWeightCapacity() const {
    return Float(m_pTemplate, "dynwtcap");
}

float IComponent::GetLeftClearance() const {
    return Float(m_pTemplate, "lftclr");
}

float IComponent::GetRightClearance() const {
    return Float(m_pTemplate, "rghtclr");
}

float IComponent::GetRearClearance() const {
    return Float(m_pTemplate, "rearclr");
}

float IComponent::GetFrontClearance() const {
    return Float(m_pTemplate, "frntclr");
}

float IComponent::GetFrontExtension() const {
    return Float(m_pTemplate, "fwrext");
}

float IComponent::GetPivotFront() const {
    return Float(m_pTemplate, "pivfrnt");
}

float IComponent::GetPivotBack() const {
    return Float(m_pTemplate, "pivbck");
}

float IComponent::GetPivotRight() const {
    return Float(m_pTemplate, "pivrght");
}

float IComponent::GetPivotLeft() const {
    return Float(m_pTemplate, "pivleft");
}

float IComponent::GetPivotVertical() const {
    return Float(m_pTemplate, "pivv");
}

float IComponent::GetPivotStability() const {
    return Float(m_pTemplate, "pivstab");
}

float IComponent::GetPlacementAdjust() const {
    return Float(m_pTemplate, "plcmtadj");
}

float IComponent::GetGravityCentreWidth() const {
    return Float(m_pTemplate, "cgw");
}

float IComponent::GetGravityCentreHeight() const {
    return Float(m_pTemplate, "cgh");
}

float IComponent::GetGravityCentreDepth() const {
    return Float(m_pTemplate, "cgd");
}

float IComponent::GetCableLength() const {
    return CableLength(m_pTemplate);
}

std::string IComponent::GetOptionPartNumber() const {
    return OptionPartNumber(m_pTemplate);
}

std::string IComponent::GetAuxComponent() const {
    return Text(m_pTemplate, "auxcmp");
}

// The comparison is exact, so "True" or "TRUE" counts as false here, unlike in IsDrawable.
bool IComponent::HasCustomName() const {
    return Text(m_pTemplate, "cstmName") == "true";
}

std::string IComponent::GetLongName() const {
    std::string name = Text(m_pTemplate, "lngnm");
    // An empty name or one made only of spaces falls back to the description. Any other name is
    // returned as it stands, with leading spaces kept.
    return name.find_first_not_of(' ') == std::string::npos ? GetDescription() : name;
}

bool IComponent::IsDrawable() const {
    std::string flag = Text(m_pTemplate, "isdrwbl");
    // Lowers the letters A to Z only, independent of the locale: 'T' is 84, and 84 - 65 + 97 = 116
    // is 't'. "TRUE" therefore matches, but a text with a space around it does not.
    std::transform(flag.begin(), flag.end(), flag.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return flag == "true";
}

int IComponent::GetCategory() const {
    return Int(m_pTemplate, "cmpCat");
}

} // namespace TSLY::Domain::Component
