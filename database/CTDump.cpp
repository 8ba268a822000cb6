/*
 * Writes catalogue tables to text files: one table as a bordered dump or as comma-separated rows,
 * or the rows of the global index as a single list. Dump and Export both start with BeginTable,
 * which opens the file and fetches the definition and data. They then fill m_columns from the
 * definition, and BuildRowLine uses those columns to lay out each row, so the columns must be
 * collected before any row is written. The whole-catalogue dumps skip the columns: they sort the
 * index rows by id and write fixed cells. FormatCell shapes the cells, and all output passes
 * through Write, which sets the line ends.
 */
#include "database/CTDump.h"

#include "database/CDField.h"
#include "database/CDatabase.h"
#include "database/CTData.h"
#include "database/CTDdl.h"
#include "database/CTField.h"
#include "database/CTKey.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/CTXmlException.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "foundation/NumberText.h"
#include "platform/AppInfo.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <tuple>

namespace TSLY::Services::Database {

namespace {
const std::string kStars(80, '*');
// As wide as a line of the definition table: cells of 3, 12, 10, 6, 40 and 4 characters make 75,
// and seven borders bring it to 82.
const std::string kLine(82, '-');

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx, and the mask keeps
// just those top two bits. For "é", stored as C3 A9, C3 gives C0 and starts a character, while A9
// gives 80 and continues it.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Texts are UTF-8: widths and cuts count characters, so a cut never splits one.
std::size_t CharCount(const std::string& text) {
    std::size_t n = 0;
    for (char c : text)
        if (!IsContinuationByte(c))
            ++n;
    return n;
}

// Cuts where the character after the last wanted one begins, so the trailing bytes of the last
// kept character stay with it. With "aéb" and a count of 2 the loop stops at byte 3, the "b", and
// returns the three bytes of "aé". A shorter text comes back whole.
std::string FirstChars(const std::string& text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i])) {
            if (chars == count)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

std::string LocalTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, whereas localtime would return storage shared by the whole
    // process.
    localtime_r(&now, &local);
    char buffer[64];
    std::size_t n = std::strftime(buffer, sizeof buffer, "%Y.%m.%d  %H:%M:%S", &local);
    return std::string(buffer, n);
}

// "%4.2f" without the user's locale.
std::string FixedTwo(double value) {
    return TSLY::FormatFixed(value, 2, 4);
}

// Case-insensitive order of the column names, letters compared as lower case.
int CompareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(LowerChar(a[i]));
        const auto cb = static_cast<unsigned char>(LowerChar(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The global index's rows by their zero-filled id; a repeated id ends the walk (false).
bool CollectGlobalIds(const CTKey& index, std::map<std::string, CTXmlBase*>& ids) {
    CTRowList rows;
    index.GetAllRows(&rows);
    for (CTXmlBase* row : rows) {
        if (!row)
            continue;
        // The zeros make the map's text order match the number order: 9 becomes "00000009" and
        // sorts before "00000012", whereas plain "9" would come after "12". An empty gid becomes
        // eight zeros, so a second such row counts as a repeat.
        const std::string key = CTDump::FormatCell(row->GetValue("gid"), 8, 3);
        if (!ids.emplace(key, row).second)
            return false;
    }
    return true;
}

void LogFieldError(const std::string& table, int row, const std::string& field) {
    CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CTDump Conversion error found in Table:" + table +
                                                    " row=" + std::to_string(row) + " field=" + field);
}

// The width equals the text's own length, so nothing is padded or cut for alignments 0, 1 and 3.
// Alignment 2 trims the text and then fills it back to the old length, so " ab" becomes "ab ".
std::string OwnWidth(const std::string& text, int alignment) {
    return CTDump::FormatCell(text, static_cast<int>(CharCount(text)), alignment);
}
} // namespace

// The directory is put straight in front of the name, so it must already end with a separator. The
// paths are only composed here; BeginTable checks the table's name before a file is opened.
CTDump::CTDump(CTXmlDb* table, const std::string& directory) : m_pTable(table) {
    if (table) {
        const std::string name = table->GetName();
        m_strDumpFile = directory + name + ".dump";
        m_strCsvFile = directory + name + ".csv";
    } else {
        // Without a table the object serves the whole-catalogue dumps under fixed names. The
        // constructor sets m_strMtfFile in this branch only, so DumpMtf needs an object made
        // without a table.
        m_strDumpFile = directory + "dump" + ".dump";
        m_strMtfFile = directory + "mtf" + ".dump";
    }
}

