#include "views/WorkspaceContext.h"

#include "document/CBriselDoc.h"

namespace TSLY::Presentation::Views::Windows {

TSLY::Domain::Configurator::CConfiguration* ShownConfiguration(const ConfigurationSource& source,
                                                               const CBriselDoc& document) {
    return source ? source() : document.GetConfiguration();
}

} // namespace TSLY::Presentation::Views::Windows
