/*
 * Gathers information lines and a picture path for a catalogue row, a component's template or a
 * family, and lays such lines out as indented paragraphs of coloured runs. A row's lines come from
 * CTechInfoBuilder, a family's from the database's technical information, and LayOutLines treats
 * both alike by their style. The hint functions tell whether a view hint concerns this display and
 * whether the catalogue's selection is the one to show. That selection is read from the shared
 * database on each call and not kept here.
 */
#include "presentation/ComponentInformation.h"

#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "database/CTComponent.h"
#include "database/CTXmlBase.h"
#include "database/_TFAMILY_INFO.h"
#include "document/IDocumentObserver.h"
#include "domain/component/IComponent.h"
#include "platform/AppInfo.h"
#include "presentation/TechInfoBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace TSLY::Presentation::Information {

using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTBase;
using TSLY::Services::Database::CTComponent;
using TSLY::Services::Database::CTXmlBase;

namespace {

// A trailing slash marks m_strImage as a folder, to which the row's own file name is added:
// "pics/" and "a.png" give "pics/a.png". If it is empty or names a file, the application's images
// folder takes its place.
std::string PicturePath(CTBase& row) {
    TSLY::Services::Database::_TFAMILY_INFO info;
    const std::string key = row.GetValue("ti");
    if (!key.empty())
        CDatabase::GetInstance()->GetGetTechnicalInfo(key, info);
    const std::string image = row.GetValue("img");
    // Without a file name of its own the row uses the family's picture, but only when that is a
    // whole file path; a bare folder gives no picture.
    if (image.empty())
        return info.m_strImage.empty() || info.m_strImage.back() == '/' ? std::string() : info.m_strImage;
    // Only a plain file name is accepted. A slash or two dots in a row anywhere give no picture,
    // so even "a..png" is refused.
    if (image.find('/') != std::string::npos || image.find("..") != std::string::npos)
        return {};
    if (info.m_strImage.empty() || info.m_strImage.back() != '/')
        info.m_strImage = TSLY::Platform::GetAppPath() + "images/";
    return info.m_strImage + image;
}

} // namespace

std::string CapacityText(double value) {
    // Casting a NaN or an infinity to an integer is undefined, so both are answered before the
    // cast below.
    if (!std::isfinite(value))
        return "0";
    // The cast below would turn these fractions into 0, so they keep two significant digits: 0.256
    // gives "0.26", while 1.9 is cut to "1".
    if (value < 1.0 && value > 0.0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2g", value);
        return buffer;
    }
    return std::to_string(static_cast<long long>(value));
}

