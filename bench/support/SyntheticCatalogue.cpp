/*
 * Enlarges a copy of an installation by cloning its part rows until the catalogue holds the wanted
 * number of parts. GenerateSyntheticCatalogue reads the table index, shares the copies out over
 * the rows of the part tables, and records which new ids and part numbers came from which
 * template. Those maps then drive the rows that refer to the parts: sub and national tables,
 * prices, menus and specifications. Each file is parsed into a DOM, changed there and written back
 * over the copy, so the source folder is only read.
 */
#include "support/SyntheticCatalogue.h"

#include "platform/XercesScope.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace xercesc;
using TSLY::Platform::ToUtf8;
using TSLY::Platform::XStr;

namespace TSLY::Bench {

namespace {
// The tables whose rows are orderable parts of the demo catalogue. Adapters stay as they are:
// a catalogue has a handful, and every adapter multiplies the connector matches of every
// cable (the load's match search grows with their product).
const char* const kPartTables[] = {"Servers.xml",  "Racks.xml",      "Power.xml",    "Console.xml",
                                   "Storage.xml",  "Tape.xml",       "Switches.xml", "Processors.xml",
                                   "Memory.xml",   "DiskDrives.xml", "Cards.xml",    "PowerSupply.xml",
                                   "Software.xml", "Services.xml",   "Cables.xml"};
// The fields that hold a part number; copies get a suffix on each.
const char* const kPartNumberFields[] = {"pn", "optpn", "cblpn"};

// One table of the index: its file name, its type in lower case, and the field that joins its sub
// and national rows to the parts, which may be empty.
struct IndexEntry {
    std::string name;
    std::string type;
    std::string linkField;
};

// One XML file, parsed without grammar, changed in memory and written back.
class XmlFile {
public:
    explicit XmlFile(const fs::path& path) : m_path(path) {
        m_parser.setValidationScheme(XercesDOMParser::Val_Never);
        m_parser.setDoNamespaces(false);
        m_parser.setDoSchema(false);
        m_parser.setLoadExternalDTD(false);
        // Comments become nodes of the document, so Save writes them back too.
        m_parser.setCreateCommentNodes(true);
        m_parser.setErrorHandler(&m_errors);
        m_parser.parse(XStr(path.string()).get());
        if (m_parser.getErrorCount() != 0 || !m_parser.getDocument())
            throw std::runtime_error("cannot read " + path.string());
    }
    // The parser owns the document, so every element pointer taken from it is valid only while
    // this XmlFile lives.
    DOMDocument* Doc() { return m_parser.getDocument(); }
    DOMElement* Root() { return Doc()->getDocumentElement(); }
    void Save() {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(XStr("LS").get());
        DOMLSSerializer* writer = impl->createLSSerializer();
        DOMLSOutput* output = impl->createLSOutput();
        LocalFileFormatTarget target(XStr(m_path.string()).get());
        output->setByteStream(&target);
        output->setEncoding(XStr("UTF-8").get());
        const bool ok = writer->write(Doc(), output);
        // Both are released before the result is tested, so a failed write does not leak them.
        output->release();
        writer->release();
        if (!ok)
            throw std::runtime_error("cannot write " + m_path.string());
    }

private:
    fs::path m_path;
    XercesDOMParser m_parser;
    // The parser keeps just a pointer to this handler, so it has to stay in place as long as the
    // parser is used.
    HandlerBase m_errors;
};

// Changes ASCII letters only; the bytes of other UTF-8 characters stay as they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Name(const DOMNode* node) {
    return ToUtf8(node->getNodeName());
}

// Looks at direct children only. A null name takes every element, and a null parent gives an empty
// list, so lookups can be chained without a test at each step.
std::vector<DOMElement*> ChildElements(DOMElement* parent, const char* name) {
    std::vector<DOMElement*> out;
    for (DOMNode* n = parent ? parent->getFirstChild() : nullptr; n; n = n->getNextSibling())
        if (n->getNodeType() == DOMNode::ELEMENT_NODE && (!name || Name(n) == name))
            out.push_back(static_cast<DOMElement*>(n));
    return out;
}

DOMElement* Child(DOMElement* parent, const char* name) {
    auto all = ChildElements(parent, name);
    return all.empty() ? nullptr : all.front();
}

// A missing element reads as empty text, the same as an empty one.
std::string Text(DOMElement* element) {
    return element ? ToUtf8(element->getTextContent()) : std::string();
}

void SetText(DOMElement* element, const std::string& text) {
    if (element)
        element->setTextContent(XStr(text).get());
}

// The plain rows of a table file (rows of type "parent" only carry values for others).
std::vector<DOMElement*> Rows(XmlFile& file) {
    // The pointers are gathered before a caller appends anything, so copies added during its loop
    // are not copied again. A row without a type attribute counts as plain.
    std::vector<DOMElement*> rows;
    for (DOMElement* row : ChildElements(Child(file.Root(), "DATA"), "ROW"))
        if (ToUtf8(row->getAttribute(XStr("type").get())) != "parent")
            rows.push_back(row);
    return rows;
}

// The text node puts the row on a line of its own in the saved file.
void AppendRow(DOMElement* data, DOMElement* row) {
    data->appendChild(data->getOwnerDocument()->createTextNode(XStr("\n    ").get()));
    data->appendChild(row);
}

// The entries hold their own strings, so they outlive the index document, which is closed on
// return. Only the tag and the type ignore case; the name is kept as written because it is used as
// a file name.
std::vector<IndexEntry> ReadIndex(const std::string& solution) {
    XmlFile index(fs::path(solution) / "TableList.xml");
    std::vector<IndexEntry> entries;
    for (DOMElement* table : ChildElements(index.Root(), nullptr)) {
        if (Lower(Name(table)) != "table")
            continue;
        entries.push_back({ToUtf8(table->getAttribute(XStr("name").get())),
                           Lower(ToUtf8(table->getAttribute(XStr("type").get()))),
                           ToUtf8(table->getAttribute(XStr("linkField").get()))});
    }
    return entries;
}

// Each folder under Database counts as a country, except the two shared ones.
std::vector<std::string> Countries(const std::string& solution) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(fs::path(solution) / "Database")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name != "common" && name != "subcommon")
            out.push_back(name);
    }
    return out;
}

