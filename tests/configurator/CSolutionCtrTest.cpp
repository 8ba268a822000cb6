// The solution profile: which entries the solution's settings add to and remove from menus,
// which interface elements, modes and areas it offers, and what it answers when the settings
// say nothing.
#include "domain/configurator/CSolutionCtr.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/ISolutionMenu.h"
#include "foundation/CIni.h"
#include "platform/XercesScope.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Domain::Configurator::CSolutionCtr;
using TSLY::Domain::Configurator::ISolutionMenu;
using TSLY::Services::INIManager::CIni;

namespace {

// A menu of named entries; a popup entry holds its own menu.
class FakeMenu : public ISolutionMenu {
public:
    // Command 0 marks an entry without a command and a null popup a plain entry; the entry owns
    // its popup.
    struct Entry {
        std::string text;
        int command = 0;
        std::unique_ptr<FakeMenu> popup;
    };
    FakeMenu() = default;
    FakeMenu(std::initializer_list<const char*> texts) {
        for (const char* text : texts)
            entries.push_back({text, 0, nullptr});
    }
    // Returns the new popup so that calls can be chained or the popup filled later. It lives on
    // the heap behind a unique_ptr, so the reference stays good when `entries` grows and its
    // elements move.
    FakeMenu& AddPopup(const std::string& text, std::initializer_list<const char*> texts) {
        entries.push_back({text, 0, std::make_unique<FakeMenu>(texts)});
        return *entries.back().popup;
    }
    int GetItemCount() const override { return static_cast<int>(entries.size()); }
    std::string GetItemText(int position) const override { return entries[position].text; }
    ISolutionMenu* GetSubMenu(int position) override { return entries[position].popup.get(); }
    void InsertItem(int position, int commandId, const std::string& text) override {
        entries.insert(entries.begin() + position, Entry{text, commandId, nullptr});
    }
    ISolutionMenu* InsertSubMenu(int position, const std::string& text) override {
        // The caller gets a plain pointer to fill the new popup; the entry keeps ownership, so
        // removing the entry ends the popup too.
        auto it = entries.insert(entries.begin() + position, Entry{text, 0, std::make_unique<FakeMenu>()});
        return it->popup.get();
    }
    void RemoveItem(int position) override { entries.erase(entries.begin() + position); }
    // Counts per menu object, so a redraw of a popup does not show in the bar's count.
    void Redraw() override { ++redraws; }
    // "text" or "text=command", popups as "text[...]".
    std::string Dump() const {
        // An entry with empty text between others still gets its comma, as in "&Country,,C&ustomer
        // Information", and popups are dumped recursively, so one string compares order, commands
        // and nesting.
        std::string out;
        for (const Entry& entry : entries) {
            if (!out.empty())
                out += ",";
            out += entry.text;
            if (entry.command)
                out += "=" + std::to_string(entry.command);
            if (entry.popup)
                out += "[" + entry.popup->Dump() + "]";
        }
        return out;
    }
    std::vector<Entry> entries;
    int redraws = 0;
};

// What the profile needs from a document: a configuration with its suite and floor, and an
// unconfigured area. The tests compare the profile's answers with the pointers held here; the
// other answers are fixed stubs.
class Document : public TSLY::Domain::Component::IModelContext {
public:
    CConfiguration* GetConfiguration() const override { return configuration.get(); }
    TSLY::Domain::Configurator::CRackPreferencesDlg* GetRackPreferencesDlg() const override {
        return nullptr;
    }
    TSLY::Domain::Component::CUnConfigured* GetUnConfigured() const override { return unconfigured.get(); }
    void AttachUnConfigured(bool) override {}
    int GetAdjustmentBaseType() const override { return 1; }
    std::unique_ptr<CConfiguration> configuration = std::make_unique<CConfiguration>("Suite 1");
    std::unique_ptr<TSLY::Domain::Component::CUnConfigured> unconfigured =
        std::make_unique<TSLY::Domain::Component::CUnConfigured>(nullptr);
};

// Runs the profile on a copy of the installation, so that a test can rewrite the settings file.
// The profile is a singleton, and `profile` points at the instance fetched after the last reset.
class SolutionProfileTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The singletons go before the fixture's members, that is, before the copy whose files
        // they read.
        CSolutionCtr::Destroy();
        CIni::Destroy();
    }
    // The settings of the copy hold the given solution entries and current solution.
    void Settings(const std::string& current, const std::string& solutions) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the settings are read again.
        std::ofstream(copy.path() + "Settings/Ini/solution_ini.xml", std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOLUTION_INI>\n"
               "  <INI_INFO FILE_NAME=\"solution_ini\" RO=\"false\"/>\n  <CURRENT_SOLUTION V=\""
            << current << "\"/>\n"
            << solutions << "</SOLUTION_INI>\n";
        // Both singletons go: the settings so that the new file is read, the profile so that
        // nothing of the previous solution stays. The pointer is therefore fetched anew, and a
        // test has to call SetDocument again after each call of Settings.
        CIni::Destroy();
        CSolutionCtr::Destroy();
        profile = CSolutionCtr::GetInstance();
        profile->Reload();
    }
    TSLY::Platform::XercesScope parser;
    TSLY::Test::InstallationCopy copy;
    CSolutionCtr* profile = nullptr;
};

