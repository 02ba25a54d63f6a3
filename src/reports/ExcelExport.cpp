#include "ExcelExport.h"

#include "Clock.h"
#include "DateText.h"
#include "FileOpener.h"
#include "Globals.h"
#include "StaleFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

qsizetype rowLimitForTests = 0;

bool tooManyRows(const ExportTable& table)
{
    return table.rows.size() > ExportRowLimit();
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant& value)
{
    return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
}

QString cellText(const QVariant& value)
{
    if (isDate(value))
        return ExportDateText(value);
    return value.toString();
}

// Columns are measured in characters of the default font; Chinese characters
// take two.
int displayWidth(const QString& text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}

QList<int> fittedWidths(const ExportTable& table, const QString& dateLine)
{
    QList<int> widths;
    for (const QString& title : table.titles)
        widths.append(displayWidth(title));
    for (const QVariantList& row : table.rows) {
        for (int c = 0; c < widths.size() && c < row.size(); ++c)
            widths[c] = std::max(widths[c], displayWidth(cellText(row[c])));
    }
    // The date line stands in A1 and would spill into B1 otherwise.
    if (!widths.isEmpty())
        widths[0] = std::max(widths[0], displayWidth(dateLine));
    for (int& width : widths)
        width = std::clamp(width + 2, 6, 60);
    return widths;
}

// A cell holds at most 32,767 characters; the workbook library refuses a longer
// text, and one such value would fail the whole export. The rest is cut off,
// never half a character.
QByteArray cellUtf8(const QString& text)
{
    constexpr qsizetype cellLimit = 32767;
    if (text.size() <= cellLimit)
        return text.toUtf8();
    const qsizetype kept = text[cellLimit - 1].isHighSurrogate() ? cellLimit - 1 : cellLimit;
    return QStringView(text).left(kept).toUtf8();
}

QString uniquePath(const QString& folder, const QString& stem)
{
    QString path = folder + stem + u".xlsx"_s;
    for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(path + u".tmp"_s); ++n)
        path = folder + stem + u"_"_s + QString::number(n) + u".xlsx"_s;
    return path;
}

// Writes the workbook under `path` + ".tmp" and renames it over `path` only
// when it is complete, so no half-written workbook ever carries the name. A
// place where not even an empty file can be made is FolderUnwritable; a
// write that fails after that (a full disk) is WriteFailed.
ExportStatus writeInPlace(const ExportTable& table, const QDate& today, const QString& path, QString* error)
{
    const QString temporary = path + u".tmp"_s;
    {
        QFile probe(temporary);
        if (!probe.open(QIODevice::WriteOnly)) {
            *error = probe.errorString();
            return ExportStatus::FolderUnwritable;
        }
    }
    if (!WriteWorkbook(table, today, temporary, error)) {
        QFile::remove(temporary);
        return ExportStatus::WriteFailed;
    }
    std::error_code renameError;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(path).toStdString(),
                            renameError);
    if (renameError) {
        QFile::remove(temporary);
        *error = QString::fromLocal8Bit(renameError.message());
        return ExportStatus::WriteFailed;
    }
    return ExportStatus::Opened;
}

ExportResult openWritten(const QString& path)
{
    ExportResult result;
    result.path = path;
    result.status = fileOpener().open(path) ? ExportStatus::Opened : ExportStatus::NoProgram;
    return result;
}

} // namespace

QString ExportDateText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate) {
        const QDate day = value.toDate();
        return day.isValid() ? day.toString(u"yyyy.MM.dd"_s) : QString();
    }
    if (value.typeId() != QMetaType::QDateTime)
        return {};
    const QDateTime moment = value.toDateTime();
    if (!moment.isValid())
        return {};
    if (moment.time() == QTime(0, 0))
        return moment.toString(u"yyyy.MM.dd"_s);
    return moment.toString(u"yyyy.MM.dd hh.mm.ss"_s);
}

