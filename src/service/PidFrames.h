#pragma once
// The PID page's values as the welder takes them: the voltage regulator's
// parameters (written with "V9W", read with "V9R"), the prescaler the
// scaling factor gives, and the remote weld's start frame ("V5" 3) and stop
// (the keypad's STOP key). Each value is checked before anything is sent; a
// value that doesn't fit names its field.

#include "link/CommandFrame.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <variant>

namespace Pid {

// ---- The voltage regulator ----

// The texts of the group "Regulator PID", in the order of its edits.
struct RegulatorTexts {
    std::array<QString, 6> terms; // EPc, EPd, EIc, EId, EDc, EDd: two digits each
    QString scaling;              // EMianownik, 1..65535
    QString triacAngle;           // EtriacAngle, 0..99
    QString regulatorDelay;       // ERegDelay, 0..255
};

struct Regulator {
    std::array<QString, 6> terms; // each exactly two digits
    int scaling = 0;
    int triacAngle = 0;
    int regulatorDelay = 0;
};

// The field a value was refused for, with its caption.
struct BadField {
    QString caption;
};

// The fields' captions, as the messages name them.
inline const QString TermCaptions[6] = {
    QStringLiteral("P= (część całkowita)"), QStringLiteral("P= (część dziesiętna)"),
    QStringLiteral("I= (część całkowita)"), QStringLiteral("I= (część dziesiętna)"),
    QStringLiteral("D= (część całkowita)"), QStringLiteral("D= (część dziesiętna)")};
inline const QString ScalingCaption = QStringLiteral("Wsp. skalowania");
inline const QString TriacAngleCaption = QStringLiteral("Max kąt wysterowania triaka");
inline const QString RegulatorDelayCaption = QStringLiteral("Opóźnienie reg. napięcia");

// The regulator, or the first field that can't be sent.
std::variant<Regulator, BadField> CheckRegulator(const RegulatorTexts &texts);

// The "V9W" frame before sealing: the six terms' characters from byte 5,
// the scaling high and low in 17-18, the angle in 19, the delay in 20.
CommandFrame RegulatorFrame(const Regulator &regulator);

// The edits' texts from the "V9R" reply "PID: " and 22 digits: positions
// 6-27 of the line (counted from 1), two characters a term, five for the
// scaling, two for the angle, three for the delay. Nothing for any other
// line (another prefix, a character that is not a digit, shorter or longer).
inline constexpr int RegulatorReplyLength = 27;
inline constexpr char RegulatorReplyPrefix[] = "PID: ";
std::optional<RegulatorTexts> ParseRegulatorReply(const QByteArray &line);

// "Oblicz": 255 divided by the scaling factor in the general format with up
// to 15 significant digits and a decimal comma (5000 gives "0,051").
// Nothing for 0 or a text that is not a whole number.
std::optional<QString> PrescalerText(const QString &scaling);

// ---- The remote weld ----

struct RemoteWeldTexts {
    QString volts;       // EUzgrzCalk, 0..99
    QString tenths;      // EUzgrzDzies, 0..9
    QString weldTime;    // ECzasZgrz, 0..9999 s
    QString coolingTime; // ECzasStudz, 0..255 s
};

struct RemoteWeld {
    int volts = 0;
    int tenths = 0;
    int weldSeconds = 0;
    int coolingSeconds = 0;
};

inline const QString VoltsCaption = QStringLiteral("Napięcie zgrzewania (V)");
inline const QString TenthsCaption = QStringLiteral("Napięcie zgrzewania (dziesiąte części V)");
inline const QString WeldTimeCaption = QStringLiteral("Czas zgrzewania");
inline const QString CoolingTimeCaption = QStringLiteral("Czas studzenia");

std::variant<RemoteWeld, BadField> CheckRemoteWeld(const RemoteWeldTexts &texts);

// The start frame before sealing: 3 in byte 4, volts and tenths in 5 and 6,
// the welding time high and low in 7-8, the cooling time in 9.
CommandFrame RemoteWeldStartFrame(const RemoteWeld &weld);

// The stop: the keypad's STOP key (code 11), sealed, as it goes on the line.
inline constexpr int StopKeyCode = 11;
CommandFrame RemoteWeldStopFrame();

// The automatic repetition's interval: the welding time and 12 s more.
inline constexpr int RepeatPauseMs = 12000;
int RepeatIntervalMs(int weldSeconds);

// A voltage preset ("39,5") as whole volts and tenths.
struct VoltagePreset {
    QString volts;
    QString tenths;
};
std::optional<VoltagePreset> ParseVoltagePreset(const QString &text);

// The message for a value that can't be sent.
QString BadValueMessage(const BadField &field);

} // namespace Pid
