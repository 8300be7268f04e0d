#pragma once
// Where the file commands hand work to parts of the program built on their
// own. Each is defined in a file of its own, so it can be pointed at the
// part that does the work.

#include <QString>

class TMForm;

// File > Open of a prepared protocol (.fp3): the report engine's preview
// loads the file and shows it (app/PreparedProtocolLink.cpp).
void ShowPreparedProtocolFile(TMForm &form, const QString &fileName);

// File > Open of a name holding BundleMakerMarker: the update bundle maker
// runs instead of a load (app/BundleMakerLink.cpp).
void StartBundleMaker(TMForm &form);

inline constexpr char BundleMakerRequestMarker[] = "OpenThisToMakeZipBundleAndManifest";
