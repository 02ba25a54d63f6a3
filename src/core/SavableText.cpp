/*
 * Checks text for NUL characters and unpaired UTF-16 surrogates, and gives the refusal message
 * that writes use for such text.
 */
#include "SavableText.h"

using namespace Qt::StringLiterals;

namespace gw {

bool IsSavableText(const QString& text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c.isNull())
            return false;
        // A high surrogate followed by a low one is a valid pair, so both are skipped.
        if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

QString UnsavableTextMessage()
{
    return u"输入内容含有无法保存的字符，请删除后重试"_s;
}

QString WriteFailureText(const QString& error, const QString& windowText)
{
    return error == UnsavableTextMessage() ? error : windowText;
}

} // namespace gw
