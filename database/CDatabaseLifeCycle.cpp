// Dates shown to the user, the part search of the catalogue dialogs, information pages with
// their web links, and the SBB part numbers of options.
#include "database/CDField.h"
#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "database/CTBase.h"
#include "database/CTDdl.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/IProgress.h"
#include "database/TextUtil.h"
#include "database/_TFAMILY_INFO.h"
#include "platform/AppInfo.h"
#include "platform/RegionalSettings.h"

#include <algorithm>

namespace TSLY::Services::Database {

namespace {

const char* const CUSTOM_PRICES = "CustomPrices";

// Compares with '0' to '9' directly, so the locale has no say. Empty text is refused, since all_of
// alone would accept it.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsCustomPrices(CTXmlDb* table) {
    return EqualsNoCase(table->GetName(), CUSTOM_PRICES);
}

// "pn" when the row has one, else "optpn", else nothing.
std::string PartNumberOf(const CTXmlBase* row) {
    if (row->HasField("pn"))
        return row->GetValue("pn");
    if (row->HasField("optpn"))
        return row->GetValue("optpn");
    return {};
}

// A text shorter than start compares as different, so "ab" does not start with "abc". An empty
// start would match everything, which Search prevents by refusing empty text.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The tables in their first order, each once: a table can have more than one searched field.
int Distinct(std::vector<CTXmlDb*>& tables) {
    // The row total counts each table once too. A table found through both "pn" and "optpn" would
    // otherwise be scanned twice, list its hits twice and distort the progress percentage.
    std::vector<CTXmlDb*> once;
    int rows = 0;
    for (CTXmlDb* table : tables)
        if (std::find(once.begin(), once.end(), table) == once.end()) {
            once.push_back(table);
            rows += table->GetRowCount();
        }
    tables.swap(once);
    return rows;
}

std::string Note(const std::string& name) {
    std::string text;
    CNoteList::GetInstance()->GetNote(name, text);
    return text;
}

} // namespace

// "12312005" is read as month 12, day 31, year 2005. Text with fewer than five characters or with
// anything but digits stays as it is, so a date already shown with separators is not converted
// again.
void CDatabase::FormatDate(std::string& date) {
    // Month and day, two digits each, then the year.
    if (date.size() < 5 || !AllDigits(date))
        return;
    const int month = static_cast<int>(ParseLongC(date.substr(0, 2)));
    const int day = static_cast<int>(ParseLongC(date.substr(2, 2)));
    const int year = static_cast<int>(ParseLongC(date.substr(4)));
    const std::string shown = TSLY::Platform::FormatShortDate(year, month, day);
    // An empty result from the formatter leaves the raw digits in place.
    if (!shown.empty())
        date = shown;
}

// The type picks both the field and the comparison: 0 looks for the text anywhere in part number
// or description; 1, 3 and 5 compare descriptions as exact, start and contained; 2, 4 and 6 do the
// same for part numbers, with 7 treated like 2. The result is 0 in every case, an unknown type
// included, so callers must look at out to see whether anything was found.
int CDatabase::Search(const std::string& text, CTRowList& out, int type, IProgress* progress,
                      bool excludeRemoved) {
    if (text.empty())
        return 0;
    switch (type) {
    case 0:
        SearchAny(text, out, progress, excludeRemoved);
        break;
    case 1:
    case 3:
    case 5:
        SearchDescription(text, out, type, progress, excludeRemoved);
        break;
    case 2:
    case 4:
    case 6:
    case 7:
        SearchPartNumber(text, out, type, progress, excludeRemoved);
        break;
    default:
        break;
    }
    return 0;
}

void CDatabase::SearchPartNumber(const std::string& text, CTRowList& out, int type, IProgress* progress,
                                 bool excludeRemoved) {
    std::vector<CTXmlDb*> tables;
    SearchField("pn", tables);
    SearchField("optpn", tables);
    const int total = Distinct(tables);
    // Besides ending a pointless search, the zero test protects the division by total in the
    // progress report.
    if (tables.empty() || total == 0)
        return;
    const std::string wanted = ToLower(text);
    int processed = 0;
    for (CTXmlDb* table : tables) {
        // Added before any skip, because total includes the skipped tables as well. Tables of 30,
        // 50 and 20 rows report 30, 80 and 100; if the middle one is skipped, the reports are 30
        // and 100.
        processed += table->GetRowCount();
        if (IsCustomPrices(table))
            continue;
        const CTDdl* ddl = table->GetDdl();
        // Only a table whose definition declares one of the two part number fields is scanned.
        if (!ddl || (!ddl->GetField("pn") && !ddl->GetField("optpn")))
            continue;
        for (const auto& row : *table->GetRows()) {
            const std::string number = ToLower(PartNumberOf(row.get()));
            if (excludeRemoved && IsComponentRemoved(row->GetValue("wdfmDate")))
                continue;
            // Both sides are lowercase by now. For "12a", the number "12A-5" matches as a start
            // (4) and as a part (6), but not under 2 or 7, which need the whole number.
            const bool match = (type == 4)   ? StartsWith(number, wanted)
                               : (type == 6) ? Contains(number, wanted)
                                             : number == wanted;
            if (match)
                out.push_back(row.get());
        }
        if (progress)
            progress->Progress(processed * 100 / total);
    }
}

