#pragma once
// The "Discount/Uplift" dialog: the base price type of the adjusted price and a percentage per
// product category, edited in place on the adjustment it is given.
#include "pricing/CPriceAdjustment.h"

#include <QDialog>

#include <array>
#include <map>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace TSLY::Presentation::Views::Dialogs {

class CPriceAdjustDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int CATEGORIES = 7;
    struct Row {
        QLineEdit* edit = nullptr;
        QRadioButton* discount = nullptr;
        QRadioButton* uplift = nullptr;
    };

    explicit CPriceAdjustDlg(QWidget* parent = nullptr);
    void SetPriceAdjustment(TSLY::Domain::Shopping::CPriceAdjustment* adjustment);
    TSLY::Domain::Shopping::CPriceAdjustment* GetPriceAdjustment() const { return m_pAdjustment; }

    QComboBox* BasePrice() const { return m_pBase; }
    QRadioButton* Automatic() const { return m_pAutomatic; }
    QRadioButton* Manual() const { return m_pManual; }
    const Row& CategoryRow(int category) const { return m_rows[static_cast<size_t>(category)]; }

    // Leaving a category edit: a value outside -100 to 100 sends the focus back and shows the stored one.
    bool ValidateEditBox(int category);
    void accept() override;

    // How a percentage is shown: its size, and whether it is an uplift.
    static QString FormatPercentage(float percentage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void SetEditBox(float percentage, int category);
    void ValidateText(int category, const QString& text);
    void EnableCategories(bool enable);
    void OnAutomatic();
    void OnManual();

    bool m_bAutomatic = true;
    QString m_strLastValid;
    TSLY::Domain::Shopping::CPriceAdjustment* m_pAdjustment = nullptr;
    std::map<std::string, int> m_types;
    QComboBox* m_pBase;
    QRadioButton* m_pAutomatic;
    QRadioButton* m_pManual;
    std::array<Row, CATEGORIES> m_rows;
};

} // namespace TSLY::Presentation::Views::Dialogs
