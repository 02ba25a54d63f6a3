#pragma once

#include <QMap>
#include <QString>

namespace gw::test {

// One cell of a workbook read back: its type as the file stores it ("s" for
// a text, "n" for a number, "b" for a boolean) and its text.
struct XlsxCell {
    QString type;
    QString text;
    friend bool operator==(const XlsxCell&, const XlsxCell&) = default;
};

// The first sheet's cells by reference ("A1"), and the column widths by
// column letter. Reads the file with unzip; `error` says what failed.
struct XlsxSheet {
    QMap<QString, XlsxCell> cells;
    QMap<QString, double> widths;
};
bool readXlsx(const QString& path, XlsxSheet* sheet, QString* error);

} // namespace gw::test