// The user's own description, kept in the custom prices under the part number, takes precedence
// over the catalogue's. A missing or empty table, or a custom row without "desc", falls back to
// the catalogue text.
std::string CDatabase::CustomDescription(const CTXmlBase* row, CTXmlDb* customPrices) const {
    if (customPrices && customPrices->GetRowCount() > 0)
        if (CTKey* key = customPrices->GetPrimaryKey())
            if (const CTXmlBase* custom = key->FindFirst(row->GetValue("pn"));
                custom && custom->HasField("desc"))
                return custom->GetValue("desc");
    return row->GetValue("desc");
}

void CDatabase::SearchDescription(const std::string& text, CTRowList& out, int type, IProgress* progress,
                                  bool excludeRemoved) {
    std::vector<CTXmlDb*> tables;
    SearchField("desc", tables);
    const int total = Distinct(tables);
    if (tables.empty() || total == 0)
        return;
    // Fetched once because CustomDescription runs for each row; it may be null, which that method
    // accepts.
    CTXmlDb* customPrices = FindXmlTable(CUSTOM_PRICES);
    // Only an exact search minds letter case.
    const std::string wanted = type == 1 ? text : ToLower(text);
    int processed = 0;
    for (CTXmlDb* table : tables) {
        processed += table->GetRowCount();
        if (IsCustomPrices(table))
            continue;
        for (const auto& row : *table->GetRows()) {
            if (excludeRemoved && IsComponentRemoved(row->GetValue("wdfmDate")))
                continue;
            // The match is made on the description as overridden, so a part with a custom text is
            // found by that text and no longer by its catalogue wording.
            std::string description = CustomDescription(row.get(), customPrices);
            if (type != 1)
                description = ToLower(description);
            const bool match = (type == 3)   ? StartsWith(description, wanted)
                               : (type == 5) ? Contains(description, wanted)
                                             : description == wanted;
            if (match)
                out.push_back(row.get());
        }
        if (progress)
            progress->Progress(processed * 100 / total);
    }
}

// Tables are chosen by their "desc" field alone; the part number is then tested within those
// tables. Letter case is ignored for both.
void CDatabase::SearchAny(const std::string& text, CTRowList& out, IProgress* progress, bool excludeRemoved) {
    std::vector<CTXmlDb*> tables;
    SearchField("desc", tables);
    const int total = Distinct(tables);
    if (tables.empty() || total == 0)
        return;
    CTXmlDb* customPrices = FindXmlTable(CUSTOM_PRICES);
    const std::string wanted = ToLower(text);
    int processed = 0;
    for (CTXmlDb* table : tables) {
        processed += table->GetRowCount();
        if (IsCustomPrices(table))
            continue;
        for (const auto& row : *table->GetRows()) {
            if (excludeRemoved && IsComponentRemoved(row->GetValue("wdfmDate")))
                continue;
            // A single condition for both fields, so a row that matches in each is still listed
            // once.
            if (Contains(ToLower(PartNumberOf(row.get())), wanted) ||
                Contains(ToLower(CustomDescription(row.get(), customPrices)), wanted))
                out.push_back(row.get());
        }
        if (progress)
            progress->Progress(processed * 100 / total);
    }
}

// Null when the table, its primary key or the row is missing, so callers test one pointer for all
// three.
CTXmlBase* CDatabase::GetTechnicalInfoRow(const std::string& key) const {
    CTXmlDb* table = FindXmlTable("TechnicalInformation");
    CTKey* primary = table ? table->GetPrimaryKey() : nullptr;
    return primary ? primary->FindFirst(key) : nullptr;
}

