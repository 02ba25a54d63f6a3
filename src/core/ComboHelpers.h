#pragma once

#include "SqlText.h"

#include <QStringList>

#include <functional>

class QComboBox;

namespace gw {

// Fills the combo with one column of a query, after "所有" when `withAll`, and
// selects the first item. A failing query shows "LoadCombo失败" and leaves what
// was added before it.
void LoadComboFromQuery(QComboBox* combo, const SqlText& sql, bool withAll, const QString& column);

// The same over a list a rule function reads (`load` fills the names and
// returns false with the reason), so a window needs no SQL of its own.
void LoadComboFromList(QComboBox* combo, const std::function<bool(QStringList*, QString*)>& load, bool withAll);

// Selects the last item whose text equals `text` exactly; without one the
// selection stays as it was.
void SelectComboText(QComboBox* combo, const QString& text);

} // namespace gw
