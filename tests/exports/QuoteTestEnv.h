#pragma once
// A loaded demo catalogue, a signed-in user who sees the list, reseller and adjusted prices, an
// active document showing the list and adjusted prices, and a cart to fill with hand-made parts.
#include "component/ComponentTestEnv.h"
#include "database/CTComponent.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponent.h"
#include "domain/component/CComponentPool.h"
#include "domain/configurator/CShoppingArea.h"
#include "platform/LocalClock.h"
#include "pricing/CPriceList.h"
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"
#include "support/CatalogueTestEnv.h"
#include "support/InMemoryRows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Test {

// The command's standard output; false when it did not end with status 0.
inline bool RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        output.append(buffer.data(), n);
    return ::pclose(pipe) == 0;
}

// A path for a shell command line; the tests' own temporary paths hold no quote.
inline std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// One part of a workbook (a zip), as text; empty when it cannot be read.
inline std::string WorkbookPart(const std::string& workbook, const std::string& part) {
    std::string xml;
    if (RunCommand("unzip -p " + Quoted(workbook) + " " + part + " 2>/dev/null", xml) && !xml.empty())
        return xml;
    RunCommand("python3 -c \"import sys, zipfile; "
               "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())\" " +
                   Quoted(workbook) + " " + part,
               xml);
    return xml;
}

class QuoteTest : public ::testing::Test {
protected:
    using CComponent = TSLY::Domain::Component::CComponent;
    using CShoppingArea = TSLY::Domain::Shopping::CShoppingArea;

    // Runs before the catalogue loads: a test may change the installation copy.
    virtual void PrepareInstallation(CatalogueTestEnv& /*environment*/) {}

    void SetUp() override {
        ResetModel();
        env = std::make_unique<CatalogueTestEnv>();
        PrepareInstallation(*env);
        ASSERT_TRUE(env->LoadDemo("US"));
        TSLY::Services::Security::CSecurity::GetInstance()->SetUserLevel(1);
        TSLY::Services::Security::CSecurityCtr::GetInstance()->LoadPriceColumns();
        rows.Declare("gid", "varchar");
        doc = std::make_unique<CBriselDoc>();
        CBriselDoc::SetActiveDocument(doc.get());
        doc->SetPriceFormat(TSLY::Domain::Shopping::PA | TSLY::Domain::Shopping::PADJ);
        // Made after the document, so that the pool files parts here.
        cart = std::make_unique<CShoppingArea>();
        TSLY::Platform::SetLocalToday(TSLY::Platform::LocalDay{2026, 3, 5});
    }
    void TearDown() override {
        TSLY::Platform::SetLocalToday(std::nullopt);
        parts.clear();
        cart.reset();
        CBriselDoc::SetActiveDocument(nullptr);
        doc.reset();
        ResetModel();
        env.reset();
    }
    static void ResetModel() {
        CBriselDoc::SetActiveDocument(nullptr);
        TSLY::Domain::Component::CGarbageCollector::DestroyInstance();
        TSLY::Domain::Component::CComponentPool::DestroyInstance();
        TSLY::Domain::Component::CModeFactory::DestroyInstance();
        TSLY::Domain::Component::CComponentFactory::DestroyInstance();
        TSLY::Domain::Configurator::CFinder::DestroyInstance();
        TSLY::Services::Persistent::CClipboardManager::Destroy();
    }

    struct PartSpec {
        std::string gid;
        std::string description;
        std::string partNumber;
        std::map<int, double> prices;
        int externalStatus = 0;
    };
    // A part filed in the cart's selected group.
    CComponent* Part(const PartSpec& spec) {
        auto part = std::make_unique<CComponent>();
        if (!templates.contains(spec.gid))
            templates[spec.gid] =
                rows.Make<TSLY::Services::Database::CTComponent>({{"gid", spec.gid.c_str()}});
        part->SetTemplate(templates[spec.gid]);
        part->SetDescription(spec.description);
        part->SetPartNumber(spec.partNumber);
        for (const auto& [type, value] : spec.prices)
            part->SetPrice(type, value);
        part->SetExternalStatus(spec.externalStatus);
        parts.push_back(std::move(part));
        TSLY::Domain::Component::CComponentPool::GetInstance()->AddToShoppingArea(parts.back().get());
        return parts.back().get();
    }

    // Two groups: equal and unequal prices of one key, a key in both groups, a part the customer
    // already has, a withdrawn part, a hidden price and texts with a comma and quotes.
    void FillCart() {
        using namespace TSLY::Domain::Shopping;
        cart->SetSelectedGroupName("Rack 1, main room");
        const PartSpec server{"G-SRV", "Server 2U, \"rack\" model", "SRV-2U", {{PA, 12345.67}}};
        Part(server);
        Part(server);
        Part({"G-PDU", "Power strip", "PDU-8", {{PA, 80}}, 2});
        Part({"G-OLD", "Tape drive", "TAPE-1", {{PA, PRICE_WITHDRAWN}}});
        Part({"G-KVM", "Caf\xC3\xA9 console switch", "KVM-16", {{PA, PRICE_NOT_VISIBLE}}});
        cart->CreateGroup();
        Part(server);
        Part({"G-DSK", "Disk 2 TB", "DSK-2T", {{PA, 100}}});
        Part({"G-DSK", "Disk 2 TB", "DSK-2T", {{PA, 120}}});
        Part({"G-MEM", "Memory 64 GB", "MEM-64-LONGNAME", {{PA, 999.5}}});
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    // Changes the price-column row of a type in the demo catalogue's US folder before it loads:
    // replaces a text inside it, or with an empty from moves the row to the head of the table.
    static void EditPriceColumn(CatalogueTestEnv& environment, const std::string& type,
                                const std::string& from, const std::string& to) {
        const std::string path = environment.Demo() + "Database/US/PDesc.xml";
        std::string text = ReadFile(path);
        const auto at = text.find("<type>" + type + "</type>");
        ASSERT_NE(at, std::string::npos) << type;
        const auto begin = text.rfind("    <ROW>", at);
        const auto end = text.find("</ROW>\n", at) + 7;
        std::string row = text.substr(begin, end - begin);
        text.erase(begin, end - begin);
        if (from.empty()) {
            text.insert(text.find("  <DATA>\n") + 9, row);
        } else {
            const auto inside = row.find(from);
            ASSERT_NE(inside, std::string::npos) << from;
            row.replace(inside, from.size(), to);
            text.insert(begin, row);
        }
        WriteFile(path, text);
    }

    std::unique_ptr<CatalogueTestEnv> env;
    InMemoryRows rows;
    std::map<std::string, TSLY::Services::Database::CTComponent*> templates;
    std::unique_ptr<CBriselDoc> doc;
    std::unique_ptr<CShoppingArea> cart;
    std::vector<std::unique_ptr<CComponent>> parts;
    TempDir folder;
};

} // namespace TSLY::Test
