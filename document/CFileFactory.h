#pragma once
// Maps a file extension or payload name to a storage type, and a type to a new storage.
#include "document/IPersistent.h"

#include <memory>
#include <string>

namespace TSLY::Services::Persistent {

class CFileFactory {
public:
    enum StorageType {
        NONE = -1,
        TP3 = 0,
        DORVENT = 1,
        QUOTE_CSV = 2,
        QUOTE_TXT = 3,
        QUOTE_XLS = 4,
        DRAG_CLIPBOARD = 5,
        COPY_CLIPBOARD = 6,
    };

    // The extension is compared without regard to case; "csv" needs the Export dialog's filter
    // (1 the pricing-tool CSV, 2 the quote CSV), any other mode gives no type.
    static int GetStorageType(const std::string& extension, int mode = 0);
    // None for a type without a storage.
    static std::unique_ptr<TSLY::Document::IPersistent> CreateStorage(int type);
    static std::unique_ptr<TSLY::Document::IPersistent> CreateStorage(const std::string& extension, int mode);
};

} // namespace TSLY::Services::Persistent
