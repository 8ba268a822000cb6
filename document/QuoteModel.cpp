/*
 * Turns the components of a cart into quote lines, price texts and totals. A model is built for a
 * set of price type bits and fixes its columns at that moment; grouping, sums and column totals
 * then read the same format and columns. Cart groups hold ids, which are resolved through the
 * component pool whenever lines are made, so a line points at a pool component and does not own
 * it. The price format functions work on the document when there is one and share a single
 * installed chooser.
 */
#include "document/QuoteModel.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "database/CTXmlBase.h"
#include "document/CBriselDoc.h"
#include "document/ExportText.h"
#include "document/IPriceFormatChoice.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CClassicMap.h"
#include "foundation/CIni.h"
#include "foundation/NumberText.h"
#include "pricing/CPriceList.h"
#include "pricing/CSecurityCtr.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <string_view>
#include <unordered_map>

namespace TSLY::Document {

using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Shopping::CShoppingArea;
using TSLY::Domain::Shopping::CShoppingGroup;
using TSLY::Services::Database::CDatabase;
using TSLY::Services::Security::CSecurityCtr;

namespace {

// Nothing here deletes the chooser; whoever installs it must keep it alive, or set null again,
// while AskPriceFormat can still be called.
IPriceFormatChoice* g_pChoice = nullptr;

// The bit of the external status that marks a component the customer already has.
constexpr int EXISTING_BIT = 2;
// Length of the parallel arrays in Totals, where a type of 0 marks a free slot.
constexpr int TOTAL_SLOTS = 32;
constexpr char N_WAY[] = "N_WAY";
constexpr std::string_view NO_ORDER = "noorder";
// The highest price type bit a format may hold.
constexpr int LAST_PRICE_BIT = 65536;
// Separates the parts of a line's key; no description or price text holds it.
constexpr char KEY_SEPARATOR = '\x1f';

} // namespace

void SetPriceFormatChoice(IPriceFormatChoice* choice) {
    g_pChoice = choice;
}

IPriceFormatChoice* GetPriceFormatChoice() {
    return g_pChoice;
}

// Without a document the security controller's format stands in, so callers need no null check of
// their own.
int CurrentPriceFormat(CBriselDoc* document) {
    return document ? document->GetPriceFormat() : CSecurityCtr::GetInstance()->GetPriceFormat();
}

void SetDocumentPriceFormat(CBriselDoc* document, int format) {
    if (document)
        document->SetPriceFormat(format);
}

// The chooser starts from the current format and changes it in place. Without a document the
// choice has nowhere to be stored and is returned directly; with one it is stored and read back,
// so the caller gets what the document really holds.
int AskPriceFormat(CBriselDoc* document) {
    int format = CurrentPriceFormat(document);
    if (g_pChoice && g_pChoice->ChoosePriceFormat(format)) {
        if (!document)
            return format;
        document->SetPriceFormat(format);
    }
    return CurrentPriceFormat(document);
}

// Keeps a row when its type text maps to a bit of the format: format 5 takes types 1 and 4 and
// skips type 2. Several rows of one type all stay. The pointers refer to the security controller's
// rows, and the result is empty when it has none.
std::vector<const TSLY::Services::Database::CTXmlBase*> QuoteModel::ColumnRows(int priceFormat) {
    std::vector<const TSLY::Services::Database::CTXmlBase*> shown;
    const CSecurityCtr* security = CSecurityCtr::GetInstance();
    const auto* rows = security ? security->GetPriceColumns() : nullptr;
    if (!rows)
        return shown;
    for (const auto* row : *rows) {
        if (!row)
            continue;
        const int type = CDatabase::IdentifyPriceType(row->GetValue("type"));
        if (type != 0 && (priceFormat & type) != 0)
            shown.push_back(row);
    }
    return shown;
}

QuoteModel::QuoteModel(int priceFormat) : m_format(priceFormat) {
    const CSecurityCtr* security = CSecurityCtr::GetInstance();
    // A negative count is raised to 0 first; cast directly, it would become a huge limit.
    const auto limit = static_cast<std::size_t>(std::max(security->GetNumPriceColumns(), 0));
    for (const auto* row : ColumnRows(priceFormat)) {
        // The limit counts columns, not rows: with a limit of 2 and rows of types 1, 1 and 4, the
        // second row is skipped as known and type 4 still gets its column.
        if (m_columns.size() >= limit)
            break;
        const int type = CDatabase::IdentifyPriceType(row->GetValue("type"));
        const bool known = std::any_of(m_columns.begin(), m_columns.end(),
                                       [type](const QuoteColumn& c) { return c.type == type; });
        if (!known)
            m_columns.push_back({type, row->GetValue("desc"), row->GetValue("msg1"), row->GetValue("msg2")});
    }
}

CShoppingArea* QuoteModel::Cart() {
    return CComponentPool::GetInstance()->GetShoppingArea();
}

// Null counts as left out, so the result of a pool lookup can be passed in directly. A status of
// 2, 3 or 6 has the bit set and is left out; 1 or 4 is counted.
bool QuoteModel::IsCounted(const IComponent* component) {
    return component && (component->GetExternalStatus() & EXISTING_BIT) == 0;
}

std::string QuoteModel::ApplicationName() {
    return TSLY::Services::INIManager::CIni::GetInstance()->GetValue("TSLY_ini", "APPLICATION_NAME");
}

std::string QuoteModel::PriceDateLine() {
    std::string label, date;
    CDatabase::GetInstance()->GetPriceDateFile(label, date);
    return label + " " + date;
}

std::vector<QuoteLine> QuoteModel::Lines(const CShoppingGroup& group) {
    // The order of the lines is that of the map the quote has always been written from.
    TSLY::CClassicMap<QuoteLine> map(17);
    for (int id : group.GetComponentList()) {
        IComponent* component = CComponentPool::GetInstance()->GetComponent(id);
        if (!IsCounted(component))
            continue;
        const std::string key = ExportText::ToAnsi(component->GetGlobalId());
        // Lookup gives the stored line itself, so the count rises in place and the line keeps its
        // first component. Keys A, B, A give A with 2 and B with 1.
        if (QuoteLine* line = map.Lookup(key))
            ++line->count;
        else
            map.SetAt(key, QuoteLine{component, 1});
    }
    std::vector<QuoteLine> lines;
    map.ForEach([&](const std::string&, const QuoteLine& line) { lines.push_back(line); });
    return lines;
}

bool QuoteModel::IsListed(const IComponent& component) {
    if (!IsCounted(&component) || component.GetContainer(N_WAY))
        return false;
    const auto* row = component.GetTemplate();
    // Without a template row nothing can hide the component, so it is listed; only the exact text
    // "1" hides one.
    return !row || row->GetValue("hidexplr") != "1";
}

// IsListed drops what lies inside such a container, so the container's price has to cover its
// subtree or those parts would be missing from the listed prices.
double QuoteModel::UnitPrice(IComponent& component, int type) {
    return component.IsKind(N_WAY, false) ? component.GetSubtreePrice(type) : component.GetPrice(type);
}

// The first three groupings return from their own branch; the code after them serves
// KeyDescriptionAndPrices.
std::vector<QuoteLine> QuoteModel::Lines(const CShoppingGroup& group, QuoteGrouping grouping) const {
    if (grouping == QuoteGrouping::CatalogueKey)
        return Lines(group);
    auto* pool = CComponentPool::GetInstance();
    std::vector<QuoteLine> lines;
    if (grouping == QuoteGrouping::KeyDescriptionAndStoredPrices) {
        for (int id : group.GetComponentList()) {
            IComponent* component = pool->GetComponent(id);
            if (!IsCounted(component))
                continue;
            // Compares stored numbers, not texts, with the first component of each line: 10.001
            // and 10.004 stay on separate lines even where their price texts look alike.
            const auto same = std::find_if(lines.begin(), lines.end(), [&](const QuoteLine& line) {
                return SameStoredPrices(*line.component, *component);
            });
            if (same != lines.end())
                ++same->count;
            else
                lines.push_back({component, 1});
        }
        return lines;
    }
    if (grouping == QuoteGrouping::Description) {
        std::list<IComponent*> work;
        for (int id : group.GetComponentList())
            if (IComponent* component = pool->GetComponent(id))
                work.push_back(component);
        // Each pass takes the front component and pulls its later equals out of the list, so no
        // component can be counted on two lines.
        while (!work.empty()) {
            IComponent* component = work.front();
            work.pop_front();
            // Only the front component is tested. For an existing, a new and another existing part
            // of one description, the first is dropped, the second starts a line and the third
            // joins it, giving a count of 2.
            if (!IsCounted(component))
                continue;
            QuoteLine line{component, 1};
            if (!IsNoOrder(component->GetPartNumber()))
                for (auto it = work.begin(); it != work.end();) {
                    if ((*it)->GetDescription() == component->GetDescription()) {
                        ++line.count;
                        // Erasing already yields the next element, so the iterator advances by
                        // itself only when nothing was removed.
                        it = work.erase(it);
                    } else {
                        ++it;
                    }
                }
            lines.push_back(line);
        }
        return lines;
    }
    // Equal components meet under one key.
    std::unordered_map<std::string, std::size_t> byKey;
    for (int id : group.GetComponentList()) {
        IComponent* component = pool->GetComponent(id);
        if (!component || !IsListed(*component))
            continue;
        std::string key = ListedKey(*component);
        if (const auto found = byKey.find(key); found != byKey.end()) {
            ++lines[found->second].count;
            continue;
        }
        // The size is the index the new line is about to get, so this must come before the push.
        // An index also stays valid when the vector grows, unlike a pointer to the line.
        byKey.emplace(std::move(key), lines.size());
        lines.push_back({component, 1});
    }
    return lines;
}

bool QuoteModel::SameStoredPrices(const IComponent& a, const IComponent& b) const {
    if (a.GetGlobalId() != b.GetGlobalId() || a.GetDescription() != b.GetDescription())
        return false;
    // Visits each single bit from 1 to 65536 and compares only those in the format; with format 5
    // that means the prices of types 1 and 4.
    for (int bit = 1; bit <= LAST_PRICE_BIT; bit <<= 1)
        if ((m_format & bit) && a.GetPrice(bit) != b.GetPrice(bit))
            return false;
    return true;
}

// Uses price texts, so prices that read alike share a line. The separator keeps the parts apart:
// without it, key "AB" with description "C" and key "A" with description "BC" would both give
// "ABC".
std::string QuoteModel::ListedKey(IComponent& component) const {
    std::string key = component.GetGlobalId() + KEY_SEPARATOR + component.GetDescription();
    for (const QuoteColumn& column : m_columns)
        key += KEY_SEPARATOR + FormatPrice(column.type, UnitPrice(component, column.type));
    return key;
}

// Comparing both full ranges makes the lengths count, so "noorder1" and an empty number do not
// match. The unsigned char parameters keep tolower defined for bytes above 127.
bool IsNoOrder(const std::string& partNumber) {
    return std::equal(partNumber.begin(), partNumber.end(), NO_ORDER.begin(), NO_ORDER.end(),
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

std::string QuoteModel::FormatPrice(int type, double value) {
    std::string text;
    CDatabase::GetInstance()->FormatPrice(type, value, text);
    return text;
}

// Takes the component's own price even for a multi-way container, unlike UnitPrice.
std::string QuoteModel::UnitText(const QuoteLine& line, int type) {
    return FormatPrice(type, line.component->GetPrice(type));
}

std::string QuoteModel::ExtendedText(const QuoteLine& line, int type) {
    return ExtendedText(type, line.component->GetPrice(type), line.count);
}

std::string QuoteModel::ExtendedText(int type, double unit, int count) {
    return FormatPrice(type, ExtendedPrice(unit, count));
}

// Rounds before multiplying: if 1.256 is written as 1.26, three come to 3.78, not 3.77. A unit of
// -1 stays -1 for every count.
double QuoteModel::ExtendedPrice(double unit, int count) {
    // A negative value is a price code.
    return unit >= 0 ? TSLY::RoundPrice(unit) * count : unit;
}

double QuoteSums::Total(int type) const {
    const auto found =
        std::find_if(totals.begin(), totals.end(), [type](const auto& total) { return total.first == type; });
    return found == totals.end() ? 0 : found->second;
}

QuoteSums QuoteModel::Sum(const CShoppingArea& cart, QuoteGrouping grouping) const {
    QuoteSums sums;
    // Every type of the format gets its entry up front, in ascending bit order, so a type without
    // prices still appears with 0.
    for (int bit = 1; bit <= LAST_PRICE_BIT; bit <<= 1)
        if (m_format & bit)
            sums.totals.emplace_back(bit, 0.0);
    for (const auto& group : cart.GetGroupList()) {
        if (!group)
            continue;
        for (const QuoteLine& line : Lines(*group, grouping)) {
            sums.quantity += line.count;
            // A price code adds nothing to the total, though its components are already in the
            // quantity.
            for (auto& [type, total] : sums.totals)
                if (const double unit = line.component->GetPrice(type); unit > 0)
                    total += ExtendedPrice(unit, line.count);
        }
    }
    return sums;
}

std::vector<std::optional<std::string>> QuoteModel::Totals(const CShoppingArea& cart) const {
    double totals[TOTAL_SLOTS] = {};
    int types[TOTAL_SLOTS] = {};
    for (const auto& group : cart.GetGroupList())
        for (int id : group->GetComponentList()) {
            const IComponent* component = CComponentPool::GetInstance()->GetComponent(id);
            if (!IsCounted(component) || !component->GetPriceObject())
                continue;
            // The totals add the prices as written, each rounded once.
            double own[TOTAL_SLOTS] = {};
            int ownTypes[TOTAL_SLOTS] = {};
            component->GetPriceObject()->AddToTotals(own, ownTypes, TOTAL_SLOTS);
            // The component's types are read from the front up to the first 0.
            for (int i = 0; i < TOTAL_SLOTS && ownTypes[i] != 0; ++i) {
                int slot = 0;
                // Stops at the slot of the same type or at the first free one. With types 1 and 4
                // already held, another 4 lands in slot 1 and a 2 opens slot 2.
                while (slot < TOTAL_SLOTS && types[slot] != 0 && types[slot] != ownTypes[i])
                    ++slot;
                if (slot == TOTAL_SLOTS)
                    continue;
                types[slot] = ownTypes[i];
                // Rounds per component, before adding, so the sum follows the written prices.
                totals[slot] += TSLY::RoundPrice(own[i]);
            }
        }
    std::vector<std::optional<std::string>> result;
    for (const QuoteColumn& column : m_columns) {
        // Column types are never 0, because ColumnRows skips that value, so the search cannot stop
        // at a free slot.
        const int* slot = std::find(std::begin(types), std::end(types), column.type);
        // An empty entry keeps the result in step with the columns, index by index.
        if (slot == std::end(types))
            result.emplace_back();
        else
            result.emplace_back(FormatPrice(column.type, totals[slot - std::begin(types)]));
    }
    return result;
}

} // namespace TSLY::Document
