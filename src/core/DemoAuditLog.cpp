/*
 * Writes a fixed list of change-log rows timed back from a given now, filling placeholders in
 * their texts from each row's moment. Rows are inserted through insertRow in list order, and the
 * first failed insert stops the rest.
 */
#include "DemoAuditLog.h"

#include "DateText.h"
#include "Rows.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// One demo entry: how many minutes before now it happened, plus the user, action, object, before
// and after texts stored with it.
struct DemoAuditRow {
    int minutesBeforeNow;
    const char16_t* user;
    const char16_t* action;
    // "{昨}" stands for yesterday's yymmdd, "{今}" for today's yyyymmdd, "{始}"
    // and "{止}" for a task's begin and planned end around the row's time, "{延}" for that end moved on.
    const char16_t* object;
    const char16_t* before;
    const char16_t* after;
};

const DemoAuditRow demoRows[] = {
    {300, u"经营主管", u"登录", u"经营主管", u"", u""},
    {290, u"经营主管", u"备份数据", u"锐滑晶轮{今}.db", u"", u"数据库备份/锐滑晶轮{今}.db"},
    {285, u"经营主管", u"新增用户", u"夜班收银", u"", u"权限范围：经营报表；登录密码：已设置"},
    {270, u"经营主管", u"登录失败", u"前台收银", u"", u""},
    {269, u"经营主管", u"切换用户", u"前台收银", u"经营主管", u"前台收银"},
    {240, u"前台收银", u"新增消费", u"房间 速滑道01", u"",
     u"房间名称：速滑道01；消费项目：热巧克力；消费金额：12.00；备注信息："},
    {225, u"前台收银", u"删除消费", u"房间 速滑道01",
     u"房间名称：速滑道01；消费项目：可乐；消费金额：5.00；备注信息：", u""},
    {200, u"前台收银", u"调整计时", u"速滑道04", u"顾客：李女士；开始时间：{始}；结束时间：{止}",
     u"顾客：李女士；开始时间：{始}；结束时间：{延}"},
    {180, u"前台收银", u"新增预订", u"房间 花样区C", u"", u"时间长度：2:00:00；备注信息：生日聚会"},
    {150, u"前台收银", u"取消任务", u"儿童区02", u"顾客：王同学；房间状态：占用", u"房间状态：空闲"},
    {120, u"经营主管", u"切换用户", u"经营主管", u"前台收银", u"经营主管"},
    {115, u"经营主管", u"修改帐单", u"帐单 {昨}001", u"房租金额：60.00；金额合计：65.00",
     u"房租金额：30.00；金额合计：35.00"},
    {110, u"经营主管", u"删除帐单明细", u"帐单 {昨}002", u"房间名称：冰球场；消费项目：手套；消费金额：20.00；备注信息：",
     u""},
    {90, u"经营主管", u"新增收支", u"ZC{昨}01", u"",
     u"收支：财务支出；帐款项目：冰面维护；金额：800.00；帐款类别：现金；帐款凭证：发票"},
    {60, u"经营主管", u"转帐", u"现金->工商银行基本户", u"", u"调出帐户：现金；调入帐户：工商银行基本户；金额：3000.00"},
    {45, u"经营主管", u"修改房间", u"VIP包间2", u"价格设置：80.00", u"价格设置：90.00"},
    {30, u"经营主管", u"清空预订", u"所有房间", u"预订记录：1条", u""},
};

} // namespace

bool addDemoAuditLog(QSqlDatabase db, const QDateTime& now, QString* error)
{
    const QDateTime midnight(now.date(), QTime(0, 0));
    // A two-digit year, as in bill serials; {今} uses the four-digit form.
    const QString yesterday = now.date().addDays(-1).toString(u"yyMMdd"_s);
    int order = 0;
    for (const DemoAuditRow& row : demoRows) {
        // Early in the day the rows crowd after midnight, a second apart, in order.
        QDateTime at = now.addSecs(-60 * row.minutesBeforeNow);
        // Example: at 03:00 the first row, 300 minutes back, would land at 22:00 yesterday, so it
        // goes to midnight plus its place in the list in seconds, 00:00:00. A row 30 minutes back
        // lands at 02:30 as computed.
        if (at < midnight)
            at = midnight.addSecs(order);
        ++order;
        // The task placeholders come from this row's own time: begin one hour before, planned end
        // 30 minutes after, moved end 90 minutes after, so the moved end is one hour past the
        // planned one.
        const auto fill = [&](const char16_t* text) {
            return QString::fromUtf16(text)
                .replace(u"{昨}"_s, yesterday)
                .replace(u"{今}"_s, now.date().toString(u"yyyyMMdd"_s))
                .replace(u"{始}"_s, toDbText(at.addSecs(-3600)))
                .replace(u"{止}"_s, toDbText(at.addSecs(1800)))
                .replace(u"{延}"_s, toDbText(at.addSecs(5400)));
        };
        // Every text column goes through fill, so a placeholder works in the object, the before
        // text or the after text alike.
        if (insertRow(db, u"AuditLog"_s,
                      {{u"AuditTime"_s, toDbText(at)},
                       {u"AuditUser"_s, QString::fromUtf16(row.user)},
                       {u"AuditAction"_s, QString::fromUtf16(row.action)},
                       {u"AuditObject"_s, fill(row.object)},
                       {u"AuditBefore"_s, fill(row.before)},
                       {u"AuditAfter"_s, fill(row.after)}},
                      error)
            < 0)
            return false;
    }
    return true;
}

} // namespace gw
