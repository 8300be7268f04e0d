/*
 * Simulates the welder's serial side without any transport. ParseSimulatorArguments turns the
 * command line into SimulatorOptions, and WelderEngine keeps the weld memory, the service panel
 * state, an input buffer and an output queue, all under one mutex. handleInput pulls sealed
 * command frames, plain CR LF lines or raw voice data from the program's bytes and passes each to
 * handleFrame or handlePlainLine, which number it, log its name and build a reply. queueReply
 * applies the configured delay, split and junk faults and stores the reply as Pending chunks with
 * an earliest start time. The transport then calls pump with the time and a write callback, which
 * paces the bytes at one byte time each; nextByteDueUs, dropPending and linkDropped tell the
 * transport when to call again and when the link goes. load fills the memory the replies read and
 * clears every queue and log.
 */
#include "weldersim/WelderEngine.h"

#include "link/CommandFrame.h"
#include "weldersim/PseudoTerminal.h"

#include <QCommandLineParser>

#include <algorithm>
#include <utility>

namespace weldersim {

namespace {

// Input left waiting longer than this (half a second) before new bytes come is taken as the
// remains of a broken frame, and handleInput discards it.
constexpr qint64 kStalePartialFrameUs = 500 * 1000;
// Length of the junk that queueReply puts before a reply for --garbage-frame and after it for
// --junk-after-frame.
constexpr int kGarbageBytes = 16;
// How long after a reply's start the junk of --junk-after-frame comes (it
// waits for the reply itself when that takes longer): after the program has
// read the reply and sent its next request, before that request's reply.
constexpr qint64 kJunkAfterUs = 50000;
// handleInput waits this long for a CR LF before it gives up on the unframed bytes as a plain
// line.
constexpr int kPlainLineMax = 64; // the panel's plain lines are at most 31 characters

// Derives the command name that is logged in commands() and used for dispatch, reading the plain
// frame from index 2 on. The single-letter commands give one character. 'V' and 'C' also take the
// next byte, so 'V' then '1' gives "V1", but "VZR" is kept whole. Any other frame gives "ERASE" or
// the run of capital letters at index 2.
QByteArray commandName(const QByteArray &plain)
{
    const char c2 = plain.at(2), c3 = plain.at(3);
    switch (c2) {
    case 'A':
    case 'B':
    case '4':
    case 'F':
    case '3':
    case '6':
        return QByteArray(1, c2);
    case 'V':
        if (c3 == 'Z' && plain.at(4) == 'R')
            return "VZR";
        return QByteArray("V") + c3;
    case 'C':
        return QByteArray("C") + c3;
    default:
        break;
    }
    if (plain.mid(2).startsWith("ERASE"))
        return "ERASE";
    QByteArray name;
    // The run ends at the first byte outside A to Z or at index 26, so a frame with no capital at
    // index 2 gives an empty name.
    for (int i = 2; i < 26 && plain.at(i) >= 'A' && plain.at(i) <= 'Z'; ++i)
        name += plain.at(i);
    return name;
}

} // namespace

// The hand-written text for --help. ParseSimulatorArguments returns it in the message.
QString SimulatorHelpText()
{
    return QStringLiteral(
        "Usage: welder-sim --link PATH [options]\n"
        "A simulated welder on a pseudo-terminal. PATH becomes a link to the terminal\n"
        "(for the program: ~/.config/SolvarenkoX/ports/COM1); it is removed on exit.\n"
        "The key codes the program's remote keypad sends are printed as they come.\n"
        "\n"
        "  --link PATH           where to put the link to the terminal (required)\n"
        "  --welds N             stored welds, generated (default 36)\n"
        "  --records FILE        stored welds read from FILE, one record line a line\n"
        "  --deleted N           erased welds still in the memory slots (default 0)\n"
        "  --protocol P          older (\"ZGRZ\") or newer (\"AGRE\", default)\n"
        "  --slots N             memory slots of a newer welder: 4000 (default) or 499\n"
        "  --speed BAUD          the welder's line speed (default 115200); it answers\n"
        "                        only when the port is set to this speed\n"
        "  --model TEXT          identification line (default \"SOLVA ZX-400\")\n"
        "  --serial TEXT         serial line of a newer welder\n"
        "  --config-register N   configuration register (default 0)\n"
        "  --seed N              seed of the generated welds (default 1)\n"
        "  --time-scale F        the welder's own time runs F times as long: a remote\n"
        "                        weld of 100 s takes 1 s with 0.01 (default 1)\n"
        "Faults:\n"
        "  --crc-error N         weld/slot N answers \"CRCERROR0\" (repeatable, or N,M,...)\n"
        "  --silent-after N      no reply to any frame after the N-th\n"
        "  --delay-frame N       the reply to the N-th frame comes late (repeatable)\n"
        "  --delay-ms MS         how late (default 1500)\n"
        "  --split               every reply comes in three pieces\n"
        "  --split-pause MS      pause between the pieces (default 60)\n"
        "  --garbage-frame N     junk bytes before the reply to the N-th frame (repeatable)\n"
        "  --junk-after-frame N  junk bytes 50 ms after the reply to the N-th frame\n"
        "                        (repeatable), as the tail of something sent on its own\n"
        "  --babble              junk on the line all the time\n"
        "  --babble-after N      ... from the N-th frame on (after the connection)\n"
        "  --drop-after N        the link goes away after the reply to the N-th frame\n"
        "  --reconnect-ms MS     ... and comes back after MS (default 2000; -1 never)\n"
        "  --erase-fails         ERASE is refused (\"NO\") and the memory stays\n"
        "  --silent-frame N      no reply to the N-th frame (repeatable, or N,M,...)\n"
        "  --cut-report N        the text reports stop after N bytes\n"
        "  --voice-silent-page N no \"OK\" after the data of voice page N\n"
        "  --help                this text\n");
}

// Any option that is not given leaves its field of `o` as it was, so the defaults come from
// SimulatorOptions. Hard errors return false at once. A failed number check records its message,
// clears `ok` and lets parsing go on, so the result is still false but a later error can replace
// the message.
bool ParseSimulatorArguments(const QStringList &arguments, SimulatorOptions *o, QString *message,
                             bool *helpShown)
{
    *helpShown = false;
    QCommandLineParser p;
    // A single-dash word such as -link is read as the long option --link.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Options that take a value. Each one is registered under its own name, with no description,
    // because the usage text is written by hand.
    const QStringList valued = {"link",          "welds",           "records",      "deleted",
                                "protocol",      "slots",           "speed",        "model",
                                "serial",        "config-register", "seed",         "crc-error",
                                "silent-after",  "delay-frame",     "delay-ms",     "split-pause",
                                "garbage-frame", "drop-after",      "reconnect-ms", "cut-report",
                                "time-scale",    "junk-after-frame"};
    for (const QString &name : valued)
        p.addOption(QCommandLineOption(name, name, QStringLiteral("value")));
    p.addOption(QCommandLineOption(QStringLiteral("voice-silent-page"),
                                   QStringLiteral("voice-silent-page"), QStringLiteral("value")));
    p.addOption(QCommandLineOption(QStringLiteral("silent-frame"), QStringLiteral("silent-frame"),
                                   QStringLiteral("value")));
    p.addOption(QCommandLineOption(QStringLiteral("babble-after"), QStringLiteral("babble-after"),
                                   QStringLiteral("value")));
    // Flags that take no value.
    for (const char *flag : {"split", "babble", "erase-fails", "help"})
        p.addOption(QCommandLineOption(QString::fromLatin1(flag)));
    // An unknown option or a missing value stops here with the parser's own error text.
    if (!p.parse(arguments)) {
        *message = p.errorText();
        return false;
    }
    // --help is checked before every other test, including the required --link, and counts as
    // success.
    if (p.isSet("help")) {
        *message = SimulatorHelpText();
        *helpShown = true;
        return true;
    }
    if (!p.positionalArguments().isEmpty()) {
        *message = QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().first());
        return false;
    }
    bool ok = true;
    // Sets target only when the option is given. A value that is not an integer, or is below
    // `minimum`, leaves target unchanged and makes the call fail. For example, --welds -3 with
    // minimum 0 keeps the default of 36 and the parse returns false.
    auto number = [&](const char *name, int *target, int minimum) {
        if (!p.isSet(name))
            return;
        bool good = false;
        const int v = p.value(name).toInt(&good);
        if (!good || v < minimum) {
            *message = QStringLiteral("--%1: not a valid number: %2")
                           .arg(QLatin1String(name), p.value(name));
            ok = false;
            return;
        }
        *target = v;
    };
    // Gathers every use of a repeatable option, and each use may be a comma list: --crc-error 3
    // --crc-error 5,7 gives {3, 5, 7}. Empty pieces are skipped. The first piece below 1 ends the
    // gathering, and the numbers read before it stay inserted.
    auto numberSet = [&](const char *name, QSet<int> *target) {
        for (const QString &value : p.values(name))
            for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool good = false;
                const int v = part.trimmed().toInt(&good);
                if (!good || v < 1) {
                    *message = QStringLiteral("--%1: not a valid number: %2")
                                   .arg(QLatin1String(name), part);
                    ok = false;
                    return;
                }
                target->insert(v);
            }
    };
    o->linkPath = p.value("link");
    if (o->linkPath.isEmpty()) {
        *message = QStringLiteral("--link PATH is required");
        return false;
    }
    number("welds", &o->welds, 0);
    o->recordFile = p.value("records");
    number("deleted", &o->deletedWelds, 0);
    if (p.isSet("protocol")) {
        const QString v = p.value("protocol");
        if (v != QLatin1String("older") && v != QLatin1String("newer")) {
            *message = QStringLiteral("--protocol: older or newer");
            return false;
        }
        o->newerProtocol = v == QLatin1String("newer");
    }
    // The value must be positive, and then only the two slot counts the probe reply can express
    // are accepted. When the option is absent the default 4000 passes.
    number("slots", &o->memorySlots, 1);
    if (o->memorySlots != 4000 && o->memorySlots != 499) {
        *message = QStringLiteral("--slots: 4000 or 499");
        return false;
    }
    number("speed", &o->speed, 1);
    // A speed that speedConstant maps to B0 is rejected, so the terminal can only be set to a
    // speed it has a constant for.
    if (PseudoTerminal::speedConstant(o->speed) == B0) {
        *message = QStringLiteral("--speed: not a standard speed: %1").arg(o->speed);
        return false;
    }
    if (p.isSet("model"))
        o->model = p.value("model").toLatin1().left(30);
    if (p.isSet("serial"))
        o->serialLine = p.value("serial").toLatin1();
    number("config-register", &o->configRegister, 0);
    // The seed passes through an int so the shared helper can read it. Its minimum of 0 keeps it
    // non-negative before the cast back to quint32.
    int seed = int(o->seed);
    number("seed", &seed, 0);
    o->seed = quint32(seed);
    numberSet("crc-error", &o->crcErrorRecords);
    number("silent-after", &o->silentAfterFrame, 0);
    numberSet("delay-frame", &o->delayedFrames);
    number("delay-ms", &o->delayMs, 0);
    o->splitReplies = p.isSet("split");
    number("split-pause", &o->splitPauseMs, 0);
    numberSet("garbage-frame", &o->garbageFrames);
    numberSet("junk-after-frame", &o->junkAfterFrames);
    o->babble = p.isSet("babble");
    number("babble-after", &o->babbleAfterFrame, 0);
    o->eraseFails = p.isSet("erase-fails");
    number("drop-after", &o->dropAfterFrame, 0);
    // Read without a minimum so that a negative value gets through; linkDropped reads a negative
    // value as "never reconnect".
    if (p.isSet("reconnect-ms"))
        o->reconnectMs = p.value("reconnect-ms").toInt();
    numberSet("silent-frame", &o->silentFrames);
    number("cut-report", &o->cutReportAfter, 0);
    number("voice-silent-page", &o->voiceSilentPage, 0);
    // Zero and negative scales are refused, because the panel's weld times are scaled by this
    // factor.
    if (p.isSet("time-scale")) {
        bool good = false;
        o->timeScale = p.value("time-scale").toDouble(&good);
        if (!good || o->timeScale <= 0) {
            *message = QStringLiteral("--time-scale: not a positive number");
            return false;
        }
    }
    // False when any number check failed, even though every later option was still applied.
    return ok;
}

