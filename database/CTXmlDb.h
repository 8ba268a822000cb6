#pragma once
// One loaded catalogue table: its definition, its rows (held by the data reader) and its
// keys, read from its table file with the parser's progressive SAX2 interface. It can take
// over the fields and rows of a national part and of a sub part while it loads, feeds the
// database's global index, and writes its rows back to its file.
#include "database/CTData.h"
#include "database/CTDdl.h"
#include "database/ITableDb.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>

#include <memory>
#include <string>

namespace TSLY::Platform {
class NamedMutex;
}

namespace TSLY::Services::XMLManager {
class IXmlDOM;
}

namespace TSLY::Services::Database {

class CTXmlDb : public xercesc::DefaultHandler, public ITableDb {
public:
    CTXmlDb();
    ~CTXmlDb() override;
    CTXmlDb(const CTXmlDb&) = delete;
    CTXmlDb& operator=(const CTXmlDb&) = delete;

    // ITableDb
    void SetDatabase(CDatabase* database) override { m_pDatabase = database; }
    void SetGlobalIndex(CTKey* key) override { m_pGlobalIndex = key; }
    void SetGlobalIndexField(const std::string& name) override;
    bool LoadDbFile(const std::string& path) override;
    bool Reload() override;
    int SetValue(const std::string& keyValue, const std::map<std::string, std::string>& values,
                 bool commit) override;
    int Commit() override;
    int DeleteRow(CTXmlBase* row, bool commit) override;
    int DeleteByKey(const std::string& value, bool commit) override;
    int FindByKey(const std::string& keyName, const std::string& value, CTRowList* rows) override;
    int AddRow(CTXmlBase* row, bool commit) override;
    CTKey* GetPrimaryKey() override;
    CTXmlBase* FindFirstByKey(const std::string& keyName, const std::string& value) override;
    const CTOwnedRows* GetRows() override;
    std::string GetName() override { return m_strName; }

    // SAX2 handler
    void startElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName,
                      const xercesc::Attributes& attributes) override;
    void endElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName) override;
    void characters(const XMLCh* text, const XMLSize_t length) override;
    void ignorableWhitespace(const XMLCh*, const XMLSize_t) override {}
    void warning(const xercesc::SAXParseException& e) override;
    void error(const xercesc::SAXParseException& e) override;
    void fatalError(const xercesc::SAXParseException& e) override;

    CTDdl* GetDdl() const { return m_pDdl.get(); }
    CTData* GetData() const { return m_pData.get(); }
    CTKey* GetKey(const std::string& name) const;
    bool HasForeignKeys() const { return m_pDdl && m_pDdl->HasForeignKeys(); }
    const CTDdl::ForeignKeyList* GetForeignKeys() const {
        return m_pDdl ? &m_pDdl->GetForeignKeys() : nullptr;
    }
    int GetRowCount() const { return m_pData ? m_pData->GetRowCount() : 0; }
    void SetLinkField(const std::string& field) { m_strLinkField = field; }
    const std::string& GetLinkField() const { return m_strLinkField; }
    const std::string& GetTemplate() const { return m_strTemplate; }
    const std::string& GetPath() const { return m_strPath; }
    const std::string& GetId() const { return m_strId; }
    bool HasGlobalIndexField() const { return m_bHasGlobalIndexField; }
    void SetSubTable(CTXmlDb* table) { m_pSubTable = table; }
    void SetSubIntr(bool subIntr) { m_bSubIntr = subIntr; }
    bool IsSubIntr() const { return m_bSubIntr; }
    bool IsJoined() const { return m_bJoined; }
    bool LoadWithNlsSource(const std::string& path, CTXmlDb* nationalPart);
    bool AddNlsFields2dll(CTXmlDb* part);

private:
    void Unload();
    // startElement outside the rows' data (the table, its definition, the data's start).
    [[gnu::noinline]] void StartOtherElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName,
                                             const xercesc::Attributes& attributes);
    void JoinParts();
    bool Fail();
    int Finish(bool commit);
    bool EncipherValues(std::map<std::string, std::string>& values);
    bool CheckSettableFields(const std::map<std::string, std::string>& values);
    int ChangeRows(const CTRowList& rows, const std::map<std::string, std::string>& values, bool commit);
    int AddNewRow(const std::string& keyValue, const std::map<std::string, std::string>& values, bool commit);
    void WriteRows(TSLY::Services::XMLManager::IXmlDOM& dom, xercesc::DOMElement* data);
    void WriteValues(TSLY::Services::XMLManager::IXmlDOM& dom, const CTXmlBase& row,
                     xercesc::DOMElement* element);
    void WriteDataField(TSLY::Services::XMLManager::IXmlDOM& dom, const CDField& field, CTField* definition,
                        xercesc::DOMElement* element);

    bool m_bHasGlobalIndexField = false;
    bool m_bSubIntr = false;
    bool m_bError = false;
    // The last load took over a national or sub part: the rows are not the file's alone.
    bool m_bJoined = false;
    int m_nState = 0;
    std::string m_strGlobalIndexField;
    std::string m_strTemplate;
    std::string m_strLinkField;
    std::string m_strName;
    std::string m_strPath;
    std::string m_strId;
    CTKey* m_pGlobalIndex = nullptr;
    CDatabase* m_pDatabase = nullptr;
    CTXmlDb* m_pNlsSource = nullptr;
    CTXmlDb* m_pSubTable = nullptr;
    std::unique_ptr<CTDdl> m_pDdl;
    std::unique_ptr<CTData> m_pData;
    std::unique_ptr<TSLY::Platform::NamedMutex> m_pMutex;
};

} // namespace TSLY::Services::Database
