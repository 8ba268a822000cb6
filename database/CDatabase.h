#pragma once
// The process-wide catalogue store: loads a solution's table index, every table file, the
// foreign-key links, the connector matches and the catalogue menu, and answers the
// catalogue's table, row, selection and life-cycle questions. A second load replaces the
// whole catalogue, so rows and tables handed out earlier are invalid afterwards.
#include "database/CConnectorMatches.h"
#include "database/CDbCategory.h"
#include "database/CTKey.h"
#include "database/CTLoadableTable.h"
#include "database/CTRowList.h"
#include "database/_TNOTE_TYPE.h"
#include "foundation/CClassicMap.h"

#include <xercesc/sax2/DefaultHandler.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace TSLY::Services::Database {

class CBaseEntry;
class CMenuEntry;
class CTBase;
class CTConnectorType;
class CTFKey;
class CTMenu;
class CTPlugElement;
class CTXmlBase;
class CTXmlDb;
class IProgress;
class ITableDb;
struct _TFAMILY_INFO;

class CDatabase : public xercesc::DefaultHandler {
public:
    // Matches of one cable (or adapter) row by itself.
    using CMatchesByCableMap = std::unordered_map<const CTXmlBase*, std::unique_ptr<CMatchesMap>>;

    static CDatabase* GetInstance();
    static void Destroy();
    // Run before loaded rows are dropped (by a new load or the catalogue's end), so that what
    // still points into them lets go first; the component model deletes its components there.
    static void SetBeforeUnload(std::function<void()> callback);

    bool LoadDb(const std::string& path, const std::string& regionId, const std::string& countryId);
    bool CleanUp();

    // Tables and rows.
    ITableDb* FindTable(const std::string& name) const;
    CTXmlDb* FindXmlTable(const std::string& name) const;
    const CTOwnedRows* GetCompPtrList(const std::string& name) const;
    CTKey* GetGlobalIndex() { return &m_globalIndex; }
    CTBase* GetTemplate(const std::string& gid) const;
    CTXmlBase* GetTemplateBase(const std::string& gid) const;
    int SearchField(const std::string& fieldName, std::vector<CTXmlDb*>& tables) const;
    const std::vector<std::unique_ptr<CTXmlDb>>& GetTableList() const { return m_tableList; }
    const std::vector<CTConnectorType*>& GetConnectorTypes() const { return m_connectorTypes; }
    // Whether the loaded catalogue keeps pointers to rows of one of its tables: catalogue ids
    // (handed out to anyone), the menu, other tables' foreign rows, the connector types and the
    // cable matches. Such rows must outlive the catalogue.
    bool HoldsRowsOf(CTXmlDb& table) const;

    // The catalogue tree and its selection.
    CMenuEntry* GetFirst() const;
    CTMenu* GetMenu() const { return m_pMenu.get(); }
    void SetSelectedTemplate(CTBase* row);
    CTBase* GetSelectedTemplate() const { return m_pSelectedTemplate; }
    void SetSelectedFamilyTid(const std::string* family);
    const std::string* GetSelectedFamilyTid() const { return m_pSelectedFamily; }

    std::string GetCountryName() const { return m_strCountryName; }
    std::string GetCountryId() const { return m_strCountryId; }
    std::string GetRegionId() const { return m_strRegionId; }
    std::string GetSolutionPath() const { return m_strSolutionPath; }
    std::string GetRootPath() const { return m_strRootPath; }
    std::string GetCountryPath() const { return m_strCountryPath; }

    // Life cycle of a part by its withdrawal date ("%Y%m%d" texts; today is the local date).
    bool IsComponentActive(const std::string& date);
    bool IsComponentRemoved(const std::string& date);
    bool IsComponentWithdrawn(const CTXmlBase* row);
    bool IsComponentDropped(const CTXmlBase* row);
    int GetDaysForDisable();
    // Put before the description of an Express model.
    static std::string GetExpressTag() { return "Express "; }

