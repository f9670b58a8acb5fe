#pragma once

#include <QApplication>

namespace brevalo {

// The application object with a last guard: an exception that a slot or an event handler let through is
// logged and the event dropped, so that one bad event cannot end a program that runs unattended. Code
// that handles outside input catches its own failures; this only catches what slipped past.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Events whose handling threw, since the start.
    int caughtExceptions() const { return caught_; }

private:
    int caught_ = 0;
};

} // namespace brevalo
