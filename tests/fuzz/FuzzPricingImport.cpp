// libFuzzer target: any bytes as a custom prices file (".tpri") imported into the catalogue's
// "CustomPrices" table. The import must store the rows or refuse the file with its result,
// never crash, and leave the installation's keys in force; what it stored is exported again.
// The table is read back from its file after every input.
//
//   ./FuzzPricingImport corpus-dir tests/fuzz/corpus/FuzzPricingImport -max_total_time=600
#include "FuzzEnv.h"

#include "database/CDatabase.h"
#include "pricing/CPricing.h"
#include "pricing/CSecurityCtr.h"

#include <cstddef>
#include <cstdint>

namespace fs = std::filesystem;
using TSLY::Services::Persistent::CPricing;

namespace {
std::string g_keys;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TSLY::Fuzz::StartInstallation("tpri", [](const fs::path&) {});
    g_keys = TSLY::Services::Security::CSecurityCtr::GetInstance()->GetEncryptedKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = TSLY::Fuzz::Installation() / "Fuzz/Input.tpri";
    const fs::path exported = TSLY::Fuzz::Installation() / "Fuzz/Exported.tpri";
    TSLY::Fuzz::WriteBytes(file, std::string(reinterpret_cast<const char*>(data), size));
    int count = 0;
    std::string error;
    const int result = CPricing().Import(file.string(), nullptr, count, error, false);
    if (TSLY::Services::Security::CSecurityCtr::GetInstance()->GetEncryptedKey() != g_keys)
        std::abort(); // the file's keys stayed in force
    if (result == 0) {
        int written = 0;
        CPricing().Export(exported.string(), nullptr, written);
    }
    (void)TSLY::Services::Database::CDatabase::GetInstance()->ReloadPrices(true);
    return 0;
}