// Points the panel state at this engine's memory and stored count, so the panel handlers read and
// change the same welds. The memory itself stays empty until load runs.
WelderEngine::WelderEngine(SimulatorOptions options) : options_(std::move(options))
{
    panel_.configRegister = options_.configRegister;
    panel_.store.memory = &memory_;
    panel_.store.stored = &stored_;
    panel_.timeScale = options_.timeScale;
    panel_.voice.silentPage = options_.voiceSilentPage;
}

// Builds memory_ as the deleted welds followed by the stored ones, then resets the logs, queues
// and line time. With --deleted 2 and --welds 3, memory_ holds five records, stored_ is 3, and
// slots 3 to 5 hold the stored welds.
bool WelderEngine::load(QString *error)
{
    std::lock_guard lock(mutex_);
    memory_.clear();
    if (options_.deletedWelds > 0)
        memory_ = GenerateWelds(options_.deletedWelds, options_.seed + 7919);
    QList<WeldRecord> stored;
    if (!options_.recordFile.isEmpty()) {
        QString why;
        stored = ReadRecordFile(options_.recordFile, &why);
        // An empty result is a failure only when a reason came back; otherwise zero stored welds
        // are loaded.
        if (stored.isEmpty() && !why.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(options_.recordFile, why);
            return false;
        }
    } else {
        stored = GenerateWelds(options_.welds, options_.seed);
    }
    memory_ += stored;
    // stored_ counts the records at the end of memory_; everything before them counts as deleted.
    stored_ = int(stored.size());
    commands_.clear();
    commandTimesUs_.clear();
    keyCodes_.clear();
    keyFrames_.clear();
    input_.clear();
    output_.clear();
    lineFreeUs_ = 0;
    dropPending_ = false;
    return true;
}

