#pragma once
// The "Database Window": searches the catalogue by part number or description, shows the found
// parts in a grid with their description and visible prices, stores edits at once as custom
// prices, exports and imports custom prices files and restores the catalogue's prices. The
// main frame builds one per opening; what it shows and does is the Qt-free DatabaseWindow.
#include "presentation/CSearchProgress.h"
#include "presentation/DatabaseWindow.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QPushButton;
class QTableView;

namespace TSLY::Presentation::Views::NetDialogs {

class DatabaseGridModel;
class PartSearchBox;

class DatabaseWindowW : public QDialog, public ISearchProgress {
    Q_OBJECT
public:
    static DatabaseWindowW* GetInstance(QWidget* parent = nullptr);
    static void Destroy();

    // Descriptions may have changed (an edited description, an import or a restore).
    bool GetUpdateDesc() const { return m_window.GetUpdateDesc(); }
    void SetUpdateDesc(bool update) { m_window.SetUpdateDesc(update); }
    void CleanUp() { m_window.CleanUp(); }
    void SetProgress(int percent) override;

    CatalogDialogs::DatabaseWindow& Window() { return m_window; }
    PartSearchBox* SearchBox() const { return m_pSearchBox; }
    QTableView* Grid() const { return m_pDataGrid; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QPushButton* RestoreButton() const { return m_pRestore; }
    QAction* ExportAction() const { return m_pExport; }
    QAction* ImportAction() const { return m_pImport; }

    // Cancel and the window's own close ask alike before unsaved records are dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit DatabaseWindowW(QWidget* parent);
    void OnLoad();
    void OnSearch();
    void OnOk();
    void ShowColumns();
    void FitColumns();
    // Runs a long step under the wait cursor, the grid shown anew afterwards.
    template <typename Step> void Busy(Step step);

    static QPointer<DatabaseWindowW> m_pInstance;
    CatalogDialogs::DatabaseWindow m_window;
    bool m_bLoaded = false;
    PartSearchBox* m_pSearchBox;
    QTableView* m_pDataGrid;
    DatabaseGridModel* m_pModel;
    QPushButton* m_pRestore;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QAction* m_pExport;
    QAction* m_pImport;
};

} // namespace TSLY::Presentation::Views::NetDialogs
