/*
 * Picks the persistence class for a file extension or clipboard word. The word and a mode are
 * first turned into a storage type, and the type into a new object, owned by the caller and bound
 * to the document that is active at that moment.
 */
#include "document/CFileFactory.h"

#include "document/CBriselDoc.h"
#include "document/CClipboardData.h"
#include "document/CDorvent.h"
#include "document/CQuoteCsv.h"
#include "document/CQuoteTxt.h"
#include "document/CQuoteXls.h"
#include "document/CTp3.h"

#include <strings.h>

namespace TSLY::Services::Persistent {

namespace {
// The whole word has to match, in upper or lower case: CSV is accepted, .csv with its dot is not.
bool Is(const std::string& text, const char* word) {
    return strcasecmp(text.c_str(), word) == 0;
}
} // namespace

int CFileFactory::GetStorageType(const std::string& extension, int mode) {
    if (Is(extension, "tp3"))
        return TP3;
    if (Is(extension, "csv"))
        return mode == 1 ? DORVENT : mode == 2 ? QUOTE_CSV : NONE;
    if (Is(extension, "txt"))
        return QUOTE_TXT;
    // The workbook is a real ".xlsx"; the older name still chooses it.
    if (Is(extension, "xls") || Is(extension, "xlsx"))
        return QUOTE_XLS;
    if (Is(extension, "dragClipboard"))
        return DRAG_CLIPBOARD;
    if (Is(extension, "copyClipboard"))
        return COPY_CLIPBOARD;
    return NONE;
}

std::unique_ptr<TSLY::Document::IPersistent> CFileFactory::CreateStorage(int type) {
    CBriselDoc* document = CBriselDoc::GetActiveDocument();
    switch (type) {
    case TP3:
        return std::make_unique<CTp3>(document);
    case DORVENT:
        return std::make_unique<TSLY::Document::CDorvent>(document);
    case QUOTE_CSV:
        return std::make_unique<TSLY::Document::CQuoteCsv>(document);
    case QUOTE_TXT:
        return std::make_unique<TSLY::Document::CQuoteTxt>(document);
    case QUOTE_XLS:
        return std::make_unique<TSLY::Document::CQuoteXls>(document);
    case DRAG_CLIPBOARD:
    case COPY_CLIPBOARD:
        // One class serves both clipboard types and is told by type which one it is for.
        return std::make_unique<CClipboardData>(document, type);
    default:
        // NONE has no case above and ends here, so callers have to test for null.
        return nullptr;
    }
}

std::unique_ptr<TSLY::Document::IPersistent> CFileFactory::CreateStorage(const std::string& extension,
                                                                         int mode) {
    return CreateStorage(GetStorageType(extension, mode));
}

} // namespace TSLY::Services::Persistent