QStringList WelderEngine::commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

QList<qint64> WelderEngine::commandTimesUs() const
{
    std::lock_guard lock(mutex_);
    return commandTimesUs_;
}

qint64 WelderEngine::lastReplyEndUs() const
{
    std::lock_guard lock(mutex_);
    return lineFreeUs_;
}

int WelderEngine::storedWelds() const
{
    std::lock_guard lock(mutex_);
    return stored_;
}

QList<WeldRecord> WelderEngine::welds() const
{
    std::lock_guard lock(mutex_);
    // The last stored_ entries. After an erase this is empty, while the records remain in memory_.
    return memory_.mid(memory_.size() - stored_);
}

PanelTexts WelderEngine::panelTexts() const
{
    std::lock_guard lock(mutex_);
    return panel_.texts;
}

QList<int> WelderEngine::keyCodes() const
{
    std::lock_guard lock(mutex_);
    return keyCodes_;
}

QList<QByteArray> WelderEngine::keyFrames() const
{
    std::lock_guard lock(mutex_);
    return keyFrames_;
}

int WelderEngine::configRegister() const
{
    std::lock_guard lock(mutex_);
    return panel_.configRegister;
}

ServiceSettingsState WelderEngine::serviceSettings() const
{
    std::lock_guard lock(mutex_);
    return panel_.settings;
}

