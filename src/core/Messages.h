#pragma once

#include <QString>

namespace gw {

// Every message box and question of the program goes through this interface:
// the windows install one built on QMessageBox, tests install a scripted one
// that records each text and gives each answer.
class MessageService {
public:
    virtual ~MessageService() = default;
    // A plain box with one OK button and no icon.
    virtual void information(const QString& text) = 0;
    // A box with the error icon and one OK button.
    virtual void error(const QString& text) = 0;
    // A Yes/No question; true only for Yes.
    virtual bool question(const QString& title, const QString& text) = 0;
};

// The installed service; without one, texts go to stderr and questions get No.
MessageService& messages();
// Installs a service (not owned); nullptr goes back to the stderr fallback.
void installMessages(MessageService* service);

// While it lives, texts go to the log instead of a box and questions get No:
// for reloads nobody asked for, which must not stop the operator with a box.
// The service it replaced comes back when it ends.
class QuietMessages final : public MessageService {
public:
    QuietMessages();
    ~QuietMessages() override;
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

    void information(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& title, const QString& text) override;

private:
    MessageService* replaced;
};

} // namespace gw
