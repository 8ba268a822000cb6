#pragma once
// The ".tp3" solution file: a whole solution written to one XML file and read back into the
// active document. A storage serves one save or one load.
#include "document/IPersistent.h"
#include "domain/component/CComponentPool.h"
#include "foundation/CXmlDOM.h"
#include "foundation/CXmlStreamWriter.h"
#include "foundation/XmlRecord.h"
#include "platform/ProgressWindow.h"
#include "pricing/CPriceAdjustment.h"

#include <xercesc/dom/DOM.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace TSLY::Domain::Component {
class CConfigArea;
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Configurator {
class CConfiguration;
}
namespace TSLY::Domain::Shopping {
class CShoppingGroup;
}

namespace TSLY::Services::Persistent {

class CTp3 : public TSLY::Document::IPersistent, private TSLY::Domain::Component::IDeletionListener {
public:
    // The load results under the storage's own names.
    static constexpr std::uint32_t LOAD_DONE = TSLY::Document::STORAGE_NOT_SUPPORTED;
    static constexpr std::uint32_t LOAD_VERSION_REFUSED = TSLY::Document::STORAGE_LOAD_VERSION_REFUSED;
    static constexpr std::uint32_t LOAD_NO_DATA = TSLY::Document::STORAGE_LOAD_FAILED;
    static constexpr std::uint32_t LOAD_COMPONENT_NOT_FOUND =
        TSLY::Document::STORAGE_LOAD_COMPONENT_NOT_FOUND;
    static constexpr std::uint32_t LOAD_CONNECTION_NOT_FOUND =
        TSLY::Document::STORAGE_LOAD_CONNECTION_NOT_FOUND;
    static constexpr std::uint32_t LOAD_END_NOT_FOUND = TSLY::Document::STORAGE_LOAD_END_NOT_FOUND;
    static constexpr std::uint32_t LOAD_NOT_A_SOLUTION = TSLY::Document::STORAGE_LOAD_NOT_A_SOLUTION;
    static constexpr std::uint32_t LOAD_SUITES_LEFT_OUT = TSLY::Document::STORAGE_LOAD_SUITES_LEFT_OUT;
    // How far the header values are looked for.
    static constexpr std::size_t SNIFF_BYTES = 250;

    explicit CTp3(CBriselDoc* document);
    ~CTp3() override;

    std::uint32_t LoadFile(const std::string& path) override;
    std::uint32_t SaveFile(const std::string& path) override;
    // Keeps every load result 0x1000000E..0x10000012; a later one replaces an earlier one.
    void SetStatus(std::uint32_t code) override;
    int GetSuitesLeftOut() const override { return m_nSuitesLeftOut; }

    // A header value from the first 250 bytes of the file: an attribute (element false) or a
    // value element. Empty when the key is missing or its value does not end within them.
    static std::string ReadHeaderValue(const std::string& path, const std::string& key, bool element);
    // The same from the file's content read already.
    static std::string HeaderValue(std::string_view content, const std::string& key, bool element);
    // The grammar that "filesystem_ini" names for a "Tp3" version; false when none does.
    static bool CheckFileFormat(const std::string& version, std::string& validator);
    // Dotted versions compared field by field as numbers ("3.1" > "2.15"); <0, 0, >0.
    static int CompareVersions(const std::string& a, const std::string& b);
    // "%B %d, %Y" in English, from the local clock.
    static std::string Today();

    // The catalogue version the load takes component updates and fix-ups from.
    void SetCatalogueVersion(const std::string& version) { m_strCatalogueVersion = version; }

private:
    using Record = TSLY::Services::XMLManager::XmlRecord;
    using IComponent = TSLY::Domain::Component::IComponent;
    using CVisualObject = TSLY::Domain::Component::CVisualObject;
    using CConfigArea = TSLY::Domain::Component::CConfigArea;
    using CConfiguration = TSLY::Domain::Configurator::CConfiguration;

    // Writing.
    using OutElement = TSLY::Services::XMLManager::CXmlStreamWriter::Element;
    // Writes the whole file to the sink; why it stopped, empty when it is complete (tooLong: it
    // stopped at a text no reader would take).
    std::string WriteFile(const std::string& path, const TSLY::Platform::ContentSink& sink, bool& tooLong);
    // Why the load would refuse the written copy; empty when it would open it.
    static std::string WhyNotOpened(const std::string& copy);
    void AddValue(OutElement parent, const std::string& key, const std::string& value);
    void WriteHeader(OutElement root, const std::string& path);
    void WriteShoppingInfo(OutElement root);
    void WriteCartComponent(OutElement parent, IComponent* component, int depth);
    void WritePriceAdjustment(OutElement section, const TSLY::Domain::Shopping::CPriceAdjustment& adjustment);
    void WriteConfigurationInfo(OutElement root);
    void WriteConfigArea(OutElement parent, CConfigArea* area);
    void WriteComponents(OutElement parent, const std::vector<IComponent*>& components);
    void WriteComponent(OutElement parent, IComponent* component, bool option);
    void WriteConnections(OutElement parent, CConfiguration* configuration);

