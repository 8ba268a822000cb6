/*
 * Builds and runs the paged window in which one server is configured. Configure creates the model,
 * ties widgets and controllers to it, lets CreateTabs choose the pages from the server's slots and
 * its compatible parts, and then waits in the modal window. The page builders return a widget and
 * controller pair, empty when the page widget could not be made, and AddPage ignores incomplete
 * pairs. The arena owns the objects, so the raw pointers passed around here are borrowed from it.
 * Cancel undoes the work through the model and the checkpoint, while a restart runs a second
 * ContainerCtr on another server.
 */
#include "wizard/ContainerCtr.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CMessageList.h"
#include "platform/UserMessages.h"
#include "wizard/ConfigModel.h"
#include "wizard/Utility.h"

namespace TSLY::Wizard {

namespace E = MVCEvent;
using S = SectionType;

// Takes ownership from the factory's pointer and keeps the widget in m_objects; the caller gets a
// borrowed pointer that must not be deleted. Null means that there is no factory or that it made
// no widget, so callers have to check before using the result.
WizardWidget* WizardArena::Widget(const WidgetSpec& spec) {
    IWizardWidgetFactory* factory = GetWizardWidgetFactory();
    if (!factory)
        return nullptr;
    std::shared_ptr<WizardWidget> widget(factory->Create(spec).release());
    if (!widget)
        return nullptr;
    m_objects.push_back(widget);
    return widget.get();
}

// Removes from the back, so that later objects, such as controllers, are released before the
// widgets and models made ahead of them. A plain clear would not promise that order.
void WizardArena::Clear() {
    while (!m_objects.empty())
        m_objects.pop_back();
}

void ReportRefusedDrop(const std::string& description, bool rulesToldWhy) {
    // A second box would only repeat the refusal.
    if (rulesToldWhy)
        return;
    std::vector<std::string> arguments{description};
    std::string text;
    CMessageList::GetInstance()->GetMessage("ERR_MSG_WIZARD_NOT_PLACED", arguments, text);
    TSLY::Platform::UserMessages().Show(TSLY::Platform::MessageKind::Error, "Configuration Wizard", text);
}

ContainerCtr::ContainerCtr() {
    RegisterHandler(E::CANCEL, [this](IMVCComponent*, MVCArgs&) { Cancel(); });
    // A restart begins again from the server's template, without the parts chosen so far, while
    // the copy variant below starts from a clone of the current server.
    RegisterHandler(E::RESTART_WIZARD, [this](IMVCComponent*, MVCArgs&) {
        IComponent* server = m_pConfigModel ? m_pConfigModel->GetConfigComponent() : nullptr;
        if (!server || !server->GetTemplate())
            return;
        ConfigureAnother(TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
            server->GetTemplate(), true, 1, nullptr));
    });
    RegisterHandler(E::RESTART_COPY_WIZARD, [this](IMVCComponent*, MVCArgs&) {
        IComponent* server = m_pConfigModel ? m_pConfigModel->GetConfigComponent() : nullptr;
        if (server)
            ConfigureAnother(server->Clone(1));
    });
}

// Places a further server and runs its wizard to the end before returning. The component is handed
// over by the caller: it is either dropped into the unconfigured area or, when refused, deleted
// here. Result 7 is the locator's success.
void ContainerCtr::ConfigureAnother(IComponent* component) {
    CBriselDoc* document = Utility::GetDoc();
    if (!component || !document)
        return;
    const unsigned long shownBefore = TSLY::Platform::ShownMessageCount();
    const int result = TSLY::Domain::Configurator::CLocator::GetInstance()->DropComponent(
        nullptr, component, document->GetUnConfigured(), nullptr, &kUnconfiguredModes);
    if (result != 7) {
        const bool told = TSLY::Platform::ShownMessageCount() != shownBefore;
        // The wizard window has closed itself for the restart: without a word, the refusal
        // would look as if the button had done nothing.
        const std::string description = component->GetDescription();
        // The description is copied before this deletion because the message still needs it.
        document->DeleteComponent(component);
        ReportRefusedDrop(description, told);
        return;
    }
    // This controller has no parent, so its Configure takes a checkpoint covering only the new
    // server's run. Configure returns once the window is closed, and only then can the controller
    // be destroyed.
    ContainerCtr next;
    next.Configure(component);
    next.Destroy();
}

