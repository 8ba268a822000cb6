#include "presentation/DatabaseWindow.h"

#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "database/CTDdl.h"
#include "database/CTField.h"
#include "database/CTKey.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "foundation/CMessageList.h"
#include "foundation/NumberText.h"
#include "platform/FileChooser.h"
#include "platform/UserMessages.h"
#include "presentation/CSearchProgress.h"
#include "pricing/CPricing.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"

#include <algorithm>

namespace TSLY::Presentation::CatalogDialogs {

using TSLY::Platform::MessageKind;
using TSLY::Presentation::Views::NetDialogs::CSearchProgress;
using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTBase;
using TSLY::Services::Database::CTRowList;
using TSLY::Services::Database::CTXmlDb;
using TSLY::Services::Persistent::CPricing;
using TSLY::Services::Security::CSecurityCtr;

namespace {

constexpr const char* CUSTOM_PRICES = "CustomPrices";
constexpr std::size_t FIXED_COLUMNS = 2; // "pn", "desc"

std::string MessageText(const std::string& key, std::vector<std::string> arguments) {
    std::string text;
    CMessageList::GetInstance()->GetMessage(key, arguments, text);
    return text;
}

// A text as a message names it: a long one is cut, so that a box never fills the screen.
std::string Quoted(const std::string& text) {
    constexpr std::size_t SHOWN = 24;
    return "[" + (text.size() > SHOWN ? text.substr(0, SHOWN) + "..." : text) + "]";
}

// The refused prices of an import, named up to a few: part number, column and text.
std::string RefusedList(const std::vector<TSLY::Services::Persistent::RefusedPrice>& refused) {
    constexpr std::size_t NAMED = 10;
    std::string list;
    for (std::size_t i = 0; i < refused.size() && i < NAMED; ++i)
        list +=
            (i > 0 ? ", " : "") + refused[i].key + " " + refused[i].column + " " + Quoted(refused[i].text);
    if (refused.size() > NAMED)
        list += " and " + std::to_string(refused.size() - NAMED) + " more";
    return list;
}

} // namespace

int DatabaseWindow::DescriptionWidth(int priceTypes) {
    return std::max(80, 540 - PRICE_WIDTH * priceTypes);
}

DatabaseWindow::DatabaseWindow(Views::NetDialogs::ISearchProgress* progressOwner)
    : m_pProgressOwner(progressOwner) {
    SetColumns();
}

void DatabaseWindow::LoadPriceTypes() {
    m_priceTypes.clear();
    const auto* columns = CSecurityCtr::GetInstance()->GetPriceColumns();
    if (!columns)
        return;
    for (const auto* row : *columns) {
        const std::string key = row->GetValue("type");
        if (key == "padj")
            continue;
        m_priceTypes.push_back({row->GetValue("desc"), CDatabase::IdentifyPriceType(key), key});
    }
}

bool DatabaseWindow::SetColumns() {
    const std::size_t before = m_priceTypes.size();
    LoadPriceTypes();
    if (before > 0 && before == m_priceTypes.size() && !m_columns.empty())
        return false;
    m_columns.clear();
    m_columns.push_back({"pn", "Part number", PART_NUMBER_WIDTH, false, false});
    m_columns.push_back(
        {"desc", "Description", DescriptionWidth(static_cast<int>(m_priceTypes.size())), true, false});
    for (const PriceColumn& price : m_priceTypes)
        m_columns.push_back({price.key, price.description + " .", PRICE_WIDTH, true, true});
    return true;
}

void DatabaseWindow::Load() {
    m_bUpdateDesc = false;
    SetColumns();
    m_rows.clear();
    m_bFound = false;
    m_bSearched = false;
    m_form.matchAll = false;
    m_form.TextChanged("");
}

void DatabaseWindow::Search() {
    const int type = m_form.SearchType();
    if (type == PartSearchForm::NO_SEARCH)
        return;
    CSearchProgress progress;
    progress.SetOwner(m_pProgressOwner);
    CDatabase* database = CDatabase::GetInstance();
    CTRowList found;
    database->Search(m_form.text, found, type, &progress, true);
    m_rows.clear();
    m_bSearched = true;
    m_bFound = false;
    if (!found.empty()) {
        m_rows.reserve(found.size());
        for (auto* row : found) {
            const auto* part = dynamic_cast<const CTBase*>(row);
            const std::string partNumber = part ? part->GetPartNumber(0) : std::string();
            if (partNumber.empty())
                continue;
            m_rows.push_back({part->GetGlobalId(), partNumber, part->GetName(partNumber, true), {}});
        }
        m_bFound = true;
    }
    ResetProgress();
}

void DatabaseWindow::FillPrices(const Row& row) const {
    CDatabase* database = CDatabase::GetInstance();
    row.prices.clear();
    row.prices.reserve(m_priceTypes.size());
    for (const PriceColumn& price : m_priceTypes) {
        std::string partNumber = row.partNumber;
        std::string text;
        database->FormatPrice(price.type, database->GetPrice(row.cgid, partNumber, price.type, 65535, true),
                              text);
        row.prices.push_back(std::move(text));
    }
}

std::string DatabaseWindow::Cell(std::size_t row, std::size_t column) const {
    if (!m_bFound)
        return NOT_FOUND;
    const Row& r = m_rows[row];
    if (column == 0)
        return r.partNumber;
    if (column == 1)
        return r.description;
    if (r.prices.size() != m_priceTypes.size())
        FillPrices(r);
    const std::size_t price = column - FIXED_COLUMNS;
    return price < r.prices.size() ? r.prices[price] : std::string();
}

bool DatabaseWindow::IsEditable(std::size_t column) const {
    return m_bFound && column < m_columns.size() && m_columns[column].editable;
}

void DatabaseWindow::ForgetPrices(const std::string& partNumber) {
    for (Row& row : m_rows)
        if (row.partNumber == partNumber)
            row.prices.clear();
}

std::string DatabaseWindow::EditCell(std::size_t row, std::size_t column, const std::string& text) {
    if (row >= m_rows.size() || !IsEditable(column))
        return row < RowCount() ? Cell(row, column) : std::string();
    const std::string old = Cell(row, column);
    if (text == old)
        return old;
    const std::string partNumber = m_rows[row].partNumber;
    std::map<std::string, std::string> fields{{"cgid", partNumber}};
    std::string errorText;
    CDatabase* database = CDatabase::GetInstance();

    if (column == 1) {
        fields["desc"] = text;
        if (database->CustomizePrices(partNumber, fields, false, errorText) != 0) {
            ShowMessage(static_cast<int>(MessageKind::Error), "ERR_MSG_DBW_NOT_STORED", {partNumber});
            return old;
        }
        m_bChanged = true;
        m_bUpdateDesc = true;
        // Custom descriptions are kept by part number: every row of the number shows it.
        for (Row& other : m_rows)
            if (other.partNumber == partNumber)
                other.description = text;
        return text;
    }

    const PriceColumn& price = m_priceTypes[column - FIXED_COLUMNS];
    double value = 0;
    if (!database->ParsePrice(price.type, text, value) || !TSLY::IsPriceValue(value)) {
        std::string largest;
        database->FormatPrice(price.type, TSLY::MAX_PRICE, largest);
        ShowMessage(static_cast<int>(MessageKind::Error), "ERR_MSG_DBW_BAD_PRICE",
                    {partNumber, Quoted(text), TSLY::Services::Database::Trim(largest)});
        return old;
    }
    // Stored as a file holds numbers: with a point, whatever the user's locale.
    fields[price.key] = TSLY::FormatFixed(value, 6);
    if (database->CustomizePrices(partNumber, fields, false, errorText) != 0) {
        ShowMessage(static_cast<int>(MessageKind::Error), "ERR_MSG_DBW_NOT_STORED", {partNumber});
        return old;
    }
    m_bChanged = true;
    ForgetPrices(partNumber);
    std::string shown;
    database->FormatPrice(price.type, value, shown);
    return shown;
}

bool DatabaseWindow::Ok() {
    if (!m_bChanged)
        return true;
    if (CDatabase::GetInstance()->CommitPrices() != 0) {
        ShowMessage(static_cast<int>(MessageKind::Error), "ERR_MSG_DBW_COMMIT_FAILED");
        return false;
    }
    m_bChanged = false;
    return true;
}

bool DatabaseWindow::Cancel() {
    if (!m_bChanged)
        return true;
    CDatabase* database = CDatabase::GetInstance();
    if (TSLY::Platform::UserMessages().Show(MessageKind::Question, CAPTION,
                                            MessageText("QST_MSG_DBW_SAVE_CHANGES", {}))) {
        if (database->CommitPrices() != 0) {
            ShowMessage(static_cast<int>(MessageKind::Error), "ERR_MSG_DBW_COMMIT_FAILED");
            return false;
        }
    } else {
        database->ReloadPrices(true);
        database->ReloadPrices(false);
    }
    m_bChanged = false;
    return true;
}

void DatabaseWindow::Export() {
    TSLY::Platform::FileDialogRequest request;
    request.open = false;
    request.title = "Export pricing";
    request.defaultExtension = "tpri";
    request.filter = PRICING_FILTER;
    const auto choice = TSLY::Platform::FileChooser().Choose(request);
    if (!choice)
        return;
    int count = 0;
    bool written = false;
    {
        CSearchProgress progress;
        progress.SetOwner(m_pProgressOwner);
        CPricing pricing;
        written = pricing.Export(choice->path, &progress, count);
    }
    ResetProgress();
    const int kind = static_cast<int>(MessageKind::Information);
    if (!written)
        ShowMessage(static_cast<int>(MessageKind::Error), "ERR_MSG_DBW_EXPORT_FAILED", {choice->path});
    else if (count <= 0)
        ShowMessage(kind, "INF_MSG_DBW_NOTHING_TO_EXPORT");
    else if (count == 1)
        ShowMessage(kind, "INF_MSG_DBW_ONE_EXPORTED");
    else
        ShowMessage(kind, "INF_MSG_DBW_EXPORTED", {std::to_string(count)});
}

DatabaseWindow::Snapshot DatabaseWindow::TakeSnapshot() const {
    Snapshot snapshot;
    CTXmlDb* table = CDatabase::GetInstance()->FindXmlTable(CUSTOM_PRICES);
    if (!table || !table->GetRows() || !table->GetPrimaryKey() || !table->GetDdl())
        return snapshot;
    const std::string keyField = table->GetPrimaryKey()->GetKeyField();
    const auto* ddl = table->GetDdl();
    CSecurityCtr* security = CSecurityCtr::GetInstance();
    for (const auto& row : *table->GetRows()) {
        TSLY::Services::Database::CTXmlBase::ValueMap values;
        row->GetAllValues(values);
        std::map<std::string, std::string> readable;
        values.ForEach([&](const std::string& name, const std::string& value) {
            const auto* field = ddl->GetField(name);
            const std::string level = ddl->GetEncrypted() && field ? field->GetEncryption() : std::string();
            if (level.empty()) {
                readable[name] = value;
                return;
            }
            // A value that does not decipher is left to the file it came from.
            std::string plain;
            if (security->Decrypt(value, level, plain))
                readable[name] = plain;
        });
        const auto key = readable.find(keyField);
        if (key != readable.end() && !key->second.empty())
            snapshot.emplace_back(key->second, std::move(readable));
    }
    return snapshot;
}

void DatabaseWindow::RestoreSnapshot(const Snapshot& snapshot) {
    CDatabase* database = CDatabase::GetInstance();
    database->ReloadPrices(true);
    std::string errorText;
    for (const auto& [key, values] : snapshot)
        if (database->CustomizePrices(key, values, false, errorText) != 0)
            CBriselLog::GetInstance()->LogFormat(
                LEVEL_ERROR, "DatabaseWindow::Import. The custom price of %s could not be kept.", key);
}

void DatabaseWindow::Import() {
    TSLY::Platform::FileDialogRequest request;
    request.open = true;
    request.title = "Import pricing";
    request.defaultExtension = "tpri";
    request.filter = PRICING_FILTER;
    request.mustExist = true;
    const auto choice = TSLY::Platform::FileChooser().Choose(request);
    if (!choice)
        return;
    // The import stores row by row and never commits: a failure must give back the table as it
    // was, this session's uncommitted edits included.
    const Snapshot snapshot = TakeSnapshot();
    int count = 0;
    int result = 0;
    std::string errorText;
    std::vector<TSLY::Services::Persistent::RefusedPrice> refused;
    {
        CSearchProgress progress;
        progress.SetOwner(m_pProgressOwner);
        try {
            CPricing pricing;
            result = pricing.Import(choice->path, &progress, count, errorText, false);
            refused = pricing.GetRefusedPrices();
        } catch (...) {
            result = -1;
            errorText += MessageText("ERR_MSG_DBW_IMPORT_EXCEPTION", {});
        }
    }
    ResetProgress();
    if (result == 0) {
        if (count > 0) {
            m_bChanged = true;
            m_bUpdateDesc = true;
            if (m_bSearched)
                Search();
        }
    } else {
        RestoreSnapshot(snapshot);
    }
    if (result != 0) {
        ShowMessage(static_cast<int>(MessageKind::Error), "ERR_MSG_DBW_IMPORT_FAILED", {errorText});
        return;
    }
    std::string text = count <= 0   ? MessageText("INF_MSG_DBW_NOTHING_TO_IMPORT", {})
                       : count == 1 ? MessageText("INF_MSG_DBW_ONE_IMPORTED", {})
                                    : MessageText("INF_MSG_DBW_IMPORTED", {std::to_string(count)});
    MessageKind kind = MessageKind::Information;
    if (!refused.empty()) {
        // The records were read, but not every price of them is in the grid: the user must know
        // which prices are still the earlier ones.
        text += "\r\n" + MessageText("WRN_MSG_DBW_PRICES_REFUSED",
                                     {std::to_string(refused.size()), TSLY::FormatFixed(TSLY::MAX_PRICE, 2),
                                      RefusedList(refused)});
        kind = MessageKind::Warning;
    }
    TSLY::Platform::UserMessages().Show(kind, CAPTION, text);
}

void DatabaseWindow::RestoreDefaults() {
    if (!TSLY::Platform::UserMessages().Show(MessageKind::Question, CAPTION,
                                             MessageText("QST_MSG_DBW_RESTORE_DEFAULTS", {})))
        return;
    CDatabase* database = CDatabase::GetInstance();
    std::string errorText;
    int result = 0;
    {
        CSearchProgress progress;
        progress.SetOwner(m_pProgressOwner);
        result = database->RestoreAllDefaultPrices(errorText, &progress);
    }
    if (result == -1)
        ShowMessage(static_cast<int>(MessageKind::Error), "ERR_MSG_DBW_RESTORE_FAILED");
    ResetProgress();
    database->ReloadPrices(false);
    if (m_bSearched)
        Search();
    m_bUpdateDesc = true;
    m_bChanged = false;
}

void DatabaseWindow::ResetProgress() {
    if (m_pProgressOwner)
        m_pProgressOwner->SetProgress(0);
}

void DatabaseWindow::ShowMessage(int kind, const std::string& key,
                                 const std::vector<std::string>& arguments) const {
    TSLY::Platform::UserMessages().Show(static_cast<MessageKind>(kind), CAPTION, MessageText(key, arguments));
}

} // namespace TSLY::Presentation::CatalogDialogs
