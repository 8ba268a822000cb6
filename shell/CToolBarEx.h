#pragma once
// A toolbar of the main window: remembers its resource id and is found through the registrator.
#include "presentation/CRegistrator.h"

#include <QToolBar>

namespace TSLY::Presentation::Shell {

class CToolBarEx : public QToolBar {
    Q_OBJECT
public:
    CToolBarEx(QWidget* parent, int resourceId, const QString& title);
    int GetResourceID() const { return m_nResourceID; }
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

private:
    int m_nResourceID;
    Services::Registration::CRegistrable m_registrable{this};
};

} // namespace TSLY::Presentation::Shell
