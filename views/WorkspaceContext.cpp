/*
 * Finds the configuration a window shows and makes it the document's current one before its
 * commands run.
 */
#include "views/WorkspaceContext.h"

#include "document/CBriselDoc.h"
#include "domain/configurator/CConfiguration.h"
#include "views/IViewFrame.h"

namespace TSLY::Presentation::Views::Windows {

TSLY::Domain::Configurator::CConfiguration* ShownConfiguration(const ConfigurationSource& source,
                                                               const CBriselDoc& document) {
    return source ? source() : document.GetConfiguration();
}

void PrepareWindowCommands(const WorkspaceContext& context) {
    CBriselDoc* document = context.document;
    auto* own = context.Configuration();
    // The search ends at the first null position; a configuration not found there leaves the
    // current one unchanged.
    if (document && own && document->GetConfiguration() != own)
        for (int position = 0; auto* configuration = document->GetConfigurationAt(position); ++position)
            if (configuration == own) {
                document->SetConfigurationPosition(position);
                break;
            }
    // This comes after the switch, so that command states are asked for the new current
    // configuration.
    if (context.frame)
        context.frame->UpdateCommands();
}

} // namespace TSLY::Presentation::Views::Windows
