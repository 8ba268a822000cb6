#pragma once
// The loader of the catalogue tree "Menu.xml" of a country folder. While the file streams
// through the parser it builds the folders and parts and applies the life cycle: parts that
// are no longer offered go to generated "withdrawn" folders, parts past their grace period
// are left out.
#include <xercesc/sax2/DefaultHandler.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace TSLY::Services::Database {

class CComponentEntry;
class CDatabase;
class CMenuEntry;
class CTBase;
class CTComponent;
class CTXmlBase;
class CTDdl;
class CTKey;

class CTMenu : public xercesc::DefaultHandler {
public:
    explicit CTMenu(CDatabase* database);
    ~CTMenu() override;
    CTMenu(const CTMenu&) = delete;
    CTMenu& operator=(const CTMenu&) = delete;

    // Reads directory + "Menu.xml"; true when the whole file was read without failure.
    bool LoadMenu(const std::string& directory);
    CMenuEntry* GetRoot() const { return m_pRoot.get(); }
    // Whether parts of the tree point at rows of the table (its name in any letter case).
    bool UsesTable(const std::string& name) const;

    void startElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName,
                      const xercesc::Attributes& attributes) override;
    void endElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName) override;
    void warning(const xercesc::SAXParseException& e) override;
    void error(const xercesc::SAXParseException& e) override;
    void fatalError(const xercesc::SAXParseException& e) override;

private:
    // The picture fields of a table are read as numbers only when its definition types them
    // so; checked once per definition. The value positions of the fields every part reads are
    // looked up once per definition too (-1: not yet known, -2: none).
    struct IconTypes {
        const CTDdl* ddl = nullptr;
        bool known = false;
        bool offeredIsInt = false;
        bool withdrawnIsInt = false;
        int active = -1;
        int withdrawalDate = -1;
        int description = -1;
        int express = -1;
        int partNumber = -1;
        int offeredIcon = -1;
        int withdrawnIcon = -1;
    };

    void ProcessDatabase(const xercesc::Attributes& attributes);
    void ProcessMenuEntry(const xercesc::Attributes& attributes);
    void ProcessEntry(const xercesc::Attributes& attributes);
    void AddEntry(const xercesc::Attributes& attributes);
    void AddWithdrawn(std::unique_ptr<CComponentEntry> entry);
    // The name the tree shows for the part, its description read already; the view lasts until
    // the next part.
    std::string_view PartName(const CTComponent* component, std::string_view description,
                              const std::string& key);
    // The row as a part, null when it is none.
    CTComponent* AsComponent(CTXmlBase* row);
    int IconIndex(const CTBase* row, bool withdrawn);
    // The definition's facts for the row's table (m_iconTypes), found again when the table changes.
    void KnowDefinition(const CTBase* row);
    // What GetValue gives, by the cached position of the name in the row's definition; the
    // view stays valid until the row's values change.
    std::string_view ReadValue(const CTBase* row, int& position, const std::string& name);
    static bool GetIntAttribute(const XMLCh* value, int& result);
    void Fail(const std::string& text);

    bool m_bLoadFailed = false;
    bool m_bInEntry = false;
    // Read once per load: the same for every entry of the file.
    bool m_bDump = false;
    bool m_bCustomPrices = false;
    const CTKey* m_pCustomNames = nullptr; // the custom prices' key, where parts' own names are
    std::string m_strDescription;
    std::string m_strCountryName;
    std::vector<CMenuEntry*> m_menuStack;
    std::string m_strTableName;
    CTKey* m_pKey = nullptr;
    std::vector<std::string> m_usedTables; // lower-case names, each once
    // Reused for the key of each part, so that reading one allocates nothing.
    std::string m_strValue;
    // Where a dotted field's text is made (ReadValue).
    std::string m_strScratch;
    // Reused for each part's part-number field, part number and made name.
    std::string m_strField;
    std::string m_strNumber;
    std::string m_strName;
    // The class of the last row read, and whether it is a part.
    const std::type_info* m_pRowType = nullptr;
    bool m_bRowIsComponent = false;
    IconTypes m_iconTypes;
    CDatabase* m_pDb;
    std::unique_ptr<CMenuEntry> m_pRoot;
};

} // namespace TSLY::Services::Database
