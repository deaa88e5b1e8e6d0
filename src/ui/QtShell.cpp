/*
 * Carries out desktop actions for the program: opening files or URLs, starting a program on a
 * file, revealing a file in its folder, playing sounds and tones, and asking whether a MIME type
 * has a handler. The sound methods start playback and return at once. Each player object is
 * parented to the application and deletes itself when playback ends or fails. Where a desktop
 * service is missing, the methods fall back to something simpler, such as a plain beep or opening
 * the folder, or return without acting.
 */
#include "ui/QtShell.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QProcess>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>

namespace quorix {

bool QtShell::open(const QString &fileOrUrl)
{
    // An existing path, even a relative one, is opened as a local file. Anything else goes through
    // fromUserInput, so "example.org" becomes an http URL.
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl)
                                                  : QUrl::fromUserInput(fileOrUrl);
    return QDesktopServices::openUrl(url);
}

bool QtShell::openWith(const QString &program, const QString &file)
{
    // The program runs detached, so it outlives this process. A false answer only means it could
    // not be started.
    return QProcess::startDetached(program, {file});
}

bool QtShell::showInFolder(const QString &file)
{
    // The freedesktop FileManager1 interface selects the file in its folder; without a file
    // manager that offers it, the folder itself is opened.
    const QString uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString();
    // execute blocks until dbus-send exits, and exit code 0 means a file manager accepted the
    // call. If dbus-send is missing or the call fails, the folder is opened instead.
    const int rc = QProcess::execute(QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"),
         QStringLiteral("--dest=org.freedesktop.FileManager1"),
         QStringLiteral("/org/freedesktop/FileManager1"),
         QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
         QStringLiteral("array:string:") + uri, QStringLiteral("string:")});
    if (rc == 0)
        return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
}

namespace {

bool HasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

// A RIFF/WAVE header: what QSoundEffect plays.
bool IsWaveFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(12);
    // Bytes 0–3 must read "RIFF" and bytes 8–11 "WAVE". The chunk size in bytes 4–7 is not
    // checked.
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

} // namespace

bool QtShell::playSound(const QString &file)
{
    if (file.isEmpty()) {
        // An empty name means the plain beep, and counts as played.
        QApplication::beep();
        return true;
    }
    if (!HasAudioOutput() || !IsWaveFile(file))
        return false;
    // Parenting the effect to the application keeps it alive after this call returns. The two
    // connections delete it once playing stops or loading fails.
    auto *effect = new QSoundEffect(qApp);
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    effect->play();
    return true;
}

void QtShell::playSystemSound(SystemSound sound)
{
    // The freedesktop sound theme's dialog sounds; the plain beep where the theme is missing.
    const char *name = nullptr;
    // Beep leaves name null, which leads straight to the plain beep below.
    switch (sound) {
    case SystemSound::Beep: break;
    case SystemSound::Asterisk: name = "dialog-information"; break;
    case SystemSound::Exclamation: name = "dialog-warning"; break;
    case SystemSound::CriticalStop: name = "dialog-error"; break;
    }
    QString file;
    if (name) {
        // The freedesktop stereo theme is searched in every data folder in order, and the first
        // existing .oga file is used.
        for (const QString &dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                            QStringLiteral("sounds/freedesktop/stereo"),
                                                            QStandardPaths::LocateDirectory)) {
            const QString candidate = dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".oga");
            if (QFileInfo::exists(candidate)) {
                file = candidate;
                break;
            }
        }
    }
    if (file.isEmpty()) {
        QApplication::beep();
        return;
    }
    // With a theme file found but no output device, nothing is played, not even the beep.
    if (!HasAudioOutput())
        return;
    // The player owns its audio output, and deletes itself at the end of the media, on invalid
    // media or on an error.
    auto *player = new QMediaPlayer(qApp);
    auto *output = new QAudioOutput(player);
    player->setAudioOutput(output);
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [player](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
            player->deleteLater();
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [player] { player->deleteLater(); });
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
}

void QtShell::playTone(int frequency, int durationMs)
{
    if (frequency <= 0 || durationMs <= 0 || !HasAudioOutput())
        return;
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!device.isFormatSupported(format))
        return;
    // At most ten seconds of samples.
    const qint64 samples = std::min<qint64>(qint64(format.sampleRate()) * durationMs / 1000, 441000);
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    auto *data = reinterpret_cast<qint16 *>(pcm.data());
    // Frequencies above 20000 Hz are clamped. step is the phase advance per sample; 440 Hz gives
    // about 0.0627 radians.
    const double step = 2.0 * M_PI * std::min(frequency, 20000) / format.sampleRate();
    for (qint64 i = 0; i < samples; ++i)
        data[i] = qint16(std::sin(step * double(i)) * 12000.0);
    auto *sink = new QAudioSink(device, format, qApp);
    // The buffer is a child of the sink, so deleting the sink also frees the samples.
    auto *buffer = new QBuffer(sink);
    buffer->setData(pcm);
    buffer->open(QIODevice::ReadOnly);
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        // Idle means the buffer has run dry and the tone is finished. The sink is stopped and
        // deleted later, taking its buffer with it.
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            sink->stop();
            sink->deleteLater();
        }
    });
    sink->start(buffer);
}

bool QtShell::hasHandler(const QString &mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // without xdg-mime nothing can be told: opening the file will show
    if (!query.waitForStarted(3000))
        return true;
    // A query still running after five seconds counts as no handler.
    if (!query.waitForFinished(5000))
        return false;
    // A handler exists only when xdg-mime exits with 0 and prints a non-blank answer.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace quorix
