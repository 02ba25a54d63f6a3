/*
 * Exercises ReadIniValue, WriteIniValue, IniFile::load and readSetting/writeSetting against one
 * ini file in a temporary folder. init deletes that file and points the program globals at the
 * folder before every test, so each test starts with no file, and the settings read it through the
 * globals. The tests write raw bytes, call the reader or writer, and then compare raw bytes read
 * back. The cases cover encoding detection (GBK, GB18030, UTF-8 with BOM, UTF-16LE), trimming, the
 * 1022-byte value limit cut at whole characters, refusal of line breaks, lines left byte-for-byte,
 * and reads that notice every change of the file.
 */
#include "Globals.h"
#include "IniFile.h"
#include "Settings.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace gw;

class IniFileTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void missingFileGivesDefaults();
    void readsGbkFileWithChineseNames_data();
    void readsGbkFileWithChineseNames();
    void writeKeepsGbkAndOtherLines();
    void readsUtf8WithBomAndWritesItBack();
    void newFileIsUtf8AndCreatesSectionAndKey();
    void quotesAndBlanksAroundValues();
    void fullWidthSpaceIsKept_data();
    void fullWidthSpaceIsKept();
    void writeKeepsFullWidthSpaceInKey();
    void longValueIsCut();
    void cutKeepsWholeCharacters_data();
    void cutKeepsWholeCharacters();
    void veryLongValueIsCut();
    void valueWithLineBreakIsRefused_data();
    void valueWithLineBreakIsRefused();
    void writeLeavesOtherLinesBytesAlone_data();
    void writeLeavesOtherLinesBytesAlone();
    void readSeesEveryChangeOfTheFile();
    void unreadableFileIsNotOverwritten();
    void registerDefaults_data();
    void registerDefaults();

private:
    QByteArray read(const QString& path);
    void write(const QString& path, const QByteArray& bytes);
    // One temporary folder is shared by all tests of the object; only the ini inside it is removed
    // between tests.
    QTemporaryDir dir;
    QString path;
};

// Returns an empty array when the file can't be opened, so a missing file compares equal to no
// bytes.
QByteArray IniFileTest::read(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void IniFileTest::write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    // A failed QVERIFY here records the failure but returns only from this helper, not from the
    // calling test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

static QByteArray gbk(const QString& text)
{
    // Produces the BOM-less GBK bytes that the reader is expected to take as GBK, as the load
    // check after the writes confirms.
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

void IniFileTest::init()
{
    path = dir.filePath(u"Glidewarden.ini"_s);
    QFile::remove(path);
    // The globals' ini path is this folder plus Glidewarden.ini, which equals path, so readSetting
    // and writeSetting use the same file as the direct calls.
    initProgramGlobals(dir.path(), QDate(2026, 12, 11));
}

void IniFileTest::missingFileGivesDefaults()
{
    QCOMPARE(ReadIniValue(u"Setting"_s, u"LoginMode"_s, u"自动登录"_s, path), u"自动登录"_s);
    QVERIFY(!QFile::exists(path)); // reading never creates the file
    // The ring file default is built from the program folder, here the temporary one.
    QCOMPARE(readSetting(Setting::RingFile), dir.path() + u"/ShortRing.wav"_s);
}

void IniFileTest::readsGbkFileWithChineseNames_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("chinese key") << u"Setting"_s << u"小票打印"_s << u"结帐时不打印小票"_s;
    // Section and key names match without regard to case.
    QTest::newRow("key case ignored") << u"setting"_s << u"ringmode"_s << u"多次响铃"_s;
    QTest::newRow("chinese section") << u"日记帐簿"_s << u"MoneySerial"_s << u"90"_s;
    QTest::newRow("missing key") << u"Setting"_s << u"PrintType"_s << u"(default)"_s;
    // RingMode exists only under [Setting], so the lookup in [Glidewarden] falls back to the
    // default.
    QTest::newRow("key of another section") << u"Glidewarden"_s << u"RingMode"_s << u"(default)"_s;
}

void IniFileTest::readsGbkFileWithChineseNames()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    write(path, gbk(u"[Setting]\r\nRingMode=多次响铃\r\n小票打印=结帐时不打印小票\r\n\r\n[日记帐簿]\r\nMoneySerial=90\r\n"
                    u"[Glidewarden]\r\nLastUser=前台\r\n"_s));
    QCOMPARE(ReadIniValue(section, key, u"(default)"_s, path), value);
}

