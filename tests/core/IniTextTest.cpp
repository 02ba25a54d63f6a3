/*
 * Tests how INI bytes are decoded into text and how writes keep a file's encoding, line breaks and
 * BOM. Each case writes raw bytes to one file in a temporary folder shared by all cases, reads
 * values back through ReadIniValue or IniFile::fromBytes, and often writes through WriteIniValue,
 * then compares the file's exact bytes. init resets the path before each case. The name helpers
 * build a large set of Chinese names, so that GBK bytes which also decode as UTF-8 are exercised.
 */
#include "IniText.h"
#include "IniFile.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;

// How INI bytes become text: the encodings, line breaks and end marks that
// files written by Windows editors and by the old program carry.
class IniTextTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void namesReadBackInGbkAndUtf8_data();
    void namesReadBackInGbkAndUtf8();
    void gbkNameThatLooksLikeUtf8KeepsTheFileGbk();
    void utf16WithBomReadsAndWritesBack_data();
    void utf16WithBomReadsAndWritesBack();
    void lineBreaksAreKept_data();
    void lineBreaksAreKept();
    void dosEndMarkIsIgnored_data();
    void dosEndMarkIsIgnored();
    void newFileIsUtf8WithBom();
    void asciiFileGetsBomWhenItNeedsMore();
    void utf8FileGetsBomWhenItsLastChineseGoes();

private:
    // Returns an empty array when the file cannot be opened, so a missing file fails the
    // comparison that follows rather than stopping the case here.
    QByteArray read();
    // A failed open fails the test, but QVERIFY returns only from this helper, so the calling case
    // goes on.
    void write(const QByteArray& bytes);
    // One temporary folder for the whole test object; init chooses the file inside it.
    QTemporaryDir dir;
    QString path;
};

