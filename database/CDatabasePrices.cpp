// Catalogue prices: list prices per country, deciphered by column level, the user's custom
// prices laid over them, display and parsing of price texts, and the custom-prices table.
#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "database/CTBase.h"
#include "database/CTDdl.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/IPriceContext.h"
#include "database/IProgress.h"
#include "database/PriceRow.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CInternationalization.h"
#include "foundation/NumberText.h"
#include "platform/XercesScope.h"
#include "pricing/CSecurity.h"
#include "pricing/_PRICE_TYPE.h"

#include <xercesc/dom/DOM.hpp>

#include <array>
#include <optional>

namespace TSLY::Services::Database {

using namespace TSLY::Domain::Shopping;
using TSLY::Services::INIManager::CIni;
using TSLY::Services::Internationalization::CInternationalization;
using TSLY::Services::Security::CSecurity;

namespace {

// GetPrices rewrites these four columns in the row it returns. "padj" is not among them, so a
// value under that name is neither deciphered nor replaced by a custom price there.
const std::array<const char*, 4> LIST_PRICES = {"pa", "pb", "pc", "pd"};
const char* const NO_PRICE = "-1";

// The display texts of the marker values; any other negative value shows nothing.
std::string MarkerText(double value) {
    // Comparing doubles for equality works here because small whole numbers have exact double
    // values. A value between the marks, such as -1.5, matches none of them and gives the empty
    // text.
    if (value == -1)
        return "???";
    if (value == -2)
        return "WDFM";
    if (value == -3)
        return "standard";
    if (value == -4)
        return " ";
    if (value == -5)
        return "N/A";
    return "";
}

// The level a column is enciphered with, empty for a plain one.
std::string LevelOf(const CTDdl* ddl, const std::string& name) {
    // A missing table description and an unknown column both give the empty level, which Readable
    // takes as plain text.
    const CTField* field = ddl ? ddl->GetField(name) : nullptr;
    return field ? field->GetEncryption() : std::string();
}

// The stored text as the user reads it: deciphered when its table enciphers the column.
// A text that does not decipher (another key, damaged, no cipher at hand) is no price: its
// Base64 text must never be read as a number. Neither the key nor a price reaches the log.
std::string Readable(const CTDdl* ddl, const std::string& name, const std::string& stored,
                     const std::string& rowKey) {
    // The table's own switch comes first: when the table is not enciphered, a level set on the
    // column has no effect and the text is returned as stored.
    if (!ddl || !ddl->GetEncrypted())
        return stored;
    const std::string level = LevelOf(ddl, name);
    if (level.empty())
        return stored;
    std::string plain;
    if (!CSecurity::GetInstance()->Decrypt(stored, plain, level)) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CDatabase::GetPrices. The price [" + name + "] of [" +
                                                        rowKey + "] in " + ddl->GetName() +
                                                        " cannot be deciphered; it reads as no price.");
        return NO_PRICE;
    }
    return plain;
}

CTXmlBase* FindFirstByPrimaryKey(CTXmlDb* table, const std::string& value) {
    // A missing table, a table without a primary key and a value that is not found all give null,
    // so callers need a single test.
    CTKey* key = table ? table->GetPrimaryKey() : nullptr;
    return key ? key->FindFirst(value) : nullptr;
}

} // namespace

// The name "pa" has no test of its own: it shares the fallback with unknown and empty names, so
// this method cannot be used to find out whether a name is valid.
int CDatabase::IdentifyPriceType(const std::string& name) {
    if (name == "pb")
        return PB;
    if (name == "pc")
        return PC;
    if (name == "pd")
        return PD;
    if (name == "padj")
        return PADJ;
    return PA;
}

// The reverse of IdentifyPriceType for single types. GetPrice tests its type as a bit mask, but a
// combination of several types matches no case here and gives an empty name.
std::string CDatabase::IdentifyPrice(int type) {
    switch (type) {
    case PA:
        return "pa";
    case PB:
        return "pb";
    case PC:
        return "pc";
    case PD:
        return "pd";
    case PADJ:
        return "padj";
    default:
        return "";
    }
}