void IniFileTest::writeKeepsGbkAndOtherLines()
{
    const QString original = u"; 本文件由软件维护\r\n[Setting]\r\nRingMode=多次响铃\r\n\r\n[日记帐簿]\r\nMoneySerial=90\r\n"_s;
    write(path, gbk(original));
    // Mixed-case names update the existing line but keep its stored spelling, RingMode.
    QVERIFY(WriteIniValue(u"SETTING"_s, u"ringmode"_s, u"一次响铃"_s, path));
    // A new key goes after the section's last key, before the blank line that separates it from
    // the next section, and it takes the file's CRLF break.
    QVERIFY(WriteIniValue(u"Setting"_s, u"帐户排序方式"_s, u"2"_s, path));
    QVERIFY(WriteIniValue(u"日记帐簿"_s, u"MoneyUser"_s, u"112"_s, path));
    const QString expected = u"; 本文件由软件维护\r\n[Setting]\r\nRingMode=一次响铃\r\n帐户排序方式=2\r\n\r\n"
                             u"[日记帐簿]\r\nMoneySerial=90\r\nMoneyUser=112\r\n"_s;
    QCOMPARE(read(path), gbk(expected));
    // The file still has no BOM and stays GBK after three writes.
    QCOMPARE(IniFile::load(path).encoding(), IniFile::Encoding::Gbk);
}

void IniFileTest::readsUtf8WithBomAndWritesItBack()
{
    write(path, "\xEF\xBB\xBF" + u"[Setting]\nAccountForBill=3\n"_s.toUtf8());
    QCOMPARE(ReadIniValue(u"Setting"_s, u"AccountForBill"_s, u"2"_s, path), u"3"_s);
    // The added line keeps the BOM and the LF breaks already in the file.
    QVERIFY(WriteIniValue(u"Setting"_s, u"MoneyIndex"_s, u"按数字生成编号"_s, path));
    QCOMPARE(read(path), "\xEF\xBB\xBF" + u"[Setting]\nAccountForBill=3\nMoneyIndex=按数字生成编号\n"_s.toUtf8());
}

void IniFileTest::newFileIsUtf8AndCreatesSectionAndKey()
{
    // With no file, writing creates one as UTF-8 with a BOM and LF breaks, and a later new section
    // is preceded by one blank line.
    QVERIFY(WriteIniValue(u"Setting"_s, u"小票打印"_s, u"结帐时打印小票"_s, path));
    QVERIFY(WriteIniValue(u"Glidewarden"_s, u"LastUser"_s, u"经营主管"_s, path));
    QCOMPARE(read(path), "\xEF\xBB\xBF" + u"[Setting]\n小票打印=结帐时打印小票\n\n[Glidewarden]\nLastUser=经营主管\n"_s.toUtf8());
    QCOMPARE(ReadIniValue(u"Setting"_s, u"小票打印"_s, QString(), path), u"结帐时打印小票"_s);
}

void IniFileTest::quotesAndBlanksAroundValues()
{
    // Blanks around the key and around '=' are dropped and the enclosing double quotes are
    // removed, but the space inside the quotes stays.
    write(path, "[Setting]\n  RingFile =  \"C:\\Ring Files\\a.wav\"  \nRingMode=  \n");
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RingFile"_s, QString(), path), u"C:\\Ring Files\\a.wav"_s);
    // A key that is present but empty reads as empty, not as the default.
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RingMode"_s, u"一次响铃"_s, path), QString());
}

