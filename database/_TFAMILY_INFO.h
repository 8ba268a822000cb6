#pragma once
// The information page of a family or brand.
#include "database/_TNOTE_TYPE.h"

#include <string>

namespace TSLY::Services::Database {

struct _TFAMILY_INFO {
    std::string m_strTitle;
    std::string m_strText;
    // The full path of the picture.
    std::string m_strImage;
    // The caption shown with a starting price.
    std::string m_strStartingPrice;
    TNoteTypeList m_links;
};

} // namespace TSLY::Services::Database
