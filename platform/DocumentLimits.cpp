#include "platform/DocumentLimits.h"

#include "platform/FileAccess.h"

namespace TSLY::Platform {

std::string TextBeyondLimits() {
    return "it holds a text longer than " + SizeText(MAX_TEXT_BYTES);
}

std::string AttributesBeyondLimits() {
    return "it holds an element with more than " + std::to_string(MAX_ATTRIBUTES) + " attributes";
}

bool ReadBoundedDocument(const std::string& path, std::string& content, std::string& reason) {
    return ReadRegularFile(path, content, reason, MAX_DOCUMENT_BYTES);
}

} // namespace TSLY::Platform