bool WriteWorkbook(const ExportTable& table, const QDate& today, const QString& path, QString* error)
{
    // Constant memory: each row goes to disk when the next begins, so a long
    // list does not sit in memory twice.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook) {
        *error = u"无法建立工作簿"_s;
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    const QString dateLine = u"日期:"_s + today.toString(u"yyyy年MM月dd日"_s);
    const QList<int> widths = fittedWidths(table, dateLine);
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);

    // The first failed call and the system's reason for it: errno is cleared
    // right before each call, so a reason left by an earlier, unrelated call
    // is never reported.
    lxw_error failure = LXW_NO_ERROR;
    int failureErrno = 0;
    const auto wrote = [&](auto&& call) {
        errno = 0;
        const lxw_error result = call();
        if (result != LXW_NO_ERROR && failure == LXW_NO_ERROR) {
            failure = result;
            failureErrno = errno;
        }
        return result == LXW_NO_ERROR;
    };
    bool written =
        wrote([&] { return worksheet_write_string(sheet, 0, 0, cellUtf8(dateLine).constData(), nullptr); });
    for (int c = 0; written && c < table.titles.size(); ++c)
        written = wrote([&] {
            return worksheet_write_string(sheet, 2, lxw_col_t(c), cellUtf8(table.titles[c]).constData(), nullptr);
        });
    for (int r = 0; written && r < table.rows.size(); ++r) {
        const QVariantList& row = table.rows[r];
        const lxw_row_t sheetRow = lxw_row_t(r + 3);
        for (int c = 0; written && c < row.size(); ++c) {
            const QVariant& value = row[c];
            if (value.isNull())
                continue;
            if (isNumber(value)) {
                written = wrote(
                    [&] { return worksheet_write_number(sheet, sheetRow, lxw_col_t(c), value.toDouble(), nullptr); });
            } else if (value.typeId() == QMetaType::Bool) {
                written = wrote(
                    [&] { return worksheet_write_boolean(sheet, sheetRow, lxw_col_t(c), value.toBool(), nullptr); });
            } else {
                const QString text = cellText(value);
                if (!text.isEmpty())
                    written = wrote([&] {
                        return worksheet_write_string(sheet, sheetRow, lxw_col_t(c), cellUtf8(text).constData(),
                                                      nullptr);
                    });
            }
        }
    }
    // Closed in any case, so the library lets go of its files.
    wrote([&] { return workbook_close(workbook); });
    if (failure != LXW_NO_ERROR) {
        // The library's own text says only which step failed; the system's
        // says why ("No space left on device").
        *error = failureErrno != 0 ? qt_error_string(failureErrno) : QString::fromUtf8(lxw_strerror(failure));
        return false;
    }
    return true;
}

void SetExportRowLimitForTests(qsizetype rows)
{
    rowLimitForTests = rows;
}

qsizetype ExportRowLimit()
{
    return rowLimitForTests > 0 ? rowLimitForTests : ExportSheetRowLimit;
}

QString ExportFolder()
{
    return globals().DataDir + u"导出数据/"_s;
}

QString ExportFileName(const QString& listName)
{
    return listName + u"_"_s + Clock::now().toString(u"yyyyMMdd_HHmmss"_s) + u".xlsx"_s;
}

ExportResult ExportTableToExcel(const ExportTable& table, const QString& listName)
{
    ExportResult result;
    if (tooManyRows(table)) {
        result.status = ExportStatus::TooManyRows;
        return result;
    }
    result.status = ExportStatus::FolderUnwritable;
    const QString folder = ExportFolder();
    if (!QDir().mkpath(folder)) {
        result.error = u"无法建立文件夹：%1"_s.arg(folder);
        return result;
    }
    // An export that was killed left its workbook under the temporary name.
    RemoveStaleFiles(folder, QRegularExpression(u".+_[0-9]{8}_[0-9]{6}(_[0-9]+)?\\.xlsx\\.tmp"_s));
    QString stem = ExportFileName(listName);
    stem.chop(5); // ".xlsx"
    const QString path = uniquePath(folder, stem);
    result.status = writeInPlace(table, Clock::today(), path, &result.error);
    if (result.status != ExportStatus::Opened)
        return result;
    return openWritten(path);
}

ExportResult ExportTableToExcelFile(const ExportTable& table, const QString& chosen)
{
    QString path = chosen;
    if (!path.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        path += u".xlsx"_s;
    ExportResult result;
    if (tooManyRows(table)) {
        result.status = ExportStatus::TooManyRows;
        return result;
    }
    result.status = writeInPlace(table, Clock::today(), path, &result.error);
    if (result.status != ExportStatus::Opened)
        return result;
    return openWritten(path);
}

QString ExportResultMessage(const ExportResult& result)
{
    switch (result.status) {
    case ExportStatus::Opened:
        return {};
    case ExportStatus::NoProgram:
        return u"本机未安装EXCEL,本功能必须在安装有EXCEL的电脑上才能运行!\n"_s +
               QDir::toNativeSeparators(result.path);
    case ExportStatus::TooManyRows:
        return u"记录数超过Excel工作表的行数上限（1048573条），请缩小查询范围后再导出"_s;
    case ExportStatus::WriteFailed:
    case ExportStatus::FolderUnwritable:
        break;
    }
    if (result.error.isEmpty())
        return u"建立Excel对象不成功，请重试!"_s;
    return u"建立Excel对象不成功，请重试!\n"_s + result.error;
}

} // namespace gw
