#pragma once
// The template of a placeable component: typed sizes, weights, clearances, positions, display
// flags, picture names and memory options of a catalogue row, with its power and connector
// record and the cables and adapters that come with it. The picture itself is drawn by the
// window layer from the names and pixel sizes given here.
#include "database/CTBase.h"
#include "database/CTBasicDevice.h"
#include "database/CTPositionCodes.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Services::Database {

class CTCompartment;
class CTConnector;
class CTEmptySpace;

class CTComponent : public CTBase {
public:
    using ComponentList = std::vector<CTComponent*>;
    using CompartmentList = std::vector<CTCompartment*>;

    CTComponent();
    ~CTComponent() override;
    int GetType() const override { return 3; }

    void LinkAssociations(CDatabase* database, CTXmlDb* table) override;
    void InitDevice(CDatabase* database, CTXmlDb* table) override;
    // InitDevice for every row of a table, in their order.
    static void InitDevices(CDatabase* database, CTXmlDb* table, const CTOwnedRows& rows);

    // Writes the size and balance lines of the part to the component-information file.
    virtual void LogCenterOfGravity();
    virtual float GetPosW() const { return Float(NumberFields::ComponentFloat("posw")); }
    virtual float GetPosH() const { return Float(NumberFields::ComponentFloat("posh")); }
    virtual float GetPosD() const { return Float(NumberFields::ComponentFloat("posd")); }
    virtual int GetEiaDepthPos() const { return Int(NumberFields::ComponentInt("eiadpos")); }
    virtual int GetEiaHeightPos() const { return Int(NumberFields::ComponentInt("eiahpos")); }
    virtual int GetEiaLengthPos() const { return Int(NumberFields::ComponentInt("eialpos")); }
    virtual int GetHeightUnits() const;
    virtual std::string GetCompartmentName() const { return {}; }
    virtual std::string GetAuxComponent() const { return GetValue("auxcmp"); }
    virtual const CompartmentList* GetCompartments() { return nullptr; }
    virtual int GetRackType() const {
        return HasField("rckrtyp") ? Int(NumberFields::ComponentInt("rckrtyp")) : 0;
    }
    virtual float GetCableLength() const { return 0.0f; }
    virtual std::string GetOptionPartNumber() const { return {}; }
    virtual bool IsMainAdapter() const { return false; }

    float GetHeight() const { return Float(NumberFields::ComponentFloat("h")); }
    float GetWidth() const { return Float(NumberFields::ComponentFloat("w")); }
    float GetDepth() const { return Float(NumberFields::ComponentFloat("d")); }
    float GetWeight() const { return Float(NumberFields::ComponentFloat("wght")); }
    float GetCogWidth() const { return Float(NumberFields::ComponentFloat("cgw")); }
    float GetCogHeight() const { return Float(NumberFields::ComponentFloat("cgh")); }
    float GetCogDepth() const { return Float(NumberFields::ComponentFloat("cgd")); }
    float GetLeftClearance() const { return Float(NumberFields::ComponentFloat("lftclr")); }
    float GetRightClearance() const { return Float(NumberFields::ComponentFloat("rghtclr")); }
    float GetRearClearance() const { return Float(NumberFields::ComponentFloat("rearclr")); }
    float GetFrontClearance() const { return Float(NumberFields::ComponentFloat("frntclr")); }
    float GetForwardExtension() const { return Float(NumberFields::ComponentFloat("fwrext")); }
    int GetBase() const { return Int(NumberFields::ComponentInt("base")); }
    float GetWeightCapacity() const { return Float(NumberFields::ComponentFloat("wghtcap")); }
    float GetDynamicWeightCapacity() const { return Float(NumberFields::ComponentFloat("dynwtcap")); }
    int GetArmType() const { return Int(NumberFields::ComponentInt("armtyp")); }
    int GetHideExplorer() const { return Int(NumberFields::ComponentInt("hidexplr")); }
    int GetHidePrintLocation() const { return Int(NumberFields::ComponentInt("hdprnloc")); }
    int GetHideGuiLocation() const { return Int(NumberFields::ComponentInt("hdguiloc")); }
    int GetPlacementType() const { return Int(NumberFields::ComponentInt("ptyp")); }
    float GetPivotFront() const { return Float(NumberFields::ComponentFloat("pivfrnt")); }
    float GetPivotBack() const { return Float(NumberFields::ComponentFloat("pivbck")); }
    float GetPivotRight() const { return Float(NumberFields::ComponentFloat("pivrght")); }
    float GetPivotLeft() const { return Float(NumberFields::ComponentFloat("pivleft")); }
    float GetPivotVertical() const { return Float(NumberFields::ComponentFloat("pivv")); }
    float GetPivotStability() const { return Float(NumberFields::ComponentFloat("pivstab")); }
    float GetPlacementAdjust() const { return Float(NumberFields::ComponentFloat("plcmtadj")); }
    std::string GetAssocLocation() const { return GetValue("asloc"); }
    std::string GetToolTip() const { return GetValue("tooltp"); }
    std::string GetLocationPrefix() const { return GetValue("locpfx"); }
    bool HasCustomName() const;

    int GetMemoryInterleaving() const;
    int GetMemoryOption() const;
    int GetMemoryPreference() const;
    int GetPlaceholderTag() const;

    // The picture's file name for an orientation: 1 "bmpnm2", 2 "bmpnm1", otherwise "bmpnm".
    // The window layer loads and draws it.
    std::string GetBitmapName(int which) const;
    // "isdrwbl" (any case) "true": the picture, not the catalogue icon, is the image.
    bool IsDrawable() const;
    // The picture's size on screen: 6 pixels per rack unit, rounded, within 0 and
    // kMaxImagePixels (a rack drawn whole is a few hundred pixels).
    static constexpr int kMaxImagePixels = 4096;
    int GetImageWidthPixels() const;
    int GetImageHeightPixels() const;

    CTBasicDevice* GetBasicDevice() const { return &m_device; }
    bool IsStandard() const;
    const ComponentList& GetAssociatedComponents();
    CTEmptySpace* GetEmptySpaces() const;
    // Never made: the connectors of a component come from its device record.
    const std::vector<CTConnector*>* GetConnectors() const { return m_pConnectors.get(); }

    // Two connector positions are the same when all three codes are.
    static bool IsSamePosition(const CTPositionCodes& a, const CTPositionCodes& b) { return a == b; }

    void LinkAssociatedParts(const std::string& quantityReference, const std::string& partReference);

private:
    // Adds the parts each quantity row names under the reference (lower case), so many of each.
    void LinkQuantities(const CTRowList* quantities, const std::string& lowerPartReference, bool adapters);

    bool m_bAssociatedLoaded = false;
    // Part of the row, not a block of its own: every component has one.
    mutable CTBasicDevice m_device;
    ComponentList m_associated;
    std::unique_ptr<std::vector<CTConnector*>> m_pConnectors;
};

} // namespace TSLY::Services::Database
