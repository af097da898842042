#pragma once
// A CUPS scheduler of the tests' own: cupsd in the foreground with a private configuration folder
// (ServerRoot, spool, cache, state, logs and printcap all inside it) listening only on its own
// socket, so the system's CUPS service, its queues and its jobs are left alone. Its queues write
// what they receive to files (a PPD queue with a file: device; FileDevice Yes). Point libcups and
// Qt at it with UseFromThisProcess() before the first printer is made: a CUPS client also reads
// the user's ~/.cups/lpoptions and client.conf (a default printer of the user's own), so its
// clients get a home folder of their own.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace orvik::test {

// The hardware margins of a queue in points, each side its own.
struct Margins {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A PPD for a queue that writes the PDF pages the CUPS filters (pdftopdf) make of a job: the
// default resolution in dpi, and the hardware margins in points on each side of the paper.
QString PdfQueuePpd(int defaultDpi, Margins margins = {});

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();

    // Starts the scheduler and waits until it answers; false with Error() saying why.
    bool Start();
    const QString& Error() const { return error_; }
    QString Socket() const;
    // The empty home folder of the scheduler's clients.
    QString Home() const;
    // Points libcups and Qt in this process at the scheduler: CUPS_SERVER, HOME, no LPDEST or
    // PRINTER. Call before the process's first printer.
    void UseFromThisProcess() const;

    // Adds an enabled queue from the PPD text that writes every job to OutputFile(name); the
    // first queue added becomes the scheduler's default destination.
    bool AddQueue(const QString& name, const QString& ppd);
    QString OutputFile(const QString& name) const;
    // Waits until the queue has no unfinished job and its output file has content.
    bool WaitForOutput(const QString& name, int timeoutMs = 60000);
    // Empties the queue's output file (before a job).
    void ClearOutput(const QString& name);

    // Runs a CUPS command line tool against this scheduler; its output, or an empty text and
    // Error() set when it fails.
    QString Run(const QString& program, const QStringList& arguments);

private:
    QTemporaryDir dir_;
    QProcess cupsd_;
    QString error_;
    bool hasDefault_ = false;
};

}  // namespace orvik::test