    // --- Dates, search and information texts ---
    // A month, day and year text ("MMDDYYYY") becomes the user's short date; any other text stays.
    static void FormatDate(std::string& date);
    // Search types: 0 part number or description contains; 1 description equals (letter case
    // counts); 2 and 7 part number equals; 3 description, 4 part number starts with; 5 description,
    // 6 part number contains. Found rows are appended to out, each once; returns 0.
    int Search(const std::string& text, CTRowList& out, int type, IProgress* progress, bool excludeRemoved);
    CTXmlBase* GetTechnicalInfoRow(const std::string& key) const;
    void GetGetTechnicalInfo(const std::string& key, _TFAMILY_INFO& info) const;
    // Adds the row's web links at the head of links, so that they end in reverse order; returns 0.
    int GetLinksList(const CTXmlBase* row, TNoteTypeList& links) const;
    void GetBrandLink(const std::string& brandKey, TNoteTypeList& links) const;
    bool GetSbbPartForFamily(const std::string& familyId, const std::string& optionGid,
                             std::string& partNumber, std::string& description) const;
    bool GetSbbPartForServer(const std::string& serverGid, const std::string& optionGid,
                             std::string& partNumber, std::string& description) const;

    // --- Catalogue prices ---
    // "pa" 1, "pb" 2, "pc" 4, "pd" 8, "padj" 16; any other name counts as "pa".
    static int IdentifyPriceType(const std::string& name);
    static std::string IdentifyPrice(int type);
    // The part's "PCtry" prices made readable, with its custom prices laid over them, as a row of
    // its own (never one of the table's rows); null when the part has no price row.
    std::unique_ptr<CTXmlBase> GetPrices(const std::string& gid, const std::string& partNumber, int nommUse,
                                         bool byPartNumber);
    double GetPrice(const std::string& gid, std::string& partNumber, int type, int nommUse,
                    bool byPartNumber);
    void FormatPrice(int type, double value, std::string& text);
    bool ParsePrice(int type, const std::string& text, double& value);
    std::string GetPriceCurrency(int type) const;
    void LoadColumnPrices();
    // Price type to the encryption level of its "PCtry" column.
    const std::map<int, std::string>* GetEncryptionLevelMap();
    int CustomizePrices(const std::string& key, const std::map<std::string, std::string>& fieldValues,
                        bool commit, std::string& errorText);
    int CommitPrices();
    bool ReloadPrices(bool custom);
    int RestoreAllDefaultPrices(std::string& errorText, IProgress* progress);
    void GetPriceDateFile(std::string& noteText, std::string& date) const;

    // Connector matches prepared by the load.
    void LoadConnectorTypes();
    void LoadPartialMatches();
    TSLY::Domain::Connection::TMatchList* GetMatches(const std::string& key, int direction) const;
    CMatchesByCableMap* GetAssocCablesMap() const { return m_pAssocCablesMap.get(); }
    CMatchesByCableMap* GetAssocCablesAndAdaptersMap() const { return m_pAssocCablesAndAdaptersMap.get(); }
    // The longest cable chain, in metres, of any match whose key starts with the type, among the
    // catalogue's matches and those of the cables shipped with parts: no candidate from that
    // type is longer. Kept until the matches are loaded again.
    double GetLongestChain(const std::string& firstType) const;

    // Cables, adapters and the names of connectors on one part.
    const CTOwnedRows* GetCablePtrList() const;
    const CTOwnedRows* GetAssocCablePtrList() const;
    const CTOwnedRows* GetAdapterPtrList() const;
    const CTOwnedRows* GetAssocAdapterPtrList() const;
    CTPlugElement* GetTCable(const std::string& gid) const;
    CTPlugElement* GetTAdapter(const std::string& gid) const;
    void GetConnectorCustomNames(const std::string& familyId, const std::string& cgid,
                                 const std::string& connectorGid, std::string& name,
                                 std::string& shortName) const;

