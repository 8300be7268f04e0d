/*
 * Tidies and splits the welder identification: the clean-up joins the "YJ", "BSC" and "ADV" parts
 * to their neighbouring words and drops the serial-number label, then the split takes the first
 * two words.
 */
#include "records/WelderIdentification.h"

#include "util/Myutils.h"

#include <QStringList>

QString CleanWelderIdentification(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("YJ "), QStringLiteral("YJ"));
    out.replace(QStringLiteral(" BSC"), QStringLiteral("BSC"));
    out.replace(QStringLiteral(" ADV"), QStringLiteral("ADV"));
    // The 14 removed characters are the label's own length, so only the label goes and the serial
    // after it stays.
    const qsizetype at = out.indexOf(QStringLiteral("Numer seryjny:"));
    if (at >= 0)
        out.remove(at, 14);
    return out;
}

int ParseWelderIdentification(const QString &text, QString &welderModel, QString &welderSerial)
{
    QStringList words;
    SplitTokens(text, QLatin1Char(' '), words);
    if (words.isEmpty())
        return -1;
    welderModel = words[0];
    welderSerial = words.size() > 1 ? words[1] : QString();
    return 0;
}
