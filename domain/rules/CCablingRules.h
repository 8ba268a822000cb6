#pragma once
// The cabling built-ins of the rule language: the queries on candidate and existing
// connections, connect and disconnect, and the loop search.
#include "domain/rules/CBuiltinSet.h"
#include "domain/rules/IRuleMemory.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TSLY::Domain::Connection {
class CConnectionRecord;
}

namespace TSLY::Domain::Rules {

class CCablingRules : public CBuiltinSet<CCablingRules> {
public:
    explicit CCablingRules(CRuleInterpreter* interpreter) : CBuiltinSet(interpreter) {}

    static std::unordered_map<int, FunctionHandler> DefaultFunctions();
    static std::unordered_map<int, ProcedureHandler> DefaultProcedures();

    // The leading characters P, N and "_" of a cable word go ("PN_N1234" is "1234").
    static std::string CablePartNumber(const std::string& word);

    // Functions.
    bool Comp1();
    bool Comp2();
    bool Comp1Conn();
    bool Comp2Conn();
    bool CableConn1();
    bool CableConn2();
    bool NumCables();
    bool FindCable();
    bool FindMatch();
    bool FindConnection();
    bool FindConDevice();
    bool ComponentConnected();
    bool SumConnector();
    bool FindCablesPerGroupUsed();
    bool FindLoop();
    bool FindLevel();
    bool FindInChain();
    bool FindCompConnected();
    bool FindChainsConnected();
    // Procedures.
    void DeleteMatch();
    void Connect();
    void ConnectItSelf();
    void ConnectRedundant();
    void ConnectVirtual();
    void DeleteConnection();

private:
    // How one attempt joins two components.
    enum class Mode { Nearest, Power, Virtual };
    struct Side {
        ComponentList components;
        int order = 0;
        std::string type = "CONNECTOR";
        bool includeCards = false;
        // The components' centres in their order, when ordering them measured them.
        std::vector<std::array<double, 3>> centres;
    };

    Connection::CConnectionRecord& Record();
    ComponentList MemoryComponents() const;
    // Reads "K ( condition [, CONNECTOR ( type [, INCLUDE_CARDS ] ) ] )".
    void ReadSide(Side& side, const ComponentList& memory, bool skipWhenEmpty, bool& skipped);
    // side "," side: false when the first side found nothing and, as asked, was passed over.
    bool ReadTwoSides(Side& one, Side& two, bool skipWhenFirstEmpty);
    // The same in one pass over the memory when both conditions are plain chains; none, the
    // reading given back, otherwise.
    std::optional<bool> ReadTwoPlainSides(Side& one, Side& two, bool skipWhenFirstEmpty);
    // Reads what follows a side's condition, "[, CONNECTOR ( type [, INCLUDE_CARDS ] ) ] )",
    // expecting nothing, so that a reading given back has reported nothing. False on another form.
    bool PeekSideEnd(Side& side);
    void ReadConnectorSpec(Side& side);
    void OrderWhole(int keyword, ComponentList& list) const;
    // Orders a side's components by its keyword; by height with the centres measured beside them.
    void OrderSide(Side& side) const;
    // Passes over the rest of a call whose first side found nothing, up to its closing parenthesis.
    void SkipRestOfCall();
    void OrderFor(int keyword, const IComponent* reference, ComponentList& list) const;
    bool Attempt(Mode mode, IComponent* r, const Side& one, IComponent* c, const Side& two, bool allowSame,
                 bool checkCapacity);
    bool TryOnce(Mode mode, IComponent* r, const std::string& type1, IComponent* c, const std::string& type2,
                 bool allowSame, bool checkCapacity);
    void Pair(Mode mode, Side& one, Side& two, int limit, bool allowSame);
    // False when neither the component nor, when the side includes them, its cards offer a
    // connector group of the side's type: no attempt with it as the second end can succeed.
    static bool OffersConnector(IComponent* component, const Side& side);
    int ReadLimit(bool literalRequired);
    // Matching candidates ("FindMatch" and "DeleteMatch").
    std::vector<Connection::CConnectionSnapshot*> SelectMatches();
    // Evaluates the comma-separated conditions from the cursor for the current record, reversed
    // for a second pass when allowed.
    bool RecordPasses(bool allowReverse);
    int CountCables(const std::string& word, bool negate) const;
    bool CableTest();
    int ConnectorSum();
    // "kind [PLACED_AT ( place )]"; place is left as it was without PLACED_AT.
    void ReadPlacedKind(std::string& kind, std::string& placed);
    // The ends chosen from COMP_FROM and COMP_TO by kind, and the connective word read.
    ComponentList SelectEnds(int& connective);
    // "CONNECTOR" "(" type ")" after a comma.
    std::string ReadConnectorType();
    // The frame the three chain searches share: ends, connector type, then their own words
    // (readMiddle fills follow and placedAt), then keyword "(" terms ")"; modeOf reads the mode
    // the keyword takes.
    bool SearchConnected(const std::function<void(std::string& follow, std::string& placedAt)>& readMiddle,
                         const std::function<int(int keyword)>& modeOf);
    // One search term of the chain searches, combined with the others by "||" and "&&".
    bool SearchTerms(int keyword, int mode, const ComponentList& ends, int connective,
                     const std::string& type, const std::string& follow, const std::string& placedAt);
    bool SearchTerm(int keyword, int mode, const ComponentList& ends, int connective, const std::string& type,
                    const std::string& follow, const std::string& placedAt);
    ComponentList ConnectedTo(const ComponentList& ends, int connective, int mode, bool sameFamily,
                              const std::string& kind, const std::string& type) const;
};

} // namespace TSLY::Domain::Rules
