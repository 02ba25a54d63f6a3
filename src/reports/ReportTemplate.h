#pragma once

#include "ReportData.h"

#include <QString>

namespace gw {

// Fills a template with data. The syntax (Frf/README.md):
//   {{Name}}                a variable, or inside a list block a column of the current row
//   {{Record.Column}}       a column of a single record
//   {{...|money}}           formats: money "0.00", amount (shortest), date, time, datetime
//   {{#each List}} ... {{/each}}   the block once per row of a list
//   {{#pagefooter}} ... {{/pagefooter}}   printed at the foot of every page, where
//                           {{PageNumber}} and {{PageCount}} are the page's number and the count
// Values are HTML-escaped. An unknown name or an unclosed block is an error.
bool RenderTemplate(const QString& templateText, const ReportData& data, QString* html, QString* error);

// The variable every printout gets: the rink's name from the options.
inline constexpr char16_t RinkNameVariable[] = u"RinkName";

// Where the template <name> is read from: DataDir/Frf/<name> when the rink
// keeps its own copy there (an installed program folder is not theirs to
// change), else the program's AppDir/Frf/<name>.
QString TemplateFilePath(const QString& name);

// Reads the template <name> and fills it, with RinkName added to the variables;
// `error` names the file when it is missing or broken.
bool RenderTemplateFile(const QString& name, const ReportData& data, QString* html, QString* error);

} // namespace gw