// An unknown key leaves info exactly as the caller passed it, so defaults set beforehand survive.
void CDatabase::GetGetTechnicalInfo(const std::string& key, _TFAMILY_INFO& info) const {
    const CTXmlBase* row = GetTechnicalInfoRow(key);
    if (!row)
        return;
    info.m_strTitle = row->GetValue("title");
    // The row holds the name of a note, not the text; the text comes from CNoteList.
    info.m_strText = Note(row->GetValue("tid"));
    // The picture is a file of the pictures folder and nothing else.
    const std::string image = row->GetValue("img");
    // An image "a.png" becomes the application path followed by "images/a.png". An empty name
    // gives the folder itself, and a name that IsPlainName refuses gives an empty string.
    info.m_strImage = image.empty() || TSLY::Platform::IsPlainName(image)
                          ? TSLY::Platform::GetAppPath() + "images/" + image
                          : std::string();
    info.m_strStartingPrice = Note("NTS_PRC_STARTING");
    GetLinksList(row, info.m_links);
}

// Null row, missing "linklst" and missing "link" children all end in the same early return. The
// result is 0 either way and is no count of links.
int CDatabase::GetLinksList(const CTXmlBase* row, TNoteTypeList& links) const {
    const CDField* list = row ? row->FindFieldValue("linklst") : nullptr;
    const CDField::ChildList* entries = list ? list->GetChildren("link") : nullptr;
    if (!entries)
        return 0;
    for (const auto& entry : *entries) {
        _TNOTE_TYPE link;
        const std::string note = entry->GetAttributeValue("desc");
        // A link without a note name is still added, with its address and no description taken
        // from the notes.
        if (!note.empty())
            link.m_strDescription = Note(note);
        link.m_strAddress = entry->GetAttributeValue("url");
        // Adding at the front reverses the order: entries A, B, C end up as C, B, A, ahead of
        // links the list already held.
        links.push_front(link);
    }
    return 0;
}

void CDatabase::GetBrandLink(const std::string& brandKey, TNoteTypeList& links) const {
    CTXmlDb* brands = FindXmlTable("Brands");
    CTKey* primary = brands ? brands->GetPrimaryKey() : nullptr;
    const CTXmlBase* brand = primary ? primary->FindFirst(brandKey) : nullptr;
    if (!brand)
        return;
    // The brand row carries only the key "ti"; the links hang on the technical information row it
    // points to. If either row is missing, the list is left alone.
    if (const CTXmlBase* info = GetTechnicalInfoRow(brand->GetValue("ti")))
        GetLinksList(info, links);
}

bool CDatabase::GetSbbPartForFamily(const std::string& familyId, const std::string& optionGid,
                                    std::string& partNumber, std::string& description) const {
    const CTBase* option = GetTemplate(optionGid);
    // The express tag goes in front of the description only when "xprs" is exactly "true"; an
    // unknown option gets none.
    const std::string express = option && option->GetValue("xprs") == "true" ? GetExpressTag() : "";
    CTXmlDb* sbbOptions = FindXmlTable("SBBOptions");
    CTKey* primary = sbbOptions ? sbbOptions->GetPrimaryKey() : nullptr;
    CTRowList rows;
    // All rows of the option are fetched, since it can have a different SBB part for each family;
    // the loop below picks the first with the wanted "fid".
    if (primary)
        primary->Find(optionGid, &rows);

    bool hit = false;
    if (!rows.empty()) {
        for (const CTXmlBase* row : rows) {
            if (row->GetValue("fid") != familyId)
                continue;
            // An "sbbpn" of "12X" is reported as "SBB-12X".
            partNumber = "SBB-" + row->GetValue("sbbpn");
            description = express + row->GetValue("desc");
            hit = true;
            break;
        }
    } else if (option && option->HasField("sbbpn")) {
        const std::string sbb = option->GetValue("sbbpn");
        partNumber = sbb.empty() ? std::string() : "SBB-" + sbb;
        description = express + option->GetValue("desc");
    }
    if (!hit)
        return false;
    // Must come after the part number is complete, because custom prices are looked up with the
    // "SBB-" prefix included. A custom description replaces the whole text, express tag included.
    if (CTXmlDb* customPrices = FindXmlTable(CUSTOM_PRICES))
        if (CTKey* key = customPrices->GetPrimaryKey())
            if (const CTXmlBase* custom = key->FindFirst(partNumber); custom && custom->HasField("desc"))
                description = custom->GetValue("desc");
    return true;
}

bool CDatabase::GetSbbPartForServer(const std::string& serverGid, const std::string& optionGid,
                                    std::string& partNumber, std::string& description) const {
    const CTBase* server = GetTemplate(serverGid);
    // An unknown server has no family to look up, so both output strings stay untouched.
    if (!server)
        return false;
    return GetSbbPartForFamily(server->GetValue("fid"), optionGid, partNumber, description);
}

} // namespace TSLY::Services::Database