// The copies made of one template part: its ids and part numbers, and theirs.
struct Copies {
    std::string gid;
    std::vector<std::string> gids;
    std::map<std::string, std::vector<std::string>> partNumbers; // template pn -> copies' pns
};

// Adds, for every row of the file whose `field` holds a copied value, one row per copy.
int CopyLinkedRows(const fs::path& path, const std::string& field,
                   const std::map<std::string, std::vector<std::string>>& copies) {
    if (!fs::exists(path))
        return 0;
    XmlFile file(path);
    DOMElement* data = Child(file.Root(), "DATA");
    int added = 0;
    for (DOMElement* row : Rows(file)) {
        // With "P1" mapped to "P1-S1" and "P1-S2", a row that holds P1 gets two clones at the end
        // of DATA, alike in all but this field. The original row stays.
        auto it = copies.find(Text(Child(row, field.c_str())));
        if (it == copies.end())
            continue;
        for (const std::string& value : it->second) {
            auto* copy = static_cast<DOMElement*>(row->cloneNode(true));
            SetText(Child(copy, field.c_str()), value);
            AppendRow(data, copy);
            ++added;
        }
    }
    // A file in which nothing matched is not rewritten.
    if (added)
        file.Save();
    return added;
}

// Puts a KEY for every copy right after each KEY of its template in the menu.
int CopyMenuKeys(const fs::path& path, const std::map<std::string, std::vector<std::string>>& copies) {
    if (!fs::exists(path))
        return 0;
    XmlFile menu(path);
    DOMNodeList* keys = menu.Doc()->getElementsByTagName(XStr("KEY").get());
    // The node list is live and would grow with each KEY inserted below, so the keys are first put
    // into a fixed list.
    std::vector<DOMElement*> found;
    for (XMLSize_t i = 0; i < keys->getLength(); ++i)
        found.push_back(static_cast<DOMElement*>(keys->item(i)));
    int added = 0;
    for (DOMElement* key : found) {
        auto it = copies.find(ToUtf8(key->getAttribute(XStr("v").get())));
        if (it == copies.end())
            continue;
        DOMNode* parent = key->getParentNode();
        // Every copy goes in before the same sibling, which keeps them in order: template, -S1,
        // -S2. When the template is the last node this is null, and insertBefore then appends.
        DOMNode* before = key->getNextSibling();
        for (const std::string& gid : it->second) {
            auto* copy = static_cast<DOMElement*>(key->cloneNode(true));
            copy->setAttribute(XStr("v").get(), XStr(gid).get());
            parent->insertBefore(menu.Doc()->createTextNode(XStr("\n        ").get()), before);
            parent->insertBefore(copy, before);
            ++added;
        }
    }
    if (added)
        menu.Save();
    return added;
}
} // namespace