PidState WelderEngine::pidState() const
{
    std::lock_guard lock(mutex_);
    return panel_.pid;
}

VoiceState WelderEngine::voiceState() const
{
    std::lock_guard lock(mutex_);
    return panel_.voice;
}

// Ten bits per byte: at 115200 baud this is 10,000,000 / 115200, truncated to 86 µs. The outer
// qMax keeps it at 1 µs or more.
qint64 WelderEngine::byteTimeUs() const
{
    // Start bit, 8 data bits, stop bit.
    return qMax<qint64>(1, 10'000'000 / qMax(options_.speed, 1));
}

// Advances a linear congruential generator kept in junkState_ and maps its upper bits into lowest
// to lowest + range − 1. The sequence carries on across calls, and load does not reset it.
QByteArray WelderEngine::junk(int count, int lowest, int range)
{
    QByteArray bytes(count, '\0');
    for (char &c : bytes) {
        junkState_ = junkState_ * 1103515245u + 12345u;
        c = char(lowest + int((junkState_ >> 16) % quint32(range)));
    }
    return bytes;
}

bool WelderEngine::outputPending() const
{
    std::lock_guard lock(mutex_);
    return !output_.isEmpty();
}

bool WelderEngine::dropPending() const
{
    std::lock_guard lock(mutex_);
    return dropPending_;
}

