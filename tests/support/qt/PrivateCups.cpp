/*
 * Runs a CUPS scheduler of its own in a temporary folder, with queues that write their jobs to PDF
 * files there. Start must succeed before AddQueue, which installs a PPD such as the one
 * PdfQueuePpd builds; after a print job, WaitForOutput polls until the queue's file is filled. The
 * command line tools go through Run, which points them at the private socket. Run reports failure
 * through error_, the field that also carries the reason when Start, AddQueue or WaitForOutput
 * returns false.
 */
#include "support/qt/PrivateCups.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

namespace orvik::test {

namespace {

bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Compares byte counts, since UTF-8 text can be longer than its characters; a short write
    // counts as failure.
    return file.write(text.toUtf8()) == text.toUtf8().size();
}

// Everyone may go through (cupsd runs its filters as the user lp when started as root).
void OpenUp(const QString& path, bool writable) {
    // Gives mode 0755, or 0777 when writable.
    QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                  QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther |
                  (writable ? QFileDevice::WriteGroup | QFileDevice::WriteOther : QFileDevice::Permissions()));
}

}  // namespace

// Margins are in points, like the paper sizes. The filter line passes PDF through without a filter
// program, so the pages are not rasterized on the way to the file. defaultDpi should be 300, 600
// or 1200, as the default resolution must name one of the choices listed.
QString PdfQueuePpd(int defaultDpi, Margins m) {
    // The imageable area: left, bottom, right, top, from the paper's bottom-left corner.
    auto area = [m](double width, double height) {
        // PPD areas give two corners, not a size: margins of 10 left and right and 20 top and
        // bottom on A4 give "10 20 585 822".
        return QStringLiteral("\"%1 %2 %3 %4\"").arg(m.left).arg(m.bottom).arg(width - m.right).arg(height - m.top);
    };
    return QStringLiteral(R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ORVIKPDF.PPD"
*Manufacturer: "Orvik"
*Product: "(Orvik test queue)"
*ModelName: "Orvik test queue"
*ShortNickName: "Orvik test queue"
*NickName: "Orvik test queue, PDF pages to a file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: %AREA_A4%
*ImageableArea Letter/US Letter: %AREA_LETTER%
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: %DPI%dpi
*Resolution 300dpi/300 DPI: "<</HWResolution[300 300]>>setpagedevice"
*Resolution 600dpi/600 DPI: "<</HWResolution[600 600]>>setpagedevice"
*Resolution 1200dpi/1200 DPI: "<</HWResolution[1200 1200]>>setpagedevice"
*CloseUI: *Resolution
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)ppd")
        .replace(QStringLiteral("%AREA_A4%"), area(595, 842))
        .replace(QStringLiteral("%AREA_LETTER%"), area(612, 792))
        .replace(QStringLiteral("%DPI%"), QString::number(defaultDpi));
}

PrivateCups::PrivateCups() : dir_(QDir::tempPath() + QStringLiteral("/orvik-cups-XXXXXX")) {}

PrivateCups::~PrivateCups() {
    // The scheduler is stopped before dir_ is destroyed, since it works in that folder. It gets 10
    // s to end by itself before it is killed.
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }
}

// The path has to fit a Unix socket address, about 108 bytes on Linux, so a deep temp folder can
// be too long.
QString PrivateCups::Socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }

QString PrivateCups::Home() const { return dir_.filePath(QStringLiteral("home")); }

void PrivateCups::UseFromThisProcess() const {
    // Changes the whole process, and nothing here restores it. LPDEST and PRINTER would override
    // the scheduler's default queue, and HOME could bring in the user's own lpoptions.
    qputenv("CUPS_SERVER", Socket().toLocal8Bit());
    qputenv("HOME", Home().toLocal8Bit());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
}

// AddQueue, ClearOutput and WaitForOutput share this path, so a queue and its file are tied by
// name alone.
QString PrivateCups::OutputFile(const QString& name) const { return dir_.filePath("out/" + name + ".pdf"); }

