#include "batch/CommandLineOptions.h"

#include "core/IniFile.h"
#include "core/uLibPivex.h"
#include "batch/uLibBatchMode.h"
#include "platform/PathBytes.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

bool IsSwitch(const QString& arg)
{
    return arg.size() > 1 && (arg.startsWith(QLatin1Char('-')) || arg.startsWith(QLatin1Char('/')));
}

const QStringList& OptionNames()
{
    static const QStringList names = {QStringLiteral("thumbs"), QStringLiteral("ms"), QStringLiteral("skipfront"),
                                      QStringLiteral("skipback"), QStringLiteral("sheet"),
                                      QStringLiteral("j")};
    return names;
}

bool IsKnownOption(const QString& arg)
{
    return IsSwitch(arg) && OptionNames().contains(arg.mid(1), Qt::CaseInsensitive);
}

bool isSwitchNamed(const QString& arg, const QString& name)
{
    return IsSwitch(arg) && arg.mid(1).compare(name, Qt::CaseInsensitive) == 0;
}

// An option that stands alone, without a value.
bool IsFlag(const QString& arg)
{
    return isSwitchNamed(arg, QStringLiteral("smart")) || isSwitchNamed(arg, QStringLiteral("scenes"));
}

// A sheet's side: enough tiles for any catalogue, few enough that each stays recognisable.
constexpr int kMaxSheetSide = 20;

// "COLSxROWS", each side 1 to kMaxSheetSide; nothing when the text is not of that form.
std::optional<batch::SheetRequest> sheetGridOf(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4})[xX](\\d{1,4})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    batch::SheetRequest request;
    request.columns = match.captured(1).toInt();
    request.rows = match.captured(2).toInt();
    if (request.columns < 1 || request.rows < 1 || request.columns > kMaxSheetSide || request.rows > kMaxSheetSide)
        return std::nullopt;
    return request;
}

// An option's value is a whole number, or a grid for -sheet.
bool isUsableValue(const QString& option, const QString& value)
{
    if (isSwitchNamed(option, QStringLiteral("sheet")))
        return sheetGridOf(value).has_value();
    return IsInteger(value);
}

// A "-" argument that is neither an option nor a file ("--thumbs", "-frobnicate").
bool IsUnknownOption(const QString& arg)
{
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-')) && !IsKnownOption(arg) && !IsFlag(arg)
           && platform::kindOfPath(arg) == platform::PathKind::Missing;
}

// Whether the argument after args[i] is its value: always after an option, after an unknown one
// when it is an integer.
bool TakesValue(const QStringList& args, qsizetype i)
{
    return IsKnownOption(args[i]) || (IsUnknownOption(args[i]) && i + 1 < args.size() && IsInteger(args[i + 1]));
}

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString Warning(const QString& text)
{
    return QStringLiteral("skorrel: warning: ") + text;
}