SyntheticCatalogue GenerateSyntheticCatalogue(const std::string& source, const std::string& target,
                                              int parts) {
    // Declared first and so destroyed last, after every document opened below.
    TSLY::Platform::XercesScope parser;
    // Refused before anything is written, so rows are not copied a second time into a catalogue
    // already enlarged.
    if (fs::exists(target))
        throw std::runtime_error(target + " exists already");
    fs::create_directories(target);
    fs::copy(source, target, fs::copy_options::recursive);

    SyntheticCatalogue result;
    result.installation = (fs::path(target) / "").string();
    result.solution = (fs::path(target) / "Solutions/GeneralPurpose/").string();
    const std::string& solution = result.solution;
    const std::vector<IndexEntry> index = ReadIndex(solution);
    const std::vector<std::string> countries = Countries(solution);

    // Every template part of every part table, in table order.
    struct Table {
        IndexEntry entry;
        // Held by pointer so that the document stays where it is when the vector of tables grows;
        // rows points into it.
        std::unique_ptr<XmlFile> file;
        std::vector<DOMElement*> rows;
    };
    std::vector<Table> tables;
    int templates = 0;
    for (const auto& entry : index) {
        if (std::find(std::begin(kPartTables), std::end(kPartTables), entry.name) == std::end(kPartTables))
            continue;
        Table t{entry, std::make_unique<XmlFile>(fs::path(solution) / "Database/common" / entry.name), {}};
        t.rows = Rows(*t.file);
        templates += static_cast<int>(t.rows.size());
        tables.push_back(std::move(t));
    }
    // The shares below divide by templates, so it must not be zero.
    if (templates == 0)
        throw std::runtime_error("the catalogue has no part rows to copy");

    // A catalogue is not made smaller: with fewer parts asked for than there are templates,
    // nothing is copied.
    const int wanted = std::max(0, parts - templates);
    std::map<std::string, std::vector<std::string>> gidCopies; // template gid -> copies
    std::map<std::string, std::vector<std::string>> pnCopies;  // template pn -> copies
    int templateNumber = 0;
    for (auto& table : tables) {
        // Holds this table's ids alone, for its own sub and national files; gidCopies gathers
        // those of all tables for the menus and specifications.
        std::map<std::string, std::vector<std::string>> tableGids;
        DOMElement* data = Child(table.file->Root(), "DATA");
        for (DOMElement* row : table.rows) {
            // With 300 templates and 1000 parts, 700 copies are wanted: 700 / 300 gives 2 each,
            // and the remainder of 100 goes to the first 100 templates, which get 3. That is 300 +
            // 400 = 700.
            const int count = wanted / templates + (templateNumber < wanted % templates ? 1 : 0);
            ++templateNumber;
            const std::string gid = Text(Child(row, "gid"));
            for (int k = 1; k <= count; ++k) {
                const std::string suffix = "-S" + std::to_string(k);
                auto* copy = static_cast<DOMElement*>(row->cloneNode(true));
                SetText(Child(copy, "gid"), gid + suffix);
                gidCopies[gid].push_back(gid + suffix);
                tableGids[gid].push_back(gid + suffix);
                for (const char* field : kPartNumberFields) {
                    // Tables differ in which of these fields they have; one that the row lacks is
                    // passed over.
                    if (DOMElement* pn = Child(copy, field)) {
                        const std::string original = Text(pn);
                        SetText(pn, original + suffix);
                        auto& list = pnCopies[original];
                        // Rows or fields can share a part number. The second time it comes up with
                        // k = 1 the list already has one entry, so "-S1" is not listed twice and
                        // its price row is not doubled. A later row with more copies still adds
                        // the ones beyond.
                        if (list.size() < static_cast<std::size_t>(k))
                            list.push_back(original + suffix);
                    }
                }
                AppendRow(data, copy);
                ++result.rows;
            }
        }
        table.file->Save();

        // The national and sub parts of the copies, joined by the index's link field.
        const std::string& type = table.entry.type;
        // Whatever the field is called, its values are matched against the template ids.
        const std::string link = table.entry.linkField.empty() ? "gid" : table.entry.linkField;
        // An nls_sub table passes both tests, so its rows are copied in subcommon and in each
        // country.
        if (type == "sub" || type == "nls_sub" || type == "sub_intr")
            result.rows +=
                CopyLinkedRows(fs::path(solution) / "Database/subcommon" / table.entry.name, link, tableGids);
        if (type == "nls" || type == "nls_sub")
            for (const auto& country : countries)
                result.rows += CopyLinkedRows(fs::path(solution) / "Database" / country / table.entry.name,
                                              link, tableGids);
    }
    result.parts = templates + wanted;

    // Prices by part number, compatibility rows by part id, and the menus.
    for (const auto& country : countries) {
        // Runs after the loop over the tables, since the part numbers of all of them must be
        // known: each call rewrites the price file once for the whole catalogue.
        result.rows +=
            CopyLinkedRows(fs::path(solution) / "Database" / country / "PCtry.xml", "pid", pnCopies);
        result.rows += CopyMenuKeys(fs::path(solution) / "Database" / country / "Menu.xml", gidCopies);
    }
    result.rows +=
        CopyLinkedRows(fs::path(solution) / "Database/common/Specifications.xml", "cgid", gidCopies);
    return result;
}

// Lists paths by table type without looking whether the files exist. The solution path must end in
// "/", as names are simply appended. An nls_sub table gives three files (subcommon, country,
// common), a family table one, and an nls_only table just the country's.
std::vector<std::string> CatalogueFiles(const std::string& solution, const std::string& country) {
    TSLY::Platform::XercesScope parser;
    std::vector<std::string> files{solution + "TableList.xml"};
    const std::string root = solution + "Database/";
    for (const auto& entry : ReadIndex(solution)) {
        const std::string& t = entry.type;
        if (t == "nls_sub" || t == "sub" || t == "sub_intr")
            files.push_back(root + "subcommon/" + entry.name);
        if (t == "nls" || t == "nls_sub" || t == "nls_only")
            files.push_back(root + country + "/" + entry.name);
        if (t == "family")
            files.push_back(solution + "family/" + entry.name);
        else if (t != "nls_only")
            files.push_back(root + "common/" + entry.name);
    }
    files.push_back(root + country + "/Menu.xml");
    return files;
}

} // namespace TSLY::Bench
