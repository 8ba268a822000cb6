// Feeds arbitrary bytes to the XML document wrapper the way a clipboard or drag payload comes
// in (ImportElementFromBuffer). Whatever it accepts must save and read back as the same element.
#include "foundation/CXmlDOM.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

using TSLY::Services::XMLManager::CXmlDOM;
using TSLY::Services::XMLManager::IXmlDOM;

namespace {
std::filesystem::path g_dir;
std::string g_file;

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xercesc::XMLPlatformUtils::Initialize();
    g_dir = std::filesystem::temp_directory_path() / ("tessaly-fuzz-dom-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_dir);
    g_file = (g_dir / "clip.xml").string();
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
    if (!dom || !dom->CreateDocument(g_file, "Core", "CLIPBOARD_DATA"))
        return 0;
    xercesc::DOMElement* element =
        dom->ImportElementFromBuffer(std::string(reinterpret_cast<const char*>(data), size));
    if (!element)
        return 0;
    const std::string text = dom->ToString(element);
    dom->AppendChild(element, dom->GetRoot());
    dom->GetNodes("");
    if (!dom->Save(false))
        return 0; // refused (too deep once placed under the root): nothing was written

    std::unique_ptr<IXmlDOM> back(CXmlDOM::Create());
    back->Load(g_file, "X", false);
    xercesc::DOMElement* root = back->HasError() ? nullptr : back->GetRoot();
    if (!root || back->ToString(root->getFirstElementChild()) != text)
        std::abort(); // saved, yet not read back as it was
    return 0;
}