CTDump::~CTDump() {
    m_columns.clear();
    if (m_out.is_open())
        m_out.close();
}

// Alignment 1 fills with spaces on the left, 3 with zeros on the left, 2 centres, and any other
// value fills on the right. Width counts characters, and a negative one is taken as 0. The result
// is exactly that wide, except for centred text that is too long.
std::string CTDump::FormatCell(const std::string& text, int width, int alignment) {
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    switch (alignment) {
    case 1:
    case 3: {
        // Text that is too long keeps its first characters, also when it is right-aligned:
        // "123456" in a width of 4 gives "1234".
        std::string cut = FirstChars(text, w);
        const std::size_t n = CharCount(cut);
        if (n < w)
            cut.insert(0, w - n, alignment == 3 ? '0' : ' ');
        return cut;
    }
    case 2: {
        std::string trimmed = Trim(text);
        const std::size_t n = CharCount(trimmed);
        // Centred text is trimmed but never cut, so a long heading widens its line instead of
        // losing letters.
        if (n >= w)
            return trimmed;
        // Half the gap, rounded down, goes to the left, and the left-aligned call below fills the
        // rest. "GID" in 8 has a gap of 5: two spaces before and three after.
        trimmed.insert(0, (w - n) / 2, ' ');
        return FormatCell(trimmed, width, 0);
    }
    default: {
        std::string cut = FirstChars(text, w);
        const std::size_t n = CharCount(cut);
        if (n < w)
            cut.append(w - n, ' ');
        return cut;
    }
    }
}

// Null becomes a blank cell; building a std::string from a null pointer would be undefined
// behaviour.
std::string CTDump::FormatCell(const char* text, int width, int alignment) {
    return FormatCell(std::string(text ? text : ""), width, alignment);
}

// Truncates, so an earlier file at the same path is replaced. Failure is logged here, and callers
// only need to stop.
bool CTDump::Open(const std::string& path) {
    // Binary: the line ends are written as CR LF by Write, whatever the platform.
    m_out.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_out.is_open()) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, "CTDump could not create file:%s.", path);
        return false;
    }
    return true;
}

// Callers pass a bare \n, and each one goes out as CR LF. The text between them is written in
// whole runs: "\nab" gives an empty run, the line end, and then "ab".
void CTDump::Write(const std::string& text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            m_out.write(text.data() + start, static_cast<std::streamsize>(i - start));
            m_out.write("\r\n", 2);
            start = i + 1;
        }
    }
    // The text after the last line end, or all of it when there was none.
    m_out.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
}

// The path was already composed from this name, so the check has to come before Open. The path
// itself is only used for the message.
bool CTDump::TableFileNameIsSafe(const std::string& path) {
    // The table's name comes from its file; it must not lead the dump out of its folder.
    const std::string name = m_pTable->GetName();
    if (TSLY::Platform::IsPlainName(name))
        return true;
    CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING,
                                         "CTDump refused the table name [%s] as a file name: %s", name, path);
    return false;
}

// ---------------------------------------------------------------------------------------
// Table dump

// Logs the start, opens the file and takes the table's definition and rows; false when the
// file name is refused or cannot be opened.
bool CTDump::BeginTable(const char* caption, const std::string& path) {
    // The caption is a format string that must take two texts, the table's name and then the path.
    CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, caption, m_pTable->GetName(), path);
    if (!TableFileNameIsSafe(path) || !Open(path))
        return false;
    m_pDdl = m_pTable->GetDdl();
    m_pData = m_pTable->GetData();
    // Dump and Export both fill this list. Without the clear, a second run on the same object
    // would print its columns twice.
    m_columns.clear();
    return true;
}

// False means only that there is no table. A refused name or a file that cannot be opened is
// logged and still returns true.
bool CTDump::Dump() {
    if (!m_pTable)
        return false;
    const std::string name = m_pTable->GetName();
    if (!BeginTable("Starting Dump to  Table:%s in %s", m_strDumpFile))
        return true;
    // A table without a definition leaves an empty file.
    if (m_pDdl) {
        // Must run before WriteRows, because writing the definition is also what fills m_columns.
        WriteDefinition();
        WriteRows();
        WriteLists();
    }
    m_out.close();
    CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, "End Dump to  Table:%s.", name);
    return true;
}