// The added parts are removed before the checkpoint is restored, so that the removal cannot mark
// the restored document as changed. Under a parent m_checkpoint is empty; the CANCEL passed
// upwards then lets the selection controller delete the server and do its own restoring.
void ContainerCtr::Cancel() {
    m_bCancelled = true;
    if (m_pConfigModel)
        m_pConfigModel->DeleteAllAddedComponents();
    if (m_checkpoint)
        m_checkpoint->Restore();
    MVCArgs args;
    DelegateToParent(E::CANCEL, this, args);
}

void ContainerCtr::Destroy() {
    if (m_pConfigModel)
        m_pConfigModel->Destroy();
    AbstractController::Destroy();
}

// Needs a component and a widget factory, and does nothing without them. Only a controller without
// a parent takes a checkpoint, as under the selection window that window's controller already
// holds one. SetPriceType has to be called beforehand to have an effect on the model.
void ContainerCtr::Configure(IComponent* component) {
    CBriselDoc* document = Utility::GetDoc();
    if (!component || !GetWizardWidgetFactory())
        return;
    // Before the model touches the server (its storage flags) or the cart (its group).
    if (!GetParent())
        m_checkpoint.emplace(document, component);
    m_pConfigModel = m_arena.Make<ConfigModel>();
    m_pConfigModel->SetConfigComponent(component);
    m_pConfigModel->SetPriceType(m_priceType);
    // Selects the cart group that holds this server, found by its run-time id. A server without a
    // group leaves the selection as it is.
    if (document && document->GetShoppingArea())
        if (auto* group = document->GetShoppingArea()->FindGroup(component->GetRunTimeID()))
            document->GetShoppingArea()->SetSelectedGroup(group);

    auto* messageBox = m_arena.Widget({WidgetKind::MessageBox});
    auto* messageCtr = m_arena.Make<MessageCtr>();
    MVC(m_pConfigModel, messageBox, messageCtr);
    // The controllers form a chain: this one, then MessageBox, Wizard, WizardTabCtr and the pages.
    // An event that a page delegates to its parent climbs the same way back, so the message box
    // sits between the wizard window and this controller.
    AddChild("MessageBox", messageCtr);

    auto* window = m_arena.Widget({WidgetKind::Wizard, "", S::ALL, 0, component});
    if (!window)
        return;
    std::string caption, date;
    TSLY::Services::Database::CDatabase::GetInstance()->GetPriceDateFile(caption, date);
    window->SetBanner(component->GetDescription(), caption + " " + date);
    auto* wizardCtr = m_arena.Make<WizardCtr>();
    MVC(m_pConfigModel, window, wizardCtr);
    messageCtr->AddChild("Wizard", wizardCtr);
    auto* tabControl = m_arena.Widget({WidgetKind::TabControl});
    auto* tabCtr = m_arena.Make<TabControlCtr>();
    MVC(m_pConfigModel, tabControl, tabCtr);
    wizardCtr->AddChild("WizardTabCtr", tabCtr);

    const Page tabs{tabControl, tabCtr};
    CreateTabs(tabs, m_pConfigModel, component);
    // CreateTabs adds Summary regardless of the server, so a server with nothing to choose ends up
    // with that page alone. Next and Back would then lead nowhere.
    if (tabControl && tabControl->GetPageCount() == 1 && tabControl->GetPage(0)->GetName() == "Summary") {
        window->HideButton(ButtonTypes::NEXT_BUTTON);
        window->HideButton(ButtonTypes::BACK_BUTTON);
    }
    window->SetContentPanel(tabControl);
    window->ShowModal();
    // The window has closed, by a cancel that already restored the checkpoint or by a normal end
    // whose changes stay. Either way it has served its purpose.
    m_checkpoint.reset();
}