TEST_F(SolutionProfileTest, TheDemoSolutionOffersBothModesTheSuiteAndTheFloor) {
    CIni::Destroy();
    profile = CSolutionCtr::GetInstance();
    profile->Reload();
    EXPECT_EQ(profile->GetDefaultApplicationMode(), 2);
    EXPECT_TRUE(profile->IsApplicationModeSupported(1));
    EXPECT_TRUE(profile->IsApplicationModeSupported(2));
    EXPECT_TRUE(profile->IsConfigAreaSupported(0));
    EXPECT_TRUE(profile->IsConfigAreaSupported(1));
    EXPECT_FALSE(profile->IsConfigAreaSupported(2));
    for (int element = 0; element <= 5; ++element)
        EXPECT_TRUE(profile->IsValidUIElement(element)) << element;

    FakeMenu bar;
    bar.AddPopup("&Configuration", {"&Country", "", "C&ustomer Information", "", "&Status on Add"});
    profile->UpdateMenus(bar);
    profile->UpdateMenus(bar); // nothing twice
    EXPECT_EQ(bar.Dump(), "&Configuration[&Country,,C&ustomer Information,&Wizard...=32925,,&Status on Add]");

    Document document;
    profile->SetDocument(&document);
    EXPECT_EQ(profile->GetDefaultConfigArea(), document.configuration->GetSuite());
}

