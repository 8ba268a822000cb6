#pragma once
// The "Connection Overview" tab: every cable connection of the configuration, once from each
// end, in a sortable report. It changes nothing in the configuration.
#include "presentation/CRegistrator.h"
#include "views/CListViewEx.h"
#include "views/WorkspaceContext.h"

#include <QMainWindow>

class CBriselDoc;

namespace TSLY::Presentation::Views::Windows {

class CViewHintBridge;

class CCableConnectionsListView : public CListViewEx {
    Q_OBJECT
public:
    CCableConnectionsListView(QWidget* parent, CBriselDoc& document, ConfigurationSource configuration = {});
    void Refill();
    // Sorts by a column in its next direction, as a header click does.
    void SortByColumn(int column);
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

private:
    CBriselDoc& m_document;
    ConfigurationSource m_configuration;
    CViewHintBridge* m_pHints;
    Services::Registration::CRegistrable m_registrable{this};
};

class CCableConnectionChildFrame : public QMainWindow {
    Q_OBJECT
public:
    CCableConnectionChildFrame(QWidget* parent, CBriselDoc& document, ConfigurationSource configuration = {});
    CCableConnectionsListView* GetList() const { return m_pList; }
    Services::Registration::CRegistrator& GetRegistrator() { return m_registrator; }
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

private:
    Services::Registration::CRegistrator m_registrator;
    CCableConnectionsListView* m_pList;
    Services::Registration::CRegistrable m_registrable{this};
};

} // namespace TSLY::Presentation::Views::Windows