    // Reading.
    // Empty, not XML, or XML of another kind: logged with the reason, and the document untouched.
    std::uint32_t NotASolution(const std::string& path, const std::string& reason);
    // Why the text is not a well-formed document with the root "FILE"; empty when it is one. The
    // file's one parse, when it has no version of this program to check its grammar against.
    static std::string WhyNotASolution(const std::string& path, const std::string& content);
    // Why the parse that read the file found it is no solution file: a limit of the reader, a text
    // that is no XML, or XML of another kind; empty when only the grammar refused it.
    static std::string WhyNotASolution(TSLY::Services::XMLManager::CXmlDOM& xml);
    void ReadFile();
    void ReadEncryptionInfo(const Record* section);
    void ReadSolutionInfo(const Record* section);
    void ReadSettingsInfo(const Record* section);
    void ReadShoppingInfo(const Record* section);
    void ReadCartBody(const Record* element, IComponent* component);
    // The cart's discount and uplift settings; false, with nothing taken, when they cannot be
    // read (the saved prices still come back).
    bool ReadPriceAdjustment(const Record* element);
    // The file's adjustment, or for a file saved without one the adjustment its prices show.
    void TakeSavedAdjustment();
    // Owners that do not form a tree are cut once everything is read, and the user is told which
    // components lost them; the rest of the file stays.
    void RepairOwners(const std::string& path);
    void ReadConfigurationInfo(const Record* section);
    void ReadConfiguration(const Record* element, CConfiguration* target);
    void ReadConfigArea(const Record* element, CConfigArea* area);
    void ReadComponents(const Record* list, CVisualObject* owner, int selected);
    void ReadOptions(const Record* list, CVisualObject* owner, int selected);
    IComponent* LoadComponent(const Record* element);
    void ReadComponent(const Record* element, CVisualObject* container, IComponent*& component);
    void ReadOption(const Record* element, IComponent* component);
    void ApplyCommonValue(const std::string& name, const Record* child, IComponent* component);
    void AddComponent(CVisualObject* container, IComponent*& component, std::vector<std::string>& spaces);
    void ApplyComponentUpdates(CVisualObject* container, std::vector<std::string>& spaces) const;
    void ApplyDefaultModes(IComponent* component) const;
    void ReadConnectionList(const Record* list, CConfiguration* configuration);
    // The component a run-time id of the file stands for, made by this load; none otherwise.
    IComponent* FindLoaded(int rid) const;
    void Register(int rid, IComponent* component);
    int FileRid(const IComponent* component) const;
    // A component deleted while the file is read (refused by its container, dropped with its
    // host, or taken by a catalogue reload) leaves every list of the load at once.
    void ComponentDeleted(const IComponent* component) override;
    // One element read: the progress window moves on.
    void Step() {
        if (m_pProgress)
            m_pProgress->Step();
    }

    static const std::string& Value(const Record* element, const char* attribute = "V");
    static int Number(const std::string& text, int fallback = 0);

    int m_nSize = 0;
    std::unique_ptr<TSLY::Services::XMLManager::CXmlDOM> m_pXml;
    // The file being saved; a dry run while the size is counted.
    TSLY::Services::XMLManager::CXmlStreamWriter* m_pOut = nullptr;
    bool m_bCableFailure = false;
    int m_nAppMode = 1;
    bool m_bUpdatesPending = false;
    std::vector<IComponent*> m_updates;
    std::vector<IComponent*> m_boxes;
    std::string m_strCatalogueVersion;
    // The selection of the area being read: its file id, and the component found deeper down.
    int m_nSelected = -1;
    IComponent* m_pSelection = nullptr;
    std::string m_strRegion;
    std::string m_strCountry;
    std::string m_strSolution;
    // A language the installation lacks is told once per load.
    bool m_bLanguageRefused = false;
    // Suites of the file no workspace was left for: told once, after the load.
    int m_nSuitesLeftOut = 0;
    // The components this load made, by the run-time id the file gives them.
    std::unordered_map<int, IComponent*> m_loaded;
    std::unordered_map<const IComponent*, int> m_fileRids;
    // The components whose elements are being read, innermost last.
    std::unordered_set<const IComponent*> m_reading;
    // The cart group each of the file's top-level cart entries was read into, and the components
    // whose owner was refused as it was read (itself, or an owner named again).
    std::unordered_map<const IComponent*, TSLY::Domain::Shopping::CShoppingGroup*> m_cartGroups;
    std::vector<IComponent*> m_refusedOwners;
    struct ReadingScope {
        ReadingScope(std::unordered_set<const IComponent*>& set, const IComponent* component)
            : m_set(set), m_pComponent(component), m_bAdded(set.insert(component).second) {}
        ~ReadingScope() {
            if (m_bAdded)
                m_set.erase(m_pComponent);
        }
        ReadingScope(const ReadingScope&) = delete;
        ReadingScope& operator=(const ReadingScope&) = delete;
        std::unordered_set<const IComponent*>& m_set;
        const IComponent* m_pComponent;
        bool m_bAdded;
    };
    // The components being written, outermost first, and the associated parts written to the cart.
    std::unordered_set<const IComponent*> m_writing;
    std::unordered_set<const IComponent*> m_cartWritten;
    // Shown from the checks of a load until its end.
    std::unique_ptr<TSLY::Platform::ProgressWindowScope> m_pProgress;
    // Encryption level by price type, from the file's ENCRYPTION_INFO.
    std::map<std::uint32_t, std::string> m_levels;
    // The cart's adjustment as the file saved it, once read.
    std::optional<TSLY::Domain::Shopping::CPriceAdjustment> m_savedAdjustment;
};

} // namespace TSLY::Services::Persistent