TEST_F(SolutionProfileTest, MissingEntriesGiveTheDefaultsAndAnUnknownSolutionTheFirstEntry) {
    // Element 3 is off, element 4 has its flag in capitals and element 5 is not listed. The
    // default mode is not a number, and the default area 1 is not among the listed areas.
    const std::string first = "  <SOLUTION V=\"First\">\n"
                              "    <UI_ELEMENTS_INFO><ELEMENT ELEMENT_ID=\"3\" ENABLED=\"false\"/>"
                              "<ELEMENT ELEMENT_ID=\"4\" ENABLED=\"TRUE\"/></UI_ELEMENTS_INFO>\n"
                              "    <APPLICATION_MODES DEFAULT=\"x\"><MODE V=\"1\"/></APPLICATION_MODES>\n"
                              "    <CONFIG_AREAS DEFAULT=\"1\"><CONFIG_AREA V=\"2\"/></CONFIG_AREAS>\n"
                              "  </SOLUTION>\n";
    const std::string bare = "  <SOLUTION V=\"Bare\"/>\n";
    Document document;

    Settings("nowhere", first + bare);
    profile->SetDocument(&document);
    EXPECT_FALSE(profile->IsValidUIElement(3));
    EXPECT_FALSE(profile->IsValidUIElement(4)); // "true" only as written
    EXPECT_TRUE(profile->IsValidUIElement(5));  // not listed
    EXPECT_TRUE(profile->IsApplicationModeSupported(1));
    EXPECT_FALSE(profile->IsApplicationModeSupported(2));
    EXPECT_EQ(profile->GetDefaultApplicationMode(), 0); // no number
    EXPECT_TRUE(profile->IsConfigAreaSupported(2));
    // The default area is not checked against the list: 1 gives the floor although 2 is the area
    // listed.
    EXPECT_EQ(profile->GetDefaultConfigArea(), document.configuration->GetFloor());

    // The name is matched without regard to case. Had BARE matched nothing, the first entry would
    // have been used and element 3 would be off.
    Settings("BARE", first + bare);
    profile->SetDocument(&document);
    EXPECT_TRUE(profile->IsValidUIElement(3));
    EXPECT_FALSE(profile->IsApplicationModeSupported(1));
    EXPECT_EQ(profile->GetDefaultApplicationMode(), 0);
    // The bare entry lists no areas, so not even the suite counts as supported, yet the suite is
    // still the default answer.
    EXPECT_FALSE(profile->IsConfigAreaSupported(0));
    EXPECT_EQ(profile->GetDefaultConfigArea(), document.configuration->GetSuite());
    EXPECT_TRUE(profile->GetMenuRecords().empty());

    // Default 2 gives the unconfigured area; 3 names no area and gives null.
    Settings("first", "  <SOLUTION V=\"First\"><CONFIG_AREAS DEFAULT=\"2\"/></SOLUTION>\n");
    profile->SetDocument(&document);
    EXPECT_EQ(profile->GetDefaultConfigArea(), document.unconfigured.get());
    Settings("first", "  <SOLUTION V=\"First\"><CONFIG_AREAS DEFAULT=\"3\"/></SOLUTION>\n");
    profile->SetDocument(&document);
    EXPECT_EQ(profile->GetDefaultConfigArea(), nullptr);
}

