#include "presentation/ComponentInformation.h"

#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "database/CTComponent.h"
#include "database/CTXmlBase.h"
#include "database/_TFAMILY_INFO.h"
#include "document/IDocumentObserver.h"
#include "domain/component/IComponent.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "presentation/TechInfoBuilder.h"
#include "pricing/CSecurityCtr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace TSLY::Presentation::Information {

using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTBase;
using TSLY::Services::Database::CTComponent;
using TSLY::Services::Database::CTXmlBase;

namespace {

// The message catalogue's text of a key with its arguments.
std::string Text(const std::string& key, std::vector<std::string> arguments = {}) {
    std::string text;
    CMessageList::GetInstance()->GetMessage(key, arguments, text);
    return text;
}

bool ParseNumber(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

void AddNumberLine(std::vector<InfoLine>& lines, const CTXmlBase& row, const char* field, const char* key) {
    double value = 0;
    if (ParseNumber(row.GetValue(field), value) && value > 0)
        lines.push_back({Text(key, {TrimNumber(value)}), STYLE_MESSAGE});
}

// The prices of the visible columns; a catalogue template has no adjusted price (only what a cart
// holds is adjusted).
void AddPriceLines(std::vector<InfoLine>& lines, const std::string& heading,
                   const std::function<double(int)>& priceOf, bool adjusted) {
    const auto* columns = TSLY::Services::Security::CSecurityCtr::GetInstance()->GetPriceColumns();
    if (!columns || columns->empty())
        return;
    CDatabase* database = CDatabase::GetInstance();
    std::vector<InfoLine> prices;
    for (const CTXmlBase* column : *columns) {
        if (!column)
            continue;
        const int type = CDatabase::IdentifyPriceType(column->GetValue("type"));
        if (type == CDatabase::IdentifyPriceType("padj") && !adjusted)
            continue;
        std::string text;
        database->FormatPrice(type, priceOf(type), text);
        prices.push_back({column->GetValue("desc") + ": " + text, STYLE_MESSAGE});
    }
    if (prices.empty())
        return;
    lines.push_back({heading, STYLE_CATEGORY});
    lines.insert(lines.end(), prices.begin(), prices.end());
}

// The template's lines without prices.
std::vector<InfoLine> DescriptionLines(CTBase& row, const std::string& name) {
    std::vector<InfoLine> lines;
    lines.push_back({name, STYLE_TITLE});
    lines.push_back({Text("INF_MSG_CI_PART_NUMBER", {row.GetPartNumber()}), STYLE_MESSAGE});
    const std::string description = row.GetValue("desc");
    if (!description.empty() && description != name)
        lines.push_back({description, STYLE_MESSAGE});
    const auto* component = dynamic_cast<CTComponent*>(&row);
    const int units = component ? component->GetHeightUnits() : 0;
    const std::string formFactor = FormFactorText(row, units);
    if (!formFactor.empty() && formFactor[0] != ' ')
        lines.push_back({Text("INF_MSG_CI_FORM_FACTOR", {formFactor}), STYLE_MESSAGE});
    double w = 0, d = 0, h = 0;
    if (ParseNumber(row.GetValue("w"), w) && ParseNumber(row.GetValue("d"), d) &&
        ParseNumber(row.GetValue("h"), h) && w > 0 && d > 0 && h > 0)
        lines.push_back(
            {Text("INF_MSG_CI_SIZE", {TrimNumber(w), TrimNumber(d), TrimNumber(h)}), STYLE_MESSAGE});
    AddNumberLine(lines, row, "wght", "INF_MSG_CI_WEIGHT");
    AddNumberLine(lines, row, "pwr", "INF_MSG_CI_POWER");
    return lines;
}

std::string PicturePath(CTBase& row) {
    TSLY::Services::Database::_TFAMILY_INFO info;
    const std::string key = row.GetValue("ti");
    if (!key.empty())
        CDatabase::GetInstance()->GetGetTechnicalInfo(key, info);
    const std::string image = row.GetValue("img");
    if (image.empty())
        return info.m_strImage.empty() || info.m_strImage.back() == '/' ? std::string() : info.m_strImage;
    if (image.find('/') != std::string::npos || image.find("..") != std::string::npos)
        return {};
    if (info.m_strImage.empty() || info.m_strImage.back() != '/')
        info.m_strImage = TSLY::Platform::GetAppPath() + "images/";
    return info.m_strImage + image;
}

} // namespace

std::string TrimNumber(double value) {
    if (!std::isfinite(value))
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string CapacityText(double value) {
    if (!std::isfinite(value))
        return "0";
    if (value < 1.0 && value > 0.0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2g", value);
        return buffer;
    }
    return std::to_string(static_cast<long long>(value));
}

std::string FormFactorText(const CTXmlBase& row, int heightUnits) {
    TSLY::Services::Database::CTStringList kinds;
    row.GetListValues("famlst.famk", kinds, true);
    const auto has = [&](const char* kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    std::string text = has("FF_RACK") ? "Rack" : has("FF_BLADE") ? "Blade" : has("FF_TOWER") ? "Tower" : "";
    return text + " (" + std::to_string(heightUnits) + "U)";
}

bool IsInformationHint(long hint) {
    return (hint & 0x6006) != 0;
}

bool IsCatalogSelectionHint(long hint) {
    return (hint & TSLY::Document::HINT_CATALOG_SELECTION) != 0;
}

std::string EvaluateMethod(CTBase& row, const std::string& method) {
    return CTechInfoBuilder(row).Evaluate(method);
}

std::vector<InfoLine> TechnicalLines(CTBase& row) {
    std::vector<InfoLine> lines;
    CTechInfoBuilder(row).Build(lines);
    return lines;
}

ComponentInformation TemplateInformation(CTBase& row) {
    ComponentInformation result;
    result.lines = DescriptionLines(row, row.GetName());
    const std::string gid = row.GetGlobalId();
    AddPriceLines(
        result.lines, Text("INF_MSG_CI_PRICES", {}),
        [&](int type) {
            std::string partNumber;
            return CDatabase::GetInstance()->GetPrice(gid, partNumber, type, 1, false);
        },
        false);
    std::vector<InfoLine> technical = TechnicalLines(row);
    if (!technical.empty()) {
        result.lines.push_back({Text("INF_MSG_CI_TECHNICAL", {}), STYLE_CATEGORY});
        result.lines.insert(result.lines.end(), technical.begin(), technical.end());
    }
    result.picture = PicturePath(row);
    return result;
}

ComponentInformation ComponentInfo(TSLY::Domain::Component::IComponent& component) {
    ComponentInformation result;
    CTComponent* row = component.GetTemplate();
    if (!row)
        return result;
    result.lines = DescriptionLines(*row, row->GetName());
    if (!component.GetCustomName().empty())
        result.lines.insert(result.lines.begin() + 1,
                            {Text("INF_MSG_CI_CUSTOM_NAME", {component.GetCustomName()}), STYLE_MESSAGE});
    AddPriceLines(
        result.lines, Text("INF_MSG_CI_PRICES", {}), [&](int type) { return component.GetPrice(type); },
        true);
    std::vector<InfoLine> technical = TechnicalLines(*row);
    if (!technical.empty()) {
        result.lines.push_back({Text("INF_MSG_CI_TECHNICAL", {}), STYLE_CATEGORY});
        result.lines.insert(result.lines.end(), technical.begin(), technical.end());
    }
    result.picture = PicturePath(*row);
    return result;
}

ComponentInformation FamilyInformation(const std::string& family) {
    ComponentInformation result;
    TSLY::Services::Database::_TFAMILY_INFO info;
    CDatabase::GetInstance()->GetGetTechnicalInfo(family, info);
    if (info.m_strTitle.empty() && info.m_strText.empty() && info.m_links.empty())
        return result;
    result.lines.push_back({info.m_strTitle, STYLE_TITLE});
    result.lines.push_back({info.m_strText, STYLE_MESSAGE});
    for (const auto& link : info.m_links)
        result.lines.push_back({link.m_strDescription + " : " + link.m_strAddress, STYLE_MESSAGE});
    if (!info.m_strImage.empty() && info.m_strImage.back() != '/')
        result.picture = info.m_strImage;
    return result;
}

ComponentInformation CatalogSelectionInformation() {
    CDatabase* database = CDatabase::GetInstance();
    if (CTBase* row = database->GetSelectedTemplate())
        return TemplateInformation(*row);
    if (const std::string* family = database->GetSelectedFamilyTid())
        return FamilyInformation(*family);
    return {};
}

} // namespace TSLY::Presentation::Information
