#include "wizard/RecordingWidgets.h"

#include <algorithm>

namespace TSLY::Test {

using namespace TSLY::Wizard;

namespace {
// Every event of the model side that a widget may be told.
const int kModelEvents[] = {MVCEvent::UPDATE_TOTAL,
                            MVCEvent::MOVE_BACK_PAGE,
                            MVCEvent::MOVE_NEXT_PAGE,
                            MVCEvent::UPDATE_ORDERABLE_LIST,
                            MVCEvent::UPDATE_INSTALLED_LIST,
                            MVCEvent::UPDATE_INSTALLED_INFO,
                            MVCEvent::INITIAL_PAGE_DISPLAYED,
                            MVCEvent::LAST_PAGE_DISPLAYED,
                            MVCEvent::CONTENT_PAGE_DISPLAYED,
                            MVCEvent::UPDATE_COMPONENT_INFO,
                            MVCEvent::UPDATE_BRAND_LIST,
                            MVCEvent::UPDATE_FAMILY_LIST,
                            MVCEvent::UPDATE_MODEL_LIST,
                            MVCEvent::UPDATE_PRICE_TYPE_LIST,
                            MVCEvent::UPDATE_OFFERING_LIST,
                            MVCEvent::UPDATE_SECTION_ADD_INFO,
                            MVCEvent::UPDATE_SUMMARY,
                            MVCEvent::HIDE_TAB,
                            MVCEvent::SHOW_TAB,
                            MVCEvent::UPDATE_CONFIG_NAME,
                            MVCEvent::DISPLAY_MESSAGE,
                            MVCEvent::UPDATE_RAID_LIST,
                            MVCEvent::UPDATE_FORM_FACTOR_LIST,
                            MVCEvent::UPDATE_RAID_TYPE_SELECTED,
                            MVCEvent::UPDATE_INTERNAL_STORAGE_SELECTED,
                            MVCEvent::UPDATE_EXTERNAL_STORAGE_SELECTED,
                            MVCEvent::UPDATE_FC_STORAGE_SELECTED,
                            MVCEvent::UPDATE_INTERNAL_TAPE_SELECTED,
                            MVCEvent::UPDATE_EXTERNAL_TAPE_SELECTED,
                            MVCEvent::UPDATE_PCI_EXPANSION_SELECTED,
                            MVCEvent::ITEM_REMOVED,
                            MVCEvent::UPDATE_SCSI_EXPANSION_SELECTED,
                            MVCEvent::UPDATE_MEMORY_OPTION_SELECTED,
                            MVCEvent::UPDATE_SELECTED_PRICE_TYPE,
                            MVCEvent::UPDATE_MEMORY_PERFORMANCE_SELECTED,
                            MVCEvent::UPDATE_MEMORY_INTERLEAVING_SELECTED};
} // namespace

RecordingWidget::RecordingWidget(const WidgetSpec& spec, RecordingFactory& factory)
    : WizardWidget(spec), m_factory(factory) {
    // A handler is not told which event called it, so a separate lambda is registered for each id
    // and captures it for the record.
    for (int id : kModelEvents)
        RegisterHandler(id, [this, id](IMVCComponent*, MVCArgs& args) { received.push_back({id, args}); });
    // Appending keeps live in order of creation, which lets Find and Page return the newest match
    // by searching from the back.
    m_factory.live.push_back(this);
}

RecordingWidget::~RecordingWidget() {
    // Uses the factory reference, so the factory must outlive its widgets.
    std::erase(m_factory.live, this);
}

void RecordingWidget::ShowModal() {
    // Counted before the script is looked at, so a window without a step still shows up in the
    // count.
    ++m_factory.shown;
    if (m_factory.steps.empty())
        return;
    // The step is taken off the queue before it runs, because it may open another window. With
    // steps A and B, a window opened by A runs B while A is still waiting.
    RecordingFactory::Step step = std::move(m_factory.steps.front());
    m_factory.steps.pop_front();
    step(*this);
}

MVCArgs RecordingWidget::Raise(int id, int dataType, std::any data) {
    MVCArgs args(2, dataType, std::move(data));
    FireEvent(id, this, args);
    // Handlers got args by reference, so the copy returned carries their changes.
    return args;
}

// The pointers lead into received and may dangle once another event is recorded, as the vector can
// reallocate.
std::vector<const MVCArgs*> RecordingWidget::Got(int id) const {
    std::vector<const MVCArgs*> found;
    for (const Received& each : received)
        if (each.id == id)
            found.push_back(&each.args);
    return found;
}

const MVCArgs* RecordingWidget::Last(int id) const {
    const auto found = Got(id);
    // Null when no such event came; otherwise valid as long as a pointer from Got.
    return found.empty() ? nullptr : found.back();
}

std::vector<std::string> RecordingWidget::PageNames() const {
    std::vector<std::string> names;
    for (const RecordingWidget* page : pages) {
        // A page holding a tab control is listed through its inner pages alone: "Memory"
        // containing "Options" yields "Memory/Options", not "Memory" as well.
        if (page->contained)
            for (const std::string& inner : page->contained->PageNames())
                names.push_back(page->GetName() + "/" + inner);
        else
            names.push_back(page->GetName());
    }
    return names;
}

RecordingWidget* RecordingFactory::Find(WidgetKind kind, std::optional<SectionType> section) const {
    // Without a section the kind alone decides.
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if ((*it)->GetKind() == kind && (!section || (*it)->GetSpec().section == *section))
            return *it;
    return nullptr;
}

RecordingWidget* RecordingFactory::Page(const std::string& caption) const {
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if ((*it)->GetKind() == WidgetKind::TabPage && (*it)->GetName() == caption)
            return *it;
    return nullptr;
}

} // namespace TSLY::Test
