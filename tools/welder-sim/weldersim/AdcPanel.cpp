// The ADC page and the triac and DAC bench: "I" reads the eight channels,
// "P" and "Q" write and read the channels scanned, "X" sets the triac count,
// "Z" the triac relay, "V6" 0D..0F the DAC, its routing and the power relay,
// "V5" 04 the converter's scanning delay, "V6" 05..0B the resistance
// measurement and the converter's settings; while the converter's data
// transmission ("V6" 0A 1) runs, a reading a second until "V6" 0A 0.

#include "weldersim/PanelHandlers.h"

namespace weldersim {

namespace {

// Where the channels rest: supply, current, mains, two temperatures, inputs.
constexpr int RestingValues[8] = {2048, 1200, 3300, 1650, 0, 820, 410, 1000};
// The channel that reads the DAC output (the panel's default choice).
constexpr int DacChannel = 4;

QByteArray channelLine(PanelTexts &t)
{
    ++t.adcReads;
    QByteArray line;
    for (int k = 0; k < 8; ++k) {
        int value = RestingValues[k] + (t.adcReads + k) % 3 - 1; // moves a little
        if (k == DacChannel)
            value = t.dacValue;
        if (t.adcMask[k] != 0xFF)
            value = 0;
        line += "C" + QByteArray::number(k) + "="
                + QByteArray::number(qBound(0, value, 99999)).rightJustified(5, '0');
        if (k < 7)
            line += "  ";
    }
    return line + "\r\n";
}

const QByteArray TransmissionSource = "transmission";
constexpr int TransmissionLines = 600; // ten minutes of the welder's

void startTransmission(PanelState &state)
{
    state.timedLines.removeIf(
        [](const TimedLine &line) { return line.source == TransmissionSource; });
    for (int k = 1; k <= TransmissionLines; ++k)
        AddTimedLine(state, {state.nowUs + qint64(k * 1'000'000.0 * state.timeScale),
                             "MCP3425 ADC=" + QByteArray::number(12000 + k % 17) + "\r\n",
                             TransmissionSource});
}

QByteArray hexName(const char *letters, quint8 sub)
{
    return QByteArray(letters) + ' ' + QByteArray::number(sub, 16).rightJustified(2, '0').toUpper();
}

} // namespace

void AddAdcHandlers(PanelHandlerTable &table)
{
    // Single-letter commands: "I", "P", "Q", "X", "Z".
    table.append({[](const QByteArray &plain) {
                      const char c = plain.at(2);
                      return c == 'I' || c == 'P' || c == 'Q' || c == 'X' || c == 'Z'
                                 ? QByteArray(1, c)
                                 : QByteArray();
                  },
                  [](PanelState &state, const QByteArray &name, const QByteArray &plain) {
                      PanelTexts &t = state.texts;
                      switch (name.at(0)) {
                      case 'I':
                          return channelLine(t);
                      case 'P':
                          for (int k = 0; k < 8; ++k)
                              t.adcMask[k] = quint8(plain.at(3 + k));
                          return QByteArray("ADC: kanaly zapisane\r\n");
                      case 'Q':
                          return QByteArray(reinterpret_cast<const char *>(t.adcMask), 8) + "\r\n";
                      case 'X':
                          t.triacCount = (quint8(plain.at(3)) << 8) | quint8(plain.at(4));
                          return "OCR3=" + QByteArray::number(t.triacCount) + "\r\n";
                      default: // 'Z'
                          t.triacRelay = plain.at(3) == 1;
                          return QByteArray(t.triacRelay ? "TRIAK ON\r\n" : "TRIAK OFF\r\n");
                      }
                  }});
    // "V6" 05..0B and 0D..0F.
    table.append({[](const QByteArray &plain) {
                      const auto sub = quint8(plain.at(4));
                      return plain.at(2) == 'V' && plain.at(3) == '6'
                                     && ((sub >= 0x05 && sub <= 0x0B)
                                         || (sub >= 0x0D && sub <= 0x0F))
                                 ? hexName("V6", sub)
                                 : QByteArray();
                  },
                  [](PanelState &state, const QByteArray &, const QByteArray &plain) {
                      PanelTexts &t = state.texts;
                      const auto sub = quint8(plain.at(4));
                      const auto value = quint8(plain.at(5));
                      if (sub == 0x0D) {
                          t.dacValue = (quint8(plain.at(6)) << 8) | quint8(plain.at(7));
                          return "DAC=" + QByteArray::number(t.dacValue) + "\r\n";
                      }
                      if (sub == 0x0E) {
                          if (value == 1 || value == 2)
                              t.dacRouted[value - 1] = plain.at(7) == 1;
                          return PanelOk;
                      }
                      if (sub == 0x0F) {
                          t.powerRelay = value == 1;
                          return PanelOk;
                      }
                      t.converterSettings[sub - 0x05] = value;
                      if (sub == 0x0A && value == 1)
                          startTransmission(state);
                      else if (sub == 0x0A)
                          state.timedLines.removeIf([](const TimedLine &line) {
                              return line.source == TransmissionSource;
                          });
                      return PanelOk;
                  }});
    // "V5" 04: the scanning delay, not answered.
    table.append({[](const QByteArray &plain) {
                      return plain.at(2) == 'V' && plain.at(3) == '5' && plain.at(4) == 0x04
                                 ? hexName("V5", 0x04)
                                 : QByteArray();
                  },
                  [](PanelState &state, const QByteArray &, const QByteArray &plain) {
                      state.texts.muxDelay = quint8(plain.at(5));
                      return QByteArray();
                  }});
}

} // namespace weldersim
