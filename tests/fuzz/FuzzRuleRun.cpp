// libFuzzer target: any bytes as a rule file of the current solution, run as a rule function
// over a working memory that holds a server in a rack of the current workspace. The tokenizer
// and the interpreter must run or refuse the text, never crash; the bundled rule files stay
// callable from it (includes and nested runs). A text may include and run itself, restart or
// add without end: the limits of one run stop it soon.
//
//   ./FuzzRuleRun corpus-dir tests/fuzz/corpus/FuzzRuleRun -max_total_time=600 -timeout=30
#include "FuzzEnv.h"

#include "domain/component/CComponentFactory.h"
#include "domain/component/CSuite.h"
#include "domain/component/CVisualObject.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "domain/rules/CRuleManager.h"
#include "domain/rules/CTokenizer.h"
#include "foundation/CMessages.h"

#include <cstddef>
#include <cstdint>

namespace fs = std::filesystem;
using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::CVisualObject;
using TSLY::Domain::Component::IComponent;

namespace {

constexpr std::size_t MAX_TEXT = 16 * 1024;

fs::path RuleFile() {
    return TSLY::Fuzz::Installation() / "Solutions/GeneralPurpose/Rules/Fuzz.rul";
}

// Declares Fuzz.rul as a rule file of the solution and the master file of the function "Fuzz".
void Declare(const fs::path& installation) {
    const fs::path settings = installation / "Settings/Ini/rules_ini.xml";
    std::string text = TSLY::Fuzz::ReadBytes(settings);
    const std::string anchor = "<SOLUTION V=\"General Purpose\">";
    const std::size_t at = text.find(anchor);
    if (at == std::string::npos)
        std::abort();
    text.insert(at + anchor.size(), "\n    <RULE_FILE NAME=\"Fuzz.rul\" PATH=\"Rules\\\"/>"
                                    "\n    <FUNCTION V=\"Fuzz\" MASTER_FILE=\"Fuzz.rul\"/>");
    TSLY::Fuzz::WriteBytes(settings, text);
    TSLY::Fuzz::WriteBytes(installation / "Solutions/GeneralPurpose/Rules/Fuzz.rul", "return EXIT;\n");
}

IComponent* Place(CVisualObject* container, const char* key) {
    IComponent* component = CComponentFactory::GetInstance()->CreateComponentByKey(key, 1);
    if (component &&
        container->AddChild(component, nullptr, 0, 0, 0) != TSLY::Domain::Component::PLACE_DONE) {
        TSLY::Domain::Component::CGarbageCollector::GetInstance()->Garbage(component);
        return nullptr;
    }
    return component;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TSLY::Fuzz::StartInstallation("rules", Declare);
    if (!TSLY::Domain::Rules::CRuleManager::GetInstance()->Lookup("Fuzz.rul"))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (size > MAX_TEXT)
        return -1; // not added to the corpus
    TSLY::Fuzz::WriteBytes(RuleFile(), text);
    TSLY::Domain::Rules::CTokenizer* file =
        TSLY::Domain::Rules::CRuleManager::GetInstance()->Lookup("Fuzz.rul");
    file->LoadFile(RuleFile().string());

    TSLY::Fuzz::FreshDocument document;
    auto* configuration = document->GetConfiguration();
    auto* suite = configuration ? static_cast<CVisualObject*>(configuration->GetSuite()) : nullptr;
    IComponent* rack = suite ? Place(suite, "G-VR42") : nullptr;
    IComponent* server = rack ? Place(static_cast<CVisualObject*>(rack), "G-VX220") : nullptr;
    if (!server)
        std::abort(); // the demo catalogue lost its parts
    {
        TSLY::Domain::Rules::CRuleFunctionCall call;
        auto& memory = call.Memory();
        memory.AddArguments({"INTERNAL_STORAGE", "DRAG_ON_TREE_VIEW"});
        memory.AddComponent(server);
        memory.SetTargetContainer(rack);
        memory.SetConfiguration(configuration);
        memory.SetSelected(server);
        (void)call.RunFunction("Fuzz");
        for (CMessages* message : memory.GetMessages())
            delete message;
        memory.GetMessages().clear();
    }
    return 0;
}
