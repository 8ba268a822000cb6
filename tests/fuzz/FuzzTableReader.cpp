// libFuzzer target: any bytes as a catalogue table file. The table reader must refuse what it
// cannot read with a logged failure, never crash, hang or exhaust memory; a table it reads is
// queried, written back and read again, and serves as the national and the sub part of a
// small shared table.
//
//   ./FuzzTableReader corpus-dir tests/data/database -max_total_time=60
//
// (the first folder receives the new inputs; the second gives well-formed tables to start from).
#include "database/CTComponent.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/CTXmlException.h"
#include "foundation/CBriselLog.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace TSLY::Services::Database;

namespace {

fs::path g_root;

void Write(const fs::path& file, const char* data, std::size_t size) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
}

const char kShared[] =
    "<?xml version=\"1.0\"?>\n<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"../../Schemas/Table.xsd\" id=\"S\" name=\"Shared\" "
    "template=\"CTComponent\">"
    "<DDL type=\"base\"><FIELD name=\"Id\" shortName=\"gid\" type=\"varchar\"/>"
    "<FIELD name=\"Height\" shortName=\"h\" type=\"float\" optional=\"true\"/>"
    "<KEY name=\"gid\" keyField=\"gid\" priority=\"primary\"/></DDL>"
    "<DATA><ROW><gid>A</gid><h>44.45</h></ROW><ROW type=\"parent\"><h>1</h><ROW><gid>B</gid></ROW></ROW>"
    "</DATA></TABLE>\n";

// Every value of every row through every read a caller may make.
void ReadAll(CTXmlDb& table) {
    const CTOwnedRows* rows = table.GetRows();
    if (!rows || !table.GetDdl())
        return;
    for (const auto& row : *rows) {
        CTXmlBase::ValueMap values(17);
        row->GetAllValues(values);
        for (const std::string& name : table.GetDdl()->GetFieldMap().Keys()) {
            try {
                (void)row->GetIntValue(name);
                (void)row->GetDoubleValue(name);
                (void)row->GetFloatValue(name);
            } catch (...) {
                // A field of another type: the typed reads raise their error.
            }
            (void)row->IsNumericValue(name);
            CTStringList list;
            row->GetListValues(name, list, true);
        }
        if (auto* component = dynamic_cast<CTComponent*>(row.get())) {
            // A table the reader took declares every number its template reads with a type the
            // read takes: these reads never raise.
            try {
                (void)component->GetImageWidthPixels();
                (void)component->GetImageHeightPixels();
                (void)component->GetHeightUnits();
                (void)component->GetWeight();
                (void)component->GetDepth();
                (void)component->GetMemoryOption();
                (void)component->GetIconIndex();
                (void)component->GetInternalStatus();
                (void)component->GetRackType();
            } catch (const CTXmlException&) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xercesc::XMLPlatformUtils::Initialize();
    g_root = fs::temp_directory_path() / ("tessaly-fuzz-table-" + std::to_string(getpid()));
    fs::create_directories(g_root / "Schemas");
    fs::copy_file(fs::path(TESSALY_SOURCE_DIR) / "installation/Solutions/GeneralPurpose/Schemas/Table.xsd",
                  g_root / "Schemas/Table.xsd", fs::copy_options::overwrite_existing);
    TSLY::Platform::SetAppPath(g_root.string() + "/");
    CBriselLog::GetInstance()->Open("/dev/null", false);
    CBriselLog::GetInstance()->SetLevel(1); // every log line is formatted too
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    const fs::path file = g_root / "Database/common/T.xml";
    Write(file, text, size);
    {
        CTXmlDb table;
        if (table.LoadDbFile(file.string())) {
            ReadAll(table);
            if (table.Commit() == 0) {
                CTXmlDb again;
                if (again.LoadDbFile(file.string()))
                    ReadAll(again);
            }
        }
    }
    // The same bytes as a national part, then as a sub part, of a shared table.
    const fs::path shared = g_root / "Database/common/S.xml";
    Write(shared, kShared, sizeof kShared - 1);
    for (int kind = 0; kind < 2; ++kind) {
        const fs::path partFile = g_root / (kind == 0 ? "Database/US/T.xml" : "Database/subcommon/T.xml");
        Write(partFile, text, size);
        auto part = std::make_unique<CTXmlDb>();
        part->SetLinkField("gid");
        part->SetSubIntr(kind == 1);
        if (!part->LoadDbFile(partFile.string()))
            continue;
        CTXmlDb main;
        bool loaded = false;
        if (kind == 0) {
            loaded = main.LoadWithNlsSource(shared.string(), part.get());
        } else {
            main.SetSubTable(part.get());
            loaded = main.LoadDbFile(shared.string());
        }
        part.reset();
        if (loaded) {
            ReadAll(main);
            (void)main.Reload();
            (void)main.Commit();
        }
    }
    return 0;
}
