#pragma once
// The installed-information strip of a section: its title, then a boxed title and value for
// each line.
#include "views/wizard/WizardQtWidgets.h"

#include <vector>

class QHBoxLayout;

namespace TSLY::Wizard {
class InstalledData;
}

namespace TSLY::Views::Wizard {

class InstalledInfoWidget : public QtWizardWidget {
public:
    explicit InstalledInfoWidget(const TSLY::Wizard::WidgetSpec& spec);

private:
    void Rebuild(const std::vector<TSLY::Wizard::InstalledData>& lines);
    QWidget* m_strip;
    QHBoxLayout* m_layout;
};

} // namespace TSLY::Views::Wizard
