// libFuzzer target: a whole small catalogue from any bytes. The input is cut at each line
// "--8<--" into the index (TableList.xml), a shared table, its national part, its sub part and
// the menu; a missing piece keeps a well-formed default. The load must succeed or fail with
// its reason logged, never crash; a loaded catalogue answers its queries, and a failed one
// leaves nothing behind.
//
//   ./FuzzCatalogueLoad corpus-dir tests/fuzz/catalogue-seeds -max_total_time=60
#include "database/CComponentEntry.h"
#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "database/CTBase.h"
#include "database/CTXmlDb.h"
#include "domain/configurator/CCabler.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace TSLY::Services::Database;

namespace {

// Both paths are set once at start-up and lie in a work folder named after the process id, so
// parallel runs do not overwrite each other.
fs::path g_installation;
fs::path g_solution;

// The order is a contract: piece i of the input, entry i of Defaults and path i here belong
// together.
const char* const kFiles[] = {"TableList.xml", "Database/common/Parts.xml", "Database/US/Parts.xml",
                              "Database/subcommon/Parts.xml", "Database/US/Menu.xml"};

// Fields and rows are inserted as raw XML, without escaping. The Id field and the primary key on
// gid are put in every table, so callers add just their own columns.
std::string Table(const std::string& grammar, const std::string& fields, const std::string& rows) {
    return "<?xml version=\"1.0\"?>\n<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:noNamespaceSchemaLocation=\"" +
           grammar + "\" id=\"P\" name=\"Parts\" template=\"CTComponent\"><DDL type=\"base\">" +
           "<FIELD name=\"Id\" shortName=\"gid\" type=\"varchar\"/>" + fields +
           "<KEY name=\"pKey\" keyField=\"gid\" priority=\"primary\"/></DDL><DATA>" + rows +
           "</DATA></TABLE>\n";
}

// The pieces fit together: A1 is in all three table parts and in the menu, A2 in the shared part
// alone. An input that changes one piece therefore still meets a consistent rest. The grammar
// paths are relative to each file's folder, hence "../../Schemas" from below Database.
std::vector<std::string> Defaults() {
    const std::string part = "<FIELD name=\"Pn\" shortName=\"pn\" type=\"varchar\" optional=\"true\"/>"
                             "<FIELD name=\"Desc\" shortName=\"desc\" type=\"varchar\" optional=\"true\"/>";
    return {
        "<?xml version=\"1.0\"?>\n<DATABASE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:noNamespaceSchemaLocation=\"Schemas/TableList.xsd\">"
        "<Table name=\"Parts.xml\" type=\"nls_sub\" linkField=\"gid\" "
        "globalIndexField=\"gid\"/></DATABASE>\n",
        Table("../../Schemas/Table.xsd", part, "<ROW><gid>A1</gid><pn>P1</pn></ROW><ROW><gid>A2</gid></ROW>"),
        Table("../../Schemas/Table.xsd", part, "<ROW><gid>A1</gid><desc>one</desc></ROW>"),
        Table("../../Schemas/Table.xsd", part, "<ROW><gid>A1</gid><desc>sub</desc></ROW>"),
        "<?xml version=\"1.0\"?>\n<DATABASE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:noNamespaceSchemaLocation=\"../../Schemas/Menu.xsd\" iconIdx=\"0\" voltage=\"LV\">"
        "<MENU displayText=\"P\" iconIdx=\"1\"><ENTRY_ID file=\"Parts\"><KEY v=\"A1\"/></ENTRY_ID></MENU>"
        "</DATABASE>\n",
    };
}

// Truncation keeps no tail of a longer earlier input, and the temporary stream closes at the end
// of the statement, so the file is complete before the load.
void Write(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

// Visits the tree with its own stack rather than by recursion, so a deeply nested menu does not
// use up the call stack. The node must not be null. Touching the template of each component entry
// is the point; the count is a by-product.
std::size_t CountNodes(const CBaseEntry* node) {
    std::size_t count = 0;
    std::vector<const CBaseEntry*> open{node};
    while (!open.empty()) {
        const CBaseEntry* at = open.back();
        open.pop_back();
        ++count;
        if (auto* folder = dynamic_cast<const CMenuEntry*>(at))
            for (const auto& child : folder->GetChildList())
                open.push_back(child.get());
        else if (auto* part = dynamic_cast<const CComponentEntry*>(at))
            (void)part->GetTemplate()->GetGlobalId();
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xercesc::XMLPlatformUtils::Initialize();
    const fs::path work = fs::temp_directory_path() / ("tessaly-fuzz-catalogue-" + std::to_string(getpid()));
    g_installation = work / "installation";
    fs::remove_all(work);
    fs::create_directories(work / "registry");
    fs::copy(fs::path(TESSALY_SOURCE_DIR) / "installation", g_installation, fs::copy_options::recursive);
    // The final 1 replaces a value inherited from the environment, so the run works on its own
    // registry folder.
    setenv("TESSALY_REGISTRY_DIR", (work / "registry").c_str(), 1);
    TSLY::Platform::SetAppPath(g_installation.string() + "/");
    g_solution = g_installation / "Solutions/Fuzz";
    fs::create_directories(g_solution);
    // The relative grammar paths in the five files resolve to this copy, so it must be in place
    // before the first input.
    fs::copy(g_installation / "Solutions/GeneralPurpose/Schemas", g_solution / "Schemas",
             fs::copy_options::recursive);
    CBriselLog::GetInstance()->Open("/dev/null", false);
    CBriselLog::GetInstance()->SetLevel(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> files = Defaults();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string cut = "\n--8<--\n";
    std::size_t start = 0;
    // For "\n--8<--\nX" the first piece is empty and keeps the default index. The search goes on
    // at 8, the length of the cut, and "X" replaces the shared table. A cut at the very end makes
    // start equal the size, where substr gives an empty piece. What follows a fifth cut is
    // ignored.
    for (std::size_t i = 0; i < files.size() && start <= input.size(); ++i) {
        const std::size_t end = input.find(cut, start);
        const std::string piece =
            input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty())
            files[i] = piece;
        if (end == std::string::npos)
            break;
        start = end + cut.size();
    }
    // Rewrites all five files, defaults included, so no piece of the previous input remains.
    for (std::size_t i = 0; i < files.size(); ++i)
        Write(g_solution / kFiles[i], files[i]);

    CDatabase* db = CDatabase::GetInstance();
    if (db->LoadDb(g_solution.string() + "/", "AM", "US")) {
        for (const auto& table : db->GetTableList()) {
            // Looks up every row by its key before the table is reloaded, so no row is held across
            // Reload. Results are dropped, as just a crash counts here.
            if (const CTOwnedRows* rows = table->GetRows())
                for (const auto& row : *rows)
                    (void)db->GetTemplateBase(row->GetValue("gid"));
            (void)table->Reload();
        }
        if (const CMenuEntry* root = db->GetFirst())
            (void)CountNodes(root);
    } else if (!db->GetTableList().empty() || db->GetGlobalIndex()->GetCount() != 0 || db->GetFirst()) {
        std::abort(); // a failed load left part of a catalogue behind
    }
    // Runs after failed loads as well, so that the next input starts with a new catalogue.
    CDatabase::Destroy();
    TSLY::Domain::Configurator::CCabler::Destroy();
    return 0;
}