// Present when some argument is the switch "-name" or "/name" in any letter case; its value is
// the option lookup's, 0 when unusable.
std::optional<int> Option(const QStringList& args, const QString& name)
{
    for (const QString& arg : args) {
        if (IsSwitch(arg) && arg.mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return GetParamInt(args, name, 0);
    }
    return std::nullopt;
}

// The videos are the arguments from the last one before the folder back to the first that is an
// option or an option's value; so the last is always taken as a video.
qsizetype FirstVideo(const QStringList& args, qsizetype end)
{
    qsizetype first = end - 1;
    while (first > 0 && !IsKnownOption(args[first - 1]) && !IsFlag(args[first - 1]) && !IsUnknownOption(args[first - 1])
           && !(first >= 2 && TakesValue(args, first - 2)))
        --first;
    return first;
}

// Warnings for what stands ahead of the videos: options without a usable value, unknown options,
// and plain arguments, which the run ignores.
void WarnAboutOptions(const QStringList& args, qsizetype end, QStringList& warnings)
{
    for (qsizetype i = 0; i < end; ++i) {
        const QString& arg = args[i];
        if (IsFlag(arg))
            continue;
        if (IsKnownOption(arg)) {
            if (i + 1 >= end)
                warnings << Warning(arg + QStringLiteral(" has no value"));
            else if (isSwitchNamed(arg, QStringLiteral("sheet")) && !isUsableValue(arg, args[i + 1]))
                warnings << Warning(arg + QStringLiteral(": ") + Quoted(args[i + 1])
                                    + QStringLiteral(" is not COLSxROWS with 1 to %1 on each side; a 4x4 sheet is made").arg(kMaxSheetSide));
            else if (!isUsableValue(arg, args[i + 1]))
                warnings << Warning(arg + QStringLiteral(": ") + Quoted(args[i + 1]) + QStringLiteral(" is not a whole number"));
        } else if (IsUnknownOption(arg)) {
            const QString value = TakesValue(args, i) ? QLatin1Char(' ') + args[i + 1] : QString();
            warnings << Warning(QStringLiteral("unknown option ") + arg + value + QStringLiteral(" ignored"));
        } else {
            warnings << Warning(QStringLiteral("argument ") + Quoted(arg) + QStringLiteral(" ignored: options come before the videos"));
        }
        if (i + 1 < end && TakesValue(args, i))
            ++i;
    }
}

// The sheet asked for by the last -sheet; a 4x4 one when its value is unusable.
std::optional<batch::SheetRequest> sheetOption(const QStringList& args, qsizetype end, bool sceneChanges)
{
    std::optional<batch::SheetRequest> sheet;
    for (qsizetype i = 0; i < end; ++i) {
        if (isSwitchNamed(args[i], QStringLiteral("sheet")))
            sheet = i + 1 < end ? sheetGridOf(args[i + 1]).value_or(batch::SheetRequest{}) : batch::SheetRequest{};
    }
    if (sheet && sceneChanges)
        sheet->placement = batch::SheetPlacement::SceneChanges;
    return sheet;
}

// What a sheet run leaves aside of the other options.
void warnAboutSheetOptions(const batch::CommandLineRequest& request, bool sceneChanges, QStringList& warnings)
{
    if (!request.sheet) {
        if (sceneChanges)
            warnings << Warning(QStringLiteral("-scenes ignored: it places the tiles of a -sheet"));
        return;
    }
    if (request.ThumbCount || request.Milliseconds)
        warnings << Warning(QStringLiteral("-thumbs and -ms ignored: -sheet makes one contact sheet per video"));
    if (request.SmartFrames)
        warnings << Warning(QStringLiteral("-smart ignored: the tiles of a sheet are the frames at their times"));
}

// What the values that were read come to, where that is not what they seem to ask for.
void WarnAboutValues(const batch::CommandLineRequest& request, QStringList& warnings)
{
    if (request.sheet)
        return;  // the interval options do not apply
    const int thumbs = request.ThumbCount.value_or(0);
    if (request.ThumbCount && thumbs == 0)
        warnings << Warning(QStringLiteral("-thumbs gives no number of thumbnails (0); the interval decides"));
    if (thumbs < 0)
        warnings << Warning(QStringLiteral("-thumbs %1 is below 1; one thumbnail is made").arg(thumbs));
    if (request.Jobs && *request.Jobs < 1)
        warnings << Warning(QStringLiteral("-j %1 is below 1; BatchJobs or one video per core applies").arg(*request.Jobs));
    if (!request.Milliseconds)
        return;
    const int ms = *request.Milliseconds;
    if (thumbs != 0)
        warnings << Warning(QStringLiteral("-ms ignored: -thumbs gives the number of thumbnails"));
    else if (ms == 0)
        warnings << Warning(QStringLiteral("-ms gives no interval (0); the saved interval applies"));
    else if (ms < 0)
        warnings << Warning(QStringLiteral("-ms %1 is below 1; one thumbnail is made").arg(ms));
}

QString VideoProblem(const QString& video)
{
    const platform::PathKind kind = platform::kindOfPath(video);
    // A name that ends in a slash means a folder, whatever else it could name.
    if (video.endsWith(QLatin1Char('/')))
        return Quoted(video) + QStringLiteral(" is not an existing folder");
    if (kind == platform::PathKind::Missing)
        return Quoted(video) + QStringLiteral(" is neither an existing video file nor an existing folder");
    if (kind != platform::PathKind::File)
        return Quoted(video) + QStringLiteral(" is not a file");
    return {};
}

}  // namespace

batch::CommandLineRequest ParseCommandLine(const QStringList& args)
{
    batch::CommandLineRequest request;
    if (args.isEmpty()) {
        request.Problem = QStringLiteral("no video file given");
        return request;
    }
    qsizetype end = args.size();
    if (platform::kindOfPath(args.last()) == platform::PathKind::Folder) {
        request.OutputFolder = args.last();
        --end;
    }
    if (end == 0) {
        request.Problem = QStringLiteral("no video file given before the output folder ") + Quoted(args.last());
        return request;
    }
    const qsizetype firstVideo = FirstVideo(args, end);
    WarnAboutOptions(args, firstVideo, request.Warnings);
    // The last argument is the output folder or a video: what is neither (a mistyped folder, a
    // device, a text file) stops the run before it writes anything beside the videos.
    request.LastIsVideo = request.OutputFolder.isEmpty();
    for (qsizetype i = firstVideo; i < end; ++i) {
        const QString problem = VideoProblem(args[i]);
        if (problem.isEmpty())
            request.VideoFiles << args[i];
        else if (i + 1 < end) {
            request.Warnings << Warning(problem + QStringLiteral("; ignored"));
            ++request.IgnoredVideos;
        }
        else
            request.Problem = problem;
    }
    request.ThumbCount = Option(args, QStringLiteral("thumbs"));
    request.Milliseconds = Option(args, QStringLiteral("ms"));
    request.SkipFront = Option(args, QStringLiteral("skipfront"));
    request.SkipBack = Option(args, QStringLiteral("skipback"));
    request.SmartFrames = std::any_of(args.begin(), args.begin() + firstVideo,
                                      [](const QString& arg) { return isSwitchNamed(arg, QStringLiteral("smart")); });
    const bool sceneChanges = std::any_of(args.begin(), args.begin() + firstVideo,
                                          [](const QString& arg) { return isSwitchNamed(arg, QStringLiteral("scenes")); });
    request.sheet = sheetOption(args, firstVideo, sceneChanges);
    warnAboutSheetOptions(request, sceneChanges, request.Warnings);
    request.Jobs = Option(args, QStringLiteral("j"));
    WarnAboutValues(request, request.Warnings);
    return request;
}