// Accepts empty pairs on both sides, so callers need not test what a page builder returned. If a
// group page could not be built, the pages meant for it are skipped here as well.
void ContainerCtr::AddPage(const Page& tabs, const std::string& childName, const Page& page) {
    if (!page.widget || !page.controller || !tabs.widget || !tabs.controller)
        return;
    tabs.controller->AddChild(childName, page.controller);
    tabs.widget->AddPage(page.widget);
}

// Builds the layout shared by the part-list pages: installed info on top, the selector below it
// and a text box at the bottom, each with its own controller under the page's controller. The
// selector starts at row 5 and takes 28 rows, so the text box starts at row 33.
ContainerCtr::Page ContainerCtr::CreateStandardPage(ConfigModel* model, const std::string& caption,
                                                    SectionType section, const std::string& infoTitle,
                                                    int infoWidth, bool hideCopy, bool hideConfigure,
                                                    IComponent* installedView) {
    auto* page = m_arena.Widget({WidgetKind::TabPage, caption, section});
    if (!page)
        return {};
    auto* pageCtr = m_arena.Make<SectionCtr>(section);
    MVC(model, page, pageCtr);

    auto* info = m_arena.Widget({WidgetKind::InstalledInfo, infoTitle, section});
    auto* infoCtr = m_arena.Make<InstalledInfoCtr>(section);
    MVC(model, info, infoCtr);
    page->PlaceItem(info, 1, 1, infoWidth, 5, true);

    auto* selector = m_arena.Widget({WidgetKind::Selector, "", section});
    if (selector) {
        if (hideCopy)
            selector->HideButton(ButtonTypes::COPY_BUTTON);
        if (hideConfigure)
            selector->HideButton(ButtonTypes::CONFIGURE_BUTTON);
        // Set only for the Main page of a compound server, which passes the server itself; the
        // other pages leave it null.
        if (installedView)
            selector->SetInstalledView(installedView);
    }
    auto* selectorCtr = m_arena.Make<SelectorCtr>(section);
    MVC(model, selector, selectorCtr);
    page->PlaceItem(selector, 5, 1, 10, 28, true);

    auto* text = m_arena.Widget({WidgetKind::TextBox, "", section});
    auto* textCtr = m_arena.Make<AddInfoCtr>(section);
    MVC(model, text, textCtr);
    page->PlaceItem(text, 33, 1, 10, 8, true);

    pageCtr->AddChild("MVCInstalledInfo", infoCtr);
    pageCtr->AddChild("MVCSelector", selectorCtr);
    pageCtr->AddChild("MVCAddInfo", textCtr);
    return {page, pageCtr};
}

ContainerCtr::Page ContainerCtr::CreateFrontRearTab(ConfigModel* model, IComponent* server) {
    auto* page = m_arena.Widget({WidgetKind::TabPage, "Front, Rear View", S::FRONT_REAR});
    if (!page)
        return {};
    auto* pageCtr = m_arena.Make<SectionCtr>(S::FRONT_REAR);
    MVC(model, page, pageCtr);
    auto* front = m_arena.Widget({WidgetKind::ComponentBitmap, "", S::FRONT_REAR, 0, server});
    auto* rear = m_arena.Widget({WidgetKind::ComponentBitmap, "", S::FRONT_REAR, 1, server});
    page->PlaceItem(front, 6, 1, 5, 27, true);
    page->PlaceItem(rear, 6, 6, 5, 27, true);
    auto* selectorCtr = m_arena.Make<SelectorCtr>(S::FRONT_REAR);
    // One controller serves both pictures. The front is bound with the model as usual and the rear
    // is added as a second widget. The two stand side by side: the front takes columns 1 to 5 and
    // the rear starts at column 6.
    MVC triad(model, front, selectorCtr);
    triad.AddWidget(rear);
    pageCtr->AddChild("MVCSelector", selectorCtr);
    return {page, pageCtr};
}

