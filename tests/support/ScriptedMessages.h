#pragma once

#include "Clock.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "PrintPreview.h"
#include "SoundPlayer.h"

#include <QList>
#include <QStringList>

namespace gw::test {

// Records every message shown and answers questions from a script.
class ScriptedMessages final : public MessageService {
public:
    struct Shown {
        QString kind; // "information", "error" or "question"
        QString title;
        QString text;
    };

    ScriptedMessages() { installMessages(this); }
    ~ScriptedMessages() override { installMessages(nullptr); }

    void information(const QString& text) override { shown.append({QStringLiteral("information"), {}, text}); }
    void error(const QString& text) override { shown.append({QStringLiteral("error"), {}, text}); }
    bool question(const QString& title, const QString& text) override;

    // Answers for the next questions, in order; an unscripted question gets No.
    void answer(std::initializer_list<bool> yes) { answers.append(yes); }
    QStringList texts() const;
    void clear() { shown.clear(); }

    QList<Shown> shown;
    QList<bool> answers;
};

// A clock that stands still until it is moved.
class FakeClock final : public ClockSource {
public:
    explicit FakeClock(const QDateTime& start) : moment(start) { Clock::install(this); }
    ~FakeClock() override { Clock::install(nullptr); }
    QDateTime now() const override { return moment; }
    void set(const QDateTime& at) { moment = at; }
    void advance(int seconds) { moment = moment.addSecs(seconds); }

private:
    QDateTime moment;
};

// Records the files it was asked to play. Made without a voice it stands in
// for every voice; `sounding` is what a real player would still be playing,
// the last file asked for.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    RecordingSoundPlayer() : voices{SoundVoice::Ring, SoundVoice::Remind} { install(this); }
    explicit RecordingSoundPlayer(SoundVoice voice) : voices{voice} { install(this); }
    ~RecordingSoundPlayer() override { install(nullptr); }
    void play(const QString& path) override
    {
        played.append(path);
        sounding = path;
    }
    QStringList played;
    QString sounding;

private:
    void install(SoundPlayer* player)
    {
        for (SoundVoice voice : voices)
            installSoundPlayer(player, voice);
    }
    QList<SoundVoice> voices;
};

// Answers file dialogs from a script (an empty answer is a cancel) and records
// where each dialog started.
class ScriptedFileDialogs final : public FileDialogService {
public:
    ScriptedFileDialogs() { installFileDialogs(this); }
    ~ScriptedFileDialogs() override { installFileDialogs(nullptr); }
    QString openFileName(const QString&, const QString& dir, const QString& filter) override
    {
        return next(dir, filter);
    }
    QString saveFileName(const QString&, const QString& path, const QString& filter) override
    {
        return next(path, filter);
    }
    QStringList answers;
    QStringList started;
    QStringList filters;

private:
    QString next(const QString& start, const QString& filter)
    {
        started.append(start);
        filters.append(filter);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// Records the printouts that would have been previewed.
class RecordingPreview final : public PreviewService {
public:
    RecordingPreview() { installPreviewService(this); }
    ~RecordingPreview() override { installPreviewService(nullptr); }
    void preview(const QString& html, const PaperSize&, const QString& title) override
    {
        shownHtml.append(html);
        titles.append(title);
    }
    QStringList shownHtml;
    QStringList titles;
};

} // namespace gw::test