namespace {

QByteArray gbk(const QString& text)
{
    // Built once and reused for every call; Stateless means no partial state is carried from one
    // encode into the next.
    static QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

bool isValidUtf8(const QByteArray& bytes)
{
    // decode must run before hasError can report anything, so its result is taken even though only
    // the error flag is returned.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

QByteArray encoded(const QString& text, const QString& encoding)
{
    // Any encoding name other than "GBK" falls through to UTF-8.
    if (encoding == u"GBK"_s)
        return gbk(text);
    return text.toUtf8();
}

// Common surnames and given-name characters; every surname with every given
// character makes the two-character names, and with every fourth of them and a
// second one taken in turn, the three-character ones.
const QString surnames =
    u"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁"
    u"任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃"
    u"武戴莫孔向汤常温康施文牛樊葛邢安齐易乔伍庞颜倪庄聂章鲁岳翟殷詹申欧耿关兰焦俞左柳甘祝包宁尚符"
    u"舒阮柯纪梅童凌毕单季裴霍涂成苗谷盛曲翁冉骆蓝路游辛靳管柴蒙鲍华喻祁蒲房滕屈饶解牟艾尤阳时穆农"
    u"司卓古吉缪简车项连芦麦褚娄窦戚岑景党宫费卜冷晏席卫米柏宗瞿桂全佟应臧闵苟邬边卞姬师和仇栾隋商"
    u"刁沙荣巫寇桑郎甄丛仲虞敖巩明佘池查麻苑迟邝"_s;
const QStringList compoundSurnames = {u"欧阳"_s, u"上官"_s, u"司马"_s, u"诸葛"_s,
                                      u"东方"_s, u"慕容"_s, u"司徒"_s, u"令狐"_s};
const QString givenCharacters =
    u"伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰萍红建文辉力鹏飞斌宇浩凯俊峰鑫波宁晨琳雪"
    u"梅琴云莉婷慧颖欣怡佳悦思雨涵萱子轩博然睿智泽宏志国庆春燕玲丹晶倩蕾薇璐瑶嘉琪翔航海龙天成新"
    u"安康乐福禄寿喜瑞祥和顺昌盛荣光亮德仁义礼信忠孝诚实毅坚健永长远立民生保家金银铜铁山水森松柏"
    u"竹兵武彪虎豹鹤鸿雁凤锦绣彩晓晴阳东南西北中正清君若兮可心一二三"_s;

QStringList uniqueCharacters(const QString& text)
{
    // Keeps the first occurrence of each character in the text's order and drops repeats, so no
    // surname or given character yields the same name twice.
    QStringList characters;
    QSet<QChar> seen;
    for (QChar c : text) {
        if (!seen.contains(c)) {
            seen.insert(c);
            characters.append(QString(c));
        }
    }
    return characters;
}

QStringList commonNames()
{
    QStringList family = uniqueCharacters(surnames);
    const QStringList given = uniqueCharacters(givenCharacters);
    QStringList names;
    for (const QString& s : family) {
        for (qsizetype i = 0; i < given.size(); ++i) {
            names.append(s + given[i]);
            // Only every fourth given character also forms a three-character name. The third
            // character is picked at (i * 7 + surname code) modulo the count of given characters:
            // for i = 4 that is (28 + the surname's code) modulo that count, so different surnames
            // get different third characters.
            if (i % 4 == 0)
                names.append(s + given[i] + given[(i * 7 + s[0].unicode()) % given.size()]);
        }
    }
    // Compound surnames take each given character once, giving two-surname-character names with no
    // three-character variants.
    for (const QString& s : compoundSurnames) {
        for (const QString& g : given)
            names.append(s + g);
    }
    return names;
}

} // namespace

QByteArray IniTextTest::read()
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void IniTextTest::write(const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void IniTextTest::init()
{
    // Reset on every case because namesReadBackInGbkAndUtf8 points path at its own files, and
    // removed so that newFileIsUtf8WithBom starts with no file at all.
    path = dir.filePath(u"Glidewarden.ini"_s);
    QFile::remove(path);
}

void IniTextTest::namesReadBackInGbkAndUtf8_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("GBK") << u"GBK"_s;
    QTest::newRow("UTF-8") << u"UTF-8"_s;
}

void IniTextTest::namesReadBackInGbkAndUtf8()
{
    // The user name is the file's only Chinese text: nothing else helps to tell
    // the encoding. Every name is decoded as the file read does it; the names
    // whose GBK bytes are also valid UTF-8 (the ones taken for UTF-8 before)
    // go through real files, in both encodings.
    QFETCH(QString, encoding);
    const QStringList names = commonNames();
    QVERIFY(names.size() > 50000);
    QStringList lookLikeUtf8;
    QStringList wrong;
    for (const QString& name : names) {
        const QByteArray bytes = "[Glidewarden]\r\nLastUser=" + encoded(name, encoding) + "\r\n";
        // Decodes in memory, the same way a file read does, so all names can be checked without
        // writing tens of thousands of files.
        const QString value = IniFile::fromBytes(bytes).value(u"Glidewarden"_s, u"LastUser"_s, QString());
        if (value != name)
            wrong.append(name + u" → "_s + value);
        // This test uses GBK bytes in both rows, so the same ambiguous names go through files in
        // the UTF-8 row too.
        if (isValidUtf8(gbk(name)))
            lookLikeUtf8.append(name);
    }
    QCOMPARE(wrong, QStringList());
    // Guards the name set itself: without many GBK names that are also valid UTF-8, the file
    // round-trip below would prove little.
    QVERIFY(lookLikeUtf8.size() > 1000);
    QVERIFY(lookLikeUtf8.contains(u"谢伟"_s));
    for (qsizetype i = 0; i < lookLikeUtf8.size(); ++i) {
        const QString& name = lookLikeUtf8[i];
        // Each name gets its own file, so a read can never see an earlier name's file.
        path = dir.filePath(u"name%1.ini"_s.arg(i));
        write("[Glidewarden]\r\nLastUser=" + encoded(name, encoding) + "\r\n");
        const QString value = ReadIniValue(u"Glidewarden"_s, u"LastUser"_s, QString(), path);
        if (value != name)
            wrong.append(name + u" → "_s + value);
    }
    QCOMPARE(wrong, QStringList());
}

void IniTextTest::gbkNameThatLooksLikeUtf8KeepsTheFileGbk()
{
    write(gbk(u"[Glidewarden]\r\nLastUser=谢伟\r\n"_s));
    QCOMPARE(ReadIniValue(u"Glidewarden"_s, u"LastUser"_s, QString(), path), u"谢伟"_s);
    QVERIFY(WriteIniValue(u"Setting"_s, u"LoginMode"_s, u"手动登录"_s, path));
    // The new section follows a blank line, the CRLF breaks are kept, and the whole file is still
    // GBK with no BOM added, even though its GBK bytes are also valid UTF-8.
    QCOMPARE(read(), gbk(u"[Glidewarden]\r\nLastUser=谢伟\r\n\r\n[Setting]\r\nLoginMode=手动登录\r\n"_s));
}

void IniTextTest::utf16WithBomReadsAndWritesBack_data()
{
    // Stored as int because QFETCH needs a plain column type; it is cast back to the encoding enum
    // in the lambda.
    QTest::addColumn<int>("encoding");
    QTest::newRow("little endian") << int(QStringConverter::Utf16LE);
    QTest::newRow("big endian") << int(QStringConverter::Utf16BE);
}

void IniTextTest::utf16WithBomReadsAndWritesBack()
{
    QFETCH(int, encoding);
    const auto bytesOf = [encoding](const QString& text) -> QByteArray {
        // WriteBom puts the byte-order mark into both the written file and the expected bytes, so
        // the comparison also checks that the write keeps the mark.
        return QStringEncoder(QStringConverter::Encoding(encoding), QStringConverter::Flag::WriteBom)
            .encode(text);
    };
    write(bytesOf(u"[Setting]\r\nLoginMode=手动登录\r\n小票打印=结帐时不打印小票\r\n"_s));
    QCOMPARE(ReadIniValue(u"Setting"_s, u"LoginMode"_s, u"自动登录"_s, path), u"手动登录"_s);
    QCOMPARE(ReadIniValue(u"Setting"_s, u"小票打印"_s, QString(), path), u"结帐时不打印小票"_s);
    QVERIFY(WriteIniValue(u"Setting"_s, u"RingMode"_s, u"多次响铃"_s, path));
    QCOMPARE(
        read(),
        bytesOf(u"[Setting]\r\nLoginMode=手动登录\r\n小票打印=结帐时不打印小票\r\nRingMode=多次响铃\r\n"_s));
}

void IniTextTest::lineBreaksAreKept_data()
{
    QTest::addColumn<QString>("lineBreak");
    QTest::newRow("CR") << u"\r"_s;
    QTest::newRow("LF") << u"\n"_s;
    QTest::newRow("CRLF") << u"\r\n"_s;
}

void IniTextTest::lineBreaksAreKept()
{
    QFETCH(QString, lineBreak);
    const QStringList original = {u"[Setting]"_s, u"LoginMode=手动登录"_s, u"RingMode=多次响铃"_s,
                                  QString(),      u"[Glidewarden]"_s,      u"LastUser=前台"_s};
    // The file ends with the same break as its lines, so a trailing break must be kept too.
    write(gbk(original.join(lineBreak) + lineBreak));
    QCOMPARE(ReadIniValue(u"Setting"_s, u"LoginMode"_s, QString(), path), u"手动登录"_s);
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RingMode"_s, QString(), path), u"多次响铃"_s);
    QCOMPARE(ReadIniValue(u"Glidewarden"_s, u"LastUser"_s, QString(), path), u"前台"_s);
    QVERIFY(WriteIniValue(u"Setting"_s, u"AccountForBill"_s, u"3"_s, path));
    QStringList expected = original;
    // The new key is inserted at index 3, after the last key of [Setting] and before the blank
    // line that separates the sections.
    expected.insert(3, u"AccountForBill=3"_s);
    QCOMPARE(read(), gbk(expected.join(lineBreak) + lineBreak));
}

void IniTextTest::dosEndMarkIsIgnored_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The three rows put the end mark right after the value, on a line of its own after CRLF, and
    // after an LF-only line behind a BOM.
    QTest::newRow("GBK") << gbk(u"[Setting]\r\nLoginMode=手动登录\u001A"_s);
    QTest::newRow("UTF-8") << u"[Setting]\r\nLoginMode=手动登录\r\n\u001A"_s.toUtf8();
    QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + u"[Setting]\nLoginMode=手动登录\u001A"_s.toUtf8();
}

void IniTextTest::dosEndMarkIsIgnored()
{
    QFETCH(QByteArray, bytes);
    write(bytes);
    // The default 自动登录 would come back if the key were lost; any other wrong value would mean the
    // mark was kept as part of it.
    QCOMPARE(ReadIniValue(u"Setting"_s, u"LoginMode"_s, u"自动登录"_s, path), u"手动登录"_s);
}

void IniTextTest::newFileIsUtf8WithBom()
{
    // A path with a two-byte UTF-8 letter would be taken for GBK without the BOM.
    QVERIFY(WriteIniValue(u"Setting"_s, u"RingFile"_s, u"/home/josé/ring.wav"_s, path));
    // A new file uses LF breaks and starts with the UTF-8 BOM.
    QCOMPARE(read(), "\xEF\xBB\xBF" + u"[Setting]\nRingFile=/home/josé/ring.wav\n"_s.toUtf8());
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RingFile"_s, QString(), path), u"/home/josé/ring.wav"_s);
}

void IniTextTest::asciiFileGetsBomWhenItNeedsMore()
{
    write("[Setting]\r\nAccountForBill=3\r\n");
    QVERIFY(WriteIniValue(u"Setting"_s, u"AccountType"_s, u"2"_s, path));
    // Plain ASCII text needs no BOM, so the file gets only the new line.
    QCOMPARE(read(), QByteArray("[Setting]\r\nAccountForBill=3\r\nAccountType=2\r\n")); // left as it was
    QVERIFY(WriteIniValue(u"Setting"_s, u"RingFile"_s, u"/home/josé/ring.wav"_s, path));
    // Once a non-ASCII letter is written, the BOM is added at the front while the file's CRLF
    // breaks stay as they were.
    QCOMPARE(
        read(),
        "\xEF\xBB\xBF" +
            u"[Setting]\r\nAccountForBill=3\r\nAccountType=2\r\nRingFile=/home/josé/ring.wav\r\n"_s.toUtf8());
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RingFile"_s, QString(), path), u"/home/josé/ring.wav"_s);
}

void IniTextTest::utf8FileGetsBomWhenItsLastChineseGoes()
{
    // A UTF-8 file without a BOM is told from GBK by its Chinese. When a write
    // replaces the last Chinese text by a name with a two-byte letter, the file
    // must still read back as written, not as GBK ("Caf茅").
    write(u"[Setting]\nRinkName=冰场\n"_s.toUtf8());
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RinkName"_s, QString(), path), u"冰场"_s);
    QVERIFY(WriteIniValue(u"Setting"_s, u"RinkName"_s, u"Café"_s, path));
    QCOMPARE(ReadIniValue(u"Setting"_s, u"RinkName"_s, QString(), path), u"Café"_s);
    QCOMPARE(read(), "\xEF\xBB\xBF" + u"[Setting]\nRinkName=Café\n"_s.toUtf8());
    // While Chinese is left, the file stays as it was, without a BOM.
    write(u"[Setting]\nRinkName=冰场\nLoginMode=手动登录\n"_s.toUtf8());
    QVERIFY(WriteIniValue(u"Setting"_s, u"RinkName"_s, u"Café"_s, path));
    // Chinese text is still present, so the UTF-8 file keeps no BOM and its LF breaks.
    QCOMPARE(read(), u"[Setting]\nRinkName=Café\nLoginMode=手动登录\n"_s.toUtf8());
}

QTEST_GUILESS_MAIN(IniTextTest)
#include "IniTextTest.moc"
