/*
 * Searches the catalogue for parts and puts picked ones into the document's unconfigured area,
 * keeping a list of them with a total. Search fills m_found and m_foundRows, which run parallel by
 * index; AddToOrder makes a component from a found part and drops it into the area at once.
 * RemoveFromOrder and Cancel therefore have to delete components from the document. Recompute
 * derives the order's rows and total anew from m_ordered, and Changed marks the document unsaved
 * and updates its views.
 */
#include "presentation/FindAPart.h"

#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "database/CTComponent.h"
#include "database/CTKey.h"
#include "database/CTXmlDb.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CLocator.h"
#include "foundation/CMessageList.h"
#include "platform/UserMessages.h"
#include "pricing/_PRICE_TYPE.h"

#include <algorithm>
#include <set>

namespace TSLY::Presentation::CatalogDialogs {

using namespace TSLY::Domain::Shopping;
using TSLY::Domain::Component::IComponent;
using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTBase;
using TSLY::Services::Database::CTRowList;

namespace {

// The one result of DropComponent that AddToOrder accepts.
constexpr int PLACED = 7;
constexpr const char* CAPTION = "Find a Part";

// Takes the rows that "HideParts" names by catalogue key out of the found ones.
void FilterParts(CTRowList& found) {
    auto* hidden = CDatabase::GetInstance()->FindXmlTable("HideParts");
    if (!hidden || !hidden->GetRows())
        return;
    std::set<std::string> keys;
    for (const auto& row : *hidden->GetRows())
        keys.insert(row->GetValue("gid"));
    // Takes the pointers out of the found list; rows are matched by their "gid" value. Without the
    // table or its rows the list stays as it was.
    std::erase_if(found, [&keys](const auto* row) { return keys.count(row->GetValue("gid")) != 0; });
}

} // namespace

// Forgets the order without deleting its components, which stay in the document; Cancel is the way
// to take them out.
void FindAPart::CleanUp() {
    m_found.clear();
    m_foundRows.clear();
    m_ordered.clear();
    m_orderedRows.clear();
    m_bFound = false;
    m_dTotalOrder = 0;
    m_strTotal = EMPTY_TOTAL;
    m_bTotalShown = false;
}

void FindAPart::InitializePrices() {
    m_prices.clear();
    // The format is a mask of price types. Without a document it is 0, so no type is offered and
    // the current one stays.
    const int format = m_pDocument ? m_pDocument->GetPriceFormat() : 0;
    auto* table = CDatabase::GetInstance()->FindXmlTable("PDesc");
    auto* key = table ? table->GetPrimaryKey() : nullptr;
    if (!key)
        return;
    // Each of the four types on its own: a sparse "PDesc" must not hide a visible type.
    for (int type : {PA, PB, PC, PD}) {
        CTRowList rows;
        key->Find(CDatabase::IdentifyPrice(type), &rows);
        if (!rows.empty() && (format & type) != 0)
            m_prices.push_back({rows.front()->GetValue("desc"), type});
    }
    // The first type offered, in the order PA, PB, PC, PD, becomes the current one. Rows already
    // shown keep their prices until SetPriceType runs.
    if (!m_prices.empty())
        m_nCurrPrice = m_prices.front().type;
}

void FindAPart::SetPriceType(int type) {
    m_nCurrPrice = type;
    // After a search without hits m_found is empty while m_foundRows holds the one NOT_FOUND row,
    // so the loop leaves that row alone.
    for (std::size_t i = 0; i < m_found.size() && i < m_foundRows.size(); ++i)
        m_foundRows[i].price = PriceText(*m_found[i]);
    Recompute();
}

std::string FindAPart::PriceText(const CTBase& part) const {
    CDatabase* database = CDatabase::GetInstance();
    std::string partNumber = part.GetPartNumber(1);
    std::string text;
    database->FormatPrice(m_nCurrPrice,
                          database->GetPrice(part.GetGlobalId(), partNumber, m_nCurrPrice, 1, true), text);
    return text;
}

void FindAPart::Search(TSLY::Services::Database::IProgress* progress) {
    // NO_SEARCH returns before anything is cleared, so the earlier results stay.
    const int type = m_form.SearchType();
    if (type == PartSearchForm::NO_SEARCH)
        return;
    CTRowList found;
    CDatabase::GetInstance()->Search(m_form.text, found, type, progress, true);
    m_found.clear();
    m_foundRows.clear();
    m_bFound = false;
    FilterParts(found);
    for (auto* row : found) {
        auto* part = dynamic_cast<CTBase*>(row);
        if (!part)
            continue;
        const std::string partNumber = part->GetPartNumber(0);
        const auto* component = dynamic_cast<const TSLY::Services::Database::CTComponent*>(part);
        // Parts without a part number and standard components are not offered.
        if (partNumber.empty() || (component && component->IsStandard()))
            continue;
        // Both lists grow together, so that a row's index is also the index of its part.
        m_found.push_back(part);
        m_foundRows.push_back({partNumber, part->GetName(), PriceText(*part)});
    }
    m_bFound = !m_found.empty();
    // This row has no part behind it; m_bFound stays false, which makes AddToOrder refuse its
    // index.
    if (!m_bFound)
        m_foundRows.push_back({NOT_FOUND, NOT_FOUND, NOT_FOUND});
}

bool FindAPart::AddToOrder(std::size_t found) {
    if (!m_bFound || found >= m_found.size() || !m_pDocument)
        return false;
    CTBase* part = m_found[found];
    auto* factory = TSLY::Domain::Component::CComponentFactory::GetInstance();
    IComponent* component = factory->CreateBriselObject(part, true, 1, nullptr);
    // Taken before the drop, so that the comparison below shows whether a message box appeared
    // during it.
    const unsigned long shownBefore = TSLY::Platform::ShownMessageCount();
    const int result = component ? TSLY::Domain::Configurator::CLocator::GetInstance()->DropComponent(
                                       nullptr, component, m_pDocument->GetUnConfigured(), nullptr, nullptr)
                                 : 0;
    // A drop reported as placed still counts as refused when the component has no container
    // afterwards.
    if (!component || result != PLACED || !component->GetContainer()) {
        // A pick the area does not hold is no order: it leaves the model and the cart again.
        if (component) {
            auto* collector = TSLY::Domain::Component::CGarbageCollector::GetInstance();
            collector->Garbage(component);
            collector->CleanUp();
        }
        // The rules may have told why already; a second box would only repeat the refusal.
        if (TSLY::Platform::ShownMessageCount() == shownBefore) {
            std::vector<std::string> arguments{"[" + part->GetPartNumber(0) + "]"};
            std::string text;
            CMessageList::GetInstance()->GetMessage("ERR_MSG_FAP_PICK_REFUSED", arguments, text);
            TSLY::Platform::UserMessages().Show(TSLY::Platform::MessageKind::Error, CAPTION, text);
        }
        return false;
    }
    m_ordered.push_back(component);
    m_bTotalShown = true;
    // Rows and total are brought up to date before Changed updates the views.
    Recompute();
    Changed();
    return true;
}

bool FindAPart::RemoveFromOrder(std::size_t ordered) {
    if (ordered >= m_ordered.size() || !m_pDocument)
        return false;
    IComponent* component = m_ordered[ordered];
    // When the document does not delete the component, it is still in the model, so its entry
    // stays in the order.
    if (m_pDocument->DeleteComponent(component) != CBriselDoc::DONE)
        return false;
    m_ordered.erase(m_ordered.begin() + static_cast<std::ptrdiff_t>(ordered));
    // Removing the last component shows a formatted 0, not EMPTY_TOTAL.
    m_bTotalShown = true;
    Recompute();
    Changed();
    return true;
}

void FindAPart::Cancel() {
    if (!m_pDocument || m_ordered.empty())
        return;
    for (IComponent* component : m_ordered)
        m_pDocument->DeleteComponent(component);
    m_ordered.clear();
    // Called once after the loop, so the views get one update from here however many components
    // go.
    Changed();
}

void FindAPart::Recompute() {
    m_orderedRows.clear();
    m_dTotalOrder = 0;
    for (const IComponent* component : m_ordered) {
        m_orderedRows.push_back(
            {component->GetPartNumber(), component->GetDescription(), component->GetPriceStr(m_nCurrPrice)});
        // A negative price counts as 0: prices of 100, -1 and 50 add up to 150.
        m_dTotalOrder += std::max(0.0, component->GetPrice(m_nCurrPrice));
    }
    // Until the first component is added or removed the total keeps its empty text, even when the
    // price type changes.
    if (m_bTotalShown)
        CDatabase::GetInstance()->FormatPrice(m_nCurrPrice, m_dTotalOrder, m_strTotal);
}

// Needs a document; its callers test for one before they get here.
void FindAPart::Changed() {
    m_pDocument->MarkUnsaved();
    m_pDocument->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
}

} // namespace TSLY::Presentation::CatalogDialogs
