#include "weldersim/WelderSimulator.h"

#include "link/CommandFrame.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace weldersim {

namespace {

qint64 nowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

constexpr qint64 kStalePartialFrameUs = 500 * 1000;
constexpr int kGarbageBytes = 16;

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
    for (int i = 2; i < 26 && plain.at(i) >= 'A' && plain.at(i) <= 'Z'; ++i)
        name += plain.at(i);
    return name;
}

} // namespace

QString SimulatorHelpText()
{
    return QStringLiteral(
        "Usage: welder-sim --link PATH [options]\n"
        "A simulated welder on a pseudo-terminal. PATH becomes a link to the terminal\n"
        "(for the program: ~/.config/SolvarenkoX/ports/COM1); it is removed on exit.\n"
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
        "Faults:\n"
        "  --crc-error N         weld/slot N answers \"CRCERROR0\" (repeatable, or N,M,...)\n"
        "  --silent-after N      no reply to any frame after the N-th\n"
        "  --delay-frame N       the reply to the N-th frame comes late (repeatable)\n"
        "  --delay-ms MS         how late (default 1500)\n"
        "  --split               every reply comes in three pieces\n"
        "  --split-pause MS      pause between the pieces (default 60)\n"
        "  --garbage-frame N     junk bytes before the reply to the N-th frame (repeatable)\n"
        "  --babble              junk on the line all the time\n"
        "  --drop-after N        the link goes away after the reply to the N-th frame\n"
        "  --reconnect-ms MS     ... and comes back after MS (default 2000; -1 never)\n"
        "  --help                this text\n");
}

bool ParseSimulatorArguments(const QStringList &arguments, SimulatorOptions *o, QString *message,
                             bool *helpShown)
{
    *helpShown = false;
    QCommandLineParser p;
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QStringList valued = {"link",          "welds",           "records",     "deleted",
                                "protocol",      "slots",           "speed",       "model",
                                "serial",        "config-register", "seed",        "crc-error",
                                "silent-after",  "delay-frame",     "delay-ms",    "split-pause",
                                "garbage-frame", "drop-after",      "reconnect-ms"};
    for (const QString &name : valued)
        p.addOption(QCommandLineOption(name, name, QStringLiteral("value")));
    for (const char *flag : {"split", "babble", "help"})
        p.addOption(QCommandLineOption(QString::fromLatin1(flag)));
    if (!p.parse(arguments)) {
        *message = p.errorText();
        return false;
    }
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
    number("slots", &o->memorySlots, 1);
    if (o->memorySlots != 4000 && o->memorySlots != 499) {
        *message = QStringLiteral("--slots: 4000 or 499");
        return false;
    }
    number("speed", &o->speed, 1);
    if (PseudoTerminal::speedConstant(o->speed) == B0) {
        *message = QStringLiteral("--speed: not a standard speed: %1").arg(o->speed);
        return false;
    }
    if (p.isSet("model"))
        o->model = p.value("model").toLatin1().left(30);
    if (p.isSet("serial"))
        o->serialLine = p.value("serial").toLatin1();
    number("config-register", &o->configRegister, 0);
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
    o->babble = p.isSet("babble");
    number("drop-after", &o->dropAfterFrame, 0);
    if (p.isSet("reconnect-ms"))
        o->reconnectMs = p.value("reconnect-ms").toInt();
    return ok;
}

WelderSimulator::WelderSimulator(SimulatorOptions options) : options_(std::move(options)) {}

WelderSimulator::~WelderSimulator()
{
    stop();
}

QString WelderSimulator::slavePath() const
{
    std::lock_guard lock(mutex_);
    return slavePath_;
}

QStringList WelderSimulator::commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

int WelderSimulator::storedWelds() const
{
    std::lock_guard lock(mutex_);
    return stored_;
}

QList<WeldRecord> WelderSimulator::welds() const
{
    std::lock_guard lock(mutex_);
    return memory_.mid(memory_.size() - stored_);
}

bool WelderSimulator::reopen(QString *error)
{
    if (!pty_.open(options_.speed, error) || !pty_.makeLink(options_.linkPath, error)) {
        pty_.close();
        return false;
    }
    std::lock_guard lock(mutex_);
    slavePath_ = pty_.slavePath();
    return true;
}