// Only blanks and tabs are trimmed: a name that starts or ends with a
// full-width space (U+3000) was written and found with it.
void IniFileTest::fullWidthSpaceIsKept_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("value starts with it, GBK")
        << gbk(u"[Glidewarden]\r\nLastUser=\u3000张三\r\n"_s) << u"Glidewarden"_s << u"LastUser"_s << u"\u3000张三"_s;
    QTest::newRow("value ends with it, UTF-8")
        << u"[Glidewarden]\nLastUser=张三\u3000\n"_s.toUtf8() << u"Glidewarden"_s << u"LastUser"_s << u"张三\u3000"_s;
    QTest::newRow("blanks and tabs around it")
        << u"[Glidewarden]\nLastUser= \t\u3000张三\u3000\t \n"_s.toUtf8() << u"Glidewarden"_s << u"LastUser"_s
        << u"\u3000张三\u3000"_s;
    QTest::newRow("value of it alone")
        << u"[Glidewarden]\nLastUser=\u3000\n"_s.toUtf8() << u"Glidewarden"_s << u"LastUser"_s << u"\u3000"_s;
    QTest::newRow("key with it is another key")
        << u"[Setting]\n\u3000RingMode=多次响铃\n"_s.toUtf8() << u"Setting"_s << u"RingMode"_s << u"(default)"_s;
    QTest::newRow("key with it found by its name")
        << u"[Setting]\n\u3000RingMode=多次响铃\n"_s.toUtf8() << u"Setting"_s << u"\u3000RingMode"_s << u"多次响铃"_s;
    QTest::newRow("section with it is another section")
        << u"[\u3000Setting]\nRingMode=多次响铃\n"_s.toUtf8() << u"Setting"_s << u"RingMode"_s << u"(default)"_s;
    QTest::newRow("section with it found by its name")
        << u"[Setting\u3000]\nRingMode=多次响铃\n"_s.toUtf8() << u"Setting\u3000"_s << u"RingMode"_s << u"多次响铃"_s;
}

void IniFileTest::fullWidthSpaceIsKept()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    write(path, file);
    QCOMPARE(ReadIniValue(section, key, u"(default)"_s, path), value);
}

void IniFileTest::writeKeepsFullWidthSpaceInKey()
{
    write(path, u"[Setting]\n\u3000RingMode=多次响铃\n"_s.toUtf8());
    // The bare RingMode doesn't match the line with the full-width space, so it is appended as a
    // separate key, and the second write then updates only the existing line.
    QVERIFY(WriteIniValue(u"Setting"_s, u"RingMode"_s, u"一次响铃"_s, path));
    QVERIFY(WriteIniValue(u"Setting"_s, u"\u3000RingMode"_s, u"\u3000不响铃"_s, path));
    QCOMPARE(read(path), u"[Setting]\n\u3000RingMode=\u3000不响铃\nRingMode=一次响铃\n"_s.toUtf8());
}

void IniFileTest::longValueIsCut()
{
    // The limit counts bytes in the file's encoding, and a new file is UTF-8, so 2000 one-byte
    // characters are cut to 1022.
    QVERIFY(WriteIniValue(u"Setting"_s, u"Long"_s, QString(2000, u'x'), path));
    QCOMPARE(ReadIniValue(u"Setting"_s, u"Long"_s, QString(), path).size(), 1022);
    QVERIFY(WriteIniValue(u"Setting"_s, u"Long"_s, QString(600, u'帐'), path));
    // 3 bytes a character in UTF-8: 340 whole characters fit in 1022 bytes.
    QCOMPARE(ReadIniValue(u"Setting"_s, u"Long"_s, QString(), path).size(), 340);
}

void IniFileTest::cutKeepsWholeCharacters_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    const QString x1020(1020, u'x');
    // Builds a UTF-8 file with a BOM whose key K in section S holds the given value.
    const auto utf8 = [](const QString& value) { return "\xEF\xBB\xBF[S]\nK=" + value.toUtf8() + "\n"; };
    // GB18030 holds the characters GBK lacks in four bytes each.
    const auto gbkFile = [](const QString& value) {
        return QByteArray(QStringEncoder("GB18030").encode(u"[S]\r\n中=文\r\nK="_s + value + u"\r\n"_s));
    };
    const QString x1021(1021, u'x');
    // 1020 bytes plus a 4-byte emoji make 1024, which passes 1022, so the whole emoji is dropped
    // rather than split.
    QTest::newRow("emoji over the limit, UTF-8") << utf8(x1020 + u"😀"_s) << x1020;
    // The emoji would start at byte 1022 and end at 1025; it is dropped and the 1021 x's stay.
    QTest::newRow("emoji one byte after the limit, UTF-8") << utf8(x1021 + u"😀"_s) << x1021;
    QTest::newRow("emoji over the limit, GBK") << gbkFile(x1020 + u"😀"_s) << x1020;
    QTest::newRow("emoji one byte after the limit, GBK") << gbkFile(x1021 + u"😀"_s) << x1021;
    QTest::newRow("emoji within the limit, UTF-8") << utf8(u"x😀"_s) << u"x😀"_s;
    // 1018 + 4 = 1022 exactly, so the first emoji fits and the second is dropped.
    QTest::newRow("emoji at the limit, GBK") << gbkFile(QString(1018, u'x') + u"😀😀"_s) << QString(1018, u'x') + u"😀"_s;
    // A GBK character takes two bytes: 1020 + 2 = 1022 fits one, and the second is dropped.
    QTest::newRow("double byte at the limit, GBK") << gbkFile(x1020 + u"帐帐"_s) << x1020 + u"帐"_s;
    QTest::newRow("three bytes over the limit, UTF-8") << utf8(x1020 + u"帐"_s) << x1020;
    // é takes two UTF-8 bytes, so 1020 + 2 reaches exactly 1022 and is kept.
    QTest::newRow("two bytes at the limit, UTF-8") << utf8(x1020 + u"é"_s) << x1020 + u"é"_s;
}