void CTDump::WriteDefinition() {
    Write("\n" + kStars);
    Write("\n Dump for " + m_pTable->GetName() + " at " + LocalTimeText() + " ");
    Write("\n" + kStars);
    Write("\n\n");
    Write("\n" + kLine + "\n");
    // These widths must match the cells that WriteField writes, or the borders no longer line up.
    static const std::pair<const char*, int> kHeadings[] = {{"F/A", 3},  {"Short Name", 12}, {"Type", 10},
                                                            {"Size", 6}, {"Name", 40},       {"Deep", 4}};
    for (const auto& [title, width] : kHeadings)
        Write("|" + FormatCell(title, width, 2));
    Write("|");
    Write("\n" + kLine);
    bool first = true;
    m_pDdl->GetFieldMap().ForEach([&](const std::string&, const std::unique_ptr<CTField>& field) {
        // The border alternates between + and | from one top-level field to the next. A field's
        // attributes and subfields share its border, so the lines that belong together can be told
        // apart.
        WriteField(*field, first ? '+' : '|', 0);
        first = !first;
    });
}

// Writes the field, then its attributes, then its subfields by calling itself one level deeper.
// Only fields at depth 0 and their attributes become columns of the row table; deeper ones appear
// in the definition alone.
void CTDump::WriteField(const CTField& field, char border, int depth) {
    if (depth == 0)
        AddColumn(field.GetShortName(), field.GetType(), field.GetSize());
    const std::string b(1, border);
    // Top-level fields leave the depth cell blank, so a number there marks a nested field. A size
    // of zero or less is left blank in the same way.
    const std::string depthCell = depth > 0 ? FormatCell(std::to_string(depth), 4, 1) : std::string(4, ' ');
    auto line = [&](const char* kind, const std::string& shortName, const std::string& type, int size,
                    const std::string& longName) {
        const std::string sizeCell = size > 0 ? FormatCell(std::to_string(size), 6, 1) : std::string(6, ' ');
        Write("\n" + b + FormatCell(kind, 3, 2) + b + FormatCell(shortName, 12, 0) + b +
              FormatCell(type, 10, 0) + b + sizeCell + b + FormatCell(longName, 40, 0) + b + depthCell + b);
    };
    line("F", field.GetShortName(), field.GetType(), field.GetSize(), field.GetName());
    if (!field.HasSubfieldsOrAttributes())
        return;
    for (const auto& attribute : field.GetAttributes()) {
        if (depth == 0) {
            // An attribute's column is named "field.attribute", the name by which BuildRowLine
            // later asks the row for its value. It is appended at the end, not inserted by name as
            // AddColumn does.
            auto column = std::make_unique<_TDUMP_COLUMN>();
            column->m_strName = field.GetShortName() + "." + attribute->GetShortName();
            column->m_strSortName = column->m_strName;
            column->m_strType = attribute->GetType();
            column->m_nWidth = std::max(attribute->GetSize(), static_cast<int>(CharCount(column->m_strName)));
            m_columns.push_back(std::move(column));
        }
        line("A", attribute->GetShortName(), attribute->GetType(), attribute->GetSize(),
             attribute->GetName());
    }
    field.GetSubfieldMap().ForEach(
        [&](const std::string&, CTField* const& subfield) { WriteField(*subfield, border, depth + 1); });
}

void CTDump::AddColumn(const std::string& name, const std::string& type, int size) {
    auto column = std::make_unique<_TDUMP_COLUMN>();
    column->m_strName = name;
    column->m_strSortName = name;
    column->m_strType = type;
    // At least as wide as its name, so the heading fits: a size of 4 and the name "description"
    // give 11.
    column->m_nWidth = std::max(size, static_cast<int>(CharCount(name)));
    // Walks past the columns whose name sorts lower and inserts before the first that does not.
    // When only this method fills the list, as in Export, it stays sorted without regard to case.
    auto at = m_columns.begin();
    while (at != m_columns.end() && CompareNoCase((*at)->m_strSortName, name) < 0)
        ++at;
    m_columns.insert(at, std::move(column));
}

