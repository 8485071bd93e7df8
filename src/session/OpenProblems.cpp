/*
 * Composes the texts the user reads about playback problems. renderFailureText joins a fixed hint
 * about the video mode, the codec description for the file's fourCC, the engine's error, and
 * advice chosen by mapping the fourCC to a codec family. dvdProblemText maps each DVD problem it
 * knows to one fixed sentence.
 */
#include "session/OpenProblems.h"

#include "media/uMediaDetails.h"

#include <QStringList>

namespace session {

namespace {

// The line break that joins the lines of the composed texts.
const QString kCrLf = QStringLiteral("\r\n");

// Collapses fourCC variants into one family name, so familyAdvice needs one branch per family. For
// example, "DX50" gives "DIVX" and "WMV3" gives "WMV"; any other code passes through unchanged.
// The match is exact and case-sensitive.
QString codecFamily(const QString& fourCC)
{
    static const QStringList divx = {"DIV3", "DIV4", "DIV5", "DIVX", "DX50"};
    if (divx.contains(fourCC))
        return QStringLiteral("DIVX");
    if (fourCC == QLatin1String("WMV2") || fourCC == QLatin1String("WMV3"))
        return QStringLiteral("WMV");
    return fourCC;  // "XVID" is its own family
}

// Picks the advice paragraph for a family returned by codecFamily. Any family without a paragraph
// of its own, including a fourCC passed through unchanged, gets the generic install hint.
QString familyAdvice(const QString& family)
{
    const QString divxUrl = QStringLiteral("http://www.divx.com/divx/");
    const QString xvidUrl = QStringLiteral("http://www.xvid.org/");
    if (family == QLatin1String("DIVX"))
        return "In order to work properly with DivX Videos" + kCrLf + "Skorrel! requires DivX 4 or higher or XviD installed"
               + kCrLf + kCrLf + "DivX (Recommended):" + kCrLf + divxUrl + kCrLf + kCrLf + "XviD:" + kCrLf + xvidUrl;
    if (family == QLatin1String("XVID"))
        return "In order to work properly with XviD Videos" + kCrLf + "Skorrel! requires an XviD compatible codec installed"
               + kCrLf + kCrLf + "XviD:" + kCrLf + xvidUrl;
    if (family == QLatin1String("WMV"))
        return "In order to work properly with WMV Videos" + kCrLf
               + "Skorrel! Works best with Windows Media Series 9 Codecs Installed" + kCrLf + kCrLf + "Codecs:" + kCrLf
               + "http://www.microsoft.com/windows/windowsmedia/format/codecdownload.aspx" + kCrLf + "Player:" + kCrLf
               + "http://www.microsoft.com/windows/windowsmedia/9series/player.aspx";
    return QStringLiteral("Install compatible codecs to play this file");
}

}  // namespace

// An unknown fourCC still produces the full text: its description comes from GetCodecDescription
// and its advice falls back to the generic hint at the end.
QString renderFailureText(const QString& fourCC, const QString& error)
{
    return "An error occured attempting to play this file." + kCrLf + "Try changing the video mode" + kCrLf
           + "Select \"Change Video Mode\" from the tools Menu." + kCrLf + kCrLf + "Video Type: "
           + GetCodecDescription(fourCC) + kCrLf + error + kCrLf + kCrLf + familyAdvice(codecFamily(fourCC));
}

// The text is fixed; showing it only once is left to the caller.
QString videoModeHintText()
{
    return "If no video displays, try changing the Video Mode" + kCrLf + "Select \"Change Video Mode\" from the tools Menu."
           + kCrLf + kCrLf + "This message will not be displayed again.";
}

QString dvdProblemText(media::DvdPlayback::Problem problem)
{
    using Problem = media::DvdPlayback::Problem;
    // A value with no case here falls out of the switch and yields an empty string.
    switch (problem) {
    case Problem::VolumeInvalid: return QStringLiteral("The specified DVD volume to be played does not exist.");
    case Problem::VolumeUnknown: return QStringLiteral("No DVD volume is specified or isn't found.");
    case Problem::StreamsFailed: return QStringLiteral("Can't render one or more stream.");
    case Problem::RenderFailed:
        return QStringLiteral("Some basic error occurred in building the graph.\r"
                              "Possibilities include the DVD Navigator filter or the video or audio renderer not instantiating,\r"
                              "a trivial connection or pin enumeration failing, or none of the streams rendering.");
    case Problem::DecodersMissing: return QStringLiteral("There isn't enough hardware or software decoders to decode all streams.");
    case Problem::InvalidArgument: return QStringLiteral("Invalid Argument.");
    }
    return QString();
}

}  // namespace session
