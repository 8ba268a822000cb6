#pragma once
// The reader of a table file's "DATA" part and the owner of the table's rows: it checks
// every data element against the definition, applies the national and sub-part links and
// enters each row into the table's keys and the global index.
#include "database/CDField.h"
#include "database/CTRowList.h"
#include "database/RowTexts.h"

#include <xercesc/sax2/Attributes.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TSLY::Services::Database {

class CDatabase;
class CTAttrib;
class CTDdl;
class CTField;
class CTKey;
class CTXmlBase;

// What an element name means under an enclosing field (or at the top of a row), found once
// per table: the field, the name as UTF-8 and as the parser gives it, the value position,
// the names met inside it, and the parser names of its attributes.
struct CTDataSlot;
struct CTDataSlotList {
    std::vector<std::unique_ptr<CTDataSlot>> slots;
    // Rows repeat their fields in one order: the search starts with the name that followed the
    // last name found the time before, then goes on after the last name.
    std::size_t last = 0;
};
struct CTDataSlot {
    CTField* field = nullptr;
    std::string name;
    std::string lower;                // the name a data field keeps its children of this name under
    const std::string* key = nullptr; // the same as CDField::Key gives it
    std::u16string name16;
    int position = -1;
    // The position in its list of the name that followed this one last (none: past the end).
    std::size_t next = static_cast<std::size_t>(-1);
    // What the element needs from its field, read once instead of at every element.
    int trim = 0;
    int typeCode = 0;
    bool hasSyn = false;
    bool isList = false;
    bool needsData = false; // the field has subfields or attributes
    CTDataSlotList children;
    bool attributeNamesReady = false;
    std::u16string syn16;
    std::vector<std::u16string> attributes16;      // in the order of the field's attributes
    std::vector<const std::string*> attributeKeys; // their names as CDField::Key gives them
};

// One field element open while a row is read. The records of closed elements are kept and
// reused, so that reading a field allocates nothing but its value.
class CTDataElement {
public:
    void Open(CTDataSlot* slot) {
        m_pSlot = slot;
        m_pField = slot->field;
        if (m_bData) // left by a read cut short
            m_data = CDField();
        m_bData = false;
        m_nAttributes = 0;
        m_children.clear();
        m_nText = 0;
        m_nPendingHigh = 0;
        m_bAfterChild = false;
    }
    // Appends a piece of the parser's text, converted to UTF-8 as it comes.
    void AppendText(const char16_t* text, std::size_t length);
    void AppendText(const std::string& utf8);
    // Takes the white space the parser gave before a child element away (layout).
    void DropTrailingSpace();
    // The text, trimmed as the field says; valid until the record is opened again.
    std::string_view TakeText(int trim);
    // Room for at least bytes more text at m_nText.
    char* TextRoom(std::size_t bytes) {
        if (m_strRoom.size() - m_nText < bytes)
            GrowRoom(bytes);
        return m_strRoom.data() + m_nText;
    }
    void GrowRoom(std::size_t bytes);
    const std::string& Name() const { return m_pSlot->name; }

    CTDataSlot* m_pSlot = nullptr;
    CTField* m_pField = nullptr;
    // The element's data field (where m_bData), made whole when the element ends: its
    // attributes (the first m_nAttributes, texts reused from element to element) and the data
    // fields of the child elements that ended, in their order, join it in one block.
    CDField m_data;
    bool m_bData = false;
    std::vector<CDField::NewAttribute> m_attributes;
    std::size_t m_nAttributes = 0;
    std::vector<CDField::NewChild> m_children;
    // The text as UTF-8, whole pieces joined: the first m_nText bytes of a room that only grows
    // (reused from element to element, written without clearing it first).
    std::string m_strRoom;
    std::size_t m_nText = 0;
    // A high surrogate that ended a piece: its pair may open the next one.
    char16_t m_nPendingHigh = 0;
    // A child element ended here last: the white space that follows it is layout.
    bool m_bAfterChild = false;
};

class CTData {
public:
    explicit CTData(CTDdl* ddl);
    ~CTData();
    CTData(const CTData&) = delete;
    CTData& operator=(const CTData&) = delete;

    void SetDatabase(CDatabase* database) { m_pDatabase = database; }
    void SetGlobalIndex(const std::string& field, CTKey* key);
    void SetNlsLink(CTKey* key, const std::string& linkField);
    void SetSubLink(CTKey* key, const std::string& linkField);
    // The parts are needed only while the table loads; they are deleted afterwards. The room
    // for reading rows (names met, open elements, a row's spare text room) goes with them, so
    // that the tables read next use it again.
    void ClearLinks();