std::string FormFactorText(const CTXmlBase& row, int heightUnits) {
    // The template's kinds: those every component built from it carries.
    const TSLY::Services::Database::CTStringList& kinds = row.GetTagList();
    const auto has = [&kinds](const char* kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    // The first match wins, so a row tagged both rack and tower with 2 units reads "Rack (2U)".
    std::string text = has("FF_RACK") ? "Rack" : has("FF_BLADE") ? "Blade" : has("FF_TOWER") ? "Tower" : "";
    return text + " (" + std::to_string(heightUnits) + "U)";
}

bool IsInformationHint(long hint) {
    return (hint & (TSLY::Document::HINT_SELECTED | TSLY::Document::HINT_CATALOG_SELECTION |
                    TSLY::Document::HINT_EXPLORER_FOCUS | TSLY::Document::HINT_KEY_SELECTION)) != 0;
}

bool IsCatalogSelectionHint(long hint) {
    return (hint & TSLY::Document::HINT_CATALOG_SELECTION) != 0;
}

// The full hint is compared as a whole value before any bit is tested, so for it only the
// catalogue's choice decides.
bool ShowsCatalogSelection(long hint, bool catalogueHasChoice) {
    // A hint to every view is no pick in the catalogue: a file opened (the catalogue's choice
    // cleared) shows the solution's selected component.
    if (hint == TSLY::Document::HINT_EVERYTHING)
        return catalogueHasChoice;
    return IsCatalogSelectionHint(hint);
}

bool CatalogueHasChoice() {
    const CDatabase* database = CDatabase::GetInstance();
    return database->GetSelectedTemplate() != nullptr || database->GetSelectedFamilyTid() != nullptr;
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
    result.lines = TechnicalLines(row);
    result.picture = PicturePath(row);
    return result;
}

ComponentInformation ComponentInfo(TSLY::Domain::Component::IComponent& component) {
    CTComponent* row = component.GetTemplate();
    // A component without a template gives an empty result, with neither lines nor picture.
    return row ? TemplateInformation(*row) : ComponentInformation{};
}

ComponentInformation FamilyInformation(const std::string& family) {
    ComponentInformation result;
    TSLY::Services::Database::_TFAMILY_INFO info;
    CDatabase::GetInstance()->GetGetTechnicalInfo(family, info);
    // A family without technical information still gets its (empty) title and text lines.
    result.lines.push_back({info.m_strTitle, STYLE_TITLE});
    result.lines.push_back({info.m_strText, STYLE_MESSAGE});
    for (const auto& link : info.m_links)
        result.lines.push_back({link.m_strDescription + " : " + link.m_strAddress, STYLE_MESSAGE});
    // A folder alone is no picture, and a family has no file name to add to it.
    if (!info.m_strImage.empty() && info.m_strImage.back() != '/')
        result.picture = info.m_strImage;
    return result;
}

std::vector<InfoParagraph> LayOutLines(const std::vector<InfoLine>& lines) {
    constexpr int INDENT_STEP = 720; // twips per indent unit of the styles
    constexpr double OFFSET_STEP = 73.3333;
    constexpr int BLUE = 0x0000ff;
    constexpr int RED = 0xff0000;
    // There is always a last paragraph to append to, so even an empty list of lines returns one
    // paragraph.
    std::vector<InfoParagraph> paragraphs(1);
    int start = 0, right = 0, offset = 0;
    // Sets the indents that the next append calls stamp on their paragraphs, so it has to be
    // called before them. The offset is cut, not rounded: 3 units give 219.9999 and so 219.
    const auto indents = [&](int startUnits, int rightUnits, int offsetUnits) {
        start = startUnits * INDENT_STEP;
        right = rightUnits * INDENT_STEP;
        offset = static_cast<int>(offsetUnits * OFFSET_STEP);
    };
    // Continues the last paragraph and opens a new one at each line break: "a\nb" puts a into the
    // open paragraph and b into a new one. An empty piece adds no run but its break still counts,
    // so blank lines survive.
    const auto append = [&](const std::string& text, int colour, bool underline, bool bold) {
        const std::size_t first = paragraphs.size() - 1;
        for (std::size_t from = 0;;) {
            const std::size_t end = text.find('\n', from);
            const std::string piece = text.substr(from, end == std::string::npos ? end : end - from);
            if (!piece.empty())
                paragraphs.back().runs.push_back({piece, colour, underline, bold});
            if (end == std::string::npos)
                break;
            paragraphs.emplace_back();
            from = end + 1;
        }
        // Also covers the empty paragraph left open by a final line break; the next append starts
        // there and overwrites these indents.
        for (std::size_t i = first; i < paragraphs.size(); ++i) {
            paragraphs[i].startIndent = start;
            paragraphs[i].rightIndent = right;
            paragraphs[i].offset = offset;
        }
    };
    // The catalogue's notes and values end without a line break; each line ends its paragraph so
    // that the next line's indents do not reach back into it.
    const auto ended = [](const std::string& text) {
        // Adds a break only where one is missing, so a text that already ends with one gets no
        // blank paragraph after it.
        return !text.empty() && text.back() == '\n' ? text : text + "\n";
    };
    // A line whose style matches none of the branches adds nothing.
    for (const InfoLine& line : lines) {
        if (line.style == STYLE_CATEGORY) {
            indents(0, 1, 0);
            // The line before has already closed its paragraph, so this break leaves a blank one
            // above the heading.
            append("\n", BLUE, false, false);
            append(line.text + "\n", BLUE, true, true);
        } else if (line.style == STYLE_SUBCATEGORY) {
            indents(1, 1, 0);
            append(ended(line.text), WINDOW_TEXT, false, false);
        } else if (line.style == STYLE_ARROW) {
            indents(2, 1, 3);
            append(ended("-> " + line.text), WINDOW_TEXT, false, false);
        } else if (line.style == STYLE_WARNING) {
            indents(2, 1, 0);
            // The break in front leaves a blank paragraph above the warning, within the same
            // indents.
            append(ended("\n" + line.text), RED, false, true);
        } else if (line.style == STYLE_TITLE) {
            indents(0, 1, 0);
            append(line.text + "\n", WINDOW_TEXT, false, true);
        } else if (line.style == STYLE_MESSAGE) {
            indents(0, 1, 0);
            // The break is added whatever the text ends with, so a message with its own final
            // break is followed by a blank paragraph.
            append(line.text + "\n", WINDOW_TEXT, false, false);
        }
    }
    return paragraphs;
}

ComponentInformation CatalogSelectionInformation() {
    CDatabase* database = CDatabase::GetInstance();
    // The template is asked first and wins if a family is selected too; with neither, the result
    // is empty.
    if (CTBase* row = database->GetSelectedTemplate())
        return TemplateInformation(*row);
    if (const std::string* family = database->GetSelectedFamilyTid())
        return FamilyInformation(*family);
    return {};
}

} // namespace TSLY::Presentation::Information