// The earliest moment pump has a byte to write. For the first output chunk this is one byte time
// after the later of the line becoming free and the chunk's start. For the first timed panel line
// it is one byte time after its due time. The earlier of the two wins. Example: line free at 1000,
// chunk allowed from 900, 86 µs bytes gives 1086.
qint64 WelderEngine::nextByteDueUs() const
{
    std::lock_guard lock(mutex_);
    const qint64 timed = panel_.timedLines.isEmpty() ? -1 : panel_.timedLines.first().dueUs;
    if (output_.isEmpty())
        return timed < 0 ? -1 : timed + byteTimeUs();
    const qint64 next = qMax(lineFreeUs_, output_.first().notBeforeUs) + byteTimeUs();
    return timed < 0 ? next : qMin(next, timed + byteTimeUs());
}

// Counts the drop and discards partial input and unsent replies, while timed panel lines stay
// queued. With the default of 2000 ms and now at 5,000,000 µs it returns 7,000,000.
qint64 WelderEngine::linkDropped(qint64 nowUs)
{
    drops_.fetch_add(1);
    std::lock_guard lock(mutex_);
    dropPending_ = false;
    input_.clear();
    output_.clear();
    return options_.reconnectMs >= 0 ? nowUs + qint64(options_.reconnectMs) * 1000 : -1;
}

// Adds babble junk when nothing is waiting, moves due panel lines into the queue, then writes the
// chunks in order. A chunk starts at the later of its notBefore time and the end of the last byte
// written. Only whole elapsed byte times go out: a chunk starting at 1000, with 86 µs bytes and
// now at 1300, releases 3 bytes and sets lineFreeUs_ to 1258.
void WelderEngine::pump(qint64 now, const std::function<qint64(const char *, qint64)> &write)
{
    std::lock_guard lock(mutex_);
    // Decided on every call: --babble always babbles, and --babble-after babbles once that many
    // frames (plain lines included) have been counted.
    const bool babbling =
        options_.babble
        || (options_.babbleAfterFrame > 0 && frames_.load() >= options_.babbleAfterFrame);
    // Junk is added only when the queue is empty, so it never cuts into a queued reply. It is 32
    // bytes from 0x20 on.
    if (babbling && output_.isEmpty())
        output_.append({now, junk(32, 0x20, 0x5F)});
    // The lines the welder sends on its own join the replies as they fall due.
    while (!panel_.timedLines.isEmpty() && panel_.timedLines.first().dueUs <= now) {
        const TimedLine line = panel_.timedLines.takeFirst();
        output_.append({line.dueUs, line.bytes});
    }
    const qint64 byteUs = byteTimeUs();
    while (!output_.isEmpty()) {
        Pending &chunk = output_.first();
        // Empty pieces, such as a split part of length zero, are simply dropped.
        if (chunk.bytes.isEmpty()) {
            output_.removeFirst();
            continue;
        }
        const qint64 startAt = qMax(lineFreeUs_, chunk.notBeforeUs);
        // When not even one byte of the first chunk is due, nothing goes out, and every later
        // chunk waits behind it.
        if (startAt + byteUs > now)
            return;
        const qint64 due = qMin<qint64>(chunk.bytes.size(), (now - startAt) / byteUs);
        const qint64 w = write(chunk.bytes.constData(), due);
        if (w <= 0)
            return; // the program is not reading: its queue is full
        // The line stays busy for exactly the bytes taken. After a short write, the rest stays at
        // the front of the chunk for the next call.
        lineFreeUs_ = startAt + w * byteUs;
        chunk.bytes.remove(0, int(w));
    }
}

