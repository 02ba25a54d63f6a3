#pragma once

#include <QRegularExpression>
#include <QString>

namespace gw {

// Removes the files in `folder` whose whole name matches `ownNaming`: the
// temporary files an operation stopped halfway (the program killed, the
// power cut) left behind, removed when the same operation starts again.
// `ownNaming` must match only names the program itself gives such files;
// nothing else in the folder is touched.
void RemoveStaleFiles(const QString& folder, const QRegularExpression& ownNaming);

} // namespace gw
