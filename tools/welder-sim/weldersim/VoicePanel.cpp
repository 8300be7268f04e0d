// The voice messages page: "V5" 08 with a page number (high byte first)
// announces a page of sound data; the welder answers "OK" and takes the
// next 528 bytes as they come, raw (nothing in them is a frame), and
// answers "OK" again. The pages are kept for comparison. With
// --voice-silent-page K the data of page K gets no "OK".

#include "weldersim/PanelHandlers.h"

namespace weldersim {

namespace {
constexpr int VoicePageSize = 528;
// A page whose data stops coming is given up after this long.
constexpr qint64 VoiceDataStaleUs = 2'000'000;
} // namespace

void AddVoiceHandlers(PanelHandlerTable &table)
{
    table.append(PrefixHandler(
        QByteArray("V5\x08", 3), "V5 08", [](PanelState &state, const QByteArray &plain) {
            VoiceState &voice = state.voice;
            voice.dataPage = (quint8(plain.at(5)) << 8) | quint8(plain.at(6));
            voice.data.clear();
            voice.lastByteUs = state.nowUs;
            voice.frames << plain;
            return PanelOk;
        }));
}

QByteArray TakeVoiceData(PanelState &state, QByteArray &input)
{
    VoiceState &voice = state.voice;
    if (voice.dataPage <= 0)
        return {};
    if (state.nowUs - voice.lastByteUs > VoiceDataStaleUs) {
        voice.dataPage = 0; // what came of it is dropped; frames are looked for again
        return {};
    }
    voice.lastByteUs = state.nowUs;
    const qsizetype take = qMin<qsizetype>(input.size(), VoicePageSize - voice.data.size());
    voice.data += input.left(take);
    input.remove(0, take);
    if (voice.data.size() < VoicePageSize)
        return {};
    const int page = std::exchange(voice.dataPage, 0);
    voice.pages.insert(page, std::exchange(voice.data, {}));
    return page == voice.silentPage ? QByteArray() : PanelOk;
}

} // namespace weldersim
