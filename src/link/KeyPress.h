#pragma once
// A key press on the welder's control panel, sent from the PC: the "V3"
// frame with the key's code in byte 4. The welder acts as if the key had been
// pressed on it and answers nothing.

#include <QtGlobal>

class LinkSession;

// What waits on the link is drained first (in chunks of KeyPressDrainChunk,
// for at most DrainLinkSafetyBoundMs, so a welder that keeps sending can't
// hold the program), then the sealed frame is written byte by byte. No reply
// is read. A port that fails (or is closed) throws ECommError; nothing is
// written then.
void SendKeyPress(LinkSession &session, quint8 code);

inline constexpr int KeyPressDrainChunk = 300;