// Appends one cell per column to line and returns true if any value failed. A bad value does not
// end the row, so the remaining columns are still written. Each cell is preceded by the separator;
// the closing one is left to the caller.
bool CTDump::BuildRowLine(const CTXmlBase& row, int number, char separator, bool quoteText,
                          std::string& line) {
    bool flagged = false;
    const std::string tableName = m_pDdl->GetName();
    for (const auto& column : m_columns) {
        const std::string& name = column->m_strName;
        const int width = column->m_nWidth;
        const std::string& type = column->m_strType;
        line += separator;
        // Starts as true so that the handler below names the field only if the numeric check
        // itself said no. If the check throws, only the exception's text is logged.
        bool numeric = true;
        try {
            if (EqualsNoCase(type, "int") || EqualsNoCase(type, "long") || EqualsNoCase(type, "float") ||
                EqualsNoCase(type, "double")) {
                // Asked before the conversion, and the converted value is printed either way. A
                // failed check only adds a log entry and marks the row.
                numeric = row.IsNumericValue(name);
                std::string text;
                if (EqualsNoCase(type, "int"))
                    text = std::to_string(row.GetIntValue(name));
                else if (EqualsNoCase(type, "long"))
                    text = std::to_string(row.GetLongValue(name));
                else if (EqualsNoCase(type, "float"))
                    text = FixedTwo(static_cast<double>(row.GetFloatValue(name)));
                else
                    text = FixedTwo(row.GetDoubleValue(name));
                line += FormatCell(text, width, 1);
                if (!numeric) {
                    LogFieldError(tableName, number, name);
                    flagged = true;
                }
            } else if (EqualsNoCase(type, "list")) {
                // A list does not fit in a cell, so the row's number stands in for it. WriteLists
                // prints the same number as "Row: [n]", which leads the reader to the values.
                line += FormatCell(std::to_string(number), width, 1);
            } else if (quoteText) {
                // The fill goes inside the quotes, so the cell is two characters wider than the
                // column.
                line += "\"" + FormatCell(row.GetValue(name), width, 0) + "\"";
            } else {
                line += FormatCell(row.GetValue(name), width, 0);
            }
        } catch (const std::exception& e) {
            CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                           "CTDump Conversion error found in Table:" + tableName +
                                               " row=" + std::to_string(number) + " Msg=" + e.what());
            // The cell is only appended once its text is complete, so after an exception the line
            // holds the separator and no cell, and the cells that follow move left.
            flagged = true;
            if (!numeric)
                LogFieldError(tableName, number, name);
        }
    }
    return flagged;
}

void CTDump::WriteRows() {
    // The fixed part of a row: the opening border, three characters for the error mark and the
    // closing border. Each column adds its width and one border, so widths of 8 and 12 give 5 + 9
    // + 13 = 27.
    int total = 5;
    for (const auto& column : m_columns)
        total += column->m_nWidth + 1;
    const std::string hyphens(static_cast<std::size_t>(total), '-');
    Write("\n\n");
    Write("\n" + hyphens);
    std::string heading = "\n|Err";
    for (const auto& column : m_columns)
        heading += "|" + FormatCell(column->m_strName, column->m_nWidth, 2);
    Write(heading);
    Write("\n" + hyphens);
    // Without data the table consists of its heading alone.
    if (m_pData) {
        int number = 0;
        for (const auto& row : m_pData->GetRows()) {
            ++number;
            Write("\n|");
            // The mark stands before the cells but is known only after all of them are built, so
            // the line is collected first. The mark takes three characters either way, which keeps
            // the borders aligned.
            std::string line;
            const bool flagged = BuildRowLine(*row, number, '|', false, line);
            Write(flagged ? "ERR" : "   ");
            Write(line + "|");
        }
    }
    Write("\n" + hyphens);
}

// Writes one section per top-level list field, covering all rows. Rows are numbered from 1 as in
// WriteRows, and a row without a value for the list still gets its number line.
void CTDump::WriteLists() {
    m_pDdl->GetFieldMap().ForEach([&](const std::string&, const std::unique_ptr<CTField>& field) {
        if (!EqualsNoCase(field->GetType(), "list"))
            return;
        Write("\n\n******** List [" + field->GetName() + "]**********");
        if (!m_pData)
            return;
        const std::string shortName = field->GetShortName();
        int number = 0;
        for (const auto& row : m_pData->GetRows()) {
            ++number;
            Write("\nRow: [" + std::to_string(number) + "] ");
            if (const CDField* data = row->FindFieldValue(shortName))
                WriteListValue(*data, " ", shortName);
        }
    });
}

