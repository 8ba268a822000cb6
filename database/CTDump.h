#pragma once
// Plain-text images of the loaded catalogue for inspection: per table a dump (definition,
// rows in fixed-width columns, list fields) and a comma-separated export; for the whole
// catalogue a listing of the global index, the global ids with their "wwpn", and the
// machine-type list. Nothing reads these files back; their layout is fixed to the byte.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Services::Database {

class CDatabase;
class CTData;
class CTDdl;
class CTField;
class CTKey;
class CTXmlBase;
class CTXmlDb;
class CDField;

// One column of a table's row section.
struct _TDUMP_COLUMN {
    std::string m_strName;     // the name a cell is read under and shown in the headings
    std::string m_strSortName; // the name columns are ordered by
    std::string m_strType;     // the declared type
    int m_nWidth = 0;          // in characters: the larger of the declared size and the name's length
};

class CTDump {
public:
    // With a table, the files are directory + table name + ".dump" / ".csv"; without one,
    // directory + "dump.dump" and directory + "mtf.dump". The directory is used as given.
    CTDump(CTXmlDb* table, const std::string& directory);
    virtual ~CTDump();
    CTDump(const CTDump&) = delete;
    CTDump& operator=(const CTDump&) = delete;

    bool Dump();
    bool Export();
    bool DumpGid(CDatabase* database);
    bool DumpGidWwpn(CDatabase* database);
    bool DumpMtf(CDatabase* database);
    // The same over a global index given directly.
    bool DumpGid(const CTKey* globalIndex);
    bool DumpGidWwpn(const CTKey* globalIndex);
    bool DumpMtf(const CTKey* globalIndex);

    // Alignment 0 left, 1 right, 2 centred (trimmed, never cut), 3 right with '0' fill;
    // widths count characters, not bytes.
    static std::string FormatCell(const std::string& text, int width, int alignment);
    static std::string FormatCell(const char* text, int width, int alignment);

    const std::string& GetDumpFile() const { return m_strDumpFile; }
    const std::string& GetCsvFile() const { return m_strCsvFile; }
    const std::string& GetMtfFile() const { return m_strMtfFile; }

private:
    bool Open(const std::string& path);
    bool BeginTable(const char* caption, const std::string& path);
    void Write(const std::string& text);
    bool TableFileNameIsSafe(const std::string& path);

    void WriteDefinition();
    void WriteField(const CTField& field, char border, int depth);
    void AddColumn(const std::string& name, const std::string& type, int size);
    void WriteRows();
    void WriteLists();
    void WriteListValue(const CDField& field, const std::string& indent, const std::string& name);
    void CollectColumns();
    void WriteCsvRows();
    // Builds the cells of one row; true when a cell failed its numeric test or its read.
    bool BuildRowLine(const CTXmlBase& row, int number, char separator, bool quoteText, std::string& line);

    CTXmlDb* m_pTable = nullptr;
    std::string m_strDumpFile;
    std::string m_strMtfFile;
    std::string m_strCsvFile;
    std::ofstream m_out;
    CTDdl* m_pDdl = nullptr;
    CTData* m_pData = nullptr;
    std::vector<std::unique_ptr<_TDUMP_COLUMN>> m_columns;
};

} // namespace TSLY::Services::Database
