#pragma once

#include <ostream>

namespace gb::test {

/// One of the garage's eight catalogs as a test reaches it: its category number, a name for test names, the
/// menu button that opens it and the catalog panel's object.
struct GarageCatalog {
    int index;
    const char* kind;
    const char* button;
    const char* catalog;
};

inline void PrintTo(const GarageCatalog& c, std::ostream* os) {
    *os << c.kind;
}

inline constexpr GarageCatalog kGarageCatalogs[8] = {
    {0, "head", "HeadButton", "HEADSCatalog"},
    {1, "body", "BodyButton", "BODIESCatalog"},
    {2, "arms", "ArmsButton", "ARMSCatalog"},
    {3, "legs", "LegsButton", "LEGSCatalog"},
    {4, "hand weapon", "WeaponButton", "HAND WEAPONSCatalog"},
    {5, "shoulder weapon", "ShoulderButton", "SHOULDER WEAPONSCatalog"},
    {6, "battery", "BatteryButton", "BATTERIESCatalog"},
    {7, "shield", "ShieldButton", "SHIELDCatalog"},
};

}  // namespace gb::test