bool WelderSimulator::start(QString *error)
{
    if (running())
        return true;
    {
        std::lock_guard lock(mutex_);
        memory_.clear();
        if (options_.deletedWelds > 0)
            memory_ = GenerateWelds(options_.deletedWelds, options_.seed + 7919);
        QList<WeldRecord> stored;
        if (!options_.recordFile.isEmpty()) {
            QString why;
            stored = ReadRecordFile(options_.recordFile, &why);
            if (stored.isEmpty() && !why.isEmpty()) {
                if (error)
                    *error = QStringLiteral("%1: %2").arg(options_.recordFile, why);
                return false;
            }
        } else {
            stored = GenerateWelds(options_.welds, options_.seed);
        }
        memory_ += stored;
        stored_ = int(stored.size());
        commands_.clear();
    }
    if (!reopen(error))
        return false;
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    stop_.store(false);
    input_.clear();
    output_.clear();
    lineFreeUs_ = nextBabbleUs_ = 0;
    reconnectAtUs_ = -1;
    thread_ = std::thread([this] { run(); });
    return true;
}

void WelderSimulator::stop()
{
    if (thread_.joinable()) {
        stop_.store(true);
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t w = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
    pty_.close();
}

qint64 WelderSimulator::byteTimeUs() const
{
    // Start bit, 8 data bits, stop bit.
    return qMax<qint64>(1, 10'000'000 / qMax(options_.speed, 1));
}

QByteArray WelderSimulator::junk(int count, int lowest, int range)
{
    QByteArray bytes(count, '\0');
    for (char &c : bytes) {
        junkState_ = junkState_ * 1103515245u + 12345u;
        c = char(lowest + int((junkState_ >> 16) % quint32(range)));
    }
    return bytes;
}

void WelderSimulator::run()
{
    while (!stop_.load()) {
        qint64 now = nowUs();
        if (!pty_.isOpen() && reconnectAtUs_ >= 0 && now >= reconnectAtUs_) {
            reconnectAtUs_ = -1;
            if (!reopen(nullptr))
                reconnectAtUs_ = now + 500'000; // try again a little later
        }
        if (pty_.isOpen()) {
            if (options_.babble && output_.isEmpty())
                output_.append({now, junk(32, 0x20, 0x5F)});
            pumpOutput(now);
            // The link goes once the last reply has been taken by the
            // program (or after a second and a half at most).
            if (dropPending_ && output_.isEmpty()) {
                if (dropSinceUs_ == 0)
                    dropSinceUs_ = now;
                const qint64 since = now - dropSinceUs_;
                if ((since > 300'000 && pty_.slaveInputWaiting() == 0) || since > 1'500'000) {
                    dropPending_ = false;
                    dropSinceUs_ = 0;
                    dropLink(now);
                }
            }
        }

        // Sleep until input comes, the next byte is due, or we are woken.
        qint64 waitUs = dropPending_ ? 5'000 : 200'000;
        if (pty_.isOpen() && !output_.isEmpty()) {
            const Pending &first = output_.first();
            const qint64 due = qMax(lineFreeUs_, first.notBeforeUs) + byteTimeUs();
            waitUs = std::clamp<qint64>(due - now, 0, 200000);
        } else if (!pty_.isOpen() && reconnectAtUs_ >= 0) {
            waitUs = std::clamp<qint64>(reconnectAtUs_ - now, 0, 200000);
        }
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {pty_.masterFd(), POLLIN, 0}};
        const nfds_t count = pty_.isOpen() ? 2 : 1;
        const timespec ts{time_t(waitUs / 1'000'000), long(waitUs % 1'000'000) * 1000};
        const int r = ppoll(fds, count, &ts, nullptr);
        if (r < 0 && errno != EINTR)
            break;
        if (count == 2 && (fds[1].revents & POLLIN)) {
            char buf[4096];
            const ssize_t n = ::read(pty_.masterFd(), buf, sizeof buf);
            if (n > 0)
                handleInput(QByteArray(buf, int(n)), nowUs());
        }
    }
}

void WelderSimulator::dropLink(qint64 now)
{
    drops_.fetch_add(1);
    pty_.close();
    input_.clear();
    output_.clear();
    {
        std::lock_guard lock(mutex_);
        slavePath_.clear();
    }
    if (options_.reconnectMs >= 0)
        reconnectAtUs_ = now + qint64(options_.reconnectMs) * 1000;
}

void WelderSimulator::pumpOutput(qint64 now)
{
    const qint64 byteUs = byteTimeUs();
    while (!output_.isEmpty()) {
        Pending &chunk = output_.first();
        if (chunk.bytes.isEmpty()) {
            output_.removeFirst();
            continue;
        }
        const qint64 startAt = qMax(lineFreeUs_, chunk.notBeforeUs);
        if (startAt + byteUs > now)
            return;
        const int due = int(qMin<qint64>(chunk.bytes.size(), (now - startAt) / byteUs));
        const ssize_t w = ::write(pty_.masterFd(), chunk.bytes.constData(), size_t(due));
        if (w <= 0)
            return; // the program is not reading: the terminal's queue is full
        lineFreeUs_ = startAt + qint64(w) * byteUs;
        chunk.bytes.remove(0, int(w));
    }
}

void WelderSimulator::handleInput(const QByteArray &bytes, qint64 now)
{
    const int baud = pty_.slaveBaud();
    if (baud != options_.speed) {
        // At another speed the welder receives only noise.
        speedMismatches_.fetch_add(1);
        input_.clear();
        return;
    }
    if (!input_.isEmpty() && now - lastInputUs_ > kStalePartialFrameUs)
        input_.clear();
    lastInputUs_ = now;
    input_ += bytes;
    for (;;) {
        const int at = int(input_.indexOf("TZ"));
        if (at < 0) {
            input_ = input_.endsWith('T') ? QByteArray("T") : QByteArray();
            return;
        }
        input_.remove(0, at);
        if (input_.size() < CommandFrameSize)
            return;
        if (input_.at(28) != '\r' || input_.at(29) != '\n') {
            input_.remove(0, 1);
            continue;
        }
        const auto plain = UnsealCommandFrame(QByteArrayView(input_.constData(), CommandFrameSize));
        if (!plain) {
            badFrames_.fetch_add(1);
            input_.remove(0, CommandFrameSize);
            continue;
        }
        input_.remove(0, CommandFrameSize);
        handleFrame(CommandFrameBytes(*plain), now);
    }
}

QByteArray WelderSimulator::recordReply(int slot) const
{
    if (slot < 1 || slot > memory_.size() || options_.crcErrorRecords.contains(slot))
        return QByteArrayLiteral("CRCERROR0\r\n");
    return memory_.at(slot - 1).line + "\r\n";
}

void WelderSimulator::handleFrame(const QByteArray &plain, qint64 now)
{
    const int frameNumber = frames_.fetch_add(1) + 1;
    const QByteArray name = commandName(plain);
    const CommandFrame frame = CommandFrameFromBytes(plain);
    std::unique_lock lock(mutex_);
    commands_.append(QString::fromLatin1(name));
    if (options_.silentAfterFrame > 0 && frameNumber > options_.silentAfterFrame)
        return;

    const int deleted = int(memory_.size()) - stored_;
    QByteArray reply;
    if (name == "A") {
        reply = options_.newerProtocol
                    ? QByteArray("AGRE") + (options_.memorySlots == 4000 ? "VC" : "V-")
                    : QByteArray("ZGRZ01");
    } else if (name == "B") {
        reply = options_.model + "\r\n";
    } else if (name == "4") {
        if (options_.newerProtocol)
            reply = options_.serialLine + "\r\n";
    } else if (name == "F") {
        reply = QByteArray::number(stored_) + "\r\n";
    } else if (name == "3") {
        const int m = FrameNumberAt(frame, 3);
        if (m >= 1 && m <= stored_ && !options_.crcErrorRecords.contains(m))
            reply = memory_.at(deleted + m - 1).line + "\r\n";
        else
            reply = QByteArrayLiteral("CRCERROR0\r\n");
    } else if (name == "V1") {
        reply = MeasurementBlock(FrameNumberAt(frame, 4));
    } else if (name == "VZR") {
        reply = QByteArray::number(options_.configRegister) + "\r\n";
    } else if (name == "C2" || name == "C1") {
        const QList<WeldRecord> stored = memory_.mid(deleted);
        for (const QByteArray &line : name == "C2" ? SimplifiedReport(stored) : FullReport(stored))
            reply += line + "\r\n";
    } else if (name == "ERASE") {
        stored_ = 0; // the records stay in their slots as deleted welds
        reply = QByteArrayLiteral("OK\r\n");
    } else if (name == "6") {
        reply = recordReply(FrameNumberAt(frame, 3));
    }
    lock.unlock();
    if (!reply.isEmpty())
        queueReply(reply, now, frameNumber);
    if (frameNumber == options_.dropAfterFrame)
        dropPending_ = true;
}

void WelderSimulator::queueReply(const QByteArray &reply, qint64 now, int frameNumber)
{
    qint64 at = now;
    if (options_.delayedFrames.contains(frameNumber))
        at += qint64(options_.delayMs) * 1000;
    if (options_.garbageFrames.contains(frameNumber))
        output_.append({at, junk(kGarbageBytes, 0x21, 0x5E)});
    if (!options_.splitReplies || reply.size() < 3) {
        output_.append({at, reply});
        return;
    }
    const int third = int(reply.size()) / 3;
    const QByteArray pieces[3] = {reply.left(third), reply.mid(third, third), reply.mid(2 * third)};
    qint64 cursor = qMax(at, lineFreeUs_);
    for (const QByteArray &piece : pieces) {
        output_.append({cursor, piece});
        cursor += qint64(piece.size()) * byteTimeUs() + qint64(options_.splitPauseMs) * 1000;
    }
}

} // namespace weldersim
