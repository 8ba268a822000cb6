#pragma once
// "Find a Part": searches the catalogue by part number or description and orders found parts
// into the unconfigured area with a running total in the chosen price type. One instance for
// the whole run (search text and options stay between openings); what it shows and does is the
// Qt-free FindAPart.
#include "presentation/CSearchProgress.h"
#include "presentation/FindAPart.h"

#include <QDialog>
#include <QPointer>

class CBriselDoc;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;

namespace TSLY::Presentation::Views::NetDialogs {

class PartRowsModel;
class PartSearchBox;

class FindAPartW : public QDialog, public ISearchProgress {
    Q_OBJECT
public:
    static FindAPartW* GetInstance(QWidget* parent = nullptr);
    static void Destroy();

    // Both lists empty, the total "$0.00".
    void CleanUp();
    // The price types the document's format shows; the first is selected.
    void InitializePricesCombo();
    void SetProgress(int percent) override;
    // The active document of the main window.
    static CBriselDoc* GetBriselDoc();

    CatalogDialogs::FindAPart& Model() { return m_model; }
    PartSearchBox* SearchBox() const { return m_pSearchBox; }
    QComboBox* Prices() const { return m_pPrices; }
    QTreeView* ItemsView() const { return m_pItemsView; }
    QTreeView* OrderView() const { return m_pOrderView; }
    QLabel* TotalLabel() const { return m_pTotalQty; }
    QPushButton* AddButton() const { return m_pAdd; }
    QPushButton* RemoveButton() const { return m_pRemove; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    // Cancel (and Escape) deletes the picked components again.
    void reject() override;

protected:
    // The window's own close keeps the picks, like OK.
    void closeEvent(QCloseEvent* event) override;

private:
    explicit FindAPartW(QWidget* parent);
    void OnSearch();
    void AddItemToOrder();
    void RemoveItemFromOrder();
    void ShowOrder();

    static QPointer<FindAPartW> m_pInstance;
    CatalogDialogs::FindAPart m_model;
    PartSearchBox* m_pSearchBox;
    QComboBox* m_pPrices;
    QLabel* m_pTotalQty;
    QTreeView* m_pItemsView;
    QTreeView* m_pOrderView;
    PartRowsModel* m_pItems;
    PartRowsModel* m_pOrder;
    QPushButton* m_pAdd;
    QPushButton* m_pRemove;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};

} // namespace TSLY::Presentation::Views::NetDialogs