    bool startElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName,
                      const xercesc::Attributes& attributes);
    bool endElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName);
    bool characters(const XMLCh* text, XMLSize_t length);

    const CTOwnedRows& GetRows() const { return m_rows; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    bool IsInsideRow() const { return !m_openRows.empty(); }
    // Text counts only inside a field element (between them it is the file's layout).
    bool IsInsideField() const { return m_nOpenElements != 0; }

    // All or nothing: a row that one index refuses is taken out of the others again. The row
    // is in none of them yet (new, or it has left them).
    bool AddRowToIndex(CTXmlBase* row);
    // Takes the row out of every index it is in (by the row itself, under the text it
    // was entered with); with remove, also out of the table, deleting it.
    bool DeleteRowFromIndex(CTXmlBase* row, bool remove);
    // Takes the row out of every index without a word (it may be out already), then enters
    // it again under its current values.
    bool ReindexRow(CTXmlBase* row);
    void LeaveIndexes(CTXmlBase* row);
    // Takes a row the indexes refused out of the table again and deletes it.
    bool DiscardRow(CTXmlBase* row);
    // Appends a row made by the table (a new row of SetValue).
    void AppendRow(std::unique_ptr<CTXmlBase> row);
    bool HoldsRow(const CTXmlBase* row) const;
    // Takes the rows out of the global index (before they are deleted).
    void LeaveGlobalIndex();
    // While the table reads its file, its rows are collected and entered into the indexes at
    // the end, each index sorted once. Finishing refuses what entering the rows one by one would
    // have refused: the first row whose text a unique index already holds is logged, it and the
    // rows after it are entered nowhere, and the rows after it leave the table.
    void StartCollecting();
    bool FinishCollecting();

private:
    CTDataSlot* ResolveField(CTDataSlotList& list, const CTField* enclosing, const XMLCh* localName);
    bool RowStarted(const XMLCh* type);
    bool FieldStarted(const XMLCh* localName, const xercesc::Attributes& attributes);
    // The value an element brings at its start (attributes, a "syn" value) and its data field;
    // out of line, as most fields bring none.
    [[gnu::noinline]] bool StartValue(CTDataElement& record, bool inData,
                                      const xercesc::Attributes& attributes);
    [[gnu::noinline]] void LogUnknownField(const XMLCh* localName, const CTDataElement* enclosing) const;
    CTDataElement* TopElement() { return m_nOpenElements ? &m_openElements[m_nOpenElements - 1] : nullptr; }
    bool RowEnded();
    // Gives the row its texts in one exact block, from the definition's arena where there is one.
    void CompactRow(CTXmlBase& row);
    bool FieldEnded();
    bool VerifyRequiredFieldsInRow(const CTXmlBase& row, std::uint32_t serial);
    // The row's value of a link field, in a room reused from row to row.
    const std::string& LinkText(const CTXmlBase& row, const std::string& field);
    // Notes that the open row with this serial stored a text at the value position.
    void MarkStored(int position, std::uint32_t serial) {
        if (position < 0)
            return;
        const auto at = static_cast<std::size_t>(position);
        if (at >= m_storedBy.size())
            m_storedBy.resize(at + 1, 0);
        m_storedBy[at] = serial;
    }
    // Gives the attributes and the data fields of the ended child elements to the element's
    // data field.
    static void JoinChildren(CTDataElement& record);
    // A row that other rows inherit from is kept (with the definition's parent rows)
    // instead of deleted, so that no row points at a freed parent.
    void Discard(std::unique_ptr<CTXmlBase> row, bool inherited);
    bool EraseRow(CTXmlBase* row);
    // Logs a value of a numeric field (or of its attribute) whose text is no number of its type.
    void CheckNumber(const std::string& element, const CTAttrib* attribute, int type,
                     std::string_view value) const;
    void LogData() const;
    void LogDataField(const std::string& name, const CDField& field) const;
    std::string TableName() const;

    bool m_bGlobalIndex = false;
    int m_nRow = 0;
    std::string m_strNlsLinkField;
    std::string m_strSubLinkField;
    std::string m_strGlobalIndexField;
    CDatabase* m_pDatabase = nullptr;
    CTDdl* m_pDdl = nullptr;
    int m_nRowKind = -1; // the class of the table's rows, found at the first row
    CTKey* m_pGlobalIndex = nullptr;
    CTKey* m_pNlsKey = nullptr;
    CTKey* m_pSubKey = nullptr;
    CTOwnedRows m_rows;
    // A row open while the file is read, and whether a row was read inside it (inherits from it).
    struct OpenRow {
        std::unique_ptr<CTXmlBase> row;
        std::uint32_t serial = 0;
        bool inherited = false;
    };
    std::vector<OpenRow> m_openRows;
    std::vector<CTDataElement> m_openElements; // the first m_nOpenElements are open
    std::size_t m_nOpenElements = 0;
    CTDataSlotList m_topSlots;
    // A row's texts are gathered in this room, which the row gives back when it keeps an exact copy.
    RowTexts m_spareTexts;
    // The plain defaults every top row starts with, by value position; made at the first row.
    std::vector<std::pair<int, const std::string*>> m_defaults;
    bool m_bDefaultsReady = false;
    // The most plain texts a row of the table held so far: the room a new row starts with.
    std::size_t m_nValueHint = 0;
    std::size_t m_nTextHint = 0;
    // The fields every row must have, with their value positions.
    std::vector<std::pair<const CTField*, int>> m_required;
    bool m_bRequiredReady = false;
    // By value position, the serial of the row that stored a text there last: a required field
    // that the row being checked stored itself needs no search in it.
    std::vector<std::uint32_t> m_storedBy;
    std::uint32_t m_nRowSerial = 0;
    std::string m_strLinkText;
    unsigned m_nRowsEnded = 0;
};

} // namespace TSLY::Services::Database