bool asksForSheets(const QStringList& args)
{
    return ParseCommandLine(args).sheet.has_value();
}

bool IsHelpRequest(const QStringList& args)
{
    return args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))
           || args.contains(QStringLiteral("/?"));
}

QString CommandLineUsage()
{
    return QStringLiteral(
        "Usage: skorrel [options] VIDEO... [OUTPUT-FOLDER]\n"
        "       skorrel --open VIDEO\n"
        "Makes numbered JPEG thumbnails of each VIDEO without any window or dialog, then ends.\n"
        "Without arguments the program opens its window; --open opens it on VIDEO.\n"
        "\n"
        "Options (either - or / in front, any letter case; -thumbs, -ms and the skips followed\n"
        "by an integer):\n"
        "  -thumbs N      N thumbnails spread over the video\n"
        "  -ms N          one thumbnail every N milliseconds (when -thumbs is absent or 0)\n"
        "  -skipfront N   skip N milliseconds at the start\n"
        "  -skipback N    leave out N milliseconds at the end\n"
        "  -smart         avoid blank, blurred and mid-fade frames: each thumbnail may move\n"
        "                 up to 2 s after its target (half the way to the next at most)\n"
        "  -sheet CxR     instead of thumbnails, one contact sheet per video, VIDEO_sheet.jpg:\n"
        "                 C columns and R rows of frames (1 to 20 each, e.g. 4x5) at the times\n"
        "                 -thumbs C*R would take, each with its time, under the video's details\n"
        "  -scenes        with -sheet: the tiles at the largest scene changes instead\n"
        "  -j N           work on up to N videos at once (default: BatchJobs in the settings\n"
        "                 file, or one per core); -j 1 takes them one at a time\n"
        "  -h, --help, /? show this text\n"
        "\n"
        "Without -thumbs and -ms the saved batch interval applies (a thumbnail every 500 ms when\n"
        "none is saved). The thumbnails go to OUTPUT-FOLDER when it names an existing folder,\n"
        "otherwise beside the video, named after it: clip01.jpg, clip02.jpg, ... A last\n"
        "argument that is neither an existing folder nor a video means no run. A video whose\n"
        "thumbnails would replace another's, a video of the run or a read-only file is left out.\n"
        "Unusable arguments are named in warnings on standard error; the run goes on.\n"
        "\n"
        "Exit status: 0 done without an error, 1 an error was reported during the run,\n"
        "2 no run took place, 128 + N stopped by signal N (between thumbnails). Each video's\n"
        "length is printed as \"Duration: <ms> ms\".\n");
}

void ApplyCommandLine(const batch::CommandLineRequest& request, TBatchItem& item)
{
    if (!request.OutputFolder.isEmpty())
        item.Destination = request.OutputFolder;
    if (request.ThumbCount)
        item.ThumbCount = *request.ThumbCount;
    if (item.ThumbCount == 0 && request.Milliseconds)
        item.Milliseconds = *request.Milliseconds;
    if (request.SkipFront)
        item.SkipFront = *request.SkipFront;
    if (request.SkipBack)
        item.SkipBack = *request.SkipBack;
}

void ApplyDefaultInterval(const core::IniFile& settings, TBatchItem& item)
{
    if (item.ThumbCount != 0 || item.Milliseconds != 0)
        return;
    const QString setup = QStringLiteral("Setup");
    const QString by = QStringLiteral("AutoThumbByValue");
    // Compared exactly: any other spelling selects thumb-count mode.
    if (settings.readString(setup, QStringLiteral("AutoThumbBy"), QStringLiteral("Milliseconds")) == QStringLiteral("Milliseconds"))
        item.Milliseconds = settings.readInteger(setup, by, 500);
    else
        item.ThumbCount = settings.readInteger(setup, by, 10);
    if (item.ThumbCount == 0 && item.Milliseconds == 0)
        item.ThumbCount = 10;
}
