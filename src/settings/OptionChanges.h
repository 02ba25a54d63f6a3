#pragma once

#include "Settings.h"

#include <QString>

namespace gw {

// The caption an option of the settings window carries ("计费单位").
QString OptionCaption(Setting setting);

// Writes an option of the settings window with its log row ("修改设置"): the
// row waits in a transaction that commits only after the file took the value,
// and a commit that fails puts the old value back, so both land or neither.
// Confirming the value already set writes the file alone. On failure `error`
// holds the options file's path or the database's text.
bool SaveOption(Setting setting, const QString& value, QString* error);

} // namespace gw