// Writes the value as [name]{value}, then its attributes as key=value pairs, then its children by
// calling itself. Each level is indented by one more space.
void CTDump::WriteListValue(const CDField& field, const std::string& indent, const std::string& name) {
    Write("\n" + indent + "[" + name + "]{" + std::string(field.GetValue()) + "} ");
    if (!field.GetAttributes().empty()) {
        std::string attributes = " Attribs: ";
        bool first = true;
        field.GetAttributes().ForEach([&](const std::string& key, const std::string& text) {
            if (!first)
                attributes += ", ";
            attributes += key + "=" + text;
            first = false;
        });
        Write(attributes);
    }
    // A field without children may have no map at all, hence the null check.
    if (const CDField::ChildMap* children = field.GetChildMap())
        children->ForEach([&](const std::string& childName, const CDField::ChildList& list) {
            for (const auto& child : list)
                WriteListValue(*child, indent + " ", childName);
        });
}

// ---------------------------------------------------------------------------------------
// Export

bool CTDump::Export() {
    if (!m_pTable)
        return false;
    const std::string name = m_pTable->GetName();
    if (!BeginTable("Starting Export to  Table:%s in %s", m_strCsvFile))
        return true;
    if (m_pDdl) {
        // Fills m_columns for the rows, the part that WriteDefinition plays in Dump.
        CollectColumns();
        WriteCsvRows();
    }
    m_out.close();
    CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, "End Dump to  Table:%s.", name);
    return true;
}

// Takes the top-level fields only. Attributes get no column here, unlike in the dump.
void CTDump::CollectColumns() {
    m_pDdl->GetFieldMap().ForEach([&](const std::string&, const std::unique_ptr<CTField>& field) {
        AddColumn(field->GetShortName(), field->GetType(), field->GetSize());
    });
}

void CTDump::WriteCsvRows() {
    // The leading comma leaves an unnamed first column for the error mark. With columns a and b
    // the heading has the shape ",a,b," and a row "   ,1,2,", so both have the same number of
    // cells.
    std::string heading = ",";
    for (const auto& column : m_columns)
        heading += FormatCell(column->m_strName, column->m_nWidth, 2) + ",";
    Write(heading);
    if (!m_pData)
        return;
    int number = 0;
    for (const auto& row : m_pData->GetRows()) {
        ++number;
        // The line end comes before each row, so the file does not finish with one.
        Write("\n");
        std::string line;
        const bool flagged = BuildRowLine(*row, number, ',', true, line);
        Write(flagged ? "ERR" : "   ");
        Write(line + ",");
    }
}

// ---------------------------------------------------------------------------------------
// Whole catalogue

bool CTDump::DumpGid(CDatabase* database) {
    return database && DumpGid(static_cast<const CTKey*>(database->GetGlobalIndex()));
}

bool CTDump::DumpGidWwpn(CDatabase* database) {
    return database && DumpGidWwpn(static_cast<const CTKey*>(database->GetGlobalIndex()));
}

bool CTDump::DumpMtf(CDatabase* database) {
    return database && DumpMtf(static_cast<const CTKey*>(database->GetGlobalIndex()));
}