// Appends the bytes to input_ and loops, taking one unit from the front on each pass. That unit is
// the voice data while a page is open, a plain line whose CR LF comes before any "TZ", or a sealed
// frame that starts at "TZ" and has CR LF at offsets 28 and 29.
void WelderEngine::handleInput(const QByteArray &bytes, qint64 now, int programBaud)
{
    std::lock_guard lock(mutex_);
    // The whole buffer is discarded, including any partial frame received at the right speed
    // earlier.
    if (programBaud != options_.speed) {
        // At another speed the welder receives only noise.
        speedMismatches_.fetch_add(1);
        input_.clear();
        return;
    }
    // The stale check looks only at the gap since the last input, so a slow but steady sender
    // keeps its partial frame.
    if (!input_.isEmpty() && now - lastInputUs_ > kStalePartialFrameUs)
        input_.clear();
    lastInputUs_ = now;
    input_ += bytes;
    for (;;) {
        // The data of a voice page comes raw after its frame.
        if (panel_.voice.dataPage > 0) {
            panel_.nowUs = now;
            const QByteArray reply = TakeVoiceData(panel_, input_);
            if (!reply.isEmpty())
                queueReply(reply, now, frames_.load());
            if (panel_.voice.dataPage > 0 || input_.isEmpty())
                return;
        }
        const int at = int(input_.indexOf("TZ"));
        // A plain line ahead of any frame: a barcode, as if scanned.
        const int lineEnd = int(input_.indexOf("\r\n"));
        // A CR LF that comes before the first "TZ", or with no "TZ" at all, ends a plain line,
        // which is then counted like a frame.
        if (lineEnd >= 0 && (at < 0 || lineEnd < at)) {
            const QByteArray line = input_.left(lineEnd);
            input_.remove(0, lineEnd + 2);
            handlePlainLine(line, now);
            continue;
        }
        if (at < 0) {
            // A plain line may still be coming (it arrives byte by byte);
            // past the longest one only a 'T' that may start a frame is kept.
            if (input_.size() > kPlainLineMax)
                input_ = input_.endsWith('T') ? QByteArray("T") : QByteArray();
            return;
        }
        // Bytes before the frame start can no longer be part of a frame or a line.
        input_.remove(0, at);
        if (input_.size() < CommandFrameSize)
            return;
        // A "TZ" without CR LF at the frame's end is a false start. Dropping one byte and
        // searching again still finds a real frame that begins inside it.
        if (input_.at(28) != '\r' || input_.at(29) != '\n') {
            input_.remove(0, 1);
            continue;
        }
        const auto plain = UnsealCommandFrame(QByteArrayView(input_.constData(), CommandFrameSize));
        // A frame that fails to unseal is counted in badFrames_ and consumed whole. It gets no
        // reply and does not advance frames_.
        if (!plain) {
            badFrames_.fetch_add(1);
            input_.remove(0, CommandFrameSize);
            continue;
        }
        // A copy is taken before removal so that key presses can be logged exactly as they came
        // over the line.
        const QByteArray sealed = input_.left(CommandFrameSize);
        input_.remove(0, CommandFrameSize);
        handleFrame(CommandFrameBytes(*plain), sealed, now);
    }
}

// Answers "6" by absolute slot, deleted welds included. With two deleted and three stored welds,
// slot 1 is the first deleted weld and slot 3 the first stored one. Slot numbers out of range, or
// listed in --crc-error, answer "CRCERROR0".
QByteArray WelderEngine::recordReply(int slot) const
{
    if (slot < 1 || slot > memory_.size() || options_.crcErrorRecords.contains(slot))
        return QByteArrayLiteral("CRCERROR0\r\n");
    return memory_.at(slot - 1).line + "\r\n";
}

