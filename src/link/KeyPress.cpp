#include "link/KeyPress.h"

#include "link/CommandFrame.h"
#include "link/LinkSession.h"
#include "link/ZwrotnicaDanych.h"

void SendKeyPress(LinkSession &session, quint8 code)
{
    // Every key code fits the frame's one byte, so the build can't refuse it.
    const CommandFrame frame = *BuildMainCommand(MainCommand::KeyPress, code);
    session.drain(KeyPressDrainChunk, NoTimeBound);
    session.send(frame);
}
