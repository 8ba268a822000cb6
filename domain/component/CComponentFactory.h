#pragma once
// Builds placed components from catalogue templates: device and connectors, sizes, texts and
// statuses, prices, default modes, compartments and spaces, and the kit members and
// associated parts the catalogue lists for them; applies the catalogue's component updates
// and copies components.
#include "database/CTRowList.h"

#include <functional>
#include <string>
#include <vector>

namespace TSLY::Services::Database {
class CTComponent;
class CTConnector;
class CTPlugElement;
class CTXmlBase;
} // namespace TSLY::Services::Database

namespace TSLY::Domain::Component {

class CConnector;
class IComponent;

class CComponentFactory {
public:
    using CTXmlBase = Services::Database::CTXmlBase;
    using CTComponent = Services::Database::CTComponent;
    using CTPlugElement = Services::Database::CTPlugElement;
    using CTRowList = Services::Database::CTRowList;

    // Created on first use, reading the status on add from the settings.
    static CComponentFactory* GetInstance();
    static void DestroyInstance();

    // 1 new, 2 existing: the external status of every component made from a component or
    // container template.
    int GetStatusOnAdd() const { return m_nStatusOnAdd; }
    // Keeps the value; the setting gets "2" for 2 and "1" for anything else.
    void SetStatusOnAdd(int status);

    // The whole road: the component with its compartments, further parts and default modes,
    // handed to the cart when asked, its internal storage connected. None for a template the
    // factory does not build.
    IComponent* CreateBriselObject(CTXmlBase* row, bool addToCart, int nommUse, const std::string* serverKey);
    IComponent* CreateBriselObject(const std::string& key, int nommUse, const std::string* serverKey,
                                   bool addToCart);
    // As CreateBriselObject for a part made on behalf of another: the caller's price flag,
    // further parts that need a parent go to the given one, no cabling.
    IComponent* CreateDependentObject(CTXmlBase* row, int loadPrices, IComponent* parent, bool addToCart,
                                      int nommUse, const std::string* serverKey);
    // A bare component of the template's class: no further parts, compartments or modes.
    IComponent* CreateFromTemplate(CTXmlBase* row, int loadPrices);
    IComponent* CreateComponentByKey(const std::string& key, int loadPrices);

    // The part number and description override the template's when given.
    void InitComponent(IComponent* component, CTComponent* row, int loadPrices, const std::string* partNumber,
                       const std::string* description);
    void InitContainer(IComponent* component, CTComponent* row, int loadPrices, const std::string* partNumber,
                       const std::string* description);
    void InitCable(IComponent* component, CTPlugElement* row, int loadPrices, const std::string* partNumber,
                   const std::string* description);

    // (Re)loads the five prices from the catalogue.
    void LoadPrices(IComponent* component);
    // Lays the user's custom part numbers and description over the component's.
    void ApplyCustomPrices(IComponent* component);
    // The key of the component's row in the custom prices (see ApplyCustomPrices).
    static std::vector<std::string> CustomPriceKeys(const IComponent* component);

    // Adds one connector from the device record's row with the catalogue id.
    void AddConnectorByName(IComponent* component, const std::string& id);
    // Adds one connector of the type from the device record, when a row of it is still unused.
    void AddConnectorOfType(const std::string& type, IComponent* component);
    // Deletes the newest added connector accepting the type; nothing when there is none.
    void RemoveConnectorOfType(IComponent* component, const std::string& type);
    // Sets a connector up from its catalogue row, placed on the component when there is one.
    void InitConnector(CConnector* connector, Services::Database::CTConnector* row, IComponent* component);

    void AddDefaultModes(IComponent* component, const CTComponent* row);
    // Flags the internal drives and tapes among the component's descendants.
    void SetStorageFlags(IComponent* component);

    // Kits and associated parts.
    void BuildAssociatedParts(IComponent* owner, const CTRowList* rows, IComponent* parent,
                              const std::string* serverKey);
    int AddAssociatedsDelay(IComponent* component, IComponent* parent, const std::string* serverKey);
    bool IsAllowedInCountry(const CTXmlBase* row) const;
    void PlaceAssociatedParts(IComponent* owner, IComponent* part, const CTRowList* placementRows);
    void PlaceKitMember(IComponent* group, IComponent* member, const CTRowList* placementRows);

    // Component updates of stored solutions.
    bool HasComponentUpdates(const std::string& version) const;
    bool ApplyComponentUpdate(IComponent* component, const std::string& version, bool apply);
    bool AddUpdatedPart(IComponent* component, CTXmlBase* row, const std::string* serverKey);

    // Copies: mode 0 an in-memory clone, 1 the clipboard's deep copy; none for other modes.
    IComponent* DuplicateComponent(IComponent* component, int mode);
    // The clipboard's deep copy, which the document layer installs (an empty hook withdraws it);
    // without one, mode 1 copies the tree in memory as CopyComponent does.
    using DuplicateHook = std::function<IComponent*(IComponent*)>;
    static void SetDuplicateHook(DuplicateHook hook);
    // A clone that shares the source's run-time id and associated parts; none when the given
    // parent refuses it.
    IComponent* CloneComponent(IComponent* source, IComponent* parent);
    // A copy with run-time ids of its own, holding copies of the source's children, attached
    // and associated components, linked among themselves as the source's are.
    IComponent* CopyComponent(IComponent* source);
    void CloneConnectors(IComponent* copy, IComponent* source);
    void CloneConnectorState(CConnector* source, IComponent* copy);
    void CloneModes(IComponent* copy, IComponent* source);
    void CloneReservedSpaces(IComponent* copy, IComponent* source);
    void ClonePrices(IComponent* copy, IComponent* source);
    // Adds the copy to the parent in the source's spaces; a refused copy is deleted and set
    // to none. The add-child result.
    int PlaceLikeSource(IComponent* source, IComponent*& copy, IComponent* parent);
    // Deletes a clone nobody took. The clone's associated parts belong to its source, so the
    // shared id lists of the clone's tree are emptied first.
    static void DeleteRefusedClone(IComponent* clone);

private:
    struct CopyMap;

    CComponentFactory() = default;

    // The template's class for its type id; none for other ids.
    static IComponent* MakeComponent(int type);
    // The common road of CreateBriselObject and CreateDependentObject.
    IComponent* Create(CTXmlBase* row, int loadPrices, IComponent* parent, bool addToCart, int nommUse,
                       const std::string* serverKey);
    void Initialise(IComponent* component, CTXmlBase* row, int loadPrices, const std::string* partNumber,
                    const std::string* description);
    void AddCompartments(IComponent* container, CTComponent* row, const std::string* serverKey);
    // Makes and links the parts of one association row.
    void BuildAssociatedRow(IComponent* owner, CTXmlBase* row, IComponent* parent,
                            const std::string* serverKey);
    // Whether the row, or a template it would make, is already being built further up.
    bool IsBeingBuilt(const CTXmlBase* row) const;
    // The clone's road; with a map the copy keeps its own run-time id and is recorded there.
    IComponent* Copy(IComponent* source, IComponent* parent, CopyMap* copies);

    static CComponentFactory* m_pInstance;

    int m_nStatusOnAdd = 1;
    // The templates and association rows whose parts are being made, outermost first: a
    // catalogue that lists a part within itself would otherwise recurse without end.
    std::vector<const CTXmlBase*> m_building;
};

} // namespace TSLY::Domain::Component
