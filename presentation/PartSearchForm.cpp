/*
 * Keeps the state of a search form: each handler stores its new value and updates whether a search
 * may run, which takes a non-empty text and a checked box. SearchType then turns the choices into
 * one code.
 */
#include "presentation/PartSearchForm.h"

namespace TSLY::Presentation::CatalogDialogs {

void PartSearchForm::TextChanged(const std::string& newText) {
    text = newText;
    searchEnabled = !text.empty() && (byDescription || byPartNumber);
}

void PartSearchForm::PartNumberClicked(bool checked) {
    byPartNumber = checked;
    searchEnabled = !text.empty() && (byDescription || byPartNumber);
}

void PartSearchForm::DescriptionClicked(bool checked) {
    byDescription = checked;
    if (checked) {
        allEnabled = false;
        matchAll = false;
        if (!text.empty())
            searchEnabled = true;
    } else {
        // matchAll stays false here, so an exact match must be chosen again.
        allEnabled = true;
        searchEnabled = byPartNumber && !text.empty();
    }
}

int PartSearchForm::SearchType() const {
    if (byDescription && byPartNumber)
        return ANY_CONTAINS;
    if (byDescription)
        return DESCRIPTION_CONTAINS;
    if (byPartNumber)
        return matchAll ? PART_NUMBER_EQUALS : PART_NUMBER_CONTAINS;
    return NO_SEARCH;
}

} // namespace TSLY::Presentation::CatalogDialogs
