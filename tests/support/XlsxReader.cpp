/*
 * Reads a workbook back by piping two members out of its zip with the unzip tool. The shared
 * string table comes first, because text cells hold indices into it. The first worksheet follows,
 * and QXmlStreamReader turns its cells and column widths into an XlsxSheet.
 */
#include "XlsxReader.h"

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace gw::test {

namespace {

bool unzipMember(const QString& path, const QString& member, QByteArray* data, QString* error)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, path, member});
    // A missing unzip, a run longer than 30 seconds or a crash all end here.
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit) {
        *error = u"unzip did not run on "_s + path;
        return false;
    }
    // unzip exits with 11 when the member is missing; that is not an error for
    // the optional shared string table.
    *data = unzip.readAllStandardOutput();
    if (unzip.exitCode() != 0 && unzip.exitCode() != 11) {
        *error =
            u"unzip failed on "_s + path + u": "_s + QString::fromLocal8Bit(unzip.readAllStandardError());
        return false;
    }
    return true;
}

QStringList sharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // Rich text splits one shared string into several t runs; they are joined into one entry
        // per si, so list positions match the indices the cells use.
        if (reader.isStartElement() && reader.name() == u"si"_s) {
            inItem = true;
            current.clear();
        } else if (reader.isStartElement() && reader.name() == u"t"_s && inItem) {
            current += reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == u"si"_s) {
            inItem = false;
            strings.append(current);
        }
    }
    return strings;
}

QString columnLetters(int number)
{
    QString letters;
    // Bijective base 26: 1 gives A and 26 gives Z; 28 gives B, then 27/26 = 1 gives A in front, so
    // AB. Zero or less gives an empty string.
    for (; number > 0; number = (number - 1) / 26)
        letters.prepend(QChar(u'A' + (number - 1) % 26));
    return letters;
}

} // namespace

bool readXlsx(const QString& path, XlsxSheet* sheet, QString* error)
{
    QByteArray shared;
    QByteArray data;
    if (!unzipMember(path, u"xl/sharedStrings.xml"_s, &shared, error) ||
        !unzipMember(path, u"xl/worksheets/sheet1.xml"_s, &data, error))
        return false;
    // A sheet missing from the zip also ends here, since unzip's exit code 11 is accepted with
    // empty output.
    if (data.isEmpty()) {
        *error = path + u" has no first sheet"_s;
        return false;
    }
    const QStringList strings = sharedStrings(shared);
    QXmlStreamReader reader(data);
    QString reference;
    XlsxCell cell;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            // A cell is stored when its element closes, after its v or t text was read; a repeated
            // reference keeps the later cell.
            if (reader.isEndElement() && reader.name() == u"c"_s)
                sheet->cells.insert(reference, cell);
            continue;
        }
        if (reader.name() == u"col"_s) {
            const int first = reader.attributes().value(u"min"_s).toInt();
            const int last = reader.attributes().value(u"max"_s).toInt();
            // Every column from min to max gets the same width: min 2, max 3 and width 12.5 set
            // both B and C to 12.5.
            for (int c = first; c <= last; ++c)
                sheet->widths.insert(columnLetters(c), reader.attributes().value(u"width"_s).toDouble());
        } else if (reader.name() == u"c"_s) {
            reference = reader.attributes().value(u"r"_s).toString();
            const QString type = reader.attributes().value(u"t"_s).toString();
            // Inline and formula strings count as text, a missing t attribute means a number, and
            // any other type is kept as written.
            cell = {type == u"inlineStr"_s || type == u"str"_s ? u"s"_s : type.isEmpty() ? u"n"_s : type, {}};
        } else if (reader.name() == u"v"_s) {
            const QString value = reader.readElementText();
            // For text cells the value is an index into the shared strings; an index past the end
            // gives an empty text.
            cell.text = cell.type == u"s"_s ? strings.value(value.toInt()) : value;
        } else if (reader.name() == u"t"_s) {
            cell.text += reader.readElementText();
        }
    }
    if (reader.hasError()) {
        *error = path + u": "_s + reader.errorString();
        return false;
    }
    return true;
}

} // namespace gw::test