TEST_F(SolutionProfileTest, MenuRecordsInsertAndRemoveByTextAndLocation) {
    // The first record finds Tools despite its lower case. Lost names a neighbour that does not
    // exist and is left out, TWO is already there as Two, and Off is disabled and absent anyway.
    // The last record carries id 192 and must not reach the bar, whose records have 129.
    Settings("S", R"(  <SOLUTION V="S"><MENU_SETTINGS_INFO>
    <MENU TYPE="item_container" DESC="tools" MENU_ID="129" ENABLED="true">
      <MENU_ITEM ENABLED="true" DESC="Added" MENU_ID="501"><ITEM_LOCATION SUB_MENU="one"/></MENU_ITEM>
      <MENU_ITEM ENABLED="true" DESC="Lost" MENU_ID="502"><ITEM_LOCATION SUB_MENU="nowhere"/></MENU_ITEM>
      <MENU_ITEM ENABLED="true" DESC="TWO" MENU_ID="503"><ITEM_LOCATION SUB_MENU="One"/></MENU_ITEM>
      <MENU_ITEM ENABLED="false" DESC="Off" MENU_ID="504"><ITEM_LOCATION SUB_MENU="One"/></MENU_ITEM>
    </MENU>
    <MENU TYPE="Item_Container" DESC="Tools" MENU_ID="129" ENABLED="true">
      <MENU_ITEM ENABLED="true" DESC="Ignored" MENU_ID="505"><ITEM_LOCATION SUB_MENU="One"/></MENU_ITEM>
    </MENU>
    <MENU TYPE="item_container" DESC="Edit" MENU_ID="129" ENABLED="false">
      <MENU_ITEM ENABLED="false" DESC="Cut" MENU_ID="0"/>
      <MENU_ITEM ENABLED="true" DESC="Copy" MENU_ID="0"/>
    </MENU>
    <MENU TYPE="menu_container" DESC="View" MENU_ID="129" ENABLED="true">
      <SUB_MENU CREATE="false" ENABLED="true" DESC="Toolbars">
        <SUB_MENU_ITEM ENABLED="true" DESC="Extra" MENU_ID="601"><ITEM_LOCATION SUB_MENU="Standard"/></SUB_MENU_ITEM>
        <SUB_MENU_ITEM ENABLED="true" DESC="First" MENU_ID="602"/>
      </SUB_MENU>
    </MENU>
    <MENU TYPE="menu_container" DESC="Tools" MENU_ID="129" ENABLED="true">
      <SUB_MENU CREATE="true" ENABLED="true" DESC="Reports">
        <SUB_MENU_LOCATION SUB_MENU="Two"/>
        <SUB_MENU_ITEM ENABLED="true" DESC="Summary" MENU_ID="701"/>
      </SUB_MENU>
    </MENU>
    <MENU TYPE="menu_container" DESC="Window" MENU_ID="129" ENABLED="false">
      <SUB_MENU CREATE="false" ENABLED="false" DESC="Arrange">
        <SUB_MENU_ITEM ENABLED="true" DESC="Tile" MENU_ID="0"/>
      </SUB_MENU>
      <SUB_MENU CREATE="false" ENABLED="true" DESC="Layout">
        <SUB_MENU_ITEM ENABLED="true" DESC="Grid" MENU_ID="0"/>
      </SUB_MENU>
    </MENU>
    <MENU TYPE="item_container" DESC="-" MENU_ID="192" ENABLED="true">
      <MENU_ITEM ENABLED="true" DESC="Context" MENU_ID="801"><ITEM_LOCATION SUB_MENU="Help"/></MENU_ITEM>
    </MENU>
  </MENU_SETTINGS_INFO></SOLUTION>
)");
    FakeMenu bar;
    bar.AddPopup("Tools", {"One", "Two"});
    bar.AddPopup("Edit", {"Cut", "Copy"});
    bar.AddPopup("View", {"Catalog"}).AddPopup("Toolbars", {"Standard"});
    FakeMenu& window = bar.AddPopup("Window", {});
    window.AddPopup("Arrange", {"Tile", "Cascade"});
    window.AddPopup("Layout", {"Grid", "List"});
    profile->UpdateMenus(bar);
    // In Tools, Added follows One and the created Reports follows Two. In the disabled Edit record
    // the disabled Cut goes and the enabled Copy stays. In the disabled Window record the disabled
    // Arrange goes whole, while the enabled Layout stays and loses its listed Grid. In Toolbars,
    // First has no location and ends up second, ahead of Extra, which was placed behind Standard.
    EXPECT_EQ(bar.Dump(), "Tools[One,Added=501,Two,Reports[Summary=701]],Edit[Copy],"
                          "View[Catalog,Toolbars[Standard,First=602,Extra=601]],Window[Layout[List]]");
    EXPECT_EQ(bar.redraws, 2);
    // The second run must recognise the entries inserted by the first one and leave the bar as it
    // is.
    const std::string once = bar.Dump();
    profile->UpdateMenus(bar);
    EXPECT_EQ(bar.Dump(), once);

    FakeMenu context{"Help"};
    // No record has id 128, so the menu stays untouched; 192 adds Context behind Help.
    profile->CustomizeMenu(context, 128);
    EXPECT_EQ(context.Dump(), "Help");
    profile->CustomizeMenu(context, 192);
    EXPECT_EQ(context.Dump(), "Help,Context=801");
    // Without a Help entry there is no place for Context, so nothing is added.
    FakeMenu empty;
    profile->CustomizeMenu(empty, 192);
    EXPECT_EQ(empty.Dump(), "");
}

} // namespace