// Numbers the frame, names it and logs the name and time. Unless a silence fault applies, it then
// builds the reply and queues it under that same number, which the delay, garbage and junk faults
// go by.
void WelderEngine::handleFrame(const QByteArray &plain, const QByteArray &sealed, qint64 now)
{
    // Numbers start at 1 and are shared with plain lines, so every per-frame fault option counts
    // both.
    const int frameNumber = frames_.fetch_add(1) + 1;
    // The service panel's commands first: each page's handlers know theirs.
    QByteArray name;
    const PanelHandler *panelHandler = nullptr;
    // The first panel handler that returns a name takes the frame. The built-in names are only
    // derived when no handler does.
    for (const PanelHandler &handler : PanelHandlers()) {
        name = handler.name(plain);
        if (!name.isEmpty()) {
            panelHandler = &handler;
            break;
        }
    }
    if (!panelHandler)
        name = commandName(plain);
    const CommandFrame frame = CommandFrameFromBytes(plain);
    commands_.append(QString::fromLatin1(name));
    commandTimesUs_.append(now);
    // A silenced frame is still logged, but it builds no reply, leaves the panel state untouched
    // and never raises the --drop-after flag.
    if (options_.silentAfterFrame > 0 && frameNumber > options_.silentAfterFrame)
        return;
    if (options_.silentFrames.contains(frameNumber))
        return;

    // Number of slots before the first stored weld.
    const int deleted = int(memory_.size()) - stored_;
    QByteArray reply;
    panel_.nowUs = now;
    if (panelHandler) {
        reply = panelHandler->reply(panel_, name, plain);
        // A panel command can reset the counters. The flag is consumed here and, like ERASE, only
        // zeroes stored_.
        if (std::exchange(panel_.settings.countersReset, false))
            stored_ = 0; // the records stay in their slots as deleted welds
    } else if (name == "A") {
        // The probe reply names the protocol. The newer one adds "VC" for 4000 slots and "V-" for
        // 499.
        reply = options_.newerProtocol
                    ? QByteArray("AGRE") + (options_.memorySlots == 4000 ? "VC" : "V-")
                    : QByteArray("ZGRZ01");
    } else if (name == "B") {
        reply = modelText() + "\r\n";
    } else if (name == "4") {
        // Under the older protocol "4" is logged but gets no reply.
        if (options_.newerProtocol)
            reply = identificationLine() + "\r\n";
    } else if (name == "F") {
        reply = QByteArray::number(stored_) + "\r\n";
    } else if (name == "3") {
        // "3" counts from the first stored weld: m = 1 reads memory_[deleted]. Numbers outside 1
        // to stored_, or listed for CRC errors, answer "CRCERROR0".
        const int m = FrameNumberAt(frame, 3);
        if (m >= 1 && m <= stored_ && !options_.crcErrorRecords.contains(m))
            reply = memory_.at(deleted + m - 1).line + "\r\n";
        else
            reply = QByteArrayLiteral("CRCERROR0\r\n");
    } else if (name == "V1") {
        reply = MeasurementBlock(FrameNumberAt(frame, 4));
    } else if (name == "VZR") {
        reply = QByteArray::number(panel_.configRegister) + "\r\n";
    } else if (name == "C2" || name == "C1") {
        // The reports cover only the stored welds, each line ending in CR LF.
        const QList<WeldRecord> stored = memory_.mid(deleted);
        for (const QByteArray &line : name == "C2" ? SimplifiedReport(stored) : FullReport(stored))
            reply += line + "\r\n";
        // The cut is by bytes, so it can end in the middle of a line or before its CR LF.
        if (options_.cutReportAfter > 0)
            reply.truncate(options_.cutReportAfter);
    } else if (name == "ERASE") {
        if (options_.eraseFails) {
            reply = QByteArrayLiteral("NO\r\n");
        } else {
            stored_ = 0; // the records stay in their slots as deleted welds
            reply = QByteArrayLiteral("OK\r\n");
        }
    } else if (name == "6") {
        reply = recordReply(FrameNumberAt(frame, 3));
    } else if (name == "V3") {
        // A key pressed from the PC: the welder acts on it and answers nothing.
        const int code = frame[KeyCodePosition];
        keyCodes_.append(code);
        keyFrames_.append(sealed);
        if (options_.keyPressed)
            options_.keyPressed(code);
    }
    // Runs after the branch, so a key press also reaches a panel page that is waiting for keys.
    // Its answer is appended to whatever reply was built.
    if (name == "V3") // the keypad's keys reach what the panel started
        reply += PanelKeyPressed(panel_, frame[KeyCodePosition]);
    if (!reply.isEmpty())
        queueReply(reply, now, frameNumber);
    // The flag is raised after the reply has been queued, so the transport can send that reply
    // before dropping the link.
    if (frameNumber == options_.dropAfterFrame)
        dropPending_ = true;
}