// Takes no server, unlike the front and rear page: the summary widget has only the model to draw
// its content from.
ContainerCtr::Page ContainerCtr::CreateSummaryTab(ConfigModel* model) {
    auto* page = m_arena.Widget({WidgetKind::TabPage, "Summary", S::SUMMARY});
    if (!page)
        return {};
    auto* pageCtr = m_arena.Make<SectionCtr>(S::SUMMARY);
    MVC(model, page, pageCtr);
    auto* summary = m_arena.Widget({WidgetKind::Summary, "", S::SUMMARY});
    auto* summaryCtr = m_arena.Make<SummaryCtr>();
    MVC(model, summary, summaryCtr);
    page->PlaceItem(summary, 1, 1, 10, 40, true);
    pageCtr->AddChild("MVCSummary", summaryCtr);
    return {page, pageCtr};
}

// Adds a page that contains a tab control of its own and returns that inner control, not the page,
// so that the caller can use the result as the target of further AddPage calls. The page itself is
// already in the outer tabs by then.
ContainerCtr::Page ContainerCtr::CreateGroupPage(ConfigModel* model, const Page& tabs,
                                                 const std::string& caption, SectionType section,
                                                 const std::string& childName,
                                                 const std::string& tabChildName) {
    auto* page = m_arena.Widget({WidgetKind::TabPage, caption, section});
    if (!page)
        return {};
    auto* pageCtr = m_arena.Make<SectionCtr>(section);
    MVC(model, page, pageCtr);
    auto* nested = m_arena.Widget({WidgetKind::TabControl, caption, section});
    auto* nestedCtr = m_arena.Make<TabControlCtr>();
    MVC(model, nested, nestedCtr);
    page->SetContainedControl(nested);
    pageCtr->AddChild(tabChildName, nestedCtr);
    AddPage(tabs, childName, {page, pageCtr});
    return {nested, nestedCtr};
}

namespace {
// What differs from one standard page to the next: caption is the tab's text, child the name under
// which its controller is registered, and infoWidth the columns given to the installed info, 5 or
// 10 in the rows here.
struct StandardRow {
    const char* caption;
    const char* child;
    SectionType section;
    const char* infoTitle;
    int infoWidth;
    bool hideCopy;
    bool hideConfigure;
};
} // namespace

