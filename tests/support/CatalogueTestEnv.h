#pragma once
// A copy of the bundled installation with its settings, the parser started and the log in a
// file, for tests that load whole catalogues: the bundled one, or a small one written by the
// test into Solutions/Mini/ beside it (with the bundled grammars).
#include "database/CDatabase.h"
#include "domain/configurator/CCabler.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <filesystem>
#include <string>

namespace TSLY::Test {

class CatalogueTestEnv {
public:
    CatalogueTestEnv() {
        ResetServices();
        TSLY::Platform::SetAppPath(copy.path());
        CBriselLog::GetInstance()->Open((copy.dir / "test.log").string(), false);
        CBriselLog::GetInstance()->SetLevel(1);
        std::filesystem::create_directories(Mini());
        std::filesystem::copy(Demo() + "Schemas", Mini() + "Schemas",
                              std::filesystem::copy_options::recursive);
    }
    ~CatalogueTestEnv() {
        ResetServices();
        TSLY::Platform::SetAppPath("");
    }

    static TSLY::Services::Database::CDatabase* Db() {
        return TSLY::Services::Database::CDatabase::GetInstance();
    }

    std::string Demo() const { return copy.path() + "Solutions/GeneralPurpose/"; }
    std::string Mini() const { return copy.path() + "Solutions/Mini/"; }

    bool LoadDemo(const std::string& country = "US") const { return Db()->LoadDb(Demo(), "AM", country); }
    bool LoadMini(const std::string& country = "US") const { return Db()->LoadDb(Mini(), "AM", country); }

    // Writes a file of the small catalogue (path relative to its solution folder).
    void WriteMini(const std::string& relative, const std::string& content) const {
        WriteFile(Mini() + relative, content);
    }

    // The index of the small catalogue from its Table elements.
    void WriteIndex(const std::string& tables, const std::string& rootAttributes = "",
                    const std::string& grammar = "TableList.xsd") const {
        WriteMini("TableList.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<DATABASE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xsi:noNamespaceSchemaLocation=\"Schemas/" +
                                       grammar + "\"" + rootAttributes + ">\n" + tables + "</DATABASE>\n");
    }

    // A table file: its frame, fields, keys and rows. Table files in Database/<folder>/
    // name the grammar two folders up, family tables one.
    static std::string Table(const std::string& name, const std::string& rowClass, const std::string& ddl,
                             const std::string& rows,
                             const std::string& grammar = "../../Schemas/Table.xsd") {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:noNamespaceSchemaLocation=\"" +
               grammar + "\" id=\"X\" name=\"" + name + "\" template=\"" + rowClass +
               "\">\n<DDL type=\"base\">\n" + ddl + "\n</DDL>\n<DATA>\n" + rows + "\n</DATA>\n</TABLE>\n";
    }

    // A menu file for a country folder of the small catalogue.
    void WriteMenu(const std::string& country, const std::string& body,
                   const std::string& rootAttributes = "description=\"Mini\" iconIdx=\"0\" voltage=\"LV\"",
                   const std::string& grammar = "Menu.xsd") const {
        WriteMini("Database/" + country + "/Menu.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<DATABASE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xsi:noNamespaceSchemaLocation=\"../../Schemas/" +
                      grammar + "\" " + rootAttributes + ">\n" + body + "\n</DATABASE>\n");
    }

    // A grammar that takes any content under a root of the given name, for files that the
    // bundled grammars would refuse before the loader sees them; the name of its file.
    void WriteLaxGrammar(const std::string& file, const std::string& root) const {
        WriteMini(
            "Schemas/" + file,
            "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <xs:element name=\"" +
                root +
                "\"><xs:complexType><xs:sequence>\n"
                "    <xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>\n"
                "  </xs:sequence><xs:anyAttribute processContents=\"skip\"/></xs:complexType></xs:element>\n"
                "</xs:schema>\n");
    }

    std::string LogText() const { return ReadFile(copy.dir / "test.log"); }
    bool Logged(const std::string& text) const { return LogText().find(text) != std::string::npos; }

    InstallationCopy copy;
    TSLY::Platform::XercesScope parser;
};

} // namespace TSLY::Test