// Builds one row from three layers: the list row, then the withdrawn mark or the readable list
// prices, then the custom prices. The order matters, since a later layer overwrites an earlier
// one. The caller owns the row; null means that neither a list row nor a custom row was found, or
// that the price table is not usable.
std::unique_ptr<CTXmlBase> CDatabase::GetPrices(const std::string& gid, const std::string& partNumber,
                                                int nommUse, bool byPartNumber) {
    CTXmlDb* prices = FindXmlTable("PCtry");
    if (!prices || !prices->GetDdl())
        return nullptr;
    CTXmlDb* customPrices = FindXmlTable("CustomPrices");
    const CTXmlBase* custom = nullptr;
    // The part number is the key when asked for; otherwise it is the gid, prefixed for nommUse 2.
    // With gid "77" and nommUse 2 the custom row is looked up as "sbb77", with another nommUse as
    // "77".
    const std::string customKey = byPartNumber ? partNumber : nommUse == 2 ? "sbb" + gid : gid;
    if (customPrices)
        custom = FindFirstByPrimaryKey(customPrices, customKey);

    // The part is looked up even when the search goes by part number, because the withdrawn test
    // further down needs it.
    const CTBase* part = GetTemplate(gid);
    const CTXmlBase* listRow = nullptr;
    const CTDdl* listDdl = prices->GetDdl();
    std::string key;
    if (!byPartNumber && !part) {
        // No part to take a number from: the custom row stands as the list row.
        listRow = custom;
        // The description has to change together with the row: Readable takes the column levels
        // from it, and the levels of PCtry need not fit a CustomPrices row.
        listDdl = customPrices ? customPrices->GetDdl() : nullptr;
    } else {
        if (byPartNumber)
            key = partNumber;
        else if (nommUse == 2 && !part->GetValue("sbbpn").empty())
            key = part->GetValue("sbbpn");
        else
            key = part->GetValue("pn");
        listRow = FindFirstByPrimaryKey(prices, key);
    }

    // Only names the row in the log entry when a price cannot be deciphered; no lookup uses it.
    const std::string& listKey = !byPartNumber && !part ? customKey : key;
    std::unique_ptr<PriceRow> result;
    if (listRow) {
        result = std::make_unique<PriceRow>(*listRow);
    } else if (custom) {
        // Only custom prices: a list row of its own, keyed by the part number.
        CTKey* primary = prices->GetPrimaryKey();
        // Without a key field the new row could not carry its part number, so no row is returned
        // at all.
        if (!primary || primary->GetKeyField().empty())
            return nullptr;
        result = std::make_unique<PriceRow>(*prices->GetDdl());
        result->Put(primary->GetKeyField(), key);
        listDdl = prices->GetDdl();
    } else {
        return nullptr;
    }

    // All four columns get the mark that MarkerText shows as "WDFM". The custom prices are still
    // laid over it below, so a valid custom price replaces the mark in its column.
    if (part && IsComponentWithdrawn(part)) {
        for (const char* name : LIST_PRICES)
            result->Put(name, "-2");
    } else {
        // After this loop all four columns are set: a missing one holds "-1". One that is present
        // but blank stays blank, and GetPrice reads that as 0 and not as a missing price.
        for (const char* name : LIST_PRICES) {
            if (result->HasField(name))
                result->Put(name, Readable(listDdl, name, result->GetValue(name), listKey));
            else
                result->Put(name, NO_PRICE);
        }
    }
    // When the custom row already stands as the list row, its prices were read by the loop above
    // and there is nothing to lay over them.
    if (custom && custom != listRow) {
        const CTDdl* customDdl = customPrices->GetDdl();
        for (const char* name : LIST_PRICES) {
            if (!custom->HasField(name))
                continue;
            // A custom price that is no price (a file edited by hand, an older import) leaves the
            // list price in force.
            const std::string text = Readable(customDdl, name, custom->GetValue(name), customKey);
            if (TSLY::ReadPriceText(text))
                result->Put(name, text);
            else
                CBriselLog::GetInstance()->Log(LEVEL_WARNING, "CDatabase::GetPrices. The custom price [" +
                                                                  std::string(name) + "] of [" + customKey +
                                                                  "] is no price; the list price stays.");
        }
    }
    return result;
}