// Pages appear in the order of these calls. HasComponent asks whether the server has a place for
// the part, HasCompatible whether there is a part that fits, and some pages need both. A server
// with a PSU_SLOT and no compatible UPS gets Power Supply Units but no UPS page.
void ContainerCtr::CreateTabs(const Page& tabs, ConfigModel* model, IComponent* c) {
    using U = Utility;
    auto standard = [&](const StandardRow& row, IComponent* installedView = nullptr) {
        AddPage(tabs, row.child,
                CreateStandardPage(model, row.caption, row.section, row.infoTitle, row.infoWidth,
                                   row.hideCopy, row.hideConfigure, installedView));
    };
    const bool compound = c->IsA_m("COMPOUND_COMPONENT");
    // Comes first so that a compound server opens on its main view, with the server itself as the
    // installed view. The copy button is hidden only for an N_WAY server.
    if (compound)
        standard({"Main", "CompoundConfigureTab", S::COMPOUND_MAIN, "Main View", 10, c->IsA_m("N_WAY") != 0,
                  false},
                 c);
    if (U::HasComponent(c, "QX_MODULE_BAY") && U::HasCompatible(c, "Network Modules"))
        standard(
            {"Network Modules", "NetworkModulesTab", S::NETWORK_MODULE, "Network Modules", 10, true, true});
    if (U::HasComponent(c, "MANAGEMENT_MODULE_BAY"))
        standard({"Mgmt Modules", "ManagementModulesTab", S::MANAGEMENT_MODULE, "Management Modules", 10,
                  true, true});
    if (U::HasCompatible(c, "ESM Modules") && U::HasComponent(c, "ESM_MODULE_BAY"))
        standard({"ESM Modules", "ESMModulesTab", S::ESM_MODULE, "ESM Modules", 5, true, true});
    if (U::HasComponent(c, "QX_MODULE_BAY") && U::HasCompatible(c, "FC Modules"))
        standard({"FC Modules", "FCModulesTab", S::FC_MODULE, "Fibre Channel Modules", 10, true, true});
    if (U::HasComponent(c, "ADDITION_MODULE_BAY"))
        standard({"Additions", "AdditionModulesTab", S::ADDITION_MODULE, "Addition Modules", 10, true, true});
    if (compound)
        AddPage(tabs, "FrontRearTab", CreateFrontRearTab(model, c));
    if (U::HasComponent(c, "SMP_SLOT"))
        standard({"SMP", "SMPExpansionTab", S::SMP_EXPANSION, "SMP Expansion", 5, true, true});
    if (U::HasComponent(c, "PROCESSOR_SLOT"))
        standard({"Processors", "ProcessorTab", S::PROCESSOR, "Processors", 5, true, true});
    if (U::HasCompatible(c, "OpSys"))
        standard({"Operating System", "OperatingSystemTab", S::OPERATING_SYSTEM, "Operating System", 5, true,
                  true});
    // May add nothing, one page, or a Memory group with two pages inside; CreateStorageTab further
    // down works in the same way.
    CreateMemoryTab(model, c, tabs);
    if (U::HasCompatible(c, "YQJ"))
        standard(
            {"Remote Expansion", "RemoteExpansion", S::REMOTE_EXPANSION, "Remote Expansion", 5, true, false});
    CreateStorageTab(model, c, tabs);
    if (U::HasCompatible(c, "Optical Drives"))
        standard({"Optical Devices", "MVC", S::OPTICAL_DEVICE, "Optical Devices", 5, true, true});
    if (U::HasComponent(c, "PCI_SLOT"))
        standard({"PCI", "PCI", S::PCI, "PCI Cards", 5, true, true});
    if (U::HasComponent(c, "PSU_SLOT"))
        standard({"Power Supply Units", "PSU", S::PSU, "Power Supply Units", 5, true, true});
    if (U::HasCompatible(c, "UPS"))
        standard({"UPS", "UPS", S::UPS, "Uninterruptible Power Supply", 5, true, true});
    if (U::HasCompatible(c, "Power Cord"))
        standard({"Power Cord", "PowerCord", S::POWER_CORD, "Power Cord", 10, true, true});
    if (U::HasCompatible(c, "KVM"))
        standard({"KVM", "MVC", S::KVM, "Keyboard, Video and Mouse", 5, true, true});
    if (U::HasCompatible(c, "Software"))
        standard({"Software", "Software", S::SOFTWARE, "Software", 5, true, true});
    if (U::HasCompatible(c, "Carevants"))
        standard({"Carevants", "Carevants", S::CAREVANTS, "Carevants", 5, true, true});
    if (U::HasCompatible(c, "Services"))
        standard({"Services", "Service", S::SERVICE, "Services", 5, true, true});
    if (U::HasCompatible(c, "Others"))
        standard({"Others", "Others", S::OTHERS, "Others", 5, true, true});
    if (!c->IsA_m("CTO") && U::HasCompatible(c, "Unconfigured"))
        standard({"Unconfigured", "Unconfigured", S::UNCONFIGURE, "Unconfigured", 5, true, true});
    // Unconditional and last, so the tab control has at least this page; Configure relies on that
    // when it hides Next and Back.
    AddPage(tabs, "Summary", CreateSummaryTab(model));
}

