/*
 * Fills HTML printout templates from ReportData. Renderer scans the text for {{...}} tags left to
 * right: a plain tag is looked up in the current row, then as record.column or as a variable,
 * formatted by its optional |format and HTML-escaped; {{#each list}} repeats its body once per
 * row; a single {{#pagefooter}} block is bracketed by marker strings with its page tags left in.
 * Any unknown mark, missing value or unclosed block stops rendering with an error text.
 * RenderTemplateFile prefers the data folder's copy and adds the rink name variable.
 */
#include "ReportTemplate.h"

#include "Amounts.h"
#include "DateText.h"
#include "Globals.h"
#include "PdfRenderer.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

QString formatted(const QVariant& value, const QString& format)
{
    // With no format, datetimes take database text form, doubles go through AmountToText, anything
    // else its plain text.
    if (format.isEmpty()) {
        if (value.typeId() == QMetaType::QDateTime)
            return toDbText(value.toDateTime());
        if (value.typeId() == QMetaType::Double)
            return AmountToText(value.toDouble());
        return value.toString();
    }
    if (format == u"money"_s) {
        // A sum handed over as its exact text ("12345678901234.56") stays as it is.
        static const QRegularExpression exact(u"^-?[0-9]+\\.[0-9]{2}$"_s);
        if (value.typeId() == QMetaType::QString && exact.match(value.toString()).hasMatch())
            return value.toString();
        return QString::number(value.toDouble(), 'f', 2);
    }
    if (format == u"amount"_s)
        return AmountToText(value.toDouble());
    // Values that are not datetimes are parsed with fromDbValue; a format name not listed falls
    // through to the plain text.
    const QDateTime moment = value.typeId() == QMetaType::QDateTime ? value.toDateTime() : fromDbValue(value);
    if (format == u"date"_s)
        return moment.toString(u"yyyy-MM-dd"_s);
    if (format == u"time"_s)
        return moment.toString(u"HH:mm:ss"_s);
    if (format == u"datetime"_s)
        return moment.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    return value.toString();
}

class Renderer {
public:
    Renderer(const ReportData& reportData, QString* errorText) : data(reportData), error(errorText) {}

    bool render(const QString& text, const QVariantMap* row, QString* out)
    {
        // Group 1 is the # or /, group 2 the name up to | or }, group 3 a word format: "{{
        // Bill.Total | money }}" gives kind empty, name "Bill.Total", format "money". Names cannot
        // contain } or |.
        static const QRegularExpression tag(
            u"\\{\\{\\s*([#/]?)\\s*([^}|]*?)\\s*(?:\\|\\s*(\\w+)\\s*)?\\}\\}"_s);
        qsizetype at = 0;
        while (true) {
            const QRegularExpressionMatch match = tag.match(text, at);
            if (!match.hasMatch()) {
                out->append(QStringView(text).mid(at));
                return true;
            }
            // Template text between tags is copied unescaped; only looked-up values are
            // HTML-escaped.
            out->append(QStringView(text).mid(at, match.capturedStart() - at));
            const QString kind = match.captured(1);
            const QString name = match.captured(2);
            at = match.capturedEnd();
            // renderBlock consumes its own closing mark, so a closing mark reached here has no
            // opening one.
            if (kind == u"/"_s) {
                *error = u"多余的结束标记 {{/%1}}"_s.arg(name);
                return false;
            }
            if (kind == u"#"_s) {
                if (!renderBlock(text, name, &at, out))
                    return false;
                continue;
            }
            // Only inside the footer are these two names kept as tags; elsewhere they are looked
            // up like any other name.
            if (inPageFooter && (name == u"PageNumber"_s || name == u"PageCount"_s)) {
                // Filled in page by page when the printout is painted.
                out->append(u"{{"_s + name + u"}}"_s);
                continue;
            }
            QVariant value;
            if (!lookup(name, row, &value))
                return false;
            out->append(formatted(value, match.captured(3)).toHtmlEscaped());
        }
    }

private:
    bool renderBlock(const QString& text, const QString& opening, qsizetype* at, QString* out)
    {
        // "each Bill" splits into two words and "pagefooter" into one; anything else is rejected.
        const QStringList words = opening.split(u' ', Qt::SkipEmptyParts);
        if (words == QStringList{u"pagefooter"_s})
            return renderPageFooter(text, at, out);
        if (words.size() != 2 || words[0] != u"each"_s) {
            *error = u"无法识别的标记 {{#%1}}"_s.arg(opening);
            return false;
        }
        const QString closing = u"{{/each}}"_s;
        // Blocks do not nest, so the first closing mark ends this one.
        const qsizetype end = text.indexOf(closing, *at);
        if (end < 0) {
            *error = u"{{#each %1}} 没有对应的 {{/each}}"_s.arg(words[1]);
            return false;
        }
        // The list must exist, but an existing list with no rows renders its body zero times and
        // outputs nothing.
        if (!data.lists.contains(words[1])) {
            *error = u"没有名为 %1 的数据列表"_s.arg(words[1]);
            return false;
        }
        const QString body = text.mid(*at, end - *at);
        // The body is rendered with each row as scope, so a row's columns shadow variables of the
        // same name.
        for (const QVariantMap& row : data.lists[words[1]]) {
            if (!render(body, &row, out))
                return false;
        }
        *at = end + closing.size();
        return true;
    }

