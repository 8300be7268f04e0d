#pragma once
// A link whose incoming bytes are scripted: each piece becomes readable when
// the clock reaches its time. What the program writes is kept. For the tests
// of the reply readers and of exchanges that need a reply no welder gives.

#include "link/WelderLink.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <QList>
#include <cstring>

class ScriptedLink final : public WelderLink {
public:
    explicit ScriptedLink(Clock::Source &clock, int byteTimeUs = 87)
        : clock_(clock), byteTimeUs_(byteTimeUs)
    {
    }

    // `bytes` readable `afterMs` from now.
    void arrive(const QByteArray &bytes, quint64 afterMs = 0)
    {
        pending_.append({clock_.ticks() + afterMs, bytes});
    }
    QByteArray written;

    int BytesAvailable() override
    {
        collect();
        return int(inbox_.size() - readAt_);
    }
    int Read(void *buffer, int count) override
    {
        collect();
        const int n = qMin(count, int(inbox_.size() - readAt_));
        std::memcpy(buffer, inbox_.constData() + readAt_, size_t(n));
        readAt_ += n;
        return n;
    }
    quint8 ReadByte() override
    {
        quint8 b = 0;
        Read(&b, 1);
        return b;
    }
    void WriteByte(quint8 byte) override { written.append(char(byte)); }
    void WriteSlowly(const quint8 *bytes, int size) override
    {
        const QByteArray paced(reinterpret_cast<const char *>(bytes), size);
        written.append(paced);
        writtenSlowly.append(paced);
    }
    QByteArray writtenSlowly; // what went paced, a byte at a time
    void WaitForInput(int) override { ++waits; }
    int waits = 0; // how often something waited on the link itself
    int ByteTimeUs() const override { return byteTimeUs_; }

private:
    struct Piece {
        quint64 at;
        QByteArray bytes;
    };
    // Read bytes stay in front of the read position until they are half of
    // the inbox: a long input read a byte at a time costs linear time.
    void collect()
    {
        if (readAt_ > 0 && readAt_ >= inbox_.size() / 2) {
            inbox_.remove(0, readAt_);
            readAt_ = 0;
        }
        while (!pending_.isEmpty() && pending_.first().at <= clock_.ticks())
            inbox_ += pending_.takeFirst().bytes;
    }

    Clock::Source &clock_;
    int byteTimeUs_;
    QList<Piece> pending_;
    QByteArray inbox_;
    qsizetype readAt_ = 0;
};