// Either kind of slot will do, but without one the compatible parts are not looked up.
bool ContainerCtr::CanDisplayMemoryTab(IComponent* server) {
    return (Utility::HasComponent(server, "MEMORY_SLOT") ||
            Utility::HasComponent(server, "MEM_EXP_CARD_SLOT")) &&
           Utility::HasCompatible(server, "Memory");
}

namespace {
int CountBits(int value, std::initializer_list<int> bits) {
    int n = 0;
    for (int bit : bits)
        if (value & bit)
            ++n;
    return n;
}
// A setting is worth showing only when there is a real choice, meaning at least two of the listed
// bits. Bit 1 does not count. With bits 2, 4 and 8 listed, value 7 has two of them and passes,
// while value 3 has only bit 2 and fails.
bool Offered(int value, std::initializer_list<int> bits) {
    return (value & ~1) != 0 && CountBits(value, bits) >= 2;
}
} // namespace

// One setting with a real choice is enough to show the page. CreateMemoryOptionTab reads the same
// three totals and hides the sections that fail this test, so the two must keep the same bits.
bool ContainerCtr::CanDisplayMemoryOptionTab(IComponent* server) {
    const int opt = Utility::GetTotalBitsValue("memopt", server, "MOTHERBOARD");
    const int il = Utility::GetTotalBitsValue("memintleav", server, "MOTHERBOARD");
    const int pref = Utility::GetTotalBitsValue("mempref", server, "MOTHERBOARD");
    return Offered(opt, {2, 4, 8}) || Offered(il, {2, 4}) || Offered(pref, {2, 4, 8});
}

ContainerCtr::Page ContainerCtr::CreateMemoryOptionTab(ConfigModel* model, IComponent* server) {
    auto* page = m_arena.Widget({WidgetKind::TabPage, "Options", S::MEMORY_SETTINGS});
    if (!page)
        return {};
    auto* pageCtr = m_arena.Make<SectionCtr>(S::MEMORY_SETTINGS);
    MVC(model, page, pageCtr);
    auto* info = m_arena.Widget({WidgetKind::InstalledInfo, "Memory Options", S::MEMORY_SETTINGS});
    auto* infoCtr = m_arena.Make<InstalledInfoCtr>(S::MEMORY_SETTINGS);
    MVC(model, info, infoCtr);
    page->PlaceItem(info, 1, 1, 5, 5, true);

    auto* memory = m_arena.Widget({WidgetKind::Memory, "", S::MEMORY_SETTINGS, 0, server});
    if (memory) {
        namespace M = MemoryEntry;
        const int opt = Utility::GetTotalBitsValue("memopt", server, "MOTHERBOARD");
        const int il = Utility::GetTotalBitsValue("memintleav", server, "MOTHERBOARD");
        const int pref = Utility::GetTotalBitsValue("mempref", server, "MOTHERBOARD");
        struct Entry {
            int bit;
            int entry;
        };
        // Cuts a section down to the entries the board supports and hides it when fewer than two
        // remain. For the memory options, value 6 hides only the entry of bit 8 and leaves two;
        // value 2 hides two entries, leaving one, so the whole section goes.
        auto trim = [&](int value, int section, std::initializer_list<Entry> entries) {
            if ((value & ~1) == 0) {
                memory->HideSection(section);
                return;
            }
            int n = static_cast<int>(entries.size());
            for (const Entry& entry : entries)
                if (!(value & entry.bit)) {
                    memory->HideEntry(entry.entry);
                    --n;
                }
            if (n < 2)
                memory->HideSection(section);
        };
        trim(opt, M::MEMORY_OPTION_SECTION,
             {{2, M::MIRRORING_ENTRY}, {4, M::HOT_SPARE_ENTRY}, {8, M::TALVERIN_ENTRY}});
        trim(il, M::MEMORY_INTERLEAVING_SECTION, {{2, M::TWO_WAY_ENTRY}, {4, M::FOUR_WAY_ENTRY}});
        trim(pref, M::MEMORY_PREFERENCES_SECTION,
             {{2, M::COST_ENTRY}, {4, M::PERFORMANCE_ENTRY}, {8, M::PREF_MIRRORING_ENTRY}});
    }
    auto* memoryCtr = m_arena.Make<MemoryOptionCtr>();
    MVC(model, memory, memoryCtr);
    page->PlaceItem(memory, 5, 1, 10, 28, true);

    auto* text = m_arena.Widget({WidgetKind::TextBox, "", S::MEMORY_SETTINGS});
    auto* textCtr = m_arena.Make<AddInfoCtr>(S::MEMORY_SETTINGS);
    MVC(model, text, textCtr);
    page->PlaceItem(text, 33, 1, 10, 8, true);
    pageCtr->AddChild("MVCInstalledInfo", infoCtr);
    pageCtr->AddChild("pMVCMemoryOptionSelector", memoryCtr);
    pageCtr->AddChild("MVCAddInfo", textCtr);
    return {page, pageCtr};
}

