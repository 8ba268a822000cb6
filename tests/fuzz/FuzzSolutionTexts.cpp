// libFuzzer target: any bytes as the texts a user sets on a solution (the customer's eight fields,
// the workspace's name, a cart group's name), saved and opened again.
// The save must succeed, the saved file must open whole, and every text must come back as XML
// carries it: a vertical tab or form feed as a line feed, what XML cannot carry dropped, the rest
// as it was.
//
// The input is a run of texts, each one byte of length followed by that many bytes.
//
//   ./FuzzSolutionTexts corpus-dir tests/fuzz/corpus/FuzzSolutionTexts -max_total_time=600
#include "FuzzEnv.h"

#include "document/CCustomer.h"
#include "document/CTp3.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CShoppingArea.h"
#include "platform/XmlText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using TSLY::Services::Persistent::CTp3;

namespace {

constexpr std::size_t CUSTOMER = 8;
constexpr std::size_t WORKSPACE = 8;
constexpr std::size_t GROUP = 9;
constexpr std::size_t TEXTS = 10;

void Check(bool holds, const char* what, const std::string& given, const std::string& read) {
    if (holds)
        return;
    std::fprintf(stderr, "%s: given %zu bytes, read %zu bytes\n", what, given.size(), read.size());
    for (const std::string* text : {&given, &read}) {
        for (unsigned char c : *text)
            std::fprintf(stderr, "%02x", c);
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

// What the rule keeps of a text, checked apart from the rule's own code: the text read is a
// well-formed XML text that the text given holds in order, with each vertical tab or form feed
// read as a line feed; and a text that was XML already comes back as it was.
void CheckCarried(const char* what, const std::string& given, const std::string& read) {
    Check(TSLY::Platform::IsXmlText(read), what, given, read);
    if (TSLY::Platform::IsXmlText(given)) {
        std::string expected = given;
        for (char& c : expected)
            if (c == '\v' || c == '\f')
                c = '\n';
        Check(read == expected, what, given, read);
        return;
    }
    std::size_t at = 0;
    for (char c : given) {
        const char shown = c == '\v' || c == '\f' ? '\n' : c;
        if (at < read.size() && read[at] == shown)
            ++at;
    }
    Check(at == read.size(), what, given, read);
    Check(read == TSLY::Platform::XmlCarriedText(given), what, given, read);
}

std::vector<std::string> Texts(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> texts;
    std::size_t at = 0;
    while (texts.size() < TEXTS && at < size) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        texts.emplace_back(reinterpret_cast<const char*>(data + at + 1), length);
        at += length + 1;
    }
    texts.resize(TEXTS);
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TSLY::Fuzz::StartInstallation(
        "texts", [](const fs::path& installation) { fs::create_directories(installation / "Fuzz"); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> texts = Texts(data, size);
    const fs::path file = TSLY::Fuzz::Installation() / "Fuzz/Texts.tp3";
    fs::remove(file);
    {
        TSLY::Fuzz::FreshDocument document;
        CCustomer& customer = document->GetCustomer();
        for (std::size_t i = 0; i < CUSTOMER; ++i)
            customer.Field(static_cast<int>(i) + 1) = texts[i];
        // A workspace of an empty name is saved under its default one.
        if (!texts[WORKSPACE].empty())
            document->SetConfigurationName(0, texts[WORKSPACE]);
        document->GetShoppingArea()->GetSelectedGroup()->SetName(texts[GROUP]);
        // A server in a rack of the suite, filed in the cart's group: a group with no part is not saved.
        using namespace TSLY::Domain::Component;
        IComponent* rack = CComponentFactory::GetInstance()->CreateComponentByKey("G-VR42", 1);
        IComponent* server = CComponentFactory::GetInstance()->CreateComponentByKey("G-VX220", 1);
        if (!rack || !server ||
            static_cast<CVisualObject*>(document->GetConfiguration()->GetSuite())
                    ->AddChild(rack, nullptr, 0, 0, 0) != PLACE_DONE ||
            static_cast<CVisualObject*>(rack)->AddChild(server, nullptr) != PLACE_DONE)
            std::abort();
        CComponentPool::GetInstance()->AddToShoppingArea(server);
        CTp3 save(document.get());
        Check(save.SaveFile(file.string()) == TSLY::Document::STORAGE_DONE, "save", save.GetFailureReason(),
              {});
    }
    TSLY::Fuzz::FreshDocument document;
    CTp3 load(document.get());
    Check(load.LoadFile(file.string()) == CTp3::LOAD_DONE, "load", load.GetFailureReason(), {});
    const CCustomer& customer = document->GetCustomer();
    for (std::size_t i = 0; i < CUSTOMER; ++i)
        CheckCarried("customer field", texts[i], customer.Field(static_cast<int>(i) + 1));
    // A workspace or a group whose name carries nothing takes its default name again.
    if (!TSLY::Platform::XmlCarriedText(texts[WORKSPACE]).empty())
        CheckCarried("workspace name", texts[WORKSPACE], document->GetConfigurationName(0));
    if (!TSLY::Platform::XmlCarriedText(texts[GROUP]).empty()) {
        std::string group = "(no group)";
        for (const auto& each : document->GetShoppingArea()->GetGroupList())
            if (!each->GetComponentList().empty())
                group = each->GetName();
        CheckCarried("group name", texts[GROUP], group);
    }
    return 0;
}