    // Brands, families and categories; results are appended to the caller's lists.
    int GetBrands(CTRowList& out) const;
    int GetFamilies(const std::string& brandKey, CTRowList& out) const;
    void GetAllComponentsByBrand(const std::string& brandKey, CTRowList& out) const;
    void GetAllComponentsByFamilyBrand(const std::string& brandKey, const std::string& familyId,
                                       CTRowList& out) const;
    int GetComponentFamily(const CTXmlBase* row, CTStringList& out) const;
    int GetComponentFamily(const std::string& gid, CTStringList& out) const;
    bool HasComponentFamily(const CTXmlBase* row, const CTStringList& families) const;
    // The information page of a family, from the technical information its row names.
    void GetFamilyInfo(const std::string& familyKey, _TFAMILY_INFO& info) const;
    int GetActiveFamilies(const std::string& brandKey, const std::string& name, CTRowList& out);
    int GetCategories(const std::string& categoryType, CTStringList& categories, CTStringList& descriptions,
                      int nommMask) const;
    void GetCategoryDescription(const std::string& category, std::string& out) const;
    int GetCategoryFamily(const std::string& category, CTStringList& families) const;
    int GetCategoryTypeFamilies(const std::string& categoryType, CTStringList& families, int nommMask) const;
    int LoadDbCategories(const std::string& categoryType, CDbCategoryList* categories,
                         CDbCategoryMap* familyMap, int nommMask) const;

    // Compatibility: the names are compatibility types, family keys, or "ALL"; excludeDropped
    // leaves out dropped parts, else withdrawn ones. Errors for the user go into error.
    int GetCompatibles(const std::string& gid, const CTStringList& names, CTRowList& out, std::string& error,
                       bool excludeDropped);
    void GetCompatibleComponents(const std::string& table, const std::string& key, const std::string& cgid,
                                 CTRowList& out, const CTStringList& names, bool excludeDropped,
                                 bool familyMode);
    int GetCompatibilities(const CTXmlBase* component, const CTStringList& names, CTRowList& out,
                           std::string& error, bool excludeDropped, bool removeDuplicates, int nommFlags);
    int GetCompatibilities(const CTXmlBase* component, const std::string& name, CTRowList& out,
                           std::string& error, bool excludeDropped, bool removeDuplicates, int nommFlags);
    int GetCompatibilities(const std::string& boxFamily, const CTStringList& names, CTRowList& out,
                           std::string& error, bool excludeDropped, bool removeDuplicates, int nommFlags);
    int GetCompatibilities(const std::string& boxFamily, const std::string& name, CTRowList& out,
                           std::string& error, bool excludeDropped, bool removeDuplicates, int nommFlags);
    int GetComponentsByBrandInfo(const std::string& composed, const CTStringList& names, CTRowList& out,
                                 std::string& error, bool excludeDropped);
    int GetCompatibilitiesByType(const CTXmlBase* component, const std::string& categoryType, CTRowList& out,
                                 std::string& error, bool excludeDropped, bool removeDuplicates,
                                 int nommFlags);
    int GetCompatiblesByCategory(const std::string& categoryType, CDbCategoryList* categories,
                                 const std::string& boxFamily, const std::string& boxGid, bool excludeDropped,
                                 int nommMask);
    bool IsCompatible(const std::string& gid, const std::string& otherGid, int nommMask);
    void FilterNoCompatiblesWithBox(const std::string& boxGid, CTRowList& parts);
    static int FilterNomenclature(CTRowList& parts, int mask);
    static int RemoveDuplicates(CTRowList& parts);
    static int FilterDuplicateComponentsOnSpecifications(CTRowList& rows);
    bool VerifyFamily(const CTStringList& names) const;
    static bool IsSectionIncluded(const std::string& cmpType, const CTStringList& names);

    void LogMemoryAmount(const std::string& caption);
    // Writes the part number, name, size and balance of every part of the menu to the
    // component-information file.
    void LogComponentInformation();

    // The dumps of the catalogue, run by the load when the settings ask for them.
    void DumpDatabase();
    void VerifyCompatibilities();
    void MTFDatabase();

    // SAX2 callbacks of the index parse.
    void startElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName,
                      const xercesc::Attributes& attributes) override;
    void warning(const xercesc::SAXParseException& e) override;
    void error(const xercesc::SAXParseException& e) override;
    void fatalError(const xercesc::SAXParseException& e) override;

    ~CDatabase() override;

