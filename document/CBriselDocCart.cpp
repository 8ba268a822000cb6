// The document's cart: its groups, the price format and the price adjustment.
#include "document/CBriselDoc.h"
#include "domain/configurator/CShoppingArea.h"

namespace Doc = TSLY::Document;
using namespace TSLY::Domain;

void CBriselDoc::CreateGroup() {
    m_pShoppingArea->CreateGroup();
    UpdateAllViews(Doc::HINT_GROUP_CREATED);
}

void CBriselDoc::DeleteSelectedGroup() {
    const bool wasEmpty = m_pShoppingArea->IsSelectedGroupEmpty();
    m_pShoppingArea->DeleteSelectedGroup();
    UpdateAllViews(wasEmpty ? Doc::HINT_GROUP_DELETED : Doc::HINT_COMPONENTS);
}

std::string CBriselDoc::GetSelectedGroupName() const {
    return m_pShoppingArea->GetSelectedGroupName();
}

void CBriselDoc::SetSelectedGroupName(const std::string& name) {
    m_pShoppingArea->SetSelectedGroupName(name);
    UpdateAllViews(Doc::HINT_GROUP_CREATED);
}

void CBriselDoc::SetPriceFormat(int format) {
    m_nPriceFormat = format;
    UpdateAllViews(Doc::HINT_PRICE_FORMAT);
}

const Shopping::CPriceAdjustment& CBriselDoc::GetAdjustment() const {
    // Asked for its base price while the document is being taken down, after the cart.
    static const Shopping::CPriceAdjustment none;
    return m_pShoppingArea ? m_pShoppingArea->GetAdjustment() : none;
}

bool CBriselDoc::SetAdjustment(const Shopping::CPriceAdjustment& adjustment) {
    m_pShoppingArea->SetAdjustment(adjustment);
    UpdateAllViews(Doc::HINT_ADJUSTMENT);
    return true;
}