void IniFileTest::cutKeepsWholeCharacters()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    write(path, file);
    const QString value = ReadIniValue(u"S"_s, u"K"_s, QString(), path);
    QCOMPARE(value, expected);
    // An emoji is two UTF-16 units; a trailing high surrogate would mean the cut fell inside one.
    QVERIFY(!value.back().isHighSurrogate());
}

void IniFileTest::veryLongValueIsCut()
{
    // A value of this size once took seconds to cut, one character at a time.
    QString value;
    for (int i = 0; i < 100000; ++i)
        value += u"溜冰场"_s + QString::number(i % 10);
    QVERIFY(WriteIniValue(u"Setting"_s, u"Long"_s, value, path));
    // 4 characters take 10 bytes: 102 groups, and the next character would pass the limit.
    QCOMPARE(ReadIniValue(u"Setting"_s, u"Long"_s, QString(), path), value.left(408));
}

void IniFileTest::valueWithLineBreakIsRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Written as-is, this value would add a second [Setting] header and an AccountForBill line.
    QTest::newRow("LF in value") << u"Setting"_s << u"LastUser"_s << u"x\n[Setting]\nAccountForBill=7"_s;
    QTest::newRow("CR in value") << u"Setting"_s << u"LastUser"_s << u"x\rAccountForBill=7"_s;
    QTest::newRow("CRLF in value") << u"Setting"_s << u"LastUser"_s << u"x\r\nAccountForBill=7"_s;
    QTest::newRow("line break in key") << u"Setting"_s << u"A\nAccountForBill"_s << u"7"_s;
    QTest::newRow("line break in section") << u"S]\n[Setting"_s << u"AccountForBill"_s << u"7"_s;
}

void IniFileTest::valueWithLineBreakIsRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray original = "[Setting]\r\nAccountForBill=3\r\n";
    write(path, original);
    // The write must fail and leave the existing file byte-identical, with its old value still
    // readable.
    QVERIFY(!WriteIniValue(section, key, value, path));
    QCOMPARE(read(path), original);
    QCOMPARE(ReadIniValue(u"Setting"_s, u"AccountForBill"_s, QString(), path), u"3"_s);
    const QString fresh = dir.filePath(u"fresh.ini"_s);
    // The same refusal on a path with no file must not create the file.
    QVERIFY(!WriteIniValue(section, key, value, fresh));
    QVERIFY(!QFile::exists(fresh)); // not even created
}

void IniFileTest::writeLeavesOtherLinesBytesAlone_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Bytes not valid in the file's encoding used to be decoded to a
    // replacement character and written back as its bytes, so writing one key
    // changed lines nobody touched.
    const QByteArray gbkLine = gbk(u"中文"_s);
    // The 0xFF byte is not valid GBK and must stay as the same raw byte; only the K line is
    // encoded again.
    QTest::newRow("GBK, invalid byte") << QByteArray("[S]\r\nA=\xFF" + gbkLine + "\r\nK=1\r\n")
                                      << QByteArray("[S]\r\nA=\xFF" + gbkLine + "\r\nK=" + gbk(u"二"_s) + "\r\n");
    QTest::newRow("UTF-8 with BOM, invalid byte")
        << QByteArray("\xEF\xBB\xBF[S]\nA=\xFF\xFE\nK=1\n")
        << QByteArray("\xEF\xBB\xBF[S]\nA=\xFF\xFE\nK=" + u"二"_s.toUtf8() + "\n");
    // The explicit length of 26 keeps the embedded zero bytes. After the FF FE BOM, A holds a lone
    // high surrogate (00 D8), and the digit 1 (31 00) becomes 二, U+4E8C, stored little-endian as
    // 8C 4E.
    QTest::newRow("UTF-16LE, lone surrogate")
        << QByteArray("\xFF\xFE[\0S\0]\0\n\0A\0=\0\x00\xD8\n\0K\0=\0\x31\0\n\0", 26)
        << QByteArray("\xFF\xFE[\0S\0]\0\n\0A\0=\0\x00\xD8\n\0K\0=\0\x8C\x4E\n\0", 26);
    // LF, lone CR and CRLF are mixed in one file, and each line keeps its own break, including the
    // CR after the rewritten K line.
    QTest::newRow("mixed line breaks, key added")
        << QByteArray("[S]\r\nA=\xFF\nK=1\r[T]\r\n")
        << QByteArray("[S]\r\nA=\xFF\nK=" + gbk(u"二"_s) + "\r[T]\r\n");
}

