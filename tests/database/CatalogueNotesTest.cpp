// The notes are the installation's, not the catalogue's: the texts that the bundled catalogue
// names are there beside it, and a catalogue load leaves them as they are.
#include "database/CDField.h"
#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "database/CNoteList.h"
#include "database/CTXmlBase.h"
#include "database/ITableDb.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <set>

using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;

namespace {

// The note names that the information pages of the catalogue use.
std::set<std::string> NotesNamedByTheCatalogue(CDatabase* db) {
    std::set<std::string> names{"NTS_PRC_DATE", "NTS_PRC_STARTING"};
    for (const auto& row : *db->GetCompPtrList("TechnicalInformation")) {
        if (!row->GetValue("tid").empty())
            names.insert(row->GetValue("tid"));
        for (const char* list : {"linklst", "datalst"}) {
            const CDField* field = row->FindFieldValue(list);
            if (!field || !field->GetChildMap())
                continue;
            field->GetChildMap()->ForEach([&](const std::string&, const CDField::ChildList& children) {
                for (const auto& child : children)
                    if (!child->GetAttributeValue("desc").empty())
                        names.insert(child->GetAttributeValue("desc"));
            });
        }
    }
    return names;
}

TEST(CatalogueNotes, EveryNoteTheCatalogueNamesIsInstalled) {
    CatalogueTestEnv env;
    CNoteList::Destroy();
    CNoteList::GetInstance()->LoadNotes("English");
    ASSERT_TRUE(env.LoadDemo());
    CDatabase* db = CatalogueTestEnv::Db();
    const std::set<std::string> names = NotesNamedByTheCatalogue(db);
    EXPECT_GT(names.size(), 5u);
    for (const std::string& name : names) {
        std::string text;
        EXPECT_TRUE(CNoteList::GetInstance()->GetNote(name, text)) << name;
        EXPECT_FALSE(text.empty()) << name;
    }
    // The families of the catalogue tree have their information pages.
    const CMenuEntry* servers = dynamic_cast<const CMenuEntry*>(db->GetFirst()->GetChildList().front().get());
    int families = 0;
    for (const auto& child : servers->GetChildList()) {
        auto* folder = dynamic_cast<const CMenuEntry*>(child.get());
        if (!folder || !folder->GetTid() || folder->IsWithdrawn())
            continue;
        ++families;
        EXPECT_NE(db->FindTable("TechnicalInformation")->FindFirstByKey("pKey", *folder->GetTid()), nullptr)
            << *folder->GetTid();
    }
    EXPECT_EQ(families, 3);

    // Another country's catalogue does not touch the notes.
    std::string before;
    CNoteList::GetInstance()->GetNote("NTS_TI_VXR", before);
    ASSERT_TRUE(env.LoadDemo("CA"));
    std::string after;
    EXPECT_TRUE(CNoteList::GetInstance()->GetNote("NTS_TI_VXR", after));
    EXPECT_EQ(after, before);
    CNoteList::Destroy();
}

} // namespace