// A model set through the service panel replaces the --model text.
QByteArray WelderEngine::modelText() const
{
    const ServiceSettingsState &set = panel_.settings;
    return set.model.isEmpty() ? options_.model : set.model;
}

QByteArray WelderEngine::identificationLine() const
{
    // Once the service panel has named the welder, its line gives model and serial.
    const ServiceSettingsState &set = panel_.settings;
    // Until the panel sets a model or serial number, the --serial line is sent unchanged. After
    // that the line is the model, a space and the panel's serial number, and the serial number may
    // be empty.
    if (set.model.isEmpty() && set.serialNumber.isEmpty())
        return options_.serialLine;
    return modelText() + ' ' + set.serialNumber;
}

// Treats a CR LF line from the program as a scanned barcode. It takes a frame number, is logged as
// "line", obeys the silence faults and queues the panel's answer, if there is one.
void WelderEngine::handlePlainLine(const QByteArray &line, qint64 now)
{
    const int frameNumber = frames_.fetch_add(1) + 1;
    commands_.append(QStringLiteral("line"));
    commandTimesUs_.append(now);
    if (options_.silentAfterFrame > 0 && frameNumber > options_.silentAfterFrame)
        return;
    if (options_.silentFrames.contains(frameNumber))
        return;
    const QByteArray reply = ScannedLineReply(panel_, line);
    if (!reply.isEmpty())
        queueReply(reply, now, frameNumber);
}

// A delay moves the reply's start, and garbage goes in front at the same time. Junk-after is due
// kJunkAfterUs after that start, but pump writes chunks in order, so it still waits until the
// reply has gone.
void WelderEngine::queueReply(const QByteArray &reply, qint64 now, int frameNumber)
{
    qint64 at = now;
    if (options_.delayedFrames.contains(frameNumber))
        at += qint64(options_.delayMs) * 1000;
    if (options_.garbageFrames.contains(frameNumber))
        output_.append({at, junk(kGarbageBytes, 0x21, 0x5E)});
    // Junk that follows the reply a little later: the welder goes on
    // sending something of its own after it has answered.
    const auto junkAfter = [&] {
        if (options_.junkAfterFrames.contains(frameNumber))
            output_.append({at + kJunkAfterUs, junk(kGarbageBytes, 0x21, 0x5E)});
    };
    // Replies shorter than 3 bytes are never split.
    if (!options_.splitReplies || reply.size() < 3) {
        output_.append({at, reply});
        junkAfter();
        return;
    }
    // A 10-byte reply splits into pieces of 3, 3 and 4 bytes.
    const int third = int(reply.size()) / 3;
    const QByteArray pieces[3] = {reply.left(third), reply.mid(third, third), reply.mid(2 * third)};
    // Each piece is timed from when the line is free: it starts after the previous piece's bytes
    // plus --split-pause.
    qint64 cursor = qMax(at, lineFreeUs_);
    for (const QByteArray &piece : pieces) {
        output_.append({cursor, piece});
        cursor += qint64(piece.size()) * byteTimeUs() + qint64(options_.splitPauseMs) * 1000;
    }
    junkAfter();
}

} // namespace weldersim