void IniFileTest::writeLeavesOtherLinesBytesAlone()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    write(path, before);
    QVERIFY(WriteIniValue(u"S"_s, u"K"_s, u"二"_s, path));
    QCOMPARE(read(path), after);
    QCOMPARE(ReadIniValue(u"S"_s, u"K"_s, QString(), path), u"二"_s);
}

void IniFileTest::readSeesEveryChangeOfTheFile()
{
    // Reads keep the parsed file; each of these changes must still be seen at once.
    write(path, "[Setting]\nRingMode=A\n");
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RingMode"_s, QString(), path), u"A"_s);
    // B has the same size as A and is written at once, so the reader can't trust a stored parse
    // just because size and time match.
    write(path, "[Setting]\nRingMode=B\n"); // same size, same file, same second
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RingMode"_s, QString(), path), u"B"_s);
    QVERIFY(WriteIniValue(u"Setting"_s, u"RingMode"_s, u"C"_s, path));
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RingMode"_s, QString(), path), u"C"_s);
    QVERIFY(QFile::remove(path));
    // After deletion the default comes back instead of the last value read.
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RingMode"_s, u"(default)"_s, path), u"(default)"_s);
    const QString other = dir.filePath(u"other.ini"_s);
    write(other, "[Setting]\nRingMode=D\n");
    // A second path must not be served from the first path's stored parse.
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RingMode"_s, QString(), other), u"D"_s);
    write(path, "[Setting]\nRingMode=E\n");
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RingMode"_s, QString(), path), u"E"_s);
}

void IniFileTest::unreadableFileIsNotOverwritten()
{
    // Permission bits don't stop root from reading, so the test can't make the file unreadable.
    if (geteuid() == 0)
        QSKIP("root reads every file");
    write(path, "[Setting]\nRingMode=多次响铃\n");
    // A write-only file can't be read; the writer must fail instead of replacing the content with
    // a file built from nothing.
    QFile::setPermissions(path, QFile::WriteOwner);
    QVERIFY(!WriteIniValue(u"Setting"_s, u"LoginMode"_s, u"手动登录"_s, path));
    // Read permission is restored so the helper can check that the bytes are unchanged.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(read(path), QByteArray("[Setting]\nRingMode=多次响铃\n"));
}

void IniFileTest::registerDefaults_data()
{
    // The Setting value is stored as an int in the table and cast back in the test.
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("value");
    QTest::newRow("login") << int(Setting::LoginMode) << u"自动登录"_s;
    QTest::newRow("ring mode") << int(Setting::RingMode) << u"一次响铃"_s;
    QTest::newRow("ticket") << int(Setting::TicketPrint) << u"结帐时打印小票"_s;
    QTest::newRow("checkout account") << int(Setting::AccountForBill) << u"2"_s;
    QTest::newRow("print type") << int(Setting::PrintType) << u"纵向打印"_s;
    QTest::newRow("serials") << int(Setting::MoneyIndex) << u"按日期生成编号"_s;
    QTest::newRow("batch entry") << int(Setting::BatchEntry) << u"关闭"_s;
    QTest::newRow("last user") << int(Setting::LastUser) << u"经营主管"_s;
}

void IniFileTest::registerDefaults()
{
    QFETCH(int, setting);
    QFETCH(QString, value);
    // init removed the ini, so this reads the built-in default; the write then creates the file
    // and the next read returns the new value.
    QCOMPARE(readSetting(Setting(setting)), value);
    QVERIFY(writeSetting(Setting(setting), u"其他"_s));
    QCOMPARE(readSetting(Setting(setting)), u"其他"_s);
}

QTEST_GUILESS_MAIN(IniFileTest)
#include "IniFileTest.moc"
