#pragma once
// The program's help viewer: a small window that shows an HTML help file from the current folder,
// opened at its start (the contents). A missing file is reported in the window itself.
#include <QWidget>

class QTextBrowser;

namespace orvik::qt {

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Loads the file (a bare name is looked up in the current folder), shows the window at the
    // file's beginning and brings it to the front.
    void Open(const QString& helpFile);

    QTextBrowser* Browser() const { return browser_; }
    // True when the last Open found and loaded its file.
    bool Loaded() const { return loaded_; }

private:
    QTextBrowser* browser_;
    bool loaded_ = false;
};

}  // namespace orvik::qt