// Returns an amount, or a negative mark that FormatPrice turns into text. The part number is also
// an output: when the gid names a part, the caller's text is overwritten with the number of that
// part.
double CDatabase::GetPrice(const std::string& gid, std::string& partNumber, int type, int nommUse,
                           bool byPartNumber) {
    // A type outside the current price format gets -4, shown as a single space, before any table
    // is read.
    if ((PriceContext::PriceFormat() & type) == 0)
        return -4;
    // With a known part the search switches to its part number, so GetPrices also looks up the
    // custom row by that number and not by the gid. Without one, the flag stays false and
    // GetPrices falls back to the custom row of the gid.
    if (!byPartNumber)
        if (const CTBase* part = GetTemplate(gid)) {
            partNumber = part->GetPartNumber(nommUse);
            byPartNumber = true;
        }
    const std::unique_ptr<CTXmlBase> row = GetPrices(gid, partNumber, nommUse, byPartNumber);
    if (!row)
        return -1;
    const std::string text = row->GetValue(IdentifyPrice(type));
    // A blank text counts as a price of zero, while a column missing from the row arrives here as
    // "-1".
    if (TrimView(text).empty())
        return 0;
    // Only a decimal amount or one of the catalogue's marks is a price; anything else (an
    // infinity, "nan", a hexadecimal or oversized number) reads as no price.
    const std::optional<double> value = TSLY::ReadDecimalText(text);
    // Both tests are needed: the first refuses text that is not a decimal number, the second a
    // number that is not allowed as a stored price. A "-2" set by GetPrices for a withdrawn part
    // is meant to pass as a mark.
    if (value && TSLY::IsStoredPriceValue(*value))
        return *value;
    CBriselLog::GetInstance()->Log(LEVEL_WARNING, "CDatabase::GetPrice. The price [" + IdentifyPrice(type) +
                                                      "] of [" + partNumber + "] is no price.");
    return -1;
}

// Negative values are marks and are shown without currency. Other values become currency, number
// and postfix: with "EUR" and "net", a number formatted as "12.50" gives "EUR 12.50 net".
void CDatabase::FormatPrice(int type, double value, std::string& text) {
    if (value < 0) {
        text = MarkerText(value);
        return;
    }
    std::string number;
    CInternationalization::GetInstance()->FormatNumber(value, number);
    if (!m_pPriceColumnMap)
        LoadColumnPrices();
    // The adjusted price is shown in the currency of the price it is derived from.
    if (type == PADJ)
        if (const IAdjustmentBaseSource* document = PriceContext::GetAdjustmentBaseSource())
            type = document->GetAdjustmentBaseType();
    std::string currency, postfix;
    // Looking up with find keeps a type without a description from adding a null row to the map.
    // Currency and postfix then stay empty, but the two separating spaces remain in the text.
    if (const auto it = m_pPriceColumnMap->find(type); it != m_pPriceColumnMap->end()) {
        currency = it->second->GetValue("curr");
        postfix = it->second->GetValue("postf");
    }
    text = currency + " " + number + " " + postfix;
}

// Hands the parser the two texts that FormatPrice puts round a number, so that a displayed price
// can be read back. The result is the parser's own verdict on the text.
bool CDatabase::ParsePrice(int type, const std::string& text, double& value) {
    if (!m_pPriceColumnMap)
        LoadColumnPrices();
    std::string currency, postfix;
    if (const auto it = m_pPriceColumnMap->find(type); it != m_pPriceColumnMap->end()) {
        currency = it->second->GetValue("curr");
        postfix = it->second->GetValue("postf");
    }
    return CInternationalization::GetInstance()->ParseNumber(text, value, currency, postfix);
}

std::string CDatabase::GetPriceCurrency(int type) const {
    CTXmlDb* descriptions = FindXmlTable("PDesc");
    CTKey* primary = descriptions ? descriptions->GetPrimaryKey() : nullptr;
    if (!primary)
        return {};
    // The table is searched directly because m_pPriceColumnMap holds a single row per type, while
    // here several rows may differ in the access level they ask for. The first row within the
    // user's level wins: with level 2, a row with acc "3" is passed over.
    CTRowList rows;
    primary->Find(IdentifyPrice(type), &rows);
    const int level = CSecurity::GetInstance()->GetUserLevel();
    for (const CTXmlBase* row : rows)
        if (row->HasField("curr") && ParseLongC(row->GetValue("acc")) <= level)
            return row->GetValue("curr");
    return {};
}

// Both maps are created before anything can fail, because FormatPrice and ParsePrice use the
// column map right after this call without testing it. If PDesc is missing the maps stay empty,
// and since they now exist those methods do not try to load again.
void CDatabase::LoadColumnPrices() {
    if (!m_pPriceColumnMap)
        m_pPriceColumnMap = std::make_unique<std::map<int, CTXmlBase*>>();
    if (!m_pEncryptionLevelMap)
        m_pEncryptionLevelMap = std::make_unique<std::map<int, std::string>>();
    const CTOwnedRows* rows = GetCompPtrList("PDesc");
    if (!rows)
        return;
    CTXmlDb* prices = FindXmlTable("PCtry");
    for (const auto& row : *rows) {
        const std::string name = row->GetValue("type");
        // A column without a level of its own is not enciphered, which the first level stands for.
        std::string level = LevelOf(prices ? prices->GetDdl() : nullptr, name);
        if (level.empty())
            level = "L1";
        // A later row of the same type replaces an earlier one in both maps. The column map holds
        // plain pointers to rows owned by the PDesc list, so it is usable just as long as those
        // rows live.
        const int type = IdentifyPriceType(name);
        (*m_pPriceColumnMap)[type] = row.get();
        (*m_pEncryptionLevelMap)[type] = level;
    }
}

