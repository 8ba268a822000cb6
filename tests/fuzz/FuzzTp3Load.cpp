// libFuzzer target: any bytes as a solution file (".tp3"), loaded into a new document as Open
// loads it. The load must end with its result (done, refused, or done with parts missing),
// never crash; a solution it loads is saved again, and the saved file loads too.
//
//   ./FuzzTp3Load corpus-dir tests/fuzz/corpus/FuzzTp3Load -max_total_time=600
#include "FuzzEnv.h"

#include "document/CTp3.h"

#include <cstddef>
#include <cstdint>

using TSLY::Services::Persistent::CTp3;
namespace fs = std::filesystem;

namespace {
bool Loaded(std::uint32_t result) {
    return result == CTp3::LOAD_DONE || result >= CTp3::LOAD_COMPONENT_NOT_FOUND;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TSLY::Fuzz::StartInstallation("tp3", [](const fs::path&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = TSLY::Fuzz::Installation() / "Fuzz/Input.tp3";
    const fs::path saved = TSLY::Fuzz::Installation() / "Fuzz/Saved.tp3";
    TSLY::Fuzz::WriteBytes(file, std::string(reinterpret_cast<const char*>(data), size));
    fs::remove(saved);
    {
        TSLY::Fuzz::FreshDocument document;
        CTp3 load(document.get());
        if (!Loaded(load.LoadFile(file.string())))
            return 0;
        CTp3 save(document.get());
        (void)save.SaveFile(saved.string());
    }
    if (fs::exists(saved)) {
        TSLY::Fuzz::FreshDocument document;
        CTp3 again(document.get());
        (void)again.LoadFile(saved.string());
    }
    return 0;
}
