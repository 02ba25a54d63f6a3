/*
 * Holds one process-wide pointer to the installed MessageService and falls back to a stderr
 * printer while it is null. QuietMessages puts itself into that pointer in its constructor and
 * puts the previous value back in its destructor, so nested instances must end in the reverse
 * order of their creation.
 */
#include "Messages.h"

#include <QDebug>

#include <cstdio>

namespace gw {

namespace {

class StderrMessages final : public MessageService {
public:
    void information(const QString& text) override { print(text); }
    void error(const QString& text) override { print(text); }
    bool question(const QString& title, const QString& text) override
    {
        print(title + QLatin1String(": ") + text);
        // Answers No, so whatever the question guards is not done.
        return false;
    }

private:
    static void print(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
};

StderrMessages fallback;
MessageService* installed = nullptr;

} // namespace

MessageService& messages()
{
    return installed ? *installed : fallback;
}

void installMessages(MessageService* service)
{
    installed = service;
}

QuietMessages::QuietMessages() : replaced(installed)
{
    installed = this;
}

QuietMessages::~QuietMessages()
{
    installed = replaced;
}

void QuietMessages::information(const QString& text)
{
    qWarning("%s", qUtf8Printable(text));
}

void QuietMessages::error(const QString& text)
{
    qWarning("%s", qUtf8Printable(text));
}

bool QuietMessages::question(const QString& title, const QString& text)
{
    qWarning("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
    return false;
}

} // namespace gw