private:
    std::string MakeDumpDirectory(const char* caller);
    // The specification sets being walked, outermost first: a reference back into one of
    // them is a cycle in the catalogue and is not followed.
    int GetCompatibles(const std::string& gid, const CTStringList& names, CTRowList& out, std::string& error,
                       bool excludeDropped, CTStringList& chain);
    int ApplySpecificationRow(const CTXmlBase* row, int mode, const CTStringList& names, CTRowList& out,
                              std::string& error, bool excludeDropped, CTStringList& chain, int result);
    CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    void SetCountryName(const std::string& regionId, const std::string& countryId);
    std::string BuildPath(const std::string& countryId);
    bool LoadDb(const std::string& indexFile);
    bool LoadTables();
    bool LoadForeignValues();
    bool LinkForeignTable(CTXmlDb* table, CTFKey* foreignKey, CTKey* key);
    void PostLinkForeign(CTXmlDb* table);
    bool LoadDevices();
    void FindComponentInformation(const CBaseEntry* node);
    void RegisterTable(std::unique_ptr<CTXmlDb> table);
    std::string Locate(const std::string& file) const;
    // typeNames: the "cnttyp" of every connector type, in the order of the connector types.
    std::unique_ptr<CMatchesMap> LoadPartialMatches(const std::vector<CTPlugElement*>* cables,
                                                    const std::vector<CTPlugElement*>& adapters,
                                                    const std::vector<std::string>& typeNames);
    std::unique_ptr<CMatchesByCableMap> LoadPartialMatchesByCable(const std::vector<CTPlugElement*>* cables,
                                                                  const std::vector<CTPlugElement*>& adapters,
                                                                  const std::vector<std::string>& typeNames);
    std::unique_ptr<std::vector<CTPlugElement*>> GetPlugElements(const std::string& table) const;
    void SearchPartNumber(const std::string& text, CTRowList& out, int type, IProgress* progress,
                          bool excludeRemoved);
    void SearchDescription(const std::string& text, CTRowList& out, int type, IProgress* progress,
                           bool excludeRemoved);
    void SearchAny(const std::string& text, CTRowList& out, IProgress* progress, bool excludeRemoved);
    std::string CustomDescription(const CTXmlBase* row, CTXmlDb* customPrices) const;

    static CDatabase* m_pDatabase;

    bool m_bLoadFailed = false;
    std::string m_strRootPath;
    std::string m_strSolutionPath;
    std::string m_strCountryName = "US";
    std::string m_strIndexFile = "TableList.xml";
    std::string m_strCommonPath;
    std::string m_strSubCommonPath;
    std::string m_strFamilyPath;
    std::string m_strCountryPath;
    // Outlives the tables: deleting a table takes its rows out of it.
    CTKey m_globalIndex;
    std::vector<std::unique_ptr<CTLoadableTable>> m_loadableTables;
    TSLY::CClassicMap<CTXmlDb*> m_tableMap{10};
    std::vector<std::unique_ptr<CTXmlDb>> m_tableList;
    std::unique_ptr<CTMenu> m_pMenu;
    int m_nDaysForDisable = -1;
    const std::string* m_pSelectedFamily = nullptr;
    CTBase* m_pSelectedTemplate = nullptr;
    std::vector<CTConnectorType*> m_connectorTypes;
    std::unique_ptr<CMatchesMap> m_pMatchesMap;
    std::unique_ptr<CMatchesByCableMap> m_pAssocCablesMap;
    std::unique_ptr<CMatchesByCableMap> m_pAssocCablesAndAdaptersMap;
    mutable std::unordered_map<std::string, double> m_longestChains;
    long m_nLastLogTime = 0;
    std::unique_ptr<std::map<int, CTXmlBase*>> m_pPriceColumnMap; // rows of "PDesc"
    std::unique_ptr<std::map<int, std::string>> m_pEncryptionLevelMap;
    std::string m_strCountryId;
    std::string m_strRegionId;
};

} // namespace TSLY::Services::Database