// Two pages share a Memory group, whereas a single one goes straight into the main tabs, so there
// is no group with just one page in it. target begins as a copy of tabs, and replacing it does not
// affect the caller's pair.
void ContainerCtr::CreateMemoryTab(ConfigModel* model, IComponent* component, const Page& tabs) {
    const bool options = CanDisplayMemoryOptionTab(component);
    const bool memory = CanDisplayMemoryTab(component);
    Page target = tabs;
    if (options && memory)
        target = CreateGroupPage(model, tabs, "Memory", S::MEMORY, "Memory", "MemoryTabControl");
    if (options)
        AddPage(target, "MEMORYOPTION", CreateMemoryOptionTab(model, component));
    if (memory)
        AddPage(target, "MEMORY", CreateStandardPage(model, "Memory", S::MEMORY, "Memory", 10, true, true));
}

// present must hold seven entries in the order given below; CreateStorageTab is the one that fills
// it. The flags decide which sections of the RAID widget stay visible.
ContainerCtr::Page ContainerCtr::CreateRaidTab(ConfigModel* model, const std::vector<bool>& present) {
    auto* page = m_arena.Widget({WidgetKind::TabPage, "RAID Type", S::RAID});
    if (!page)
        return {};
    auto* pageCtr = m_arena.Make<SectionCtr>(S::RAID);
    MVC(model, page, pageCtr);
    auto* info = m_arena.Widget({WidgetKind::InstalledInfo, "RAID Type", S::RAID});
    auto* infoCtr = m_arena.Make<InstalledInfoCtr>(S::RAID);
    MVC(model, info, infoCtr);
    page->PlaceItem(info, 1, 1, 5, 5, true);
    auto* raid = m_arena.Widget({WidgetKind::Raid, "", S::RAID});
    // present: Internal, External, FC/iSCSI, Tape, External Tape, SCSI Expansion, PCI Expansion.
    if (raid) {
        // Flags and sections do not match one to one. The two tape flags share section 3, which
        // moves SCSI Expansion from flag 5 to section 4 and PCI Expansion from flag 6 to section
        // 5.
        if (!present[0])
            raid->HideSection(0);
        if (!present[1])
            raid->HideSection(1);
        if (!present[2])
            raid->HideSection(2);
        if (!present[3] && !present[4])
            raid->HideSection(3);
        if (!present[5])
            raid->HideSection(4);
        if (!present[6])
            raid->HideSection(5);
        // Within the shared tape section the choices are added one by one. With only external
        // tapes present, section 3 stays visible and offers just the external choice.
        if (present[3])
            raid->AddInternalTape();
        if (present[4])
            raid->AddExternalTape();
    }
    auto* raidCtr = m_arena.Make<RaidCtr>();
    MVC(model, raid, raidCtr);
    page->PlaceItem(raid, 5, 1, 10, 28, true);
    auto* text = m_arena.Widget({WidgetKind::TextBox, "", S::RAID});
    auto* textCtr = m_arena.Make<AddInfoCtr>(S::RAID);
    MVC(model, text, textCtr);
    page->PlaceItem(text, 33, 1, 10, 8, true);
    pageCtr->AddChild("MVCInstalledInfo", infoCtr);
    pageCtr->AddChild("RaidSelector", raidCtr);
    pageCtr->AddChild("MVCAddInfo", textCtr);
    return {page, pageCtr};
}

