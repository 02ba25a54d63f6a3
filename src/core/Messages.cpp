#include "Messages.h"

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

} // namespace gw