const std::map<int, std::string>* CDatabase::GetEncryptionLevelMap() {
    if (!m_pEncryptionLevelMap)
        LoadColumnPrices();
    return m_pEncryptionLevelMap.get();
}

// The error text is left untouched, so a failure shows in the result alone: -1 without the table,
// otherwise whatever the table reports.
int CDatabase::CustomizePrices(const std::string& key, const std::map<std::string, std::string>& fieldValues,
                               bool commit, std::string& /*errorText*/) {
    CTXmlDb* customPrices = FindXmlTable("CustomPrices");
    if (!customPrices)
        return -1;
    return customPrices->SetValue(key, fieldValues, commit);
}

int CDatabase::CommitPrices() {
    CTXmlDb* customPrices = FindXmlTable("CustomPrices");
    return customPrices ? customPrices->Commit() : -1;
}

// A missing table counts as success, since there is nothing to read again.
bool CDatabase::ReloadPrices(bool custom) {
    CTXmlDb* table = FindXmlTable(custom ? "CustomPrices" : "PCtry");
    return table ? table->Reload() : true;
}

// Deletes all custom rows and commits once at the end. Returns 0 on success, also when there is no
// custom table, and -1 with an error text otherwise.
int CDatabase::RestoreAllDefaultPrices(std::string& errorText, IProgress* progress) {
    CTXmlDb* customPrices = FindXmlTable("CustomPrices");
    if (!customPrices)
        return 0;
    int last = -1;
    auto report = [&](int percent) {
        if (progress && percent != last) {
            progress->Progress(percent);
            last = percent;
        }
    };

    // The keys are gathered before the first deletion, because deleting changes the very list of
    // rows being walked.
    std::vector<std::string> keys;
    const CTKey* primary = customPrices->GetPrimaryKey();
    const CTOwnedRows* rows = customPrices->GetRows();
    const int n = rows ? static_cast<int>(rows->size()) : 0;
    // Gathering fills the first half of the progress and deleting the second. With 4 rows the
    // first loop reports 12, 25, 37 and 50, the second 62, 75 and 87; its repeated 50 is dropped
    // by report. Without rows neither loop runs, so the division by 2 * n cannot meet a zero.
    for (int i = 0; i < n; ++i) {
        const auto& row = (*rows)[static_cast<std::size_t>(i)];
        keys.push_back(primary ? Trim(row->GetValue(primary->GetKeyField())) : std::string());
        report((i + 1) * 100 / (2 * n));
    }

    int result = 0;
    for (int j = 0; j < static_cast<int>(keys.size()); ++j) {
        if (customPrices->DeleteByKey(keys[static_cast<std::size_t>(j)], false) != 0) {
            result = -1;
            errorText = "A row could not be deleted.";
            break;
        }
        report((n + j) * 100 / (2 * n));
    }
    // The commit also runs after a failed deletion, so it covers the rows deleted before the
    // failure. In that case the first error text stands, even if the commit fails too.
    if (customPrices->Commit() != 0 && result == 0) {
        // The file still holds the custom prices: that is no success.
        result = -1;
        errorText = "The custom prices could not be written.";
    }
    // Sent directly and also after a failure, so the progress display reaches its end in either
    // case.
    if (progress)
        progress->Progress(100);
    return result;
}

void CDatabase::GetPriceDateFile(std::string& noteText, std::string& date) const {
    CIni* ini = CIni::GetInstance();
    xercesc::DOMElement* section = ini->GetSectionNode("database_ini", "PRICE_SETTINGS");
    // Without the settings section both outputs keep what the caller passed in.
    if (!section)
        return;
    CNoteList::GetInstance()->GetNote("NTS_PRC_DATE", noteText);
    // Cleared first so that an old date does not survive when the settings hold no date node.
    date.clear();
    if (xercesc::DOMNodeList* nodes = ini->GetNodes("database_ini", "PRICE_FILE_DATE", section))
        if (nodes->getLength() > 0 && nodes->item(0)->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            date = TSLY::Platform::ToUtf8(static_cast<xercesc::DOMElement*>(nodes->item(0))
                                              ->getAttribute(TSLY::Platform::XStr("V").get()));
    FormatDate(date);
}

} // namespace TSLY::Services::Database