// Returns whether the ids were unique, not whether a file was written: with unique ids it gives
// true even if the file cannot be opened. A repeated id does not prevent the file, which then
// holds the rows gathered before the repeat.
bool CTDump::DumpGid(const CTKey* globalIndex) {
    if (!globalIndex)
        return false;
    std::map<std::string, CTXmlBase*> ids;
    const bool result = CollectGlobalIds(*globalIndex, ids);
    CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, "Starting Dump to  Table:GID in %s", m_strDumpFile);
    if (!Open(m_strDumpFile))
        return result;
    Write("\n" + kStars);
    Write("\n Dump for GID  at " + LocalTimeText() + " ");
    Write("\n" + kStars);
    Write("\n\n");
    Write("\n" + kLine + "\n");
    static const std::pair<const char*, int> kHeadings[] = {{"GID", 8},    {"P/N", 12},      {"WWPN", 12},
                                                            {"optpn", 12}, {"cblpn", 12},    {"famk", 8},
                                                            {"cblfmk", 8}, {"Template", 15}, {"Table", 30}};
    for (const auto& [title, width] : kHeadings)
        Write("|" + FormatCell(title, width, 2));
    Write("|");
    Write("\n" + kLine);
    // Field, width and alignment of the first seven cells. The widths must stay equal to those in
    // kHeadings; the last two headings are filled from the row's definition.
    static const std::tuple<const char*, int, int> kCells[] = {
        {"gid", 8, 1},    {"pn", 12, 2},  {"wwpn", 12, 0}, {"optpn", 12, 0},
        {"cblpn", 12, 0}, {"famk", 8, 1}, {"cblfmk", 8, 1}};
    // The map is ordered by the zero-filled id, so the rows come out in id order, whatever order
    // the index gave them in.
    for (const auto& [key, row] : ids) {
        std::string line = "\n|";
        for (const auto& [field, width, alignment] : kCells)
            line += FormatCell(row->GetValue(field), width, alignment) + "|";
        // A row without a definition ends after the seventh cell.
        if (const CTDdl* ddl = row->GetDdl())
            line += FormatCell(ddl->GetTemplate(), 15, 0) + "|" + FormatCell(ddl->GetName(), 30, 0) + "|";
        Write(line);
    }
    Write("\n" + kLine);
    m_out.close();
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "End Dump to  Table:GID.");
    return result;
}

// Writes bare lines of gid, wwpn and table name, with no heading and no padding. It uses the same
// path as DumpGid, so on one object the later call replaces the earlier file. The result reports
// the uniqueness of the ids, as there.
bool CTDump::DumpGidWwpn(const CTKey* globalIndex) {
    if (!globalIndex)
        return false;
    std::map<std::string, CTXmlBase*> ids;
    const bool result = CollectGlobalIds(*globalIndex, ids);
    CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, "Starting Dump to  Table:GID in %s", m_strDumpFile);
    if (!Open(m_strDumpFile))
        return result;
    for (const auto& [key, row] : ids) {
        const std::string wwpn = row->GetValue("wwpn");
        const std::string gid = row->GetValue("gid");
        // Each line pairs the two values, so a row that lacks either is left out.
        if (wwpn.empty() || gid.empty())
            continue;
        std::string line = OwnWidth(gid, 1) + "," + OwnWidth(wwpn, 2) + ",";
        if (const CTDdl* ddl = row->GetDdl())
            line += OwnWidth(ddl->GetName(), 0);
        Write(line + "\n");
    }
    m_out.close();
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "End Dump to  Table:GID.");
    return result;
}

// Writes one line per orderable row in this order: wwpn, quoted description, the four centred
// fields, the two right-aligned ones, table name and gid. An empty value still gets its comma, so
// later cells keep their place. As in DumpGid, the result tells only whether the ids were unique.
bool CTDump::DumpMtf(const CTKey* globalIndex) {
    if (!globalIndex)
        return false;
    std::map<std::string, CTXmlBase*> ids;
    const bool result = CollectGlobalIds(*globalIndex, ids);
    CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, "Starting Dump to  Table:MTF in %s", m_strMtfFile);
    if (!Open(m_strMtfFile))
        return result;
    for (const auto& [key, row] : ids) {
        const CTDdl* ddl = row->GetDdl();
        const std::string wwpn = row->GetValue("wwpn");
        // Drops rows without a definition or a wwpn, those with either of the two marker texts,
        // and those of the table "Group". The comparisons are case-sensitive, so "NotUsed" would
        // be kept.
        if (!ddl || wwpn.empty() || wwpn == "NOORDER" || wwpn == "notused" || ddl->GetName() == "Group")
            continue;
        std::string line = OwnWidth(wwpn, 2) + ",\"" + row->GetValue("desc") + "\"";
        for (const char* field : {"pwrsup", "proc", "cmptyp", "pwrlvl"})
            line += "," + OwnWidth(row->GetValue(field), 2);
        for (const char* field : {"mnt", "ndor"})
            line += "," + OwnWidth(row->GetValue(field), 1);
        line += "," + OwnWidth(ddl->GetName(), 0) + "," + OwnWidth(row->GetValue("gid"), 1) + "\n";
        Write(line);
    }
    m_out.close();
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "End Dump to  Table:GID.");
    return result;
}

} // namespace TSLY::Services::Database
