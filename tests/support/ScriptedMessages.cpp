/*
 * Questions are recorded like the other messages and answered from the scripted queue, No once it
 * is empty; texts() lists the shown texts in order.
 */
#include "ScriptedMessages.h"

namespace gw::test {

bool ScriptedMessages::question(const QString& title, const QString& text)
{
    shown.append({QStringLiteral("question"), title, text});
    return answers.isEmpty() ? false : answers.takeFirst();
}

QStringList ScriptedMessages::texts() const
{
    QStringList result;
    for (const Shown& s : shown)
        result << s.text;
    return result;
}

} // namespace gw::test
