#pragma once
// The rule language's words under the short name the cabling built-ins read them by, shared by
// the files of the cabling rules.
#include "domain/rules/RuleCodes.h"

namespace TSLY::Domain::Rules::Cabling {

namespace Code = ::TSLY::Domain::Rules::Keyword;

} // namespace TSLY::Domain::Rules::Cabling
