#pragma once
// A small catalogue for the table tests: an installation folder in a temporary folder with
// the table grammar under Schemas/, the fixtures copied where a table names it, and the log
// written to a file the test can read.
#include "database/CTKey.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace TSLY::Test {

class TableTestEnv {
public:
    TableTestEnv() {
        ResetServices();
        std::filesystem::create_directories(root() / "Schemas");
        std::filesystem::create_directories(root() / "Settings"); // where its locks lie
        std::filesystem::copy_file(std::filesystem::path(SourceDir()) /
                                       "installation/Solutions/GeneralPurpose/Schemas/Table.xsd",
                                   root() / "Schemas/Table.xsd");
        TSLY::Platform::SetAppPath(root().string());
        // A registry of its own: no installation's settings (cipher keys among them) leak in.
        std::filesystem::create_directories(dir / "registry");
        setenv("TESSALY_REGISTRY_DIR", (dir / "registry").c_str(), 1);
        CBriselLog::GetInstance()->Open((dir / "test.log").string(), false);
        CBriselLog::GetInstance()->SetLevel(1);
        globalIndex.SetName("GlobalIndex");
        globalIndex.SetKeyField("gid");
        globalIndex.SetUnique(true);
        globalIndex.SetPrimary(true);
        globalIndex.CreateLock();
    }
    ~TableTestEnv() {
        // Singletons that read this catalogue's settings go with it.
        ResetServices();
        TSLY::Platform::SetAppPath("");
        unsetenv("TESSALY_REGISTRY_DIR");
    }

    std::filesystem::path root() const { return dir / "inst"; }

    // Copies a fixture of tests/data/database into the catalogue; returns its path.
    std::string Install(const std::string& fixture, const std::string& folder = "Database/common") const {
        const auto target = root() / folder / fixture;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(std::filesystem::path(TestDataDir()) / "database" / fixture, target,
                                   std::filesystem::copy_options::overwrite_existing);
        return target.string();
    }

    // Writes a table file of the given text into the catalogue; returns its path.
    std::string Write(const std::string& name, const std::string& content,
                      const std::string& folder = "Database/common") const {
        const auto target = root() / folder / name;
        WriteFile(target, content);
        return target.string();
    }

    // A grammar that accepts anything under a root of the given name, for files whose frame
    // the table grammar would refuse; returns the address a table file names it by.
    std::string LaxGrammar(const std::string& root) const {
        WriteFile(
            this->root() / ("Schemas/Lax-" + root + ".xsd"),
            "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <xs:element name=\"" +
                root +
                "\"><xs:complexType><xs:sequence>\n"
                "    <xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>\n"
                "  </xs:sequence><xs:anyAttribute processContents=\"skip\"/></xs:complexType></xs:element>\n"
                "</xs:schema>\n");
        return "../../Schemas/Lax-" + root + ".xsd";
    }

    std::string LogText() const { return ReadFile(dir / "test.log"); }
    bool Logged(const std::string& text) const { return LogText().find(text) != std::string::npos; }

    // The program starts the parser once at start-up; so does every test.
    TSLY::Platform::XercesScope parser;
    TempDir dir;
    TSLY::Services::Database::CTKey globalIndex;
};

// A table file in the usual frame: the grammar, the TABLE element and the given DDL and DATA.
inline std::string TableText(const std::string& name, const std::string& ddl, const std::string& data,
                             const std::string& grammar = "../../Schemas/Table.xsd") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"" +
           grammar + "\" id=\"X\" name=\"" + name + "\" template=\"\">\n" + ddl + "\n" + data +
           "\n</TABLE>\n";
}

} // namespace TSLY::Test
