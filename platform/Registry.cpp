/*
 * Keeps string values in one XML document per hive: KEY elements under the root, each holding
 * VALUE elements. Every read, write or delete loads the whole file with OpenHive and finds its
 * place with FindChild; a change reaches the disk only when SaveHive writes the document out
 * again. Nothing is kept between calls, so the next call sees what the file then holds.
 */
#include "platform/Registry.h"

#include "platform/FileAccess.h"
#include "platform/GuardedDOMParser.h"
#include "platform/XercesScope.h"
#include "platform/XmlText.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;
XERCES_CPP_NAMESPACE_USE

namespace TSLY::Platform {
namespace {

// Brings a key path to the form used for comparison: "A/B/" and "a\b" both become "a\b". The
// lambda takes unsigned char because tolower is undefined for negative values.
std::string NormaliseKey(std::string key) {
    std::replace(key.begin(), key.end(), '/', '\\');
    while (!key.empty() && key.back() == '\\')
        key.pop_back();
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

// The link names the running program whatever the working directory is; if it can't be read, the
// working directory stands in.
std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// doc only points: the document belongs either to the parser or to owned. Elements taken from it
// are valid only while this Doc lives.
struct Doc {
    std::unique_ptr<GuardedDOMParser> parser;
    DOMDocument* doc = nullptr;
    std::unique_ptr<DOMDocument> owned;
};

// Opens the hive file; a missing, broken or refused file (not a regular file, too deep, with
// entity declarations) gives an empty hive.
Doc OpenHive(const std::string& file) {
    Doc d;
    std::string content;
    std::string reason;
    if (ReadRegularFile(file, content, reason)) {
        d.parser = std::make_unique<GuardedDOMParser>(true);
        d.parser->setValidationScheme(XercesDOMParser::Val_Never);
        HandlerBase quiet;
        // HandlerBase ignores plain errors and throws fatal ones, so the error count is checked
        // after the parse and the catch below takes the rest.
        d.parser->setErrorHandler(&quiet);
        try {
            // The last argument leaves the buffer with content, which therefore has to outlive the
            // parse.
            MemBufInputSource source(reinterpret_cast<const XMLByte*>(content.data()), content.size(),
                                     XStr(file).get(), false);
            d.parser->parse(source);
            if (d.parser->getErrorCount() == 0 && !d.parser->Refused())
                d.doc = d.parser->getDocument();
        } catch (...) {
            d.doc = nullptr;
        }
        // The parser leaves with d while quiet ends with this block, so the pointer to it has to
        // be cleared.
        d.parser->setErrorHandler(nullptr);
    }
    // Callers can rely on a document with a root element, whatever happened to the file.
    if (!d.doc) {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(XStr("Core").get());
        d.owned.reset(impl->createDocument(nullptr, XStr("REGISTRY").get(), nullptr));
        d.doc = d.owned.get();
    }
    return d;
}

// Looks at direct children only and returns the first match in document order, or null. Key paths
// are compared in normalised form, value names exactly, so "Size" and "size" are two values of one
// key.
DOMElement* FindChild(DOMElement* parent, const char* tag, const char* attr, const std::string& want,
                      bool keyCompare) {
    for (DOMNode* n = parent->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() != DOMNode::ELEMENT_NODE || ToUtf8(n->getNodeName()) != tag)
            continue;
        auto* e = static_cast<DOMElement*>(n);
        std::string v = ToUtf8(e->getAttribute(XStr(attr).get()));
        if (keyCompare ? NormaliseKey(v) == NormaliseKey(want) : v == want)
            return e;
    }
    return nullptr;
}

// Serialises into memory first, so a failure in the serialiser returns false before the existing
// file is touched.
bool SaveHive(DOMDocument* doc, const std::string& file) {
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    MemBufFormatTarget bytes;
    try {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(XStr("LS").get());
        std::unique_ptr<DOMLSSerializer> writer(
            static_cast<DOMImplementationLS*>(impl)->createLSSerializer());
        if (writer->getDomConfig()->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
            writer->getDomConfig()->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
        std::unique_ptr<DOMLSOutput> out(static_cast<DOMImplementationLS*>(impl)->createLSOutput());
        out->setByteStream(&bytes);
        if (!writer->write(doc, out.get()))
            return false;
    } catch (...) {
        return false;
    }
    std::string reason;
    return ReplaceFileContent(
        file, std::string(reinterpret_cast<const char*>(bytes.getRawBuffer()), bytes.getLen()), reason);
}

} // namespace

// A variable that is set but empty counts as unset. For the user hive, XDG_CONFIG_HOME wins over
// HOME, and with neither the path starts at the working directory.
std::string Registry::HiveFile(Hive hive) {
    if (const char* dir = std::getenv("TESSALY_REGISTRY_DIR"); dir && *dir)
        return (fs::path(dir) / (hive == Hive::Machine ? "machine.xml" : "user.xml")).string();
    if (hive == Hive::Machine)
        return (fs::path(ExecutableDir()) / "tessaly-machine.xml").string();
    fs::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".config";
    else
        base = ".";
    return (base / "vornel-tessaly" / "user.xml").string();
}

// Leaves value untouched when the key or the name is missing, so a caller can preset a default.
bool Registry::ReadString(Hive hive, const std::string& key, const std::string& name, std::string& value) {
    XercesScope xerces;
    Doc d = OpenHive(HiveFile(hive));
    DOMElement* k = FindChild(d.doc->getDocumentElement(), "KEY", "PATH", key, true);
    DOMElement* v = k ? FindChild(k, "VALUE", "NAME", name, false) : nullptr;
    if (!v)
        return false;
    value = ToUtf8(v->getTextContent());
    return true;
}

bool Registry::WriteString(Hive hive, const std::string& key, const std::string& name,
                           const std::string& value) {
    // Declared before the Doc so that it is destroyed after it: the document and parser must be
    // gone before the library is shut down.
    XercesScope xerces;
    const std::string file = HiveFile(hive);
    Doc d = OpenHive(file);
    DOMElement* root = d.doc->getDocumentElement();
    DOMElement* k = FindChild(root, "KEY", "PATH", key, true);
    // The path is stored as first written; later calls with other case or slashes find this same
    // element.
    if (!k) {
        k = d.doc->createElement(XStr("KEY").get());
        k->setAttribute(XStr("PATH").get(), XStr(XmlCarriedText(key)).get());
        root->appendChild(k);
    }
    DOMElement* v = FindChild(k, "VALUE", "NAME", name, false);
    if (!v) {
        v = d.doc->createElement(XStr("VALUE").get());
        v->setAttribute(XStr("NAME").get(), XStr(XmlCarriedText(name)).get());
        k->appendChild(v);
    }
    // Written as XML carries it: a hive that does not read back loses every value in it.
    v->setTextContent(XStr(XmlCarriedText(value)).get());
    return SaveHive(d.doc, file);
}

bool Registry::DeleteValue(Hive hive, const std::string& key, const std::string& name) {
    XercesScope xerces;
    const std::string file = HiveFile(hive);
    Doc d = OpenHive(file);
    DOMElement* k = FindChild(d.doc->getDocumentElement(), "KEY", "PATH", key, true);
    DOMElement* v = k ? FindChild(k, "VALUE", "NAME", name, false) : nullptr;
    if (!v)
        return false;
    // removeChild only detaches the node and release frees it. The KEY element stays, even when
    // this was its last value.
    k->removeChild(v)->release();
    return SaveHive(d.doc, file);
}

} // namespace TSLY::Platform
