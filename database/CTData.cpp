/*
 * Builds the rows of one table from the XML parser's events. Open rows and open field elements
 * form two stacks: a start tag pushes, text goes to the innermost field, and an end tag stores the
 * field in its enclosing field or row. When a row ends it is checked for required fields, merged
 * with the rows its links name, kept and indexed, so links and keys must be set before the read.
 * What the ddl says about fields is looked up once and cached until ClearLinks, and field records
 * are reused, with m_nOpenElements telling how many are live.
 */
#include "database/CTData.h"

#include "database/CTCompartment.h"
#include "database/CTConnector.h"
#include "database/CTConnectorType.h"
#include "database/CTDdl.h"
#include "database/CTEmptySpace.h"
#include "database/CTField.h"
#include "database/CTGroup.h"
#include "database/CTKey.h"
#include "database/CTPlugElement.h"
#include "database/CTXmlBase.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "platform/HeapGrowth.h"
#include "platform/XercesScope.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <unordered_set>

namespace TSLY::Services::Database {

using TSLY::Platform::NameIsNoCase;
using TSLY::Platform::NarrowAscii;
using TSLY::Platform::PutUtf8;
using TSLY::Platform::ToUtf8;
using TSLY::Platform::XStr;

namespace {

bool IsXmlSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsXmlSpace8(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

constexpr std::size_t kMostBytesPerUnit = 3; // a UTF-16 unit as UTF-8 (a pair: 4 bytes for two)

constexpr char32_t kReplacement = 0xFFFD; // half a surrogate pair is no character

// NameIsNoCase(name, "ROW") without a call: it is asked at every element.
bool IsRowName(const XMLCh* name) {
    // Only 'R' and 'r' give 'r' with the lower-case bit set (and so for the others).
    return name && (name[0] | 0x20) == u'r' && (name[1] | 0x20) == u'o' && (name[2] | 0x20) == u'w' &&
           name[3] == 0;
}

// A parser name against a name kept as UTF-16.
bool SameName(const std::u16string& kept, const XMLCh* name) {
    // A shorter parser name differs at its closing zero, so the loop never reads past it, and the
    // test after the loop rejects a longer one. Case counts here.
    for (char16_t c : kept) {
        if (static_cast<char16_t>(*name) != c)
            return false;
        ++name;
    }
    return *name == 0;
}

std::u16string Utf8ToUtf16(const std::string& text) {
    XStr x(text);
    std::u16string out;
    for (const XMLCh* p = x.get(); *p; ++p)
        out.push_back(static_cast<char16_t>(*p));
    return out;
}

// The row classes a table's template names.
enum class RowKind {
    Base,
    Component,
    Container,
    PlugElement,
    Connector,
    ConnectorType,
    EmptySpace,
    Compartment,
    Group
};

RowKind RowKindOf(const std::string& tableTemplate) {
    static const std::pair<const char*, RowKind> kinds[] = {
        {"CTComponent", RowKind::Component},         {"CTContainer", RowKind::Container},
        {"CTPlugElement", RowKind::PlugElement},     {"CTConnector", RowKind::Connector},
        {"CTConnectorType", RowKind::ConnectorType}, {"CTEmptySpace", RowKind::EmptySpace},
        {"CTCompartment", RowKind::Compartment},     {"CTGroup", RowKind::Group},
    };
    for (const auto& [name, kind] : kinds)
        if (EqualsNoCase(tableTemplate, name))
            return kind;
    // An empty or unknown template is no error: its rows become plain CTXmlBase rows.
    return RowKind::Base;
}

// A row of the class the template names; parent rows stay generic whatever the template says.
std::unique_ptr<CTXmlBase> CreateRow(RowKind kind, bool parent, CDatabase* database) {
    if (parent)
        return std::make_unique<CTXmlBase>();
    switch (kind) {
    case RowKind::Component:
        return std::make_unique<CTComponent>();
    case RowKind::Container:
        return std::make_unique<CTContainer>();
    case RowKind::PlugElement:
        return std::make_unique<CTPlugElement>();
    case RowKind::Connector:
        return std::make_unique<CTConnector>();
    case RowKind::ConnectorType:
        return std::make_unique<CTConnectorType>();
    case RowKind::EmptySpace: {
        auto row = std::make_unique<CTEmptySpace>();
        row->SetDatabase(database);
        return row;
    }
    case RowKind::Compartment:
        return std::make_unique<CTCompartment>();
    case RowKind::Group:
        return std::make_unique<CTGroup>();
    case RowKind::Base:
        break;
    }
    return std::make_unique<CTXmlBase>();
}
} // namespace

void CTDataElement::GrowRoom(std::size_t bytes) {
    // m_strRoom's size is the room and m_nText the part in use. Doubling keeps many small appends
    // cheap: with 90 of 100 bytes used and 40 more wanted, the room becomes 200, not 130. Pointers
    // and views into the old room end here.
    m_strRoom.resize(std::max(m_nText + bytes, 2 * m_strRoom.size()));
}

void CTDataElement::AppendText(const char16_t* text, std::size_t length) {
    // The writes below have no bounds check, so the worst case is reserved first: three bytes for
    // each unit, and one unit more for a half pair left from the last call. Four units reserve 15
    // bytes.
    char* const begin = TextRoom(kMostBytesPerUnit * (length + 1));
    char* out = begin;
    std::size_t i = 0;
    // A piece of text can end between the halves of a surrogate pair. The high half waits in
    // m_nPendingHigh until the next piece shows whether its low half follows; an empty piece
    // leaves it waiting.
    if (m_nPendingHigh && length > 0) {
        if (IsLowSurrogate(text[0])) {
            // 0xD83D waiting and 0xDE00 arriving give 0x10000 + 0xF400 + 0x200 = 0x1F600, one
            // character of four bytes.
            out = PutUtf8(out, 0x10000 + ((m_nPendingHigh - 0xD800) << 10) + (text[0] - 0xDC00));
            i = 1;
        } else {
            out = PutUtf8(out, kReplacement);
        }
        m_nPendingHigh = 0;
    }
    // The ASCII run at the front is copied in one go, and the loop takes over at the first unit
    // that was not.
    const std::size_t ascii = NarrowAscii(text + i, length - i, out);
    out += ascii;
    for (i += ascii; i < length; ++i) {
        const char32_t c = text[i];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (IsHighSurrogate(c)) {
            if (i + 1 == length) {
                // Nothing is written yet, so the text lacks this character until the next
                // AppendText or TakeText settles it.
                m_nPendingHigh = static_cast<char16_t>(c);
            } else if (IsLowSurrogate(text[i + 1])) {
                out = PutUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
                // The low half went out with its partner; without this step the loop would meet it
                // alone and add a replacement character.
                ++i;
            } else {
                out = PutUtf8(out, kReplacement);
            }
        } else {
            out = PutUtf8(out, IsLowSurrogate(c) ? kReplacement : c);
        }
    }
    m_nText += static_cast<std::size_t>(out - begin);
}

void CTDataElement::AppendText(const std::string& utf8) {
    // Plain ASCII (no NUL, where the parser's strings end) is already what conversion gives.
    if (!m_nPendingHigh && std::all_of(utf8.begin(), utf8.end(),
                                       [](char c) { return static_cast<unsigned char>(c) - 1U < 0x7FU; })) {
        // Only bytes 1 to 127 get here: less one, a NUL wraps round to the largest unsigned value
        // and 0x80 becomes 0x7F, so both fail the test. A waiting high surrogate also takes the
        // longer way, where it is settled first.
        std::copy(utf8.begin(), utf8.end(), TextRoom(utf8.size()));
        m_nText += utf8.size();
        return;
    }
    // Else by way of UTF-16, as the parser's strings are made: bytes that are not UTF-8 count as
    // single-byte text.
    const XStr wide(utf8);
    const XMLCh* p = wide.get();
    AppendText(reinterpret_cast<const char16_t*>(p), std::char_traits<XMLCh>::length(p));
}

void CTDataElement::DropTrailingSpace() {
    // A high surrogate waiting for its pair ends the text: no space is last.
    if (m_nPendingHigh)
        return;
    while (m_nText > 0 && IsXmlSpace8(m_strRoom[m_nText - 1]))
        --m_nText;
}

// Trim 1 cuts blanks at the end, 2 at the start, 3 at both, and other values cut nothing: " ab "
// with 2 gives "ab ". Only the view is narrowed, and it holds until the record's text is written
// to or grown again.
std::string_view CTDataElement::TakeText(int trim) {
    if (m_nPendingHigh) {
        m_nText =
            static_cast<std::size_t>(PutUtf8(TextRoom(kMostBytesPerUnit), kReplacement) - m_strRoom.data());
        m_nPendingHigh = 0;
    }
    std::string_view text(m_strRoom.data(), m_nText);
    if (trim == 1 || trim == 3)
        while (!text.empty() && IsBlank(text.back()))
            text.remove_suffix(1);
    if (trim == 2 || trim == 3)
        while (!text.empty() && IsBlank(text.front()))
            text.remove_prefix(1);
    return text;
}

CTData::CTData(CTDdl* ddl) : m_pDdl(ddl) {}

CTData::~CTData() {
    m_openElements.clear();
    m_nOpenElements = 0;
    // Children before the rows they inherit from.
    while (!m_openRows.empty())
        m_openRows.pop_back();
    m_rows.clear();
}

std::string CTData::TableName() const {
    return m_pDdl ? m_pDdl->GetName() : std::string();
}

void CTData::SetGlobalIndex(const std::string& field, CTKey* key) {
    m_strGlobalIndexField = field;
    m_pGlobalIndex = key;
    // Both parts are needed. A null key or an empty field switches the global index off, whereas
    // SetNlsLink and SetSubLink ignore an incomplete pair and keep the link they have.
    m_bGlobalIndex = key && !field.empty();
}

void CTData::SetNlsLink(CTKey* key, const std::string& linkField) {
    if (key && !linkField.empty()) {
        m_pNlsKey = key;
        m_strNlsLinkField = linkField;
    }
}

void CTData::SetSubLink(CTKey* key, const std::string& linkField) {
    if (key && !linkField.empty()) {
        m_pSubKey = key;
        m_strSubLinkField = linkField;
    }
}

void CTData::ClearLinks() {
    m_pNlsKey = nullptr;
    m_pSubKey = nullptr;
    m_strNlsLinkField.clear();
    m_strSubLinkField.clear();
    // A table file is read once (a new load makes a new reader): only a read cut short in a row
    // keeps its state.
    if (m_nOpenElements != 0 || !m_openRows.empty())
        return;
    // Assigning a new vector gives back the records' memory, which clear() would keep.
    m_openElements = std::vector<CTDataElement>();
    m_topSlots = CTDataSlotList();
    m_spareTexts.Compact(); // it holds no text: its room goes
    m_storedBy = {};
    m_required = {};
    // The ready flags fall with their lists; left up, a later row would be checked against an
    // empty list and pass whatever it lacked.
    m_bRequiredReady = false;
    m_defaults = {};
    m_bDefaultsReady = false;
    m_strLinkText = {};
}

bool CTData::startElement(const XMLCh* /*uri*/, const XMLCh* localName, const XMLCh* /*qName*/,
                          const xercesc::Attributes& attributes) {
    // Rows may stand inside rows, so this test comes before the one for fields. An element named
    // "row" is therefore taken as a row and not as a field.
    if (IsRowName(localName)) {
        static const XStr kType("type");
        return RowStarted(attributes.getValue(kType.get()));
    }
    if (!m_openRows.empty())
        return FieldStarted(localName, attributes);
    if (NameIsNoCase(localName, "DATA"))
        return true;
    CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "CTData::startElement fields outside row in %s",
                                         TableName());
    return false;
}

bool CTData::RowStarted(const XMLCh* type) {
    const bool parent = type && NameIsNoCase(type, "parent");
    // The template is read before the rows: its class is found once.
    if (m_nRowKind < 0)
        m_nRowKind = static_cast<int>(RowKindOf(m_pDdl ? m_pDdl->GetTemplate() : std::string()));
    std::unique_ptr<CTXmlBase> row = CreateRow(static_cast<RowKind>(m_nRowKind), parent, m_pDatabase);
    row->SetDdl(m_pDdl);
    // The hints are the largest value count and text size among the rows kept so far, so later
    // rows start with enough room for most cases.
    row->ReserveValues(m_nValueHint, m_nTextHint, m_spareTexts);
    row->MarkParent(parent);
    // The number tells rows apart in m_storedBy. A mark left by row 7 does not match row 8, so the
    // marks need no clearing between rows, even when a nested row comes in between.
    const std::uint32_t serial = ++m_nRowSerial;
    if (!m_openRows.empty()) {
        row->SetParent(m_openRows.back().row.get());
        // The nested row holds a raw pointer to this one. The mark makes Discard hand the
        // enclosing row to the ddl instead of freeing it while that pointer is in use.
        m_openRows.back().inherited = true;
    } else if (m_pDdl) {
        // Only an outermost row gets defaults; a nested row is linked to its parent instead. The
        // list is made once and points at the default texts inside the ddl's fields, so those
        // fields must outlive it.
        if (!m_bDefaultsReady) {
            m_pDdl->GetFieldMap().ForEach([&](const std::string&, const std::unique_ptr<CTField>& field) {
                if (field->HasDefault() && !field->HasSubfieldsOrAttributes())
                    m_defaults.emplace_back(m_pDdl->GetOrAddFieldPosition(field->GetShortName()),
                                            &field->GetDefault());
            });
            m_bDefaultsReady = true;
        }
        // Defaults go in before any field is read and are marked as stored, so a required field
        // with a default passes VerifyRequiredFieldsInRow even when the file leaves it out.
        for (const auto& [position, text] : m_defaults) {
            row->SetValueAt(position, *text);
            MarkStored(position, serial);
        }
    }
    m_openRows.push_back({std::move(row), serial, false});
    return true;
}

// Finds the cached slot of an element name, betting that elements come in the same order as
// before. The slot that last followed the previous one is tried first, then the others in a ring,
// and only then is the ddl asked. With rows of a, b, c, the second row's search wraps from c to a
// and notes it as c's next; from the third row on, one comparison finds each name.
CTDataSlot* CTData::ResolveField(CTDataSlotList& list, const CTField* enclosing, const XMLCh* localName) {
    const std::size_t count = list.slots.size();
    CTDataSlot* previous = list.last < count ? list.slots[list.last].get() : nullptr;
    if (previous && previous->next < count && SameName(list.slots[previous->next]->name16, localName)) {
        list.last = previous->next;
        return list.slots[list.last].get();
    }
    for (std::size_t k = 0, i = list.last + 1; k < count; ++k, ++i) {
        if (i >= count)
            i = 0;
        if (SameName(list.slots[i]->name16, localName)) {
            if (previous)
                previous->next = i;
            list.last = i;
            return list.slots[i].get();
        }
    }
    auto slot = std::make_unique<CTDataSlot>();
    slot->name = ToUtf8(localName);
    slot->field =
        enclosing ? enclosing->GetField(slot->name) : (m_pDdl ? m_pDdl->GetField(slot->name) : nullptr);
    // An unknown name gets no slot, so it is looked up and reported again each time it occurs.
    if (!slot->field)
        return nullptr;
    slot->name16 = reinterpret_cast<const char16_t*>(localName);
    slot->lower = ToLower(slot->name);
    slot->key = CDField::Key(slot->lower);
    // These copies spare a call into the ddl for each element. A later change to the field's
    // definition does not reach a slot already made.
    slot->trim = slot->field->GetTrim();
    slot->typeCode = slot->field->GetTypeCode();
    slot->hasSyn = slot->field->HasSyn();
    slot->isList = slot->field->IsList();
    slot->needsData = slot->field->HasSubfieldsOrAttributes();
    // The list holds pointers to the slots, so its growth moves none of them: previous and the
    // slot pointers in open records stay good.
    list.slots.push_back(std::move(slot));
    list.last = list.slots.size() - 1;
    if (previous)
        previous->next = list.last;
    return list.slots.back().get();
}

void CTData::LogUnknownField(const XMLCh* localName, const CTDataElement* enclosing) const {
    if (enclosing)
        CBriselLog::GetInstance()->LogPrintf(
            LEVEL_ERROR, "CTData::FieldStarted subfield[%s] is not in field %s of ddl[%s].",
            ToLower(ToUtf8(localName)).c_str(), enclosing->Name().c_str(), TableName().c_str());
    else
        CBriselLog::GetInstance()->LogPrintf(LEVEL_ERROR, "CTData::FieldStarted field[%s] is not in ddl[%s].",
                                             ToLower(ToUtf8(localName)).c_str(), TableName().c_str());
}

bool CTData::FieldStarted(const XMLCh* localName, const xercesc::Attributes& attributes) {
    CTDataElement* enclosing = TopElement();
    CTDataSlot* slot = nullptr;
    if (enclosing) {
        // Beside child elements, white space is the file's layout (a written table is indented
        // anew), not part of the enclosing field's own text.
        if (!enclosing->m_pSlot->hasSyn)
            enclosing->DropTrailingSpace();
        // Each slot has its own list of children, so the same subfield name under two fields
        // resolves to two slots, each with its own definition.
        slot = ResolveField(enclosing->m_pSlot->children, enclosing->m_pField, localName);
    } else {
        slot = ResolveField(m_topSlots, nullptr, localName);
    }
    if (!slot) {
        LogUnknownField(localName, enclosing);
        return false;
    }
    // Records are not removed when elements end, only counted out, so the vector grows just when
    // the nesting is deeper than before and the records' buffers are used again.
    if (m_nOpenElements == m_openElements.size())
        m_openElements.emplace_back();
    // The vector may have grown: the enclosing record is read again.
    enclosing = TopElement();
    CTDataElement* record = &m_openElements[m_nOpenElements];
    record->Open(slot);
    // Inside a data field even a plain child must become a data field, because FieldEnded hangs it
    // among the children of the enclosing one.
    const bool inData = enclosing && enclosing->m_bData;
    if ((slot->needsData || slot->hasSyn || inData) && !StartValue(*record, inData, attributes))
        return false;
    // Counted only after StartValue, because CheckNumber builds its path from the open elements
    // and adds this element's name itself. A failed start also leaves no open record behind.
    ++m_nOpenElements;
    return true;
}

bool CTData::StartValue(CTDataElement& record, bool inData, const xercesc::Attributes& attributes) {
    CTDataSlot* slot = record.m_pSlot;
    const std::string& name = slot->name;
    CTField* field = record.m_pField;
    if (!slot->attributeNamesReady) {
        if (slot->hasSyn)
            slot->syn16 = Utf8ToUtf16(field->GetSyn());
        for (const auto& attrib : field->GetAttributes()) {
            // attributes16 and attributeKeys follow the order of the field's attributes; the loop
            // below uses one index for all three.
            slot->attributes16.push_back(Utf8ToUtf16(attrib->GetShortName()));
            slot->attributeKeys.push_back(CDField::Key(ToLower(attrib->GetShortName())));
        }
        slot->attributeNamesReady = true;
    }
    auto attributeValue = [&](const std::u16string& attributeName) {
        return attributes.getValue(reinterpret_cast<const XMLCh*>(attributeName.c_str()));
    };

    // The value of a "syn" field is an attribute of the element (else the field's default).
    auto synValue = [&](std::string& value) {
        if (const XMLCh* v = attributeValue(slot->syn16)) {
            value = ToUtf8(v);
            return true;
        }
        if (field->HasDefault()) {
            value = field->GetDefault();
            return true;
        }
        return false;
    };

    if (slot->needsData || inData) {
        CDField& data = record.m_data;
        record.m_bData = true;
        data.SetDefinition(field);
        bool failed = false;
        if (slot->hasSyn) {
            std::string value;
            if (synValue(value)) {
                data.SetValue(value);
                // FieldEnded sets the field's value once more from the record's text, after
                // trimming, so the text must hold the value too.
                record.AppendText(value);
            } else {
                CBriselLog::GetInstance()->LogPrintf(
                    LEVEL_FATAL, "CTData::FieldStarted field[%s] does not have value in %s",
                    field->GetShortName().c_str(), TableName().c_str());
                // The return waits until the attributes have been read, so that a missing one is
                // logged as well.
                failed = true;
            }
        }
        // The attributes wait in the record, in texts reused from element to element, until the
        // element ends and its data field is made in one block.
        const auto& fieldAttributes = field->GetAttributes();
        for (std::size_t i = 0; i < fieldAttributes.size(); ++i) {
            const auto& attrib = fieldAttributes[i];
            const XMLCh* v = attributeValue(slot->attributes16[i]);
            // A missing attribute takes its default if it has one, is left out if it is optional,
            // and otherwise ends the start with an error.
            if (!v && !attrib->HasDefault()) {
                if (!attrib->IsOptional()) {
                    CBriselLog::GetInstance()->LogPrintf(
                        LEVEL_FATAL,
                        "CTData::FieldStarted attribute[%s] of field [%s] does not have value in %s",
                        attrib->GetShortName().c_str(), field->GetShortName().c_str(), TableName().c_str());
                    return false;
                }
                continue;
            }
            // m_nAttributes counts the entries in use. Those beyond it are left from earlier
            // elements, and their strings are overwritten rather than made anew.
            if (record.m_nAttributes == record.m_attributes.size())
                record.m_attributes.emplace_back();
            CDField::NewAttribute& attribute = record.m_attributes[record.m_nAttributes++];
            attribute.first = slot->attributeKeys[i];
            if (v)
                ToUtf8(v, std::char_traits<XMLCh>::length(v), attribute.second);
            else
                attribute.second = attrib->GetDefault();
            // This only warns: a text that is no number stays in the field as it was read.
            if (attrib->GetTypeCode() != 0)
                CheckNumber(name, attrib.get(), attrib->GetTypeCode(), attribute.second);
        }
        return !failed;
    }
    // Only a "syn" field without subfields or attributes, outside any data field, gets this far,
    // and its text is all there is to keep.
    std::string value;
    if (!synValue(value)) {
        CBriselLog::GetInstance()->LogPrintf(LEVEL_FATAL,
                                             "CTData::FieldStarted field[%s] does not have value in %s",
                                             field->GetShortName().c_str(), TableName().c_str());
        return false;
    }
    record.AppendText(value);
    return true;
}

bool CTData::characters(const XMLCh* text, XMLSize_t length) {
    if (!m_nOpenElements || !text)
        return true;
    CTDataElement& record = *TopElement();
    // The value came from the attribute, so the element's own content is passed over.
    if (record.m_pSlot->hasSyn)
        return true;
    const auto* piece = reinterpret_cast<const char16_t*>(text);
    // After a child element, white space is skipped until other text comes. A piece of nothing but
    // white space leaves the flag up, so the skipping goes on into the next piece; spaces after
    // the first other character are kept.
    if (record.m_bAfterChild) {
        while (length > 0 && IsXmlSpace(*piece)) {
            ++piece;
            --length;
        }
        if (length == 0)
            return true;
        record.m_bAfterChild = false;
    }
    record.AppendText(piece, length);
    return true;
}

bool CTData::endElement(const XMLCh* /*uri*/, const XMLCh* localName, const XMLCh* /*qName*/) {
    if (!m_nOpenElements && IsRowName(localName)) {
        if (m_openRows.empty()) {
            CBriselLog::GetInstance()->Log(LEVEL_FATAL, "CTData:endElement. Not well formed row.");
            return false;
        }
        return RowEnded();
    }
    // No name is compared: the parser has already matched the tags, so the element that ends is
    // the last one opened.
    if (m_nOpenElements)
        return FieldEnded();
    if (NameIsNoCase(localName, "DATA")) {
        if (CBriselLog::GetInstance()->GetLevel() == LEVEL_DEBUG)
            LogData();
        return true;
    }
    return true;
}

// Reports all the missing fields of a row, not just the first. The marks in m_storedBy settle most
// plain fields without a search; data fields are stored by name and leave no mark, so for them the
// row itself is asked.
bool CTData::VerifyRequiredFieldsInRow(const CTXmlBase& row, std::uint32_t serial) {
    if (!m_bRequiredReady) {
        m_pDdl->GetFieldMap().ForEach([&](const std::string&, const std::unique_ptr<CTField>& field) {
            if (!field->IsOptional())
                m_required.emplace_back(field.get(), m_pDdl->GetFieldPosition(field->GetShortName()));
        });
        m_bRequiredReady = true;
    }
    bool complete = true;
    for (auto& [field, position] : m_required) {
        // A name first stored after the list was made has its position now.
        if (position < 0)
            position = m_pDdl->GetFieldPosition(field->GetShortName());
        if (position >= 0 && static_cast<std::size_t>(position) < m_storedBy.size() &&
            m_storedBy[static_cast<std::size_t>(position)] == serial)
            continue;
        if (row.HasFieldAt(position, field->GetShortName()))
            continue;
        CBriselLog::GetInstance()->LogPrintf(LEVEL_FATAL, "%s Row [%d] does not have field [%s] in %s db.",
                                             "CTData:VerifyRequiredFieldsInRow", m_nRow,
                                             field->GetShortName().c_str(), TableName().c_str());
        complete = false;
    }
    return complete;
}

// A row that nested rows point to goes to the ddl; any other is freed when this returns.
void CTData::Discard(std::unique_ptr<CTXmlBase> row, bool inherited) {
    if (inherited && m_pDdl)
        m_pDdl->AddParentRow(std::move(row));
}

// The text is copied into a member whose buffer serves row after row. The reference holds only
// until the next call, so RowEnded finishes one lookup before it starts the other.
const std::string& CTData::LinkText(const CTXmlBase& row, const std::string& field) {
    std::string scratch;
    m_strLinkText.assign(row.ValueView(field, scratch));
    return m_strLinkText;
}

void CTData::CompactRow(CTXmlBase& row) {
    if (m_pDdl)
        row.CompactValues(m_spareTexts, m_pDdl->GetTextArena());
    else
        row.CompactValues(m_spareTexts);
}

bool CTData::RowEnded() {
    // True at every 64th row, parent and failed rows included: 64, 128, 192.
    if ((++m_nRowsEnded & 0x3F) == 0)
        TSLY::Platform::HeapGrowthScope::AdviseGrowth(); // before the rows to come fill it
    std::unique_ptr<CTXmlBase> row = std::move(m_openRows.back().row);
    const bool inherited = m_openRows.back().inherited;
    const std::uint32_t serial = m_openRows.back().serial;
    // The row leaves the stack before any check, so each return below leaves the enclosing row on
    // top. What is needed from the entry has been copied out by now.
    m_openRows.pop_back();

    if (row->IsParent()) {
        // A parent row is neither counted nor checked for required fields, merged or indexed; it
        // serves only the rows nested in it.
        CompactRow(*row);
        if (m_pDdl)
            m_pDdl->AddParentRow(std::move(row));
        return true;
    }

    // Counted before the check, so its messages carry this row's number. CheckNumber runs while
    // the row is still open and adds one for that reason.
    ++m_nRow;
    if (!m_pDdl || !VerifyRequiredFieldsInRow(*row, serial)) {
        Discard(std::move(row), inherited);
        return false;
    }

    // Without a matching row here the row simply goes on unmerged. The national link below is
    // stricter and is read from the row as this merge left it.
    if (m_pSubKey) {
        if (CTXmlBase* sub = m_pSubKey->FindFirst(LinkText(*row, m_strSubLinkField)))
            row->Merge(*sub);
    }
    if (m_pNlsKey) {
        CTXmlBase* national = m_pNlsKey->FindFirst(LinkText(*row, m_strNlsLinkField));
        // A row without its national text is left out of the table, but that is no error: the read
        // goes on.
        if (!national) {
            Discard(std::move(row), inherited);
            return true;
        }
        row->SetDdl(m_pDdl);
        row->Merge(*national);
    }
    row->SetDdl(m_pDdl);
    CompactRow(*row);
    m_nValueHint = std::max(m_nValueHint, row->GetValueCount());
    m_nTextHint = std::max(m_nTextHint, row->GetValueBytes());
    // The index and LoadSpaces need the row after ownership has moved to m_rows. If indexing
    // fails, the row stays in the list while the read is reported as failed.
    CTXmlBase* raw = row.get();
    m_rows.push_back(std::move(row));
    if (!AddRowToIndex(raw))
        return false;
    raw->LoadSpaces();
    return true;
}

void CTData::JoinChildren(CTDataElement& record) {
    record.m_data.Add({record.m_attributes.data(), record.m_nAttributes}, record.m_children);
    // Only the count is reset, so the attribute strings keep their storage for the next element.
    record.m_nAttributes = 0;
    record.m_children.clear();
}

bool CTData::FieldEnded() {
    CTDataElement* record = TopElement();
    // From here TopElement gives the enclosing field. The record itself stays in the vector and
    // may be used, as nothing below opens another element.
    --m_nOpenElements;
    bool result = true;
    const CTDataSlot& slot = *record->m_pSlot;
    CTField* field = record->m_pField;
    if (record->m_bData)
        JoinChildren(*record);
    // Subfields can be checked only now that the children are joined to the data field. A missing
    // one makes the result false, yet the field is still stored and the other gaps are logged too.
    if (slot.isList) {
        if (record->m_bData) {
            for (const auto& sub : field->GetSubfields()) {
                if (sub->IsOptional() || record->m_data.HasChildren(sub->GetShortName()))
                    continue;
                CBriselLog::GetInstance()->LogPrintf(
                    LEVEL_FATAL, "%s Field %s in row [%d] does not have subfield [%s] in %s db.",
                    "CTData:VerifyRequiredSubFields", field->GetShortName().c_str(), m_nRow,
                    sub->GetShortName().c_str(), TableName().c_str());
                result = false;
            }
        } else {
            CBriselLog::GetInstance()->LogPrintf(
                LEVEL_FATAL, "%s The %s field in row [%d] does not have any subfields in %s",
                "CTData::endElement", field->GetShortName().c_str(), m_nRow, TableName().c_str());
            result = false;
        }
    }

    // A view of the record's text: the record stays as it is until it is opened again.
    const std::string_view value = record->TakeText(slot.trim);
    if (slot.typeCode != 0)
        CheckNumber(record->Name(), nullptr, slot.typeCode, value);
    if (m_openRows.empty()) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "There are not active row in %s", TableName());
        return false;
    }
    if (record->m_bData) {
        // Set last, because text may stand on both sides of child elements and is complete only at
        // the end tag.
        record->m_data.SetValue(value);
        record->m_bData = false;
        CTDataElement* enclosing = TopElement();
        if (enclosing)
            enclosing->m_bAfterChild = true;
        if (enclosing && enclosing->m_bData)
            enclosing->m_children.emplace_back(slot.key, std::move(record->m_data));
        else
            m_openRows.back().row->SetField(record->Name(),
                                            std::make_unique<CDField>(std::move(record->m_data)));
    } else {
        // The slot keeps the position, so the name is looked up only for its first value. The ddl
        // cannot be null here, since without one ResolveField finds no field and no element is
        // opened.
        int& position = record->m_pSlot->position;
        if (position < 0)
            position = m_pDdl->GetOrAddFieldPosition(record->Name());
        m_openRows.back().row->SetValueAt(position, value);
        MarkStored(position, m_openRows.back().serial);
    }
    return result;
}

// Warns about a value that does not fit its number type and changes nothing. Types outside 1 to 4
// are not checked. The path in the message runs from the outermost open element: attribute c of
// element b inside a is shown as a.b.c.
void CTData::CheckNumber(const std::string& element, const CTAttrib* attribute, int type,
                         std::string_view value) const {
    if (type < 1 || type > 4)
        return;
    const NumberText check = CheckNumberText(value, type);
    if (check == NumberText::Number)
        return;
    // The field as the path of the elements open around it.
    std::string field;
    for (std::size_t i = 0; i < m_nOpenElements; ++i)
        field += m_openElements[i].Name() + ".";
    field += element;
    if (attribute)
        field += "." + attribute->GetShortName();
    CBriselLog::GetInstance()->Log(
        LEVEL_WARNING, "CTData: Table=" + TableName() + ", Row=" + std::to_string(m_nRow + 1) +
                           ", Field=" + field + ": the value [" + std::string(value) + "] is " +
                           (check == NumberText::OutOfRange ? "out of range" : "not a number") + ".");
}

} // namespace TSLY::Services::Database
