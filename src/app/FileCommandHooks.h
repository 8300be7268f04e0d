#pragma once
// Where File > Open hands work to a part of the program built on its own,
// defined in a file of its own so it can be pointed at the part that does it.

#include <QString>

class TMForm;

// File > Open of a name holding BundleMakerRequestMarker: the update bundle maker
// runs instead of a load (app/BundleMakerLink.cpp).
void StartBundleMaker(TMForm &form);

inline constexpr char BundleMakerRequestMarker[] = "OpenThisToMakeZipBundleAndManifest";