// Works out which storage pages the server can have, picks the place for them and then adds them
// in a fixed order. Internal parts also need a STORAGE_BAY in the server and controllers a
// PCI_SLOT, while the external and expansion kinds depend on compatibility alone.
void ContainerCtr::CreateStorageTab(ConfigModel* model, IComponent* c, const Page& tabs) {
    using U = Utility;
    const bool controllers = U::HasComponent(c, "PCI_SLOT") && U::HasCompatible(c, "Controllers");
    const bool internal = U::HasComponent(c, "STORAGE_BAY") && U::HasCompatible(c, "Internal Storage");
    const bool external = U::HasCompatible(c, "External Storage");
    const bool scsi = U::HasCompatible(c, "SCSI Expansion");
    const bool fc = U::HasCompatible(c, "Fibre Channel");
    const bool pci = U::HasCompatible(c, "PCI Expansion");
    const bool tape = U::HasComponent(c, "STORAGE_BAY") && U::HasCompatible(c, "Internal Tapes");
    const bool externalTape = U::HasCompatible(c, "External Tapes");
    // The RAID page goes with drives, internal or external; tapes and expansions alone do not
    // bring it in.
    const bool raid = internal || external;
    // Adds the flags as 0 or 1. Internal storage alone already gives 2, because it brings the RAID
    // page with it, so a Storage group is made. Compatible external tapes alone give 1, and their
    // page goes directly into the main tabs.
    const int count = internal + external + scsi + fc + pci + tape + externalTape + raid;
    Page target = tabs;
    if (count >= 2)
        target = CreateGroupPage(model, tabs, "Storage", S::ALL_STORAGE, "Storage", "StorageTabControl");
    // RAID comes before the storage lists because its page holds the switches that show and hide
    // their tabs. The flags in braces must follow the order CreateRaidTab expects, which is not
    // the order in which they are computed above.
    if (raid)
        AddPage(target, "RAID",
                CreateRaidTab(model, {internal, external, fc, tape, externalTape, scsi, pci}));
    // Uses target by reference, so it must come after the choice between the Storage group and the
    // main tabs. A kind that the server cannot have is skipped before any widget is created.
    auto page = [&](bool exists, const StandardRow& row) {
        if (exists)
            AddPage(target, row.child,
                    CreateStandardPage(model, row.caption, row.section, row.infoTitle, row.infoWidth,
                                       row.hideCopy, row.hideConfigure));
    };
    page(internal, {"Internal", "IntStorage", S::INTERNAL_STORAGE, "Internal Storage", 10, true, true});
    page(external, {"External", "ExtStorage", S::EXTERNAL_STORAGE, "External Storage", 5, true, false});
    page(fc, {"FC/iSCSI", "FCStorage", S::FC_STORAGE, "Fibre Channel/iSCSI", 5, true, false});
    page(scsi, {"SCSI Expansion", "SCSIExpansion", S::SCSI_EXPANSION, "SCSI Expansion", 5, true, false});
    page(pci, {"PCI Expansion", "PCIExpansion", S::PCI_EXPANSION, "PCI Expansion", 5, true, false});
    page(tape, {"Tape", "IntTape", S::INTERNAL_TAPE, "Internal Tape", 5, true, true});
    page(externalTape, {"External Tape", "ExtTape", S::EXTERNAL_TAPE, "External Tape", 5, true, false});
    page(controllers, {"Controllers", "Controller", S::CONTROLLER, "Controllers", 5, true, true});
}

} // namespace TSLY::Wizard