    bool renderPageFooter(const QString& text, qsizetype* at, QString* out)
    {
        const QString closing = u"{{/pagefooter}}"_s;
        const qsizetype end = text.indexOf(closing, *at);
        if (end < 0) {
            *error = u"{{#pagefooter}} 没有对应的 {{/pagefooter}}"_s;
            return false;
        }
        // The closing mark is searched first, so an unclosed second footer is reported as
        // unclosed.
        if (footerDone) {
            *error = u"模板中只能有一个 {{#pagefooter}}"_s;
            return false;
        }
        footerDone = true;
        QString footer;
        inPageFooter = true;
        // The footer is rendered with no row, and inPageFooter is set only for this call.
        const bool rendered = render(text.mid(*at, end - *at), nullptr, &footer);
        inPageFooter = false;
        if (!rendered)
            return false;
        out->append(QString::fromUtf16(PageFooterStart) + footer + QString::fromUtf16(PageFooterEnd));
        *at = end + closing.size();
        return true;
    }

    // Lookup order is row, then record.column, then variable; a dotted name never falls back to
    // variables, and a name starting with a dot is looked up only as a variable.
    bool lookup(const QString& name, const QVariantMap* row, QVariant* value)
    {
        if (row && row->contains(name)) {
            *value = row->value(name);
            return true;
        }
        const qsizetype dot = name.indexOf(u'.');
        if (dot > 0) {
            const QString record = name.left(dot);
            const QString column = name.mid(dot + 1);
            if (data.records.contains(record) && data.records[record].contains(column)) {
                *value = data.records[record].value(column);
                return true;
            }
        } else if (data.variables.contains(name)) {
            *value = data.variables.value(name);
            return true;
        }
        *error = u"模板中的 {{%1}} 没有对应的数据"_s.arg(name);
        return false;
    }

    const ReportData& data;
    QString* error;
    bool inPageFooter = false;
    bool footerDone = false;
};

} // namespace

bool RenderTemplate(const QString& templateText, const ReportData& data, QString* html, QString* error)
{
    // The output is cleared first, so on failure html holds only the partial text of this call.
    html->clear();
    Renderer renderer(data, error);
    return renderer.render(templateText, nullptr, html);
}

QString TemplateFilePath(const QString& name)
{
    // The data folder's copy wins when it is a file; otherwise the program's path is returned even
    // if missing, and the open in RenderTemplateFile then fails.
    const QString own = globals().DataDir + u"Frf/"_s + name;
    if (QFileInfo(own).isFile())
        return own;
    return globals().AppDir + u"Frf/"_s + name;
}

bool RenderTemplateFile(const QString& name, const ReportData& data, QString* html, QString* error)
{
    const QString path = TemplateFilePath(name);
    // The rink's own copy is named in full: the program's template of that
    // name is not the one to look at.
    const QString shownName = path.startsWith(globals().AppDir) ? u"Frf/"_s + name : QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"找不到打印模板文件：%1"_s.arg(shownName);
        return false;
    }
    // A copy is filled, so the caller's data is untouched; the rink name overwrites any caller
    // variable of the same name.
    ReportData filled = data;
    filled.variables.insert(QString::fromUtf16(RinkNameVariable), readSetting(Setting::RinkName));
    QString problem;
    // The file is read as UTF-8, and the renderer's error is wrapped with the shown file name.
    if (!RenderTemplate(QString::fromUtf8(file.readAll()), filled, html, &problem)) {
        *error = u"打印模板 %1 有误：%2"_s.arg(shownName, problem);
        return false;
    }
    return true;
}

} // namespace gw