bool PrivateCups::Start() {
    // ORVIK_CUPSD names another scheduler program (a missing one shows how the tests skip).
    const QString cupsd = qEnvironmentVariableIsSet("ORVIK_CUPSD")
                              ? qEnvironmentVariable("ORVIK_CUPSD")
                              : QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
    // A variable that is set but empty also ends here, and the message then names plain cupsd.
    if (cupsd.isEmpty() || !QFileInfo(cupsd).isExecutable()) {
        error_ = QStringLiteral("no cupsd program (") + (cupsd.isEmpty() ? QStringLiteral("cupsd") : cupsd) +
                 QStringLiteral("; Debian package cups)");
        return false;
    }
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = dir_.path();
    // The configuration below refers to these folders, so they are made before the scheduler
    // starts.
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "out", "ppd-src", "home"}) QDir(root).mkdir(sub);
    // A temporary folder starts out open to its owner only, which would keep filters running as
    // another user from reaching anything inside.
    OpenUp(root, false);
    for (const char* sub : {"tmp", "out"}) OpenUp(root + "/" + sub, true);
    OpenUp(root + "/ppd-src", false);

    // The scheduler listens on the socket file and on no network port, so it can run beside the
    // system's own. The policy asks for no authentication, which lets lpadmin add queues without a
    // password.
    const QString conf = QStringLiteral(
                             "Listen %1\n"
                             "LogLevel info\n"
                             "Browsing No\n"
                             "BrowseLocalProtocols none\n"
                             "DefaultAuthType None\n"
                             "WebInterface No\n"
                             "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                             "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                             .arg(Socket());
    // The one argument replaces every %1, keeping spool, logs and state under the private folder.
    // FileDevice is needed for the file: queues that AddQueue creates; CUPS refuses such devices
    // by default.
    QString files = QStringLiteral(
                        "ServerRoot %1\n"
                        "RequestRoot %1/spool\n"
                        "TempDir %1/tmp\n"
                        "CacheDir %1/cache\n"
                        "StateDir %1/state\n"
                        "ErrorLog %1/log/error_log\n"
                        "AccessLog %1/log/access_log\n"
                        "PageLog %1/log/page_log\n"
                        "Printcap %1/printcap\n"
                        "FileDevice Yes\n")
                        .arg(root);
    if (::geteuid() != 0) {
        // Not root: the scheduler runs everything as the user who started it.
        files += QStringLiteral("User %1\n").arg(qEnvironmentVariable("USER", QStringLiteral("nobody")));
    }
    if (!WriteText(root + "/cupsd.conf", conf) || !WriteText(root + "/cups-files.conf", files)) {
        error_ = QStringLiteral("cannot write the configuration in ") + root;
        return false;
    }
    cupsd_.setProgram(cupsd);
    // The -f option keeps cupsd in the foreground. Otherwise it would detach, and cupsd_ would no
    // longer stand for the running scheduler.
    cupsd_.setArguments({"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.start();
    if (!cupsd_.waitForStarted(10000)) {
        error_ = QStringLiteral("cupsd does not start: ") + cupsd_.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        if (cupsd_.state() == QProcess::NotRunning) {
            QFile log(root + "/log/error_log");
            log.open(QIODevice::ReadOnly);
            // Trimming first drops the final newline, so the last section is the last log line and
            // not an empty one.
            error_ = QStringLiteral("cupsd stopped: ") + QString::fromLocal8Bit(cupsd_.readAll()).trimmed() + " " +
                     QString::fromLocal8Bit(log.readAll()).trimmed().section('\n', -1);
            return false;
        }
        // The socket file is tested first to spare a process start on each pass. Its presence
        // alone does not show that the scheduler answers, and "is not running" does not contain
        // the text looked for.
        if (QFileInfo::exists(Socket()) && Run(QStringLiteral("lpstat"), {"-r"}).contains("is running")) {
            error_.clear();
            return true;
        }
        QThread::msleep(100);
    }
    error_ = QStringLiteral("cupsd does not answer on ") + Socket();
    return false;
}

QString PrivateCups::Run(const QString& program, const QStringList& arguments) {
    // Cleared on entry, so afterwards error_ speaks of this command alone. Callers must test it,
    // because an empty result also comes from a command that succeeds and prints nothing.
    error_.clear();
    QProcess process;
    // The child gets the same four changes as UseFromThisProcess makes, so the tools reach this
    // scheduler even if that was not called.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), Socket());
    environment.insert(QStringLiteral("HOME"), Home());
    environment.remove(QStringLiteral("LPDEST"));
    environment.remove(QStringLiteral("PRINTER"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ = program + " " + arguments.join(' ') + ": " + QString::fromLocal8Bit(process.readAllStandardError());
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool PrivateCups::AddQueue(const QString& name, const QString& ppd) {
    const QString ppdPath = dir_.filePath("ppd-src/" + name + ".ppd");
    if (!WriteText(ppdPath, ppd)) {
        error_ = QStringLiteral("cannot write ") + ppdPath;
        return false;
    }
    // The output file must exist with open permissions before the first job, as the scheduler may
    // write it under another user.
    ClearOutput(name);
    // Placed after -p, -E enables the queue and lets it accept jobs; placed before, it would ask
    // for encryption.
    Run(QStringLiteral("lpadmin"), {"-p", name, "-E", "-v", "file://" + OutputFile(name), "-P", ppdPath});
    if (!error_.isEmpty()) return false;
    if (!hasDefault_) {
        Run(QStringLiteral("lpadmin"), {"-d", name});
        if (!error_.isEmpty()) return false;
        // Set only once lpadmin has succeeded, so after a failure the next queue added becomes the
        // default instead.
        hasDefault_ = true;
    }
    return true;
}

// Call this before printing again to the same queue: WaitForOutput takes any non-empty file as the
// result, including one left from an earlier job.
void PrivateCups::ClearOutput(const QString& name) {
    QFile file(OutputFile(name));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.close();
    QFile::setPermissions(OutputFile(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther);
}

bool PrivateCups::WaitForOutput(const QString& name, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QString pending = Run(QStringLiteral("lpstat"), {"-o", name});
        // All three tests are needed. A failed lpstat also returns an empty list, and before a job
        // reaches the queue the list is empty too, while the file still has no bytes.
        if (pending.trimmed().isEmpty() && error_.isEmpty() && QFileInfo(OutputFile(name)).size() > 0) return true;
        QThread::msleep(200);
    }
    error_ = QStringLiteral("no output from the queue ") + name + " in " + QString::number(timeoutMs) + " ms";
    return false;
}

}  // namespace orvik::test
