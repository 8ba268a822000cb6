// Brands, their families and the parts of a family; categories of a category type with the
// family keys they list.
#include "database/CDatabase.h"

#include "database/CTBase.h"
#include "database/CTKey.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/CTXmlException.h"
#include "database/TextUtil.h"

namespace TSLY::Services::Database {

namespace {
// Appends the rows of a table whose key has the value; nothing without the table or key.
void AppendByKey(CTXmlDb* table, const std::string& keyName, const std::string& value, CTRowList& out) {
    // Key names are lowercased here, so callers can write "bKey" or "famKey" as the catalogue
    // spells them. Rows are added behind what out already holds, which lets
    // GetAllComponentsByBrand gather several families in one list.
    if (CTKey* key = table ? table->GetKey(ToLower(keyName)) : nullptr)
        key->FindAppend(value, &out);
}

// A category's nomenclature bits: 0 belongs to every nomenclature.
bool PassesNomenclature(const CTXmlBase* row, int mask) {
    // A mask of 0 asks for no filter, so the row passes before its field is even read.
    if (mask == 0)
        return true;
    // Stays 0 when the read throws, so a row with a malformed value passes under every mask.
    int nomm = 0;
    try {
        nomm = row->GetIntValue("nomm");
    } catch (const CTXmlException&) {
        // Logged by the read; a value that is no number counts as none.
    }
    // One shared bit is enough: nomm 6 with mask 2 gives 2 and passes, while nomm 6 with mask 1
    // gives 0 and is dropped.
    return nomm == 0 || (nomm & mask) != 0;
}
} // namespace

// The list receives plain pointers to rows the table still owns, so they are good only while the
// table keeps them. A missing table also returns 0, with nothing added.
int CDatabase::GetBrands(CTRowList& out) const {
    if (const CTOwnedRows* rows = GetCompPtrList("Brands"))
        for (const auto& row : *rows)
            out.push_back(row.get());
    return 0;
}

// The result is judged on the whole of out, not on what this call added, so the callers here pass
// a fresh list. -1 stands for a missing table as well as for a brand without families.
int CDatabase::GetFamilies(const std::string& brandKey, CTRowList& out) const {
    CTXmlDb* table = FindXmlTable("BrandFamilies");
    if (!table)
        return -1;
    AppendByKey(table, "bKey", brandKey, out);
    return out.empty() ? -1 : 0;
}

void CDatabase::GetAllComponentsByBrand(const std::string& brandKey, CTRowList& out) const {
    out.clear();
    CTRowList families;
    // "*" stands for all brands and takes the family rows straight from the table, without the
    // brand key.
    if (brandKey == "*") {
        if (const CTOwnedRows* rows = GetCompPtrList("BrandFamilies"))
            for (const auto& row : *rows)
                families.push_back(row.get());
    } else {
        GetFamilies(brandKey, families);
    }
    for (const CTXmlBase* family : families) {
        // Each family names the table that holds its parts, so one brand's parts can come from
        // several tables. A family without a table name contributes nothing.
        const std::string tableName = family->GetValue("tbl");
        if (tableName.empty())
            continue;
        AppendByKey(FindXmlTable(tableName), "famKey", family->GetValue("fid"), out);
    }
}

void CDatabase::GetAllComponentsByFamilyBrand(const std::string& brandKey, const std::string& familyId,
                                              CTRowList& out) const {
    // Without a brand there is no family row to name a table, so the family id is looked up in
    // "Specifications" instead.
    if (brandKey == "*") {
        out.clear();
        AppendByKey(FindXmlTable("Specifications"), "famKey", familyId, out);
        return;
    }
    CTRowList families;
    GetFamilies(brandKey, families);
    for (const CTXmlBase* family : families) {
        if (family->GetValue("fid") != familyId)
            continue;
        CTXmlDb* table = FindXmlTable(family->GetValue("tbl"));
        if (!table)
            continue;
        // Cleared only once a family row with the id and an existing table is found; until then
        // the caller's list stays as it was. If two rows share the id, the later one's parts
        // replace the earlier one's.
        out.clear();
        AppendByKey(table, "famKey", familyId, out);
    }
}

// Returns the size of the whole list, so pass an empty one to get the count for this row. A null
// row or one without "fid" gives 0 and leaves the list alone.
int CDatabase::GetComponentFamily(const CTXmlBase* row, CTStringList& out) const {
    if (!row || !row->HasField("fid"))
        return 0;
    row->GetListValues("fid", out, false);
    return static_cast<int>(out.size());
}

int CDatabase::GetComponentFamily(const std::string& gid, CTStringList& out) const {
    return GetComponentFamily(GetTemplate(gid), out);
}

// Entries are alternatives, and the names inside an entry must all hold. With {"A,B", "C"}, a row
// listing A and C fails the first entry at B and passes on the second. An empty list gives false.
bool CDatabase::HasComponentFamily(const CTXmlBase* row, const CTStringList& families) const {
    if (!row)
        return false;
    for (const std::string& entry : families) {
        // "A,B" asks for a part of both families.
        bool all = true;
        std::size_t start = 0;
        while (all) {
            // For "A,B" the first pass finds the comma at 1 and tests "A", then start becomes 2;
            // the second finds no comma, tests "B" and leaves the loop.
            const std::size_t comma = entry.find(',', start);
            all = row->ContainsListValue(
                entry.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        if (all)
            return true;
    }
    return false;
}

void CDatabase::GetFamilyInfo(const std::string& familyKey, _TFAMILY_INFO& info) const {
    CTXmlDb* table = FindXmlTable("BrandFamilies");
    CTKey* primary = table ? table->GetPrimaryKey() : nullptr;
    if (const CTXmlBase* family = primary ? primary->FindFirst(familyKey) : nullptr)
        GetGetTechnicalInfo(family->GetValue("ti"), info);
}

// A family counts as active when GetCompatibilities succeeds for its id and yields at least one
// part. A failure of GetFamilies is passed on unchanged; otherwise the result is 0, even if no
// family qualifies.
int CDatabase::GetActiveFamilies(const std::string& brandKey, const std::string& name, CTRowList& out) {
    CTRowList families;
    const int result = GetFamilies(brandKey, families);
    if (result != 0)
        return result;
    const CTStringList names{name};
    for (CTXmlBase* family : families) {
        // Fresh for each family, so parts found for one cannot make the next look active.
        CTRowList parts;
        std::string error;
        if (GetCompatibilities(family->GetValue("fid"), names, parts, error, false, true, 0) == 0 &&
            !parts.empty())
            out.push_back(family);
    }
    return 0;
}

int CDatabase::GetCategories(const std::string& categoryType, CTStringList& categories,
                             CTStringList& descriptions, int nommMask) const {
    CTRowList rows;
    AppendByKey(FindXmlTable("Categories"), "categoryType", categoryType, rows);
    int count = 0;
    for (const CTXmlBase* row : rows) {
        if (!PassesNomenclature(row, nommMask))
            continue;
        // Both lists grow together, so equal positions belong to the same category if the caller
        // passes lists of equal length.
        categories.push_back(row->GetValue("category"));
        descriptions.push_back(row->GetValue("desc"));
        ++count;
    }
    return count;
}

void CDatabase::GetCategoryDescription(const std::string& category, std::string& out) const {
    // The name itself is the fallback, so an unknown category still has something to show.
    out = category;
    CTRowList rows;
    AppendByKey(FindXmlTable("Categories"), "pKey", category, rows);
    for (const CTXmlBase* row : rows) {
        if (row->GetValue("category") == category) {
            out = row->GetValue("desc");
            return;
        }
    }
}

int CDatabase::GetCategoryFamily(const std::string& category, CTStringList& families) const {
    CTRowList rows;
    AppendByKey(FindXmlTable("Categories"), "pKey", category, rows);
    // Remembered so that only new entries are counted: 3 before and 5 after returns 2.
    const std::size_t before = families.size();
    for (const CTXmlBase* row : rows)
        row->GetListValues("famlst.famk", families, false);
    return static_cast<int>(families.size() - before);
}

int CDatabase::GetCategoryTypeFamilies(const std::string& categoryType, CTStringList& families,
                                       int nommMask) const {
    CTStringList categories;
    CTStringList descriptions;
    GetCategories(categoryType, categories, descriptions, nommMask);
    int count = 0;
    for (const std::string& category : categories)
        count += GetCategoryFamily(category, families);
    return count;
}

int CDatabase::LoadDbCategories(const std::string& categoryType, CDbCategoryList* categories,
                                CDbCategoryMap* familyMap, int nommMask) const {
    if (!categories || !familyMap)
        return -1;
    CTStringList names;
    CTStringList descriptions;
    GetCategories(categoryType, names, descriptions, nommMask);
    for (const std::string& name : names) {
        // The list takes ownership while familyMap keeps plain pointers, so the list must outlive
        // the map's use. Moving the unique_ptr does not move the object, which keeps pointers
        // stored before the push valid.
        auto category = std::make_unique<CDbCategory>();
        category->SetName(name);
        std::string description;
        GetCategoryDescription(name, description);
        category->SetDescription(description);
        CTStringList families;
        GetCategoryFamily(name, families);
        // A family listed by two categories belongs to the later one.
        for (const std::string& family : families)
            (*familyMap)[family] = category.get();
        categories->push_back(std::move(category));
    }
    return static_cast<int>(names.size());
}

} // namespace TSLY::Services::Database
